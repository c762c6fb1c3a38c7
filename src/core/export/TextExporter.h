#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace zorv::collection {
class RosterModel;
}

// The roster as a text file: one line per roster row in the roster's display
// order, the ticked columns in a fixed order, joined by the chosen separator,
// in Mac Roman. A field holding the separator, a double quote or a line break
// is quoted the way spreadsheet programs read it; every other field is written
// exactly as the roster shows it.
namespace zorv::TextExporter {

// The columns in the order they stand on each line (the order of the boxes).
enum Column { ArmyLongName, ArmyShortName, UnitName, SetInformation, UnitYear, UnitAvailability, UnitCost, UnitCount };
inline constexpr int ColumnCount = 8;
using ColumnOptions = std::array<bool, ColumnCount>;

// ";" for 0, "," for 1, a tab for 2.
QString separatorText(int choice);

// The field as written: unchanged, or in double quotes with inner quotes doubled.
QString quoteField(const QString &field, const QString &separator);

// One line (without its line end) for one roster row.
QString DoTextLine(const collection::RosterModel &list, int row, const QString &separator,
                   const ColumnOptions &options);

// The whole file: every row's line followed by "\n", in Mac Roman.
QByteArray TextFileBytes(const collection::RosterModel &list, const QString &separator, const ColumnOptions &options);

// Writes the file beside its target and renames it into place, so a failure
// leaves an existing file as it was. False with *error when it could not.
bool WriteTextExport(const QString &file, const collection::RosterModel &list, const QString &separator,
                     const ColumnOptions &options, QString *error = nullptr);

} // namespace zorv::TextExporter
