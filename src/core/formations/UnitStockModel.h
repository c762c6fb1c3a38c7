#pragma once

#include "FormationStock.h"
#include "common/RowTableModel.h"

namespace zorv::tags::FormationUnits {
inline constexpr int UnitId = 0;
inline constexpr int SortKey = 2; // the decoded name
inline constexpr int FigureId = 3;
} // namespace zorv::tags::FormationUnits

namespace zorv::formations {

struct StockRow {
    StockUnit unit;
    int amt = 0;
};

// The formation set builder's UnitList: "Unit", "Year", "Cost", "Amt", where
// "Amt" is what is left of the unit's stock.
class UnitStockModel : public RowTableModel<StockRow> {
public:
    enum Column { Name, Year, Cost, Amt, ColumnCount };

    explicit UnitStockModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    void load(const FormationStock &stock);
    // Takes the "Amt" of every row from the stock; rows keep their places.
    void refreshAmounts(const FormationStock &stock);
    int rowOfUnit(qint64 unitId) const;

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Name: by name (without regard to case), then year, cost and "Amt"; the
    // other columns: that number, then the name.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

private:
    int m_sortColumn = Name;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zorv::formations
