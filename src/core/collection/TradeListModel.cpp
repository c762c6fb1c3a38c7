/*
 * Combines the player's trading entries with figure names and army logos from the catalog and
 * shows them as an editable table. The two sources are separate Database objects, so load looks up
 * the figure of each entry with a second statement instead of one join. Check box changes go
 * through setData and the writer callback, while setAmount and removeEntry change just the rows in
 * memory and leave storing to their caller.
 */
#include "TradeListModel.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::collection {

TradeListModel::TradeListModel(QObject *parent) : RowTableModel(parent) {}

void TradeListModel::load(store::Database &player, store::Database &catalog) {
    QList<Row> rows;
    store::Statement entries =
        player.prepare(QStringLiteral("SELECT FigureID, Selling, Amount FROM TradingTable ORDER BY rowid"));
    // Prepared once and reused for all entries. The join gives no row when the figure or its army
    // is missing, and such an entry is skipped.
    store::Statement fig = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t1.ArmyID, t2.ArmyPicture, t2.ArmyPicMask FROM FigureTable t1, ArmyTable t2 "
        "WHERE t1.rowid=?1 AND t2.rowid=t1.ArmyID"));
    while (entries.next()) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before bind.
        fig.reset();
        fig.bind(1, entries.integer(0));
        if (!fig.next())
            continue;
        Row r;
        r.figureId = entries.integer(0);
        r.selling = entries.boolean(1);
        r.amount = entries.toInt(2);
        r.name = KelvoPictureStuff::B64ToString(fig.text(0));
        r.armyId = fig.integer(1);
        r.armyPicture = fig.text(2);
        r.armyMask = fig.text(3);
        // Asking for a second row moves the statement off the first one, so the fields must have
        // been read before this point.
        if (fig.next())
            continue; // exactly one catalog row or nothing
        rows.append(std::move(r));
    }
    setRows(std::move(rows));
}

void TradeListModel::setAmount(int row, int amount) {
    if (row < 0 || row >= rowCount())
        return;
    rowRef(row).amount = amount;
    // Announces the one changed cell. The rows are not sorted again, so after a sort by count the
    // entry keeps its place.
    emit dataChanged(index(row, Count), index(row, Count));
}

void TradeListModel::removeEntry(int row) {
    removeRowAt(row);
}
int TradeListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TradeListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row &r = rowAt(index.row());
    // Tag roles are settled before the column switch, so the figure id can be asked for on
    // whichever column the index has.
    if (role >= TagRole && role < TagRole + 100)
        return role == TagRole + tags::TradeList::FigureId ? QVariant(r.figureId) : QVariant();
    switch (index.column()) {
    case Name:
        if (role == Qt::DisplayRole)
            return r.name;
        if (role == CellTagRole)
            return r.figureId;
        // The provider may not be set, and calling an empty std::function throws, hence the test.
        if (role == Qt::DecorationRole && m_logos)
            return m_logos(r.armyId, r.armyPicture, r.armyMask);
        if (role == ArmyIdRole)
            return r.armyId;
        break;
    case IHave:
        if (role == Qt::CheckStateRole)
            return r.selling ? Qt::Checked : Qt::Unchecked;
        break;
    case Count:
        if (role == Qt::DisplayRole)
            return r.amount;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

bool TradeListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != IHave || role != Qt::CheckStateRole)
        return false;
    Row &r = rowRef(index.row());
    // Qt::Checked is 2, so a partly checked state (1) counts as not offered.
    const bool selling = value.toInt() == Qt::Checked;
    // An unchanged state is a success and does not reach the writer.
    if (r.selling == selling)
        return true;
    // Storing comes first: if the writer refuses, the row and its check box keep the old state.
    // Without a writer the change stays in memory.
    if (m_writeSelling && !m_writeSelling(r.figureId, selling))
        return false;
    r.selling = selling;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TradeListModel::flags(const QModelIndex &index) const {
    // Adds to the base flags instead of replacing them; the extra flag is what lets a view toggle
    // the box.
    Qt::ItemFlags f = RowTableModel::flags(index);
    if (index.isValid() && index.column() == IHave)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TradeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name: return QStringLiteral("Tradinglist");
    case IHave: return QStringLiteral("I Have");
    case Count: return QStringLiteral("Count");
    }
    return {};
}

// The name is the second key for IHave and Count: two entries with count 3 are ordered by name.
// Names that differ just in case count as equal.
bool TradeListModel::lessThan(const Row &a, const Row &b, int column) {
    const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
    if (column == IHave && a.selling != b.selling)
        return !a.selling; // wanted before offered
    if (column == Count && a.amount != b.amount)
        return a.amount < b.amount;
    return byName < 0;
}

void TradeListModel::sort(int column, Qt::SortOrder order) {
    if (column >= 0 && column < ColumnCount)
        sortRows(order, [column](const Row &a, const Row &b) { return lessThan(a, b, column); });
}

} // namespace zorv::collection
