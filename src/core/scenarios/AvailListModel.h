#pragma once

#include "collection/LogoProvider.h"
#include "common/RowTableModel.h"
#include "store/DbError.h"

#include <QList>
#include <QObject>

namespace zorv::store {
class Database;
}

namespace zorv::tags::AvailList {
inline constexpr int FigureId = 0; // as text
inline constexpr int Cost = 2;
} // namespace zorv::tags::AvailList

namespace zorv::scenarios {

// A catalog unit a scenario side may use.
struct AvailUnit {
    qint64 figureId = 0;
    QString text; // "(12/60) Name": number in the set, set size, decoded name
    int cost = 0;
    qint64 armyId = 0;
    QString armyPicture, armyMask;
    bool checked = false;
    QString count; // empty, or the number of pieces in predefined units
    // Kept although the side's armies and the scenario's year do not offer it:
    // a checked unit stays in the scenario until the user unchecks it.
    bool outside = false;

    bool userMade() const { return figureId >= 100000; }
    int countValue() const { return count.toInt(); }
};

// The catalog units of the given armies up to the scenario's year, ordered by
// set and number in the set. No armies give no units.
QList<AvailUnit> ReadAvailUnits(store::Database &catalog, int year, const QList<qint64> &armies,
                                store::DbError *error = nullptr);

// The catalog's figures of the given ids as unit list rows, whatever their army
// or year (a stored scenario's units that its armies and year do not offer).
// Ids the catalog does not have are left out.
QList<AvailUnit> ReadFiguresById(store::Database &catalog, const QList<qint64> &figureIds,
                                 store::DbError *error = nullptr);

// A side's unit list (AvailList): one row per offered figure with a check box,
// and in predefined units a second column with the count. Checks and counts
// survive a reload for the figures still offered; a checked unit no longer
// offered stays too, after the offered ones, marked as outside the side's
// armies and year, until the user unchecks it (the next reload then lets it
// go). A check changed by the user raises checkToggled; the side's rules
// (counts, combat groups, totals) react.
class AvailListModel : public RowTableModel<AvailUnit> {
    Q_OBJECT

public:
    enum Column { Unit, Count };

    using RowTableModel<AvailUnit>::RowTableModel;

    // LoadAvailList: the rows for a new year or army choice, keeping checks and
    // counts, and the checked units no longer offered.
    void reload(QList<AvailUnit> fresh);
    // Adds units the list does not offer, checked and marked as outside (a
    // stored scenario's units); figures already listed are left as they are.
    void addOutside(QList<AvailUnit> units);
    void setLogoProvider(collection::LogoProvider provider) { m_logos = std::move(provider); }

    bool hasCountColumn() const { return m_countColumn; }
    void setCountColumn(bool on);

    void setChecked(int row, bool on);
    void setCount(int row, const QString &count);
    int rowOfFigure(qint64 figureId) const;
    QList<int> checkedRows() const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void checkToggled(int row, bool checked);

private:
    bool m_countColumn = false;
    collection::LogoProvider m_logos;
};

} // namespace zorv::scenarios
