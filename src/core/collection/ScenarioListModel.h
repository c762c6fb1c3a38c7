#pragma once

#include "common/RowTableModel.h"

#include <QDate>

namespace zorv::store {
class Database;
}

// The cell tags of the scenario list's columns 0..3 and its hidden tag 4;
// row tag n (index(row, 0).data(TagRole + n)) answers the same.
namespace zorv::tags::ScenarioList {
inline constexpr int ScenarioId = 0;  // rowid, as text
inline constexpr int CanGenerate = 1; // 1 when either side's set-up mode is below 2, else nothing
inline constexpr int AxisSetup = 2;
inline constexpr int AlliedSetup = 3;
inline constexpr int Date = 4; // the date as a QDate
} // namespace zorv::tags::ScenarioList

namespace zorv::collection {

// One scenario as its list shows it (texts decoded).
struct ScenarioListRow {
    qint64 rowid = 0;
    QString name, year, creator;
    QDate date;
    int axisSetup = 0, alliedSetup = 0;
};

// The scenario list of the main window, in date order until a heading is
// clicked; its tags are tags::ScenarioList.
class ScenarioListModel : public RowTableModel<ScenarioListRow> {
    Q_OBJECT
public:
    using Row = ScenarioListRow;
    enum Column { ScenarioName, Year, Date, CreatedBy, ColumnCount };

    explicit ScenarioListModel(QObject *parent = nullptr);

    bool load(store::Database &db);
    qint64 scenarioId(int row) const { return rowAt(row).rowid; }
    // The row of a scenario, or -1.
    int rowOfScenario(qint64 id) const {
        for (int i = 0; i < rowCount(); ++i)
            if (rowAt(i).rowid == id)
                return i;
        return -1;
    }
    // Whether the scenario battle set generator applies to the row.
    bool canGenerateBattleSet(int row) const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static bool lessThan(const Row &a, const Row &b, int column);
    // A stored date ("2024-06-06" or with a time after it); invalid when unreadable.
    static QDate parseDate(const QString &stored);

private:
    QVariant cellTag(const Row &r, int column) const;
};

} // namespace zorv::collection
