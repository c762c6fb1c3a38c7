#pragma once

namespace zorv::gui {

// Makes the program's own drawn controls known to screen readers: the tab strip
// as a page tab list with one pressable page tab per tab, the splitters as
// splitters and the picture controls as graphics. The application calls it once
// at start; calling it again does nothing.
void InstallWidgetAccessibility();

} // namespace zorv::gui
