/*
 * Holds a flat table of units with the amount left of each, copied from a FormationStock, and
 * serves it to views. load() replaces the rows and sorts them by the column and order that sort()
 * last stored, so a reload keeps the chosen ordering. refreshAmounts() afterwards updates amounts
 * in place and doesn't sort, so a table ordered by Amt keeps its old order until the next sort()
 * or load().
 */
#include "UnitStockModel.h"

#include "common/ListRoles.h"

namespace zorv::formations {

namespace {

// The sort key of a numeric column. Name falls through to 0, so the comparison in sort() has to
// handle names itself.
int numberAt(const StockRow &r, int column) {
    switch (column) {
    case UnitStockModel::Year: return r.unit.year;
    case UnitStockModel::Cost: return r.unit.cost;
    case UnitStockModel::Amt: return r.amt;
    }
    return 0;
}

} // namespace

void UnitStockModel::load(const FormationStock &stock) {
    QList<StockRow> rows;
    rows.reserve(stock.units().size());
    for (const StockUnit &u : stock.units())
        rows.append({u, stock.amt(u.unitId)});
    setRows(std::move(rows));
    // The new rows arrive in the order of stock.units(), so the remembered sort is applied again.
    sort(m_sortColumn, m_sortOrder);
}

void UnitStockModel::refreshAmounts(const FormationStock &stock) {
    for (int row = 0; row < rowCount(); ++row) {
        const int amt = stock.amt(rowAt(row).unit.unitId);
        // Skipping equal amounts means that views are told only about cells that changed.
        if (amt == rowAt(row).amt)
            continue;
        rowRef(row).amt = amt;
        emit dataChanged(index(row, Amt), index(row, Amt));
    }
}

int UnitStockModel::rowOfUnit(qint64 unitId) const {
    return findRow([unitId](const StockRow &r) { return r.unit.unitId == unitId; });
}

QVariant UnitStockModel::data(const QModelIndex &index, int role) const {
    // The table has no child rows, so an index with a parent is refused along with invalid ones,
    // before rowAt() uses the row number.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StockRow &r = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name: return r.unit.name;
        case Year: return QString::number(r.unit.year);
        case Cost: return QString::number(r.unit.cost);
        case Amt: return QString::number(r.amt);
        }
        return {};
    case Qt::TextAlignmentRole:
        // An empty QVariant leaves the alignment of the name column to the view.
        return index.column() == Name ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case TagRole + tags::FormationUnits::UnitId: return r.unit.unitId;
    case TagRole + tags::FormationUnits::SortKey: return r.unit.name;
    case TagRole + tags::FormationUnits::FigureId: return r.unit.figureId;
    default: return {};
    }
}

QVariant UnitStockModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char *const headings[ColumnCount] = {"Unit", "Year", "Cost", "Amt"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return RowTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole && section != Name)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void UnitStockModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    // Stored only after the range check, so a rejected column such as -1 leaves the remembered
    // sort as it was for load().
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows(order, [column](const StockRow &a, const StockRow &b) {
        if (column == Name) {
            if (const int c = a.unit.name.compare(b.unit.name, Qt::CaseInsensitive); c != 0)
                return c < 0;
            // Names equal apart from case are told apart by the first differing number: with years
            // 1942 and 1943 the 1942 row is less, whatever the costs are.
            for (const int key : {int(Year), int(Cost), int(Amt)})
                if (numberAt(a, key) != numberAt(b, key))
                    return numberAt(a, key) < numberAt(b, key);
            return false;
        }
        if (numberAt(a, column) != numberAt(b, column))
            return numberAt(a, column) < numberAt(b, column);
        // Rows with the same number compare by name: two units costing 20 are ordered by their
        // names without regard to case.
        return a.unit.name.compare(b.unit.name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace zorv::formations
