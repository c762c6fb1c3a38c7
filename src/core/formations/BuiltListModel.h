#pragma once

#include "FormationStock.h"
#include "common/RowTableModel.h"

namespace zorv::tags::BuiltList {
inline constexpr int EntryId = 0;  // formation id or unit rowid
inline constexpr int Units = 1;    // "5" or "1"
inline constexpr int Kind = 2;     // "F" or "U"
inline constexpr int FigureId = 3; // units only
} // namespace zorv::tags::BuiltList

namespace zorv::formations {

// The formation set (BuiltList): "Unit/Formation" and "Cost", in the order the
// set is saved. Each row knows its entry's key in the FormationStock.
class BuiltListModel : public RowTableModel<BuiltEntry> {
public:
    enum Column { Name, Cost, ColumnCount };

    explicit BuiltListModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    int rowOfKey(int key) const;
    // The set's year and side (0 Axis, 1 Allies): an entry that does not fit
    // them shows its mark after its name ("[after 1944]") and says why in its
    // tool tip and to screen readers.
    void setSetChoice(int year, int side);

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Name: formations before units, then by cost; Cost: by cost.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // The builder's own start: 1945, Axis.
    int m_year = 1945;
    int m_side = 0;
};

} // namespace zorv::formations
