#pragma once

#include "BSUnitObject.h"
#include "BattleSetStore.h"
#include "common/RowTableModel.h"

namespace zorv::tags::BattleUnits {
// Row tags of UnitList, UnitListST, ActiveList and ActiveListST; the same
// values are the cell tags of columns 0, 1 and 2.
inline constexpr int FigureId = 0;
inline constexpr int UnitId = 1;
inline constexpr int Name = 2;
} // namespace zorv::tags::BattleUnits

namespace zorv::battlesets {

// The available units of the battle set builder (UnitList and UnitListST):
// name, cost, year and available pieces, then the nine stat columns that only
// the stats page shows. Both pages show this one model, so they always agree.
class AvailableUnitsModel : public RowTableModel<BSUnitObject> {
public:
    enum Column { Name, Cost, Year, Count, Spd, DF, DR, AIS, AIM, AIL, ATS, ATM, ATL, ColumnCount };
    static constexpr int PlainColumns = 4; // the "Order of Battle" page shows these

    explicit AvailableUnitsModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    // A reload: the rows in the order of the list (LoadUnitsList), sorted again
    // when the user had sorted them by a heading.
    void setUnits(const QList<BSUnitObject> &units);
    // Updates the available counts from the builder's list; rows keep their
    // places (and the view its sort and selection).
    void updateCounts(const QList<BSUnitObject> &available);
    void setStats(QHash<qint64, BattleSetStore::StatColumns> stats);
    bool hasStats() const { return !m_stats.isEmpty(); }

    int rowOfUnit(qint64 id) const;
    qint64 unitId(int row) const { return rowAt(row).mID; }

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Name: by name, then cost, year and count as numbers; any other column:
    // its value as a number, then the name.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static bool lessThan(const BSUnitObject &a, const BSUnitObject &b, int column,
                         const QHash<qint64, BattleSetStore::StatColumns> &stats = {});

private:
    QString cell(const BSUnitObject &u, int column) const;
    QHash<qint64, BattleSetStore::StatColumns> m_stats;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zorv::battlesets
