#include "TradeListModel.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <algorithm>

namespace zorv::collection {

TradeListModel::TradeListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TradeListModel::load(store::Database &player, store::Database &catalog) {
    beginResetModel();
    m_rows.clear();
    store::Statement entries =
        player.prepare(QStringLiteral("SELECT FigureID, Selling, Amount FROM TradingTable ORDER BY rowid"));
    store::Statement fig = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t1.ArmyID, t2.ArmyPicture, t2.ArmyPicMask FROM FigureTable t1, ArmyTable t2 "
        "WHERE t1.rowid=?1 AND t2.rowid=t1.ArmyID"));
    while (entries.next()) {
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
        if (fig.next())
            continue; // exactly one catalog row or nothing
        m_rows.append(std::move(r));
    }
    endResetModel();
}

void TradeListModel::setAmount(int row, int amount) {
    m_rows[row].amount = amount;
    emit dataChanged(index(row, Count), index(row, Count));
}

void TradeListModel::removeEntry(int row) {
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int TradeListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}
int TradeListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TradeListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row &r = m_rows.at(index.row());
    if (role >= TagRole && role < TagRole + 100)
        return role == TagRole ? QVariant(r.figureId) : QVariant();
    switch (index.column()) {
    case Name:
        if (role == Qt::DisplayRole)
            return r.name;
        if (role == CellTagRole)
            return r.figureId;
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
    Row &r = m_rows[index.row()];
    const bool selling = value.toInt() == Qt::Checked;
    if (r.selling == selling)
        return true;
    r.selling = selling;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit sellingToggled(r.figureId, selling);
    return true;
}

Qt::ItemFlags TradeListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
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

bool TradeListModel::lessThan(const Row &a, const Row &b, int column) {
    const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
    if (column == IHave && a.selling != b.selling)
        return !a.selling; // wanted before offered
    if (column == Count && a.amount != b.amount)
        return a.amount < b.amount;
    return byName < 0;
}

void TradeListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<qint64> ids;
    for (const QModelIndex &i : before)
        ids << m_rows.at(i.row()).figureId;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, order](const Row &a, const Row &b) {
        return order == Qt::AscendingOrder ? lessThan(a, b, column) : lessThan(b, a, column);
    });
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        int row = 0;
        while (row < m_rows.size() && m_rows.at(row).figureId != ids.at(i))
            ++row;
        after << index(row, before.at(i).column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace zorv::collection
