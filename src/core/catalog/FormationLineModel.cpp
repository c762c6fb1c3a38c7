/*
 * Shows the lines of a formation as a two-column table and changes their amounts one at a time.
 * Rows are held by the base class: reads go through rowAt, and changes go through appendRow,
 * replaceRow and removeRowAt.
 */
#include "FormationLineModel.h"

#include "common/ListRoles.h"

namespace zorv::catalog {

QVariant FormationLineModel::data(const QModelIndex &index, int role) const {
    // Turns away invalid indexes and those with a parent, so rowAt gets only rows that exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RulesLists::FormationLine &line = rowAt(index.row());
    const bool count = index.column() == 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return count ? QVariant(QString::number(line.amount)) : QVariant(line.name);
    case Qt::TextAlignmentRole: return count ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default: break;
    }
    // The id is a tag of the name column alone; the count column answers with an empty variant.
    if (role == TagRole + tags::FormationFigures::FigureId && !count)
        return line.figureId;
    return {};
}

QVariant FormationLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Figure");
    case 1: return QStringLiteral("Count");
    default: return {};
    }
}

Qt::ItemFlags FormationLineModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int FormationLineModel::addFigure(qint64 figureId, const QString &name) {
    // The id decides, not the name. Adding figure 17 twice gives a line of 1, then the same row
    // with 2, still under its first name.
    const int row = findRow([figureId](const RulesLists::FormationLine &l) { return l.figureId == figureId; });
    if (row >= 0) {
        addOne(row);
        return row;
    }
    appendRow({figureId, name, 1});
    return rowCount() - 1;
}

void FormationLineModel::addOne(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // The line is changed as a copy and handed back through replaceRow, not altered in place.
    RulesLists::FormationLine line = rowAt(row);
    ++line.amount;
    replaceRow(row, line);
}

bool FormationLineModel::removeOne(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    // From 2 the amount drops to 1 and the result is false; from 1 the row goes and the result is
    // true, and the rows after it move up by one.
    if (rowAt(row).amount <= 1) {
        removeRowAt(row);
        return true;
    }
    RulesLists::FormationLine line = rowAt(row);
    --line.amount;
    replaceRow(row, line);
    return false;
}

} // namespace zorv::catalog
