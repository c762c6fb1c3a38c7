#pragma once

#include "common/RowTableModel.h"

namespace zorv::store {
class Database;
}

// The tags of BattleSetList and FormationSetList (one model serves both).
namespace zorv::tags::BattleSetList {
inline constexpr int SetId = 0; // the set's rowid, as text; also the cell tag of column 0
}

namespace zorv::collection {

// One battle set or formation set as its list shows it (name decoded).
struct SetListRow {
    qint64 rowid = 0;
    bool isAxis = false;
    QString name;
    int value = 0, year = 0;
};

// The battle set list or the formation set list of the main window: side,
// name, value and year, in the query's order until a heading is clicked.
// Tags: tags::BattleSetList.
class SetListModel : public RowTableModel<SetListRow> {
    Q_OBJECT
public:
    using Row = SetListRow;
    enum class Kind { BattleSets, FormationSets };
    enum Column { Side, Name, Value, Year, ColumnCount };

    explicit SetListModel(Kind kind, QObject *parent = nullptr);

    bool load(store::Database &db);
    qint64 setId(int row) const { return rowAt(row).rowid; }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static bool lessThan(const Row &a, const Row &b, int column);

private:
    Kind m_kind;
};

} // namespace zorv::collection
