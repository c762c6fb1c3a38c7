/*
 * Holds the check list of armies for one side of a scenario, as a one-column Qt table model over
 * ArmyChoice rows. load fills it from the catalog, keepStoredArmies then appends the stored armies
 * it lacks, and setCheckedArmies ticks rows. The calls belong in that order: load does nothing
 * once there are rows, and an id without a row is not ticked. A user's tick comes in through
 * setData, which is where checksChanged is emitted; checkedArmies reads the result back.
 */
#include "ArmyListModel.h"

#include "ScenarioRecord.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::scenarios {

ArmyListModel::ArmyListModel(int side, QObject *parent) : RowTableModel<ArmyChoice>(parent), m_side(side) {}

// A failed read leaves the list empty, so a later call tries again.
store::DbError ArmyListModel::load(store::Database &catalog) {
    if (rowCount() > 0)
        return {};
    store::Statement st = catalog.prepare(QStringLiteral("SELECT rowid, ArmyName, ArmyPicture, ArmyPicMask FROM "
                                                         "ArmyTable WHERE (isAxis=%1 OR IsNeutral=1) ORDER BY ArmySort")
                                              .arg(m_side == AxisSide ? 1 : 0));
    QList<ArmyChoice> rows;
    while (st.next())
        rows << ArmyChoice{st.integer(0), KelvoPictureStuff::B64ToString(st.text(1)), st.text(2), st.text(3), false};
    if (!st.error().ok())
        return st.error();
    // Names are stored encoded, so the query cannot order by them; the sort runs on the decoded
    // text. It is stable, so names that differ only in case keep their ArmySort order.
    std::stable_sort(rows.begin(), rows.end(), [](const ArmyChoice &a, const ArmyChoice &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    setRows(rows);
    return {};
}

store::DbError ArmyListModel::keepStoredArmies(store::Database &catalog, const QList<qint64> &ids) {
    store::Statement st =
        catalog.prepare(QStringLiteral("SELECT ArmyName, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=?1"));
    // A failed read does not end the loop: the army stays under its placeholder name, such as Army
    // 7, and the first error is returned at the end.
    store::DbError firstError;
    for (qint64 id : ids) {
        // Rows appended by this loop are found too, so an id given twice is added once.
        if (findRow([id](const ArmyChoice &a) { return a.armyId == id; }) >= 0)
            continue;
        // Kept under its id even when the catalog cannot name it.
        ArmyChoice kept{id, QStringLiteral("Army %1").arg(id), {}, {}, false, true};
        st.bind(1, id);
        if (st.next())
            kept = ArmyChoice{id, KelvoPictureStuff::B64ToString(st.text(0)), st.text(1), st.text(2), false, true};
        else if (!st.error().ok() && firstError.ok())
            firstError = st.error();
        // The statement is reused, so it has to be reset before the next id is bound.
        st.reset();
        appendRow(kept);
    }
    return firstError;
}

QList<qint64> ArmyListModel::checkedArmies() const {
    QList<qint64> ids;
    for (const ArmyChoice &a : rows())
        if (a.checked)
            ids << a.armyId;
    return ids;
}

void ArmyListModel::setCheckedArmies(const QList<qint64> &ids) {
    for (int r = 0; r < rowCount(); ++r)
        rowRef(r).checked = false;
    for (qint64 id : ids) {
        const int r = findRow([id](const ArmyChoice &a) { return a.armyId == id; });
        if (r >= 0)
            rowRef(r).checked = true;
    }
    // One signal covers the whole column, since any row may have changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int ArmyListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant ArmyListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ArmyChoice &a = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return a.outside ? a.name + QStringLiteral(" [not offered]") : a.name;
    case Qt::AccessibleDescriptionRole:
        return a.outside
                   ? QStringLiteral("Stored with this scenario; not an army of this side in the figures database.")
                   : QVariant();
    case Qt::CheckStateRole: return a.checked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: return m_logos ? QVariant(m_logos(a.armyId, a.picture, a.mask)) : QVariant();
    case TagRole + tags::ArmList::ArmyId: return a.armyId;
    case ArmyIdRole: return a.armyId;
    default: return {};
    }
}

QVariant ArmyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return RowTableModel<ArmyChoice>::headerData(section, orientation, role);
    return m_side == AxisSide ? QStringLiteral("Axis Armies") : QStringLiteral("Allied Armies");
}

Qt::ItemFlags ArmyListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool ArmyListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const bool on = value.toInt() == Qt::Checked;
    // An unchanged value counts as handled but raises no signal, so listeners to checksChanged run
    // on real changes only.
    if (rowAt(index.row()).checked == on)
        return true;
    rowRef(index.row()).checked = on;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checksChanged();
    return true;
}

} // namespace zorv::scenarios
