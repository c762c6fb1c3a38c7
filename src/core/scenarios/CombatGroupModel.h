#pragma once

#include "ScenarioRecord.h"
#include "collection/LogoProvider.h"

#include <QAbstractItemModel>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

namespace zorv::tags::CGList {
// Group rows.
inline constexpr int Marker = 4;      // "#HD#"
inline constexpr int GroupNumber = 5; // the group's number
// Unit rows.
inline constexpr int UnitIndex = 0;       // place in its group
inline constexpr int UnitGroupNumber = 1; // number of its group
} // namespace zorv::tags::CGList

namespace zorv::scenarios {

inline constexpr char GroupMarker[] = "#HD#";
// Private drag data of a unit copy moved between combat groups.
inline constexpr char UnitMimeType[] = "Unit";

// One unit copy in a combat group (UnitGroupObject).
struct UnitCopy {
    qint64 figureId = 0;
    QString name; // the unit list's text
    qint64 armyId = 0;
    QString armyPicture, armyMask;
};

struct CombatGroup {
    int number = 0;
    QString name;
    QList<UnitCopy> units;
    quintptr key = 0; // identifies the group to its unit rows' indexes, whatever its position
};

// Where a unit taken from (fromGroup, fromIndex) lands when it is dropped before
// position insertBefore of toGroup (as counted before the move; -1 for "onto the
// group", the top): the place is counted after the unit has left its old place
// and kept within the group, so moving down inside a group lands where it was dropped.
int InsertionIndexAfterRemoval(int fromGroup, int fromIndex, int toGroup, int insertBefore, int toGroupSizeAfter);

// A side's combat groups (CGList): group rows at the top, ordered by group
// number, each with one child row per unit copy. Units move between groups by
// drag and drop (private data "Unit") or by moveUnit.
class CombatGroupModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CombatGroupModel(int side, QObject *parent = nullptr);

    void setLogoProvider(collection::LogoProvider provider) { m_logos = std::move(provider); }

    int groupCount() const { return int(m_groups.size()); }
    const CombatGroup &group(int g) const { return m_groups.at(g); }
    const QList<CombatGroup> &groups() const { return m_groups; }
    // The number the next new group gets (mCGCounter of the side).
    int nextNumber() const { return m_counter; }

    bool HasOpList() const { return !m_groups.isEmpty(); }
    // Copies of the figure over all groups.
    int UnitInList(qint64 figureId) const;

    // "Combat group N" with the side's next number; its position.
    int AddCombatGroup();
    // "Unit Pool" holding the given copies; its position.
    int MakePoolGroup(const QList<UnitCopy> &units);
    // Appends a copy to the given group, or to the first group when it is -1.
    // Nothing happens without groups.
    void AddOneToUGGroup(const UnitCopy &unit, int selectedGroup = -1);
    // One copy: from the selected group when it holds one, else the first copy in
    // group order. False when there was none.
    bool RemoveOneFromUGGroup(qint64 figureId, int selectedGroup = -1);
    // Every copy of the figure; how many were removed.
    int RemoveAllFromUGGroup(qint64 figureId);
    void DeleteGroup(int g);
    void ZapAllGroups();
    // A unit moved to another place (see InsertionIndexAfterRemoval); false when
    // nothing moved.
    bool moveUnit(int fromGroup, int fromIndex, int toGroup, int insertBefore);

    // The stored members, group by group in list order.
    QList<ScenarioGroupRow> storedRows() const;
    // LoadOpList: groups from stored members (names cut to 80 characters). Members
    // whose unit cannot be made are dropped; the next number follows the highest loaded.
    void loadRows(const QList<ScenarioGroupRow> &rows, const std::function<std::optional<UnitCopy>(qint64)> &makeUnit);

    // Tree positions.
    QModelIndex groupIndex(int g) const;
    QModelIndex unitIndex(int g, int i) const;
    // Group of a group or unit row, -1 for none; the unit's place, -1 for a group row.
    int groupOf(const QModelIndex &index) const;
    int unitOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Renaming a group: the name is cut to 80 characters.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

signals:
    // A unit dropped where no group takes it.
    void dropRefused();
    // A unit now at (group, index) after a move.
    void unitMoved(int group, int index);

private:
    int groupByKey(quintptr key) const;
    int groupByNumber(int number) const;
    int insertGroup(CombatGroup group);
    void removeUnit(int g, int i);

    int m_side;
    QList<CombatGroup> m_groups;
    int m_counter = 1;
    quintptr m_nextKey = 1;
    collection::LogoProvider m_logos;
};

} // namespace zorv::scenarios
