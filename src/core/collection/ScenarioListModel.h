#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QList>

namespace zorv::store {
class Database;
}

namespace zorv::collection {

// The scenario list of the main window, in date order until a heading is
// clicked. Cell tags: 0 the rowid as text, 1 the value 1 when a battle set can
// be generated (either side's set-up mode below 2), 2 AxisSetup, 3 AlliedSetup,
// 4 the date; row tags TagRole + n answer the same.
class ScenarioListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ScenarioName, Year, Date, CreatedBy, ColumnCount };

    explicit ScenarioListModel(QObject *parent = nullptr);

    bool load(store::Database &db);
    qint64 scenarioId(int row) const { return m_rows.at(row).rowid; }
    // The row of a scenario, or -1.
    int rowOfScenario(qint64 id) const {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).rowid == id)
                return i;
        return -1;
    }
    // Whether the scenario battle set generator applies to the row.
    bool canGenerateBattleSet(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    struct Row {
        qint64 rowid = 0;
        QString name, year, creator;
        QDate date;
        int axisSetup = 0, alliedSetup = 0;
    };
    static bool lessThan(const Row &a, const Row &b, int column);
    // A stored date ("2024-06-06" or with a time after it); invalid when unreadable.
    static QDate parseDate(const QString &stored);

private:
    QVariant cellTag(const Row &r, int column) const;
    QList<Row> m_rows;
};

} // namespace zorv::collection
