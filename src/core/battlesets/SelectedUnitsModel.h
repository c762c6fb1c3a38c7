#pragma once

#include "AvailableUnitsModel.h"
#include "SetFit.h"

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
    // The set's year and side, and how its units stand against them: a unit
    // that does not fit shows its mark after its name ("[after 1944]") and says
    // why in its tool tip and to screen readers. Units missing from fits fit.
    void setFits(QHash<qint64, SetFit> fits, int year, bool axis);
    SetFit fitOf(qint64 id) const { return m_fits.value(id); }
    int rowOfUnit(qint64 id) const;

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    QHash<qint64, SetFit> m_fits;
    int m_year = 0;
    bool m_axis = true;
};

} // namespace zorv::battlesets
