/*
 * Keeps a side's combat groups and their unit copies as a two-level Qt item model, groups at the
 * top and units below them. A group index carries internal id 0 and a unit index the key of its
 * group, so a unit index still finds its group after other groups come or go. loadRows fills the
 * model from stored rows and storedRows gives them back. A dragged unit travels through mimeData
 * and dropMimeData to moveUnit. Structural changes are made between Qt's begin and end calls,
 * which keeps attached views in step.
 */
#include "CombatGroupModel.h"

#include "ScenarioRules.h"
#include "common/ListRoles.h"

#include <QMimeData>

#include <algorithm>

namespace zorv::scenarios {

// insertBefore counts places as they are before the move, the result counts them after the unit is
// taken out. Moving unit 0 of a group before place 3 of the same group gives 2; coming from
// another group it would stay 3. A negative place, which Qt passes for a drop on an item itself,
// becomes 0, the front of the group, and a place past the end becomes the end.
int InsertionIndexAfterRemoval(int fromGroup, int fromIndex, int toGroup, int insertBefore, int toGroupSizeAfter) {
    int at = std::max(insertBefore, 0);
    if (fromGroup == toGroup && fromIndex < at)
        --at; // the unit's own place above the drop point is gone
    return std::clamp(at, 0, std::max(toGroupSizeAfter, 0));
}

CombatGroupModel::CombatGroupModel(int side, QObject *parent) : QAbstractItemModel(parent), m_side(side) {}

int CombatGroupModel::UnitInList(qint64 figureId) const {
    int n = 0;
    for (const CombatGroup &g : m_groups)
        n += int(std::count_if(g.units.cbegin(), g.units.cend(),
                               [figureId](const UnitCopy &u) { return u.figureId == figureId; }));
    return n;
}

int CombatGroupModel::insertGroup(CombatGroup group) {
    // Keys count up and are not handed out again, so an index left over from a deleted group does
    // not match a newer one. A key must not be 0, the id that marks group rows.
    group.key = m_nextKey++;
    // Groups appear in ascending number; equal numbers keep their order.
    const auto at = std::upper_bound(m_groups.cbegin(), m_groups.cend(), group.number,
                                     [](int number, const CombatGroup &g) { return number < g.number; });
    // The binary search needs m_groups in ascending number: with groups 1, 3, 3 a new 3 goes to
    // row 3.
    const int row = int(at - m_groups.cbegin());
    beginInsertRows({}, row, row);
    m_groups.insert(row, std::move(group));
    endInsertRows();
    return row;
}

int CombatGroupModel::AddCombatGroup() {
    CombatGroup g;
    g.number = m_counter++;
    g.name = QStringLiteral("Combat group %1").arg(g.number);
    return insertGroup(std::move(g));
}

// The units are filled in before the group is inserted, so views learn of the group and its units
// through a single row insertion.
int CombatGroupModel::MakePoolGroup(const QList<UnitCopy> &units) {
    CombatGroup g;
    g.number = m_counter++;
    g.name = QStringLiteral("Unit Pool");
    g.units = units;
    return insertGroup(std::move(g));
}

// An invalid selection falls back to the first group; with no groups at all the unit is not added.
void CombatGroupModel::AddOneToUGGroup(const UnitCopy &unit, int selectedGroup) {
    if (m_groups.isEmpty())
        return;
    const int g = selectedGroup >= 0 && selectedGroup < m_groups.size() ? selectedGroup : 0;
    const int at = int(m_groups[g].units.size());
    beginInsertRows(groupIndex(g), at, at);
    m_groups[g].units.append(unit);
    endInsertRows();
}

// Callers have to pass a valid group and place; neither is checked here.
void CombatGroupModel::removeUnit(int g, int i) {
    beginRemoveRows(groupIndex(g), i, i);
    m_groups[g].units.removeAt(i);
    endRemoveRows();
    // The units after it moved up one place.
    if (i < m_groups[g].units.size())
        emit dataChanged(unitIndex(g, i), unitIndex(g, int(m_groups[g].units.size()) - 1));
}

// The selected group is searched first, and only when it lacks the figure are the groups tried in
// order. False means that no group holds the figure.
bool CombatGroupModel::RemoveOneFromUGGroup(qint64 figureId, int selectedGroup) {
    auto firstIn = [&](int g) {
        const auto &units = m_groups[g].units;
        const auto it = std::find_if(units.cbegin(), units.cend(),
                                     [figureId](const UnitCopy &u) { return u.figureId == figureId; });
        return it == units.cend() ? -1 : int(it - units.cbegin());
    };
    if (selectedGroup >= 0 && selectedGroup < m_groups.size()) {
        if (const int i = firstIn(selectedGroup); i >= 0) {
            removeUnit(selectedGroup, i);
            return true;
        }
    }
    for (int g = 0; g < m_groups.size(); ++g) {
        if (const int i = firstIn(g); i >= 0) {
            removeUnit(g, i);
            return true;
        }
    }
    return false;
}

int CombatGroupModel::RemoveAllFromUGGroup(qint64 figureId) {
    int removed = 0;
    // Going backwards keeps the places still to be checked valid while removeUnit shifts the later
    // ones.
    for (int g = 0; g < m_groups.size(); ++g)
        for (int i = int(m_groups[g].units.size()) - 1; i >= 0; --i)
            if (m_groups[g].units[i].figureId == figureId) {
                removeUnit(g, i);
                ++removed;
            }
    return removed;
}

void CombatGroupModel::DeleteGroup(int g) {
    if (g < 0 || g >= m_groups.size())
        return;
    beginRemoveRows({}, g, g);
    m_groups.removeAt(g);
    endRemoveRows();
}

// The counter is left alone, so numbering goes on: if group 3 was the last one made, the next is
// 4.
void CombatGroupModel::ZapAllGroups() {
    beginResetModel();
    m_groups.clear();
    endResetModel();
}

bool CombatGroupModel::moveUnit(int fromGroup, int fromIndex, int toGroup, int insertBefore) {
    if (fromGroup < 0 || fromGroup >= m_groups.size() || toGroup < 0 || toGroup >= m_groups.size() || fromIndex < 0 ||
        fromIndex >= m_groups[fromGroup].units.size())
        return false;
    const int sizeAfter = int(m_groups[toGroup].units.size()) - (fromGroup == toGroup ? 1 : 0);
    const int at = InsertionIndexAfterRemoval(fromGroup, fromIndex, toGroup, insertBefore, sizeAfter);
    // Dropping a unit just before or just after itself works out to its old place; Qt rejects such
    // a move in beginMoveRows, so none is started.
    if (fromGroup == toGroup && at == fromIndex)
        return false;
    // Qt names the destination in the rows as they are before the move.
    const int destination = fromGroup == toGroup && at > fromIndex ? at + 1 : at;
    // Moving unit 0 before place 3 of its own group gives at 2 but destination 3.
    if (!beginMoveRows(groupIndex(fromGroup), fromIndex, fromIndex, groupIndex(toGroup), destination))
        return false;
    // The place was worked out for the list without the unit, so the unit is taken out before it
    // is inserted.
    const UnitCopy unit = m_groups[fromGroup].units.takeAt(fromIndex);
    m_groups[toGroup].units.insert(at, unit);
    endMoveRows();
    // Unit rows carry their place and group as tags.
    for (int g : {fromGroup, toGroup})
        if (!m_groups[g].units.isEmpty())
            emit dataChanged(unitIndex(g, 0), unitIndex(g, int(m_groups[g].units.size()) - 1));
    emit unitMoved(toGroup, at);
    return true;
}

// A group without units gives no rows and so is absent from the result.
QList<ScenarioGroupRow> CombatGroupModel::storedRows() const {
    QList<ScenarioGroupRow> out;
    for (const CombatGroup &g : m_groups)
        for (const UnitCopy &u : g.units)
            out << ScenarioGroupRow{g.number, g.name, u.figureId};
    return out;
}

// Rows of one group have to stand next to each other, since a change of groupId starts a new
// group: ids 2, 2, 5 give two groups, but 2, 5, 2 would give three. They should also come in
// ascending groupId, because groups are appended here unsorted and insertGroup relies on the
// order. With no rows the model keeps its present groups.
void CombatGroupModel::loadRows(const QList<ScenarioGroupRow> &rows,
                                const std::function<std::optional<UnitCopy>(qint64)> &makeUnit) {
    if (rows.isEmpty())
        return;
    beginResetModel();
    m_groups.clear();
    for (int k = 0; k < rows.size(); ++k) {
        const ScenarioGroupRow &r = rows[k];
        if (k == 0 || r.groupId != rows[k - 1].groupId) {
            CombatGroup g;
            g.number = r.groupId;
            g.name = r.name.left(Rules::GroupNameLength);
            g.key = m_nextKey++;
            m_groups << g;
            m_counter = r.groupId;
        }
        // A figure that makeUnit cannot supply is skipped; its group stays, even if it ends up
        // empty.
        if (std::optional<UnitCopy> unit = makeUnit(r.figureId))
            m_groups.last().units << *unit;
    }
    // New groups continue after the highest loaded number.
    for (const CombatGroup &g : std::as_const(m_groups))
        m_counter = std::max(m_counter, g.number);
    // After groups 2 and 5 the next one made gets number 6.
    ++m_counter;
    endResetModel();
}

// An index kept from a deleted group gives -1 here, which parent turns into an invalid index and
// data into an empty value.
int CombatGroupModel::groupByKey(quintptr key) const {
    for (int g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].key == key)
            return g;
    return -1;
}

int CombatGroupModel::groupByNumber(int number) const {
    for (int g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].number == number)
            return g;
    return -1;
}

QModelIndex CombatGroupModel::groupIndex(int g) const {
    return g >= 0 && g < m_groups.size() ? createIndex(g, 0, quintptr(0)) : QModelIndex();
}

QModelIndex CombatGroupModel::unitIndex(int g, int i) const {
    if (g < 0 || g >= m_groups.size() || i < 0 || i >= m_groups[g].units.size())
        return {};
    return createIndex(i, 0, m_groups[g].key);
}

int CombatGroupModel::groupOf(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != this)
        return -1;
    return index.internalId() == 0 ? index.row() : groupByKey(index.internalId());
}

int CombatGroupModel::unitOf(const QModelIndex &index) const {
    return index.isValid() && index.model() == this && index.internalId() != 0 ? index.row() : -1;
}

QModelIndex CombatGroupModel::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return groupIndex(row);
    // A non-zero id means a unit, and units have no children.
    if (parent.internalId() != 0)
        return {};
    return unitIndex(parent.row(), row);
}

QModelIndex CombatGroupModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return groupIndex(groupByKey(child.internalId()));
}

int CombatGroupModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return parent.row() < m_groups.size() ? int(m_groups[parent.row()].units.size()) : 0;
}

int CombatGroupModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant CombatGroupModel::data(const QModelIndex &index, int role) const {
    const int g = groupOf(index);
    if (g < 0)
        return {};
    const CombatGroup &group = m_groups[g];
    const int i = unitOf(index);
    if (i < 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return group.name;
        case TagRole + tags::CGList::Marker: return QString::fromLatin1(GroupMarker);
        case TagRole + tags::CGList::GroupNumber: return group.number;
        default: return {};
        }
    }
    // An index taken before a removal may point past the end of the group.
    if (i >= group.units.size())
        return {};
    const UnitCopy &u = group.units[i];
    switch (role) {
    case Qt::DisplayRole: return u.name;
    case Qt::DecorationRole: return m_logos ? QVariant(m_logos(u.armyId, u.armyPicture, u.armyMask)) : QVariant();
    case TagRole + tags::CGList::UnitIndex: return i;
    case TagRole + tags::CGList::UnitGroupNumber: return group.number;
    case ArmyIdRole: return u.armyId;
    default: return {};
    }
}

QVariant CombatGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_side == AxisSide ? QStringLiteral("Axis Combat Group List") : QStringLiteral("Allied Combat Group List");
}

Qt::ItemFlags CombatGroupModel::flags(const QModelIndex &index) const {
    // The empty area takes drops too, so a unit dropped outside every group can be refused.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    f |= unitOf(index) < 0 ? Qt::ItemIsEditable : Qt::ItemIsDragEnabled;
    return f;
}

bool CombatGroupModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    const int g = groupOf(index);
    if (role != Qt::EditRole || g < 0 || unitOf(index) >= 0)
        return false;
    const QString name = value.toString().left(Rules::GroupNameLength);
    if (name != m_groups[g].name) {
        m_groups[g].name = name;
        emit dataChanged(index, index);
    }
    return true;
}

QStringList CombatGroupModel::mimeTypes() const {
    return {QString::fromLatin1(UnitMimeType)};
}

// Carries the first unit among the indexes, whatever else is selected, as side, group number and
// place: 1:4:2 is the unit at place 2 of group number 4 on side 1. With no unit selected the
// result is null, and Qt starts no drag.
QMimeData *CombatGroupModel::mimeData(const QModelIndexList &indexes) const {
    for (const QModelIndex &index : indexes) {
        const int g = groupOf(index), i = unitOf(index);
        if (g < 0 || i < 0)
            continue;
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(UnitMimeType),
                      QStringLiteral("%1:%2:%3").arg(m_side).arg(m_groups[g].number).arg(i).toLatin1());
        return mime;
    }
    return nullptr;
}

bool CombatGroupModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const {
    return data && data->hasFormat(QString::fromLatin1(UnitMimeType));
}

bool CombatGroupModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent) {
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    const QList<QByteArray> parts = data->data(QString::fromLatin1(UnitMimeType)).split(':');
    const int fromGroup = parts.size() == 3 ? groupByNumber(parts[1].toInt()) : -1;
    const int fromIndex = parts.size() == 3 ? parts[2].toInt() : -1;
    // The target is the group dropped on or into; dropping on a unit puts the copy before it.
    const int toGroup = groupOf(parent);
    int before = row;
    if (const int onUnit = unitOf(parent); onUnit >= 0)
        before = onUnit;
    // Refuses a unit from the other side's list, a source group that is gone, and a drop on the
    // empty area, where parent is invalid and toGroup is -1.
    if (parts.size() != 3 || parts[0].toInt() != m_side || fromGroup < 0 || toGroup < 0) {
        emit dropRefused();
        return false;
    }
    // The drop counts as handled even when moveUnit finds nothing to move.
    moveUnit(fromGroup, fromIndex, toGroup, before);
    return true;
}

} // namespace zorv::scenarios
