#pragma once

namespace zorv::gui {

class PlayerDBWindow;

// What the collection window's export and stat file buttons do: the dialogs
// around the web page export (collection and trading list), the text export
// and the ROZ stat files. Each works on the window's player database.
namespace CollectionExports {

void MakeFullWebpageExport(PlayerDBWindow &window);
void MakeTradingListWebpageExport(PlayerDBWindow &window);
void MakeTextFileExport(PlayerDBWindow &window);
void DoExportROZStats(PlayerDBWindow &window);
void DoImportROZStats(PlayerDBWindow &window);

// The file type filter of the program's XML files.
inline constexpr char XmlFileFilter[] = "Scenario XML-file (*.xml)";

} // namespace CollectionExports
} // namespace zorv::gui
