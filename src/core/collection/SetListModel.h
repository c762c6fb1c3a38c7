#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace zorv::store {
class Database;
}

namespace zorv::collection {

// The battle set list or the formation set list of the main window: side,
// name, value and year, in the query's order until a heading is clicked.
// Cell tag (and row tag) 0 holds the set's rowid as text.
class SetListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { BattleSets, FormationSets };
    enum Column { Side, Name, Value, Year, ColumnCount };

    explicit SetListModel(Kind kind, QObject *parent = nullptr);

    bool load(store::Database &db);
    qint64 setId(int row) const { return m_rows.at(row).rowid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    struct Row {
        qint64 rowid = 0;
        bool isAxis = false;
        QString name;
        int value = 0, year = 0;
    };
    static bool lessThan(const Row &a, const Row &b, int column);

private:
    Kind m_kind;
    QList<Row> m_rows;
};

} // namespace zorv::collection
