#include "BattleSetLists.h"

#include <QHash>

#include <algorithm>

namespace zorv::battlesets {

int BattleLimits::fromField(const QString &text) {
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
    return i < 0 ? nullptr : &mBSOList[i];
}

const BSUnitObject *BattleSetLists::selectedUnit(qint64 id) const {
    const int i = selectedIndex(id);
    return i < 0 ? nullptr : &mACTList[i];
}

bool BattleSetLists::LoadUnitsArray(QList<BSUnitObject> loaded) {
    if (loaded.isEmpty())
        return false;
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

QList<qint64> BattleSetLists::LoadStoredUnits(const QList<QPair<qint64, int>> &unitCounts) {
    QList<qint64> skipped;
    for (const auto &[id, count] : unitCounts) {
        const int a = availableIndex(id);
        if (a < 0 || count <= 0) {
            skipped << id;
            continue;
        }
        int s = selectedIndex(id);
        if (s < 0) {
            mACTList.append(mBSOList[a].Clone());
            s = int(mACTList.size()) - 1;
        }
        mACTList[s].mCurrCount += count;
        mBSOList[a].mCurrCount = std::max(0, mBSOList[a].mRealCount - mACTList[s].mCurrCount);
    }
    RecalculateTotals();
    RecalcAvail();
    return skipped;
}

MoveOutcome BattleSetLists::MoveHandler(qint64 id, int amount, const BattleLimits &limits) {
    MoveOutcome outcome;
    const int a = availableIndex(id);
    if (a < 0)
        return outcome;
    BSUnitObject &avail = mBSOList[a];
    const int wanted = amount == -1 ? avail.mCurrCount : std::min(amount, avail.mCurrCount);
    if (wanted <= 0)
        return outcome;
    int s = selectedIndex(id);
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

bool BattleSetLists::RemoveHandler(qint64 id, int amount) {
    const int s = selectedIndex(id);
    if (s < 0)
        return false;
    const int a = availableIndex(id);
    if (amount != -1)
        mACTList[s].decrementby(amount);
    if (amount == -1 || mACTList[s].mCurrCount <= 0) {
        mACTList.removeAt(s);
        if (a >= 0)
            mBSOList[a].ResetCount();
    } else if (a >= 0) {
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
            reordered.append(mACTList.takeAt(s));
        }
    }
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
