/*
 * Moves pieces between the available and selected lists and keeps both counts and the totals in
 * step. Units are found by id with a linear search, as the order of the selected list carries
 * meaning. The loading, moving and removing methods refresh the totals before they return, and
 * MoveHandler relies on those totals for its limit checks. The draft move skips that step, so its
 * caller must recalculate before the totals are used again.
 */
#include "BattleSetLists.h"

#include <QHash>

#include <algorithm>

namespace zorv::battlesets {

int BattleLimits::fromField(const QString &text) {
    // Text that is not a number parses as 0, so it is treated like an empty field, and so is a
    // negative number.
    const int value = text.trimmed().toInt();
    return value > 0 ? value : Unlimited;
}

int BattleSetLists::availableIndex(qint64 id) const {
    for (int i = 0; i < mBSOList.size(); ++i)
        if (mBSOList[i].IAm(id))
            return i;
    return -1;
}

int BattleSetLists::selectedIndex(qint64 id) const {
    for (int i = 0; i < mACTList.size(); ++i)
        if (mACTList[i].IAm(id))
            return i;
    return -1;
}

const BSUnitObject *BattleSetLists::availableUnit(qint64 id) const {
    const int i = availableIndex(id);
    // The pointer leads into the list itself, so look the unit up again after any call that
    // changes the lists.
    return i < 0 ? nullptr : &mBSOList[i];
}

const BSUnitObject *BattleSetLists::selectedUnit(qint64 id) const {
    const int i = selectedIndex(id);
    return i < 0 ? nullptr : &mACTList[i];
}

bool BattleSetLists::LoadUnitsArray(QList<BSUnitObject> loaded) {
    if (loaded.isEmpty())
        return false;
    // Counts in the set are collected once by id so that each loaded unit needs only a hash
    // lookup.
    QHash<qint64, int> inSet;
    for (const BSUnitObject &s : std::as_const(mACTList))
        inSet.insert(s.mID, s.mCurrCount);
    for (BSUnitObject &unit : loaded)
        if (const auto it = inSet.constFind(unit.mID); it != inSet.cend())
            unit.mCurrCount = std::max(0, unit.mRealCount - it.value());
    mBSOList = std::move(loaded);
    RecalcAvail();
    return true;
}

QList<QPair<qint64, int>> BattleSetLists::LoadStoredUnits(const QList<QPair<qint64, int>> &unitCounts,
                                                          const QList<BSUnitObject> &elsewhere) {
    QList<QPair<qint64, int>> gone;
    for (const auto &[id, count] : unitCounts) {
        if (count <= 0)
            continue; // a row without pieces holds nothing of the set
        const int a = availableIndex(id);
        int s = selectedIndex(id);
        if (s < 0) {
            // The available row is preferred as the source; elsewhere is searched only when there
            // is none. Clone copies no counts, so the stored count added below is the whole
            // amount.
            if (a >= 0) {
                mACTList.append(mBSOList[a].Clone());
            } else {
                const auto found = std::find_if(elsewhere.cbegin(), elsewhere.cend(),
                                                [id = id](const BSUnitObject &u) { return u.IAm(id); });
                if (found == elsewhere.cend()) {
                    gone.append({id, count});
                    continue;
                }
                mACTList.append(found->Clone());
            }
            s = int(mACTList.size()) - 1;
        }
        mACTList[s].mCurrCount += count;
        // Derived from the selected total rather than by subtracting count, so repeated rows for
        // one unit add up correctly: 2 and then 1 of 5 owned leave 3 and then 2.
        if (a >= 0)
            mBSOList[a].mCurrCount = std::max(0, mBSOList[a].mRealCount - mACTList[s].mCurrCount);
    }
    RecalculateTotals();
    RecalcAvail();
    return gone;
}

MoveOutcome BattleSetLists::MoveHandler(qint64 id, int amount, const BattleLimits &limits) {
    MoveOutcome outcome;
    const int a = availableIndex(id);
    if (a < 0)
        return outcome;
    BSUnitObject &avail = mBSOList[a];
    // Asking for more than is available means all of it. An amount of 0, or a negative one other
    // than -1, ends up at the check below and moves nothing.
    const int wanted = amount == -1 ? avail.mCurrCount : std::min(amount, avail.mCurrCount);
    if (wanted <= 0)
        return outcome;
    int s = selectedIndex(id);
    // Works on a copy, so a move that adds nothing leaves the selected list untouched. The limits
    // are tested against the totals of the whole set, not of this unit.
    BSUnitObject chosen = s < 0 ? avail.Clone() : mACTList[s];
    outcome.added = chosen.addAmount(wanted, limits.units, limits.points, mCurrentCost, mCurrentUnits);
    // The flags tell the window which box to paint, also when the add was cut short.
    outcome.stoppedByPoints = chosen.mAddFailedCost;
    outcome.stoppedByUnits = chosen.mAddFailedUnits;
    if (outcome.added == 0)
        return outcome; // a new selected object with no pieces is dropped again
    avail.decrementby(outcome.added);
    if (s < 0)
        mACTList.append(chosen);
    else
        mACTList[s] = chosen;
    RecalculateTotals();
    RecalcAvail();
    return outcome;
}

// The argument is a position in the available list, not a unit id as in MoveHandler.
bool BattleSetLists::MoveHandlerDraft(int availableRow) {
    if (availableRow < 0 || availableRow >= mBSOList.size())
        return false;
    BSUnitObject &avail = mBSOList[availableRow];
    if (avail.mCurrCount <= 0)
        return false;
    int s = selectedIndex(avail.mID);
    if (s < 0) {
        mACTList.append(avail.Clone());
        s = int(mACTList.size()) - 1;
    }
    ++mACTList[s].mCurrCount;
    --avail.mCurrCount;
    return true;
}

bool BattleSetLists::RemoveHandler(qint64 id, int amount) {
    const int s = selectedIndex(id);
    if (s < 0)
        return false;
    const int a = availableIndex(id);
    if (amount != -1)
        mACTList[s].decrementby(amount);
    // Removing all pieces, or at least as many as are selected, drops the entry, because a
    // selected unit may not remain with none. Its available row then gets the full owned count
    // back.
    if (amount == -1 || mACTList[s].mCurrCount <= 0) {
        mACTList.removeAt(s);
        if (a >= 0)
            mBSOList[a].ResetCount();
    } else if (a >= 0) {
        // With 5 owned and 3 selected, removing 1 leaves 2 selected and 3 available.
        mBSOList[a].mCurrCount = std::max(0, mBSOList[a].mRealCount - mACTList[s].mCurrCount);
    }
    RecalculateTotals();
    RecalcAvail();
    return true;
}

void BattleSetLists::DragListSync(const QList<qint64> &order) {
    QList<BSUnitObject> reordered;
    reordered.reserve(mACTList.size());
    for (const qint64 id : order) {
        const int s = selectedIndex(id);
        if (s >= 0) {
            // Taking the entry out means a repeated id finds nothing the second time and cannot
            // duplicate the unit.
            reordered.append(mACTList.takeAt(s));
        }
    }
    // What is left was not named in order; it follows in its previous sequence, so no unit is
    // lost.
    reordered.append(mACTList);
    mACTList = std::move(reordered);
}

void BattleSetLists::Clear() {
    mBSOList.clear();
    mACTList.clear();
    RecalculateTotals();
    RecalcAvail();
}

void BattleSetLists::RecalculateTotals() {
    mCurrentCost = 0;
    mCurrentUnits = 0;
    for (const BSUnitObject &s : std::as_const(mACTList)) {
        mCurrentCost += s.GetCalcCost();
        mCurrentUnits += s.mCurrCount;
    }
}

void BattleSetLists::RecalcAvail() {
    mCurrAvailCost = 0;
    for (const BSUnitObject &a : std::as_const(mBSOList))
        mCurrAvailCost += a.GetCalcCost();
}

} // namespace zorv::battlesets
