#pragma once

#include "BattleSetStore.h"
#include "common/RowTableModel.h"

namespace zorv {
class ArmyLogoCache;
}

namespace zorv::tags::ArmyList {
inline constexpr int ArmyId = 0;
}

namespace zorv::battlesets {

struct ArmyListRow {
    BattleSetStore::ArmyChoice army;
    bool checked = true;
};

// The "Select Armies:" list of the builders: one checkable row per army with
// its small logo; row tag 0 is the army id. Logos come from the application's
// cache and are made (and cached) the first time a row is painted.
class ArmyListModel : public RowTableModel<ArmyListRow> {
public:
    explicit ArmyListModel(QObject *parent = nullptr) : RowTableModel(parent) {}

    void setLogoCache(ArmyLogoCache *cache) { m_cache = cache; }
    // Replaces the rows; every army starts checked.
    void setArmies(const QList<BattleSetStore::ArmyChoice> &armies);
    QList<qint64> checkedIds() const;
    // Checks exactly the listed armies.
    void checkOnly(const QList<qint64> &ids);
    void setChecked(int row, bool checked);

    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ArmyLogoCache *m_cache = nullptr;
};

} // namespace zorv::battlesets
