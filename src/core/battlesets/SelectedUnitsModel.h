#pragma once

#include "AvailableUnitsModel.h"

namespace zorv::battlesets {

// The units in the set (ActiveList and ActiveListST), in the set's order:
// name, cost, the unit's year under "Cnt" and its pieces in the set under
// "Total". Headings do not sort; the rows are reordered by dragging, and that
// order is the order the set is saved in. Tags as AvailableUnitsModel.
class SelectedUnitsModel : public RowTableModel<BSUnitObject> {
public:
    enum Column { Name, Cost, Year, Count, ColumnCount };

    explicit SelectedUnitsModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    // Brings the rows in line with the builder's selected list: rows of units
    // that left the set go, counts change in place, new units are appended.
    void sync(const QList<BSUnitObject> &selected);
    QList<qint64> unitIds() const;
    int rowOfUnit(qint64 id) const;

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
};

} // namespace zorv::battlesets
