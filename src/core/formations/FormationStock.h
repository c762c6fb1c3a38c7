#pragma once

#include "battlesets/SetFit.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace zorv::formations {

// A unit of the player's collection as the formation set builder offers it.
struct StockUnit {
    qint64 unitId = 0; // UnitsTable rowid
    qint64 figureId = 0;
    QString name;
    int year = 0;
    int cost = 0;
    int owned = 0; // pieces the player owns
    int side = 2;  // 0 Axis, 1 Allies, 2 neutral
};

// One line of a catalog formation as the formation list shows it.
struct FormationLine {
    qint64 lineId = 0;
    int amount = 0;
    qint64 figureId = 0;
    QString figureName;
    int figureCost = 0;
    int figureYear = 0;
};

// A catalog formation: "Nationality Name", its year and fixed cost.
struct Formation {
    qint64 id = 0;
    QString nationality, name;
    int year = 0;
    int cost = 0;
    int side = 2; // 0 Axis, 1 Allies, 2 neutral (both)
    QList<FormationLine> lines;
    QString text() const { return nationality + QLatin1Char(' ') + name; }
};

// The points and units limits of a formation set: a field left empty or at 0
// means no limit.
struct FormationLimits {
    static constexpr int NoLimit = 100000000;
    int points = NoLimit;
    int units = NoLimit;

    static int fromField(const QString &text);
    static FormationLimits fromFields(const QString &points, const QString &units) {
        return {fromField(points), fromField(units)};
    }
};

// One entry of the set (a BuiltList row).
struct BuiltEntry {
    enum class Kind { Formation, Unit };
    int key = 0; // unique within the builder, so rows can be found after sorting
    Kind kind = Kind::Unit;
    qint64 id = 0;       // formation id or unit rowid
    qint64 figureId = 0; // units only
    QString name;
    int cost = 0;
    int units = 1; // 5 for a formation
    int year = 0;  // the unit's or the formation's
    int side = 2;  // 0 Axis, 1 Allies, 2 both
    // The pieces the entry took: unit rowid and count, so they go back where
    // they came from.
    QList<QPair<qint64, int>> takes;

    battlesets::SetFit fitFor(int setYear, int setSide) const {
        return battlesets::SetFit::of(year, side, setYear, setSide);
    }
};

// The stock accounting of the formation set builder. The owned pieces of the
// listed units are the stock that single units and formations draw from; what
// is left of a unit ("Amt") is its owned pieces less what the set's entries
// took from it. Because the set remembers what each entry took, a reload of
// the units (another year, other armies) never offers a piece twice, and a
// removed entry gives its pieces back to the rows they came from.
class FormationStock {
public:
    enum class AddResult { Added, PointsLimit, UnitsLimit, OutOfFigures };
    static constexpr int FormationUnits = 5;

    // Replaces the listed units (LoadUnitsList); the set's holdings stay taken.
    void setUnits(const QList<StockUnit> &units);
    const QList<StockUnit> &units() const { return m_units; }
    // Pieces of a listed unit still free ("Amt"); 0 for a unit not listed.
    int amt(qint64 unitId) const;

    // Adds a whole formation. demand is the formation's lines as (figure id,
    // amount); a figure that appears in several lines is checked once with its
    // total. The points limit is tested before the units limit, then the stock;
    // a formation without lines is out of figures.
    AddResult DoAddFormation(const Formation &formation, const QList<QPair<qint64, int>> &demand,
                             const FormationLimits &limits);
    // Adds one piece of a listed unit.
    AddResult DoAddUnit(qint64 unitId, const FormationLimits &limits);
    // Removes an entry and gives its pieces back. False for an unknown key.
    bool DoDropEntry(int key);

    // A stored set's entries, brought back as they were saved, whatever the
    // listed units, the limits or the stock: a set never loses an entry on
    // edit. A unit entry takes one piece of its unit; a formation takes its
    // pieces from the given units of its figures (the whole collection's) as
    // far as they are left, so "Amt" never counts a piece twice.
    void RestoreUnit(const StockUnit &unit);
    void RestoreFormation(const Formation &formation, const QList<QPair<qint64, int>> &demand,
                          const QList<StockUnit> &collection);

    const QList<BuiltEntry> &entries() const { return m_entries; }
    const BuiltEntry *entry(int key) const;
    int mBuildCost = 0; // points of the set
    int mUnitCount = 0; // 1 per single unit, 5 per formation

private:
    AddResult checkLimits(int cost, int units, const FormationLimits &limits) const;
    void addEntry(BuiltEntry entry);

    QList<StockUnit> m_units;
    QHash<qint64, int> m_owned; // unit rowid -> owned pieces, of the listed units
    QHash<qint64, int> m_taken; // unit rowid -> pieces held by the set
    QList<BuiltEntry> m_entries;
    int m_nextKey = 1;
};

} // namespace zorv::formations
