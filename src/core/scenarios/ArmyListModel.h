#pragma once

#include "collection/LogoProvider.h"
#include "common/RowTableModel.h"
#include "store/DbError.h"

#include <QList>
#include <QObject>

namespace zorv::store {
class Database;
}

namespace zorv::tags::ArmList {
inline constexpr int ArmyId = 0;
}

namespace zorv::scenarios {

struct ArmyChoice {
    qint64 armyId = 0;
    QString name;
    QString picture, mask; // stored logo strings; the logo is made when painted
    bool checked = false;
    // A stored army the side's list does not offer (an army of the other side,
    // or one the catalog no longer has): kept so that saving does not drop it.
    bool outside = false;
};

// The armies a side of a scenario may draw from: every army of the side and every
// neutral army, each with a check box, sorted by name. Checking or unchecking one
// raises checksChanged.
class ArmyListModel : public RowTableModel<ArmyChoice> {
    Q_OBJECT

public:
    explicit ArmyListModel(int side, QObject *parent = nullptr);

    // RepopulateArmList: reads the catalog's armies of the side (only while the list is empty).
    store::DbError load(store::Database &catalog);
    void setLogoProvider(collection::LogoProvider provider) { m_logos = std::move(provider); }

    // Stored armies the list does not offer are added after the offered ones,
    // marked, with their catalog name (or their id when the catalog lacks them).
    store::DbError keepStoredArmies(store::Database &catalog, const QList<qint64> &ids);

    QList<qint64> checkedArmies() const;
    // Checks the first row of each id (without raising checksChanged); other rows are unchecked.
    void setCheckedArmies(const QList<qint64> &ids);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void checksChanged();

private:
    int m_side;
    collection::LogoProvider m_logos;
};

} // namespace zorv::scenarios
