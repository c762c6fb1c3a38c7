/*
 * Shows either the battle sets or the formation sets through one table model. The kind fixed at
 * construction selects the table that load queries and the heading of the name column; the rest is
 * common to both lists. load copies the decoded records into rows, from which data answers and
 * which sort rearranges through lessThan, without going back to the database.
 */
#include "SetListModel.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::collection {

namespace {

QString sideText(bool axis) {
    return axis ? QStringLiteral("Axis") : QStringLiteral("Allies");
}

// The exact comparison decides between texts that differ just in case, so their order does not
// depend on where they stood before.
int compareTexts(const QString &a, const QString &b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b);
}

} // namespace

SetListModel::SetListModel(Kind kind, QObject *parent) : RowTableModel(parent), m_kind(kind) {}

bool SetListModel::load(store::Database &db) {
    const QString table =
        m_kind == Kind::BattleSets ? QStringLiteral("BattleSetsTable") : QStringLiteral("FormationSetsTable");
    // SQL cannot bind a table name as a parameter, so it is inserted into the text; it comes from
    // the two literals above and not from input.
    store::Statement st = db.prepare(
        QStringLiteral("SELECT IsAxis, Name, ArmyValue, ArmyYear, rowid FROM %1 ORDER BY isAxis, Name, ArmyValue ")
            .arg(table));
    QList<Row> rows;
    // The braces fill SetListRow in its declaration order, with the rowid first although the query
    // returns it last. Reordering the struct's fields means reordering this list too.
    while (st.next())
        rows.append(
            {st.integer(4), st.boolean(0), KelvoPictureStuff::B64ToString(st.text(1)), st.toInt(2), st.toInt(3)});
    setRows(std::move(rows));
    // Tells a complete read from a failed one. The model already holds whatever was read before
    // the failure.
    return st.isValid() && st.error().ok();
}

int SetListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SetListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Side: return sideText(r.isAxis);
        case Name: return r.name;
        case Value: return QString::number(r.value);
        case Year: return QString::number(r.year);
        }
        return {};
    case Qt::TextAlignmentRole:
        // Relies on the enum order: Value and Year are the last two columns, so the comparison
        // right-aligns the numbers and leaves Side and Name alone.
        return index.column() >= Value ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case CellTagRole:
    // Both roles give the rowid as text, and just for column 0; a selection in another column has
    // to be mapped to column 0 first.
    case TagRole + tags::BattleSetList::SetId:
        return index.column() == 0 ? QVariant(QString::number(r.rowid)) : QVariant();
    default: return {};
    }
}

QVariant SetListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return RowTableModel::headerData(section, orientation, role);
    switch (section) {
    case Side: return QStringLiteral("Axis/Allies");
    case Name:
        return m_kind == Kind::BattleSets ? QStringLiteral("Battleset Name") : QStringLiteral("Formationset Name");
    case Value: return QStringLiteral("Value");
    case Year: return QStringLiteral("Year");
    }
    return {};
}

// Value and Year fall back to the name on a tie: with value 100 twice, "alpha" comes before
// "Bravo". Side has no second key, so rows of one side count as equal.
bool SetListModel::lessThan(const Row &a, const Row &b, int column) {
    switch (column) {
    // Compares the shown words, which puts "Allies" before "Axis" in ascending order, matching
    // false before true in the query.
    case Side: return compareTexts(sideText(a.isAxis), sideText(b.isAxis)) < 0;
    case Name: return compareTexts(a.name, b.name) < 0;
    case Value: return a.value != b.value ? a.value < b.value : a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    case Year: return a.year != b.year ? a.year < b.year : a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    }
    return false;
}

void SetListModel::sort(int column, Qt::SortOrder order) {
    // A column outside the table, such as -1, leaves the present order as it is.
    if (column >= 0 && column < ColumnCount)
        sortRows(order, [column](const Row &a, const Row &b) { return lessThan(a, b, column); });
}

} // namespace zorv::collection
