/*
 * Presents the units still available, with their stats, as a sortable table. Rows come from
 * setUnits, while the stat texts arrive separately through setStats and are joined to a row by
 * unit id when a cell is drawn or compared. The last sort column and order are remembered so that
 * a reload can repeat them. Count updates touch single cells and leave the row order alone.
 */
#include "AvailableUnitsModel.h"

#include "common/ListRoles.h"

namespace zorv::battlesets {

namespace {

// Gives a column's value for sorting. Year and the stats are stored as text, and text that is not
// a number becomes 0, as does a unit without stats. Name has no number and must not be passed
// here, because it would fall through to the stats lookup with a negative index.
double numberAt(const BSUnitObject &u, int column, const QHash<qint64, BattleSetStore::StatColumns> &stats) {
    switch (column) {
    case AvailableUnitsModel::Cost: return u.mCost;
    case AvailableUnitsModel::Year: return u.mYear.toDouble();
    case AvailableUnitsModel::Count: return u.mCurrCount;
    default: {
        const auto it = stats.constFind(u.mID);
        // Stat columns start at Spd, so subtracting it gives the array index: AIL is 9 and Spd is
        // 4, which reads element 5.
        return it == stats.cend() ? 0.0 : it.value()[column - AvailableUnitsModel::Spd].toDouble();
    }
    }
}

} // namespace

void AvailableUnitsModel::setUnits(const QList<BSUnitObject> &units) {
    setRows(units);
    // The column stays -1 until the first sort, and until then the loaded order is kept.
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

void AvailableUnitsModel::updateCounts(const QList<BSUnitObject> &available) {
    QHash<qint64, int> counts;
    counts.reserve(available.size());
    for (const BSUnitObject &u : available)
        counts.insert(u.mID, u.mCurrCount);
    for (int row = 0; row < rowCount(); ++row) {
        const auto it = counts.constFind(rowAt(row).mID);
        // A unit missing from the given list keeps its old count, and an unchanged count sends no
        // signal, so views redraw only the cells that differ.
        if (it == counts.cend() || it.value() == rowAt(row).mCurrCount)
            continue;
        rowRef(row).mCurrCount = it.value();
        emit dataChanged(index(row, Count), index(row, Count));
    }
}

void AvailableUnitsModel::setStats(QHash<qint64, BattleSetStore::StatColumns> stats) {
    m_stats = std::move(stats);
    // The signal needs at least one row; in an empty model the last row would be -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, Spd), index(rowCount() - 1, ATL));
}

int AvailableUnitsModel::rowOfUnit(qint64 id) const {
    return findRow([id](const BSUnitObject &u) { return u.mID == id; });
}

QString AvailableUnitsModel::cell(const BSUnitObject &u, int column) const {
    switch (column) {
    case Name: return u.mName;
    case Cost: return QString::number(u.mCost);
    case Year: return u.mYear;
    case Count: return u.CurrString();
    default: {
        // Unlike numberAt, a unit without stats gives an empty cell here, so it looks blank but
        // sorts as 0.
        const auto it = m_stats.constFind(u.mID);
        return it == m_stats.cend() ? QString() : it.value()[column - Spd];
    }
    }
}

QVariant AvailableUnitsModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BSUnitObject &u = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return cell(u, index.column());
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case CellTagRole:
        switch (index.column()) {
        case 0: return u.mFigID;
        case 1: return u.mID;
        case 2: return u.mName;
        }
        return {};
    case TagRole + tags::BattleUnits::FigureId: return u.mFigID;
    case TagRole + tags::BattleUnits::UnitId: return u.mID;
    case TagRole + tags::BattleUnits::Name: return u.mName;
    default: return {};
    }
}

QVariant AvailableUnitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The headings follow the order of the Column enum, since the section number indexes this
    // array directly.
    static const char *const headings[ColumnCount] = {"Unitname (Available units)",
                                                      "Cost",
                                                      "Year",
                                                      "Cnt",
                                                      "Spd",
                                                      "DF",
                                                      "DR",
                                                      "AIS",
                                                      "AIM",
                                                      "AIL",
                                                      "ATS",
                                                      "ATM",
                                                      "ATL"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return RowTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole && section != Name)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Must stay a strict ordering for the sort: equal units give false in both directions. Two units
// with the same name and costs of 12 and 9 are decided by cost, so the second comes first.
bool AvailableUnitsModel::lessThan(const BSUnitObject &a, const BSUnitObject &b, int column,
                                   const QHash<qint64, BattleSetStore::StatColumns> &stats) {
    if (column == Name) {
        if (const int c = a.mName.compare(b.mName); c != 0)
            return c < 0;
        for (const int key : {int(Cost), int(Year), int(Count)}) {
            const double x = numberAt(a, key, stats), y = numberAt(b, key, stats);
            if (x != y)
                return x < y;
        }
        return false;
    }
    const double x = numberAt(a, column, stats), y = numberAt(b, column, stats);
    if (x != y)
        return x < y;
    // Equal numbers fall back to the name, which keeps, say, all units of one year in alphabetical
    // order.
    return a.mName.compare(b.mName) < 0;
}

void AvailableUnitsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    // Remembered before sorting so that setUnits can apply the same order to the next load.
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows(order,
             [this, column](const BSUnitObject &a, const BSUnitObject &b) { return lessThan(a, b, column, m_stats); });
}

} // namespace zorv::battlesets
