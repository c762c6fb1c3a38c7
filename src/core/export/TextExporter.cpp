/*
 * Turns the roster into delimited text and saves it in one go. WriteTextExport() has
 * TextFileBytes() build the whole file in memory from one DoTextLine() per row. Each value passes
 * through quoteField() before the joining, so a separator inside a value is not mistaken for one
 * between fields; quoting and joining therefore have to use the same separator string.
 */
#include "TextExporter.h"

#include "collection/RosterModel.h"
#include "common/MacRoman.h"

#include <QSaveFile>
#include <QStringList>

namespace zorv::TextExporter {

using collection::RosterModel;

QString separatorText(int choice) {
    switch (choice) {
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral("\t");
    default: return QStringLiteral(";");
    }
}

QString quoteField(const QString &field, const QString &separator) {
    // Whether a field needs quotes depends on the separator: a;b is quoted when fields are joined
    // by a semicolon but stays as it is with a comma.
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DoTextLine(const RosterModel &list, int row, const QString &separator, const ColumnOptions &options) {
    const collection::RosterRow &unit = list.unit(row);
    const auto cell = [&](int column) { return list.index(row, column).data(Qt::DisplayRole).toString(); };
    QStringList fields;
    for (int box = 0; box < ColumnCount; ++box) {
        // An unticked column leaves out its separator too, so a line has as many fields as there
        // are ticked boxes.
        if (!options[size_t(box)])
            continue;
        QString value;
        switch (box) {
        case ArmyLongName: value = unit.armyLong; break;
        case ArmyShortName: value = cell(RosterModel::Country); break;
        case UnitName: value = cell(RosterModel::UnitName); break;
        case SetInformation: value = cell(RosterModel::SetInformation); break;
        case UnitYear: value = cell(RosterModel::Year); break;
        case UnitAvailability: value = RosterModel::rarityText(unit.availability); break;
        case UnitCost: value = cell(RosterModel::Cost); break;
        case UnitCount: value = cell(RosterModel::Count); break;
        }
        fields.append(quoteField(value, separator));
    }
    return fields.join(separator);
}

QByteArray TextFileBytes(const RosterModel &list, const QString &separator, const ColumnOptions &options) {
    QByteArray bytes;
    for (int row = 0; row < list.rowCount(); ++row) {
        bytes += MacRoman::fromUnicode(DoTextLine(list, row, separator, options));
        bytes += '\n';
    }
    return bytes;
}

bool WriteTextExport(const QString &file, const RosterModel &list, const QString &separator,
                     const ColumnOptions &options, QString *error) {
    const QByteArray bytes = TextFileBytes(list, separator, options);
    QSaveFile out(file);
    // A short write counts as a failure, and without commit() QSaveFile drops its temporary file.
    // An empty roster is no failure: it replaces the target with an empty file.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

} // namespace zorv::TextExporter
