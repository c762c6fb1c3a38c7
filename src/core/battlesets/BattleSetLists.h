#pragma once

#include "BSUnitObject.h"

#include <QList>
#include <QPair>

namespace zorv::battlesets {

// The points and units limits of a battle set. A field left empty or at 0
// counts as 2000.
struct BattleLimits {
    static constexpr int Unlimited = 2000;
    int units = Unlimited;
    int points = Unlimited;

    static int fromField(const QString &text);
    static BattleLimits fromFields(const QString &units, const QString &points) {
        return {fromField(units), fromField(points)};
    }
};

// What a move into the set did: how many pieces went in, and which limit (if
// any) stopped it short.
struct MoveOutcome {
    int added = 0;
    bool stoppedByPoints = false;
    bool stoppedByUnits = false;
};

// The two lists of the battle set builder as plain values: the available units
// (mBSOList) and the selected units in set order (mACTList), with the totals.
//
// For a unit in both lists, available + selected pieces = owned pieces, and a
// selected unit exists only while it holds at least one piece. Reloading the
// available units keeps that: a unit already in the set is offered with its
// owned pieces less those in the set, never more.
class BattleSetLists {
public:
    const QList<BSUnitObject> &available() const { return mBSOList; }
    const QList<BSUnitObject> &selected() const { return mACTList; }
    const BSUnitObject *availableUnit(qint64 id) const;
    const BSUnitObject *selectedUnit(qint64 id) const;

    // Replaces the available units by freshly loaded ones (LoadUnitsArray). A
    // unit in the set is offered with its owned pieces less those in the set.
    // An empty load leaves the list as it was and returns false.
    bool LoadUnitsArray(QList<BSUnitObject> loaded);

    // Puts a stored set's units into the selection (edit mode), in their stored
    // order. A unit among the available ones takes its pieces from there (a
    // stored count above the pieces now owned offers nothing more of it). A
    // unit found only in elsewhere (collection units outside the loaded year,
    // side or armies) is selected without an available row, like a unit that
    // stays in the set after another year was loaded. Returns the units found
    // in neither, with their stored counts: they are no longer in the collection.
    QList<QPair<qint64, int>> LoadStoredUnits(const QList<QPair<qint64, int>> &unitCounts,
                                              const QList<BSUnitObject> &elsewhere = {});

    // Moves up to amount pieces (-1: all available) of a unit into the set,
    // within the limits (MoveHandler).
    MoveOutcome MoveHandler(qint64 id, int amount, const BattleLimits &limits);
    // Takes amount pieces (-1: all) of a unit out of the set (RemoveHandler).
    // A selected unit whose available row has gone (another year or other
    // armies were loaded) can still be removed. False when nothing changed.
    bool RemoveHandler(qint64 id, int amount);

    // Puts the selected units in the order given by their ids (DragListSync);
    // ids not in the set are ignored, units missing from order keep their place
    // after the ordered ones.
    void DragListSync(const QList<qint64> &order);

    // Empties both lists (a draft starts from scratch).
    void Clear();

    // The random draft's move (MoveHandlerDraft): one piece of the available
    // unit at index availableRow into the set, creating its selected entry when
    // missing, without limit checks and without recomputing the totals (the
    // draft does that once at its end). False when the unit has no piece left.
    bool MoveHandlerDraft(int availableRow);

    // Totals: points and pieces of the set, points of the available pieces.
    int mCurrentCost = 0;
    int mCurrentUnits = 0;
    int mCurrAvailCost = 0;
    void RecalculateTotals();
    void RecalcAvail();

private:
    int availableIndex(qint64 id) const;
    int selectedIndex(qint64 id) const;

    QList<BSUnitObject> mBSOList;
    QList<BSUnitObject> mACTList;
};

} // namespace zorv::battlesets
