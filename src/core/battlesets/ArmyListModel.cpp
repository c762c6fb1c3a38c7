/*
 * Turns a list of armies into checkable rows and reads the checked ids back for the builders.
 * Check changes, whether from a view through setData or from code through checkOnly, end in
 * setChecked, which alone emits the change signal. Painting asks data for the logo, which fills
 * the shared cache on a miss.
 */
#include "ArmyListModel.h"

#include "common/ArmyLogoCache.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::battlesets {

void ArmyListModel::setArmies(const QList<BattleSetStore::ArmyChoice> &armies) {
    QList<ArmyListRow> rows;
    rows.reserve(armies.size());
    for (const BattleSetStore::ArmyChoice &a : armies)
        rows.append({a, true});
    setRows(std::move(rows));
}

QList<qint64> ArmyListModel::checkedIds() const {
    QList<qint64> ids;
    for (const ArmyListRow &r : rows())
        if (r.checked)
            ids << r.army.armyId;
    return ids;
}

// Ids without a row are ignored, and an empty list unchecks every army. Views hear only about rows
// whose state really changes.
void ArmyListModel::checkOnly(const QList<qint64> &ids) {
    for (int row = 0; row < rowCount(); ++row)
        setChecked(row, ids.contains(rowAt(row).army.armyId));
}

// A row out of range or already in the wanted state is left alone without a signal, so callers may
// pass either freely.
void ArmyListModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount() || rowAt(row).checked == checked)
        return;
    rowRef(row).checked = checked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

QVariant ArmyListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ArmyListRow &r = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return r.army.name;
    case Qt::CheckStateRole: return r.checked ? Qt::Checked : Qt::Unchecked;
    // Without a cache there is no logo at all, since the picture is only built on the way into the
    // cache.
    case Qt::DecorationRole: {
        if (!m_cache)
            return {};
        QImage logo = m_cache->GetSmallPicture(int(r.army.armyId));
        if (logo.isNull()) {
            logo = KelvoPictureStuff::MakeSmallPictFromString(r.army.picture, r.army.mask);
            m_cache->AddSmallPicture(int(r.army.armyId), logo);
        }
        return logo;
    }
    case CellTagRole:
    case TagRole + tags::ArmyList::ArmyId: return r.army.armyId;
    case ArmyIdRole: return r.army.armyId;
    case ArmyPictureRole: return r.army.picture;
    case ArmyPicMaskRole: return r.army.mask;
    default: return {};
    }
}

bool ArmyListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Only the full Checked value checks the row; a partially checked value counts as unchecked.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ArmyListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace zorv::battlesets
