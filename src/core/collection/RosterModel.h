#pragma once

#include "LogoProvider.h"
#include "common/RowTableModel.h"

#include <QSet>

namespace zorv::store {
class Database;
}

// The roster's tags, as other windows read them: the cell tags of columns
// 0..2 and the hidden tags after the visible columns. Row tag n is
// index(row, 0).data(TagRole + n); the cell tag of column c answers the same
// for the first three.
namespace zorv::tags::Roster {
inline constexpr int UnitId = 0;   // UnitsTable rowid
inline constexpr int SetIndex = 1; // number of figures in the set
inline constexpr int SetBase = 2;  // number within the set
inline constexpr int ArmyName = 8; // decoded ArmyNameLong
inline constexpr int Rarity = 9;   // "Common", "Uncommon" or "Rare"
inline constexpr int SetNumber = 11;
inline constexpr int FigureId = 17; // catalog figure id
} // namespace zorv::tags::Roster

namespace zorv::collection {

// One owned unit as the roster shows it (texts decoded).
struct RosterRow {
    qint64 rowid = 0;
    QString armyShort, name, setName, armyLong;
    int setBase = 0, setIndex = 0, cost = 0, year = 0, pieces = 0, ranking = 0, availability = 0, setNumber = 0;
    qint64 figureId = 0, armyId = 0;
    QString armyPicture, armyMask; // kept encoded: a logo is built only when painted
    QString setInformation;        // "Set name 12/60"
};

// The collection roster (RoosterList): seven columns, sortable by the rules the
// roster has always used; its tags are tags::Roster.
class RosterModel : public RowTableModel<RosterRow> {
    Q_OBJECT
public:
    enum Column { Country, UnitName, SetInformation, Cost, Year, Count, Rank, ColumnCount };

    explicit RosterModel(QObject *parent = nullptr);

    // Reloads every owned unit (the roster query) and sorts by the current sort
    // column and order. False when the query failed; the roster is then empty.
    bool load(store::Database &db);
    void clear();

    // Comma-separated catalog figure ids of all owned units in query order.
    const QString &ignoreList() const { return m_ignoreList; }
    // The same ids as a set, for the figure list.
    const QSet<qint64> &ownedFigureIds() const { return m_owned; }

    const RosterRow &unit(int row) const { return rowAt(row); }
    int rowOfUnit(qint64 rowid) const;
    // The cells the window changes after writing them to the database.
    void setPieces(int row, int pieces);
    void setRanking(int row, int ranking);

    void setLogoProvider(LogoProvider provider) { m_logos = std::move(provider); }

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // True when a sorts before b by column (ascending). A strict weak ordering.
    static bool lessThan(const RosterRow &a, const RosterRow &b, int column);
    static QString rarityText(int availability);

private:
    QVariant cellTag(const RosterRow &r, int column) const;

    QString m_ignoreList;
    QSet<qint64> m_owned;
    LogoProvider m_logos;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zorv::collection
