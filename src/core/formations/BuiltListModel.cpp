/*
 * Turns the entries of a formation set into a two-column table and marks the names of those that
 * do not fit the chosen year and side. RowTableModel supplies the rows, and data works out the fit
 * from the current choice on each call, so no mark is stored. setSetChoice therefore only has to
 * report the names as changed.
 */
#include "BuiltListModel.h"

#include "common/ListRoles.h"

namespace zorv::formations {

namespace {
// The letter is also a sort key: "F" comes before "U", which puts formations first in sort.
QString kindTag(const BuiltEntry &e) {
    return e.kind == BuiltEntry::Kind::Formation ? QStringLiteral("F") : QStringLiteral("U");
}
} // namespace

int BuiltListModel::rowOfKey(int key) const {
    return findRow([key](const BuiltEntry &e) { return e.key == key; });
}

void BuiltListModel::setSetChoice(int year, int side) {
    // An unchanged choice stops here, so views are not made to repaint for nothing.
    if (year == m_year && side == m_side)
        return;
    m_year = year;
    m_side = side;
    // An empty list has no last row to name in the signal. The Cost column is left out because its
    // cells do not depend on the choice.
    if (rowCount() > 0)
        emit dataChanged(index(0, Name), index(rowCount() - 1, Name));
}

QVariant BuiltListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BuiltEntry &e = rowAt(index.row());
    const battlesets::SetFit fit = e.fitFor(m_year, m_side);
    // Text, tool tip and colour all hang on this one flag, so they appear and vanish together.
    const bool marked = index.column() == Name && !fit.fits();
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() != Name)
            return QString::number(e.cost);
        return marked ? e.name + QLatin1Char(' ') + fit.mark(m_year, m_side == 0) : e.name;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: return marked ? QVariant(fit.explanation(m_year, m_side == 0)) : QVariant();
    case Qt::ForegroundRole: return marked ? QVariant(battlesets::SetFit::MarkColour) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case TagRole + tags::BuiltList::EntryId: return e.id;
    case TagRole + tags::BuiltList::Units: return QString::number(e.units);
    case TagRole + tags::BuiltList::Kind: return kindTag(e);
    case TagRole + tags::BuiltList::FigureId:
        return e.kind == BuiltEntry::Kind::Unit ? QVariant(e.figureId) : QVariant();
    default: return {};
    }
}

QVariant BuiltListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return RowTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == Name ? QStringLiteral("Unit/Formation") : QStringLiteral("Cost");
    if (role == Qt::TextAlignmentRole && section == Cost)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void BuiltListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    sortRows(order, [column](const BuiltEntry &a, const BuiltEntry &b) {
        // The kind outranks the cost here: in ascending order a formation of 40 points stands
        // before a unit of 3.
        if (column == Name && a.kind != b.kind)
            return kindTag(a) < kindTag(b);
        return a.cost < b.cost;
    });
}

} // namespace zorv::formations
