/*
 * Loads the scenarios from ScenarioTable into memory and presents them to Qt views as a sortable
 * table. load reads and decodes the records in one pass; data, cellTag and the sorting then work
 * on those rows without the database, so a later change in the table shows up after another load.
 * The display role gives text for people, while the tag roles give the values that code needs,
 * such as the rowid or the real date.
 */
#include "ScenarioListModel.h"

#include "collection/Collection.h"
#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QLocale>

namespace zorv::collection {

namespace {

// Ignores case first and falls back to an exact comparison on a tie, so "alpha" and "Alpha" still
// get a fixed order and 0 means identical strings.
int compareNoCase(const QString &a, const QString &b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b);
}

} // namespace

ScenarioListModel::ScenarioListModel(QObject *parent) : RowTableModel(parent) {}

QDate ScenarioListModel::parseDate(const QString &stored) {
    const QString t = stored.trimmed();
    // Keeps the first ten characters, so "2024-06-06 12:30" is read as "2024-06-06". The trimming
    // has to come first, because a leading blank would shift the cut and drop the last digit of
    // the day.
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

bool ScenarioListModel::load(store::Database &db) {
    QList<Row> rows;
    // The loop below reads by position, so a change in this column list must be matched there. The
    // date order is that of the stored text, which for ISO dates is also the order in time.
    store::Statement st = db.prepare(QStringLiteral("SELECT OpName, Year, ScenarioDate, Creator, rowid, AxisSetup, "
                                                    "AlliedSetup FROM ScenarioTable ORDER BY ScenarioDate"));
    while (st.next()) {
        Row r;
        r.name = KelvoPictureStuff::B64ToString(st.text(0));
        r.year = st.text(1);
        r.date = parseDate(st.text(2));
        r.creator = KelvoPictureStuff::B64ToString(st.text(3));
        r.rowid = st.integer(4);
        r.axisSetup = st.toInt(5);
        r.alliedSetup = st.toInt(6);
        rows.append(r);
    }
    // The rows read so far replace the old ones before the error check, so a false result can come
    // with a shortened or empty list.
    setRows(std::move(rows));
    return st.isValid() && st.error().ok();
}

bool ScenarioListModel::canGenerateBattleSet(int row) const {
    // The range test must stay in front, since it keeps rowAt from being called with a bad row.
    // Modes 2 and 1 give true, 2 and 2 give false.
    return row >= 0 && row < rowCount() && (rowAt(row).axisSetup < 2 || rowAt(row).alliedSetup < 2);
}

int ScenarioListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScenarioListModel::cellTag(const Row &r, int column) const {
    namespace Tag = tags::ScenarioList;
    switch (column) {
    case Tag::ScenarioId: return QString::number(r.rowid);
    // Answers an invalid QVariant rather than 0 when both modes are 2 or more, so callers can test
    // for presence alone.
    case Tag::CanGenerate: return r.axisSetup < 2 || r.alliedSetup < 2 ? QVariant(1) : QVariant();
    case Tag::AxisSetup: return r.axisSetup;
    case Tag::AlliedSetup: return r.alliedSetup;
    case Tag::Date: return r.date;
    }
    return {};
}

QVariant ScenarioListModel::data(const QModelIndex &index, int role) const {
    // Rejects invalid, out-of-range and child indexes, which rowAt below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = rowAt(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ScenarioName: return r.name;
        case Year: return r.year;
        case Date: return r.date.isValid() ? QLocale::system().toString(r.date, QLocale::LongFormat) : QString();
        case CreatedBy: return r.creator;
        }
        return {};
    }
    if (role == CellTagRole)
        return cellTag(r, index.column());
    // Row tags are asked for on column 0: TagRole + 4 there yields the QDate, and the same role on
    // another column yields nothing.
    if (role >= TagRole && role < TagRole + 100 && index.column() == 0)
        return cellTag(r, role - TagRole);
    return {};
}

QVariant ScenarioListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return RowTableModel::headerData(section, orientation, role);
    static const char *const headings[] = {"Scenario Name", "Year", "Date", "Created By"};
    // The headings follow the order of the Column enum, and the range test keeps the array access
    // inside its four entries.
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(headings[section])) : QVariant();
}

// A strict ordering for sortRows: equal values give false both ways. An invalid date compares
// below the valid ones, so scenarios without a readable date come first in ascending order.
bool ScenarioListModel::lessThan(const Row &a, const Row &b, int column) {
    switch (column) {
    case ScenarioName: return compareNoCase(a.name, b.name) < 0;
    case Year: return Collection::countValue(a.year) < Collection::countValue(b.year);
    case Date: return a.date < b.date;
    case CreatedBy: return compareNoCase(a.creator, b.creator) < 0;
    }
    return false;
}

void ScenarioListModel::sort(int column, Qt::SortOrder order) {
    if (column >= 0 && column < ColumnCount)
        sortRows(order, [column](const Row &a, const Row &b) { return lessThan(a, b, column); });
}

} // namespace zorv::collection
