/*
 * Implements the counting of one unit's pieces in either builder list. A unit built from stored
 * data starts with all owned pieces current, while Clone starts a selected entry with none.
 * addAmount fills that entry within the limits, and decrementby takes the same pieces from the
 * available one.
 */
#include "BSUnitObject.h"

#include "store/KelvoPictureStuff.h"

namespace zorv::battlesets {

BSUnitObject::BSUnitObject(qint64 figureId, const QString &encodedName, int count, int cost, const QString &year,
                           qint64 id, int base, int setIndex)
    : mID(id), mRealCount(count), mCurrCount(count), mYear(year), mFigID(figureId),
      mName(KelvoPictureStuff::B64ToString(encodedName)), mBase(base), mSetIndex(setIndex), mCost(cost) {}

BSUnitObject BSUnitObject::Clone() const {
    BSUnitObject copy;
    copy.mID = mID;
    copy.mFigID = mFigID;
    copy.mName = mName;
    copy.mCost = mCost;
    copy.mYear = mYear;
    copy.mBase = mBase;
    copy.mSetIndex = mSetIndex;
    return copy;
}

// A negative n gives pieces back: with 5 owned and 4 current, n = -3 reaches 7 and is cut to 5.
// Selected entries have no owned count, so no cap applies.
void BSUnitObject::decrementby(int n) {
    mCurrCount -= n;
    if (mRealCount > 0 && mCurrCount > mRealCount)
        mCurrCount = mRealCount;
}

QString BSUnitObject::GetRow() const {
    return QLatin1Char('(') + QString::number(mSetIndex) + QLatin1Char('/') + QString::number(mBase) +
           QStringLiteral(") ") + mName;
}

int BSUnitObject::addAmount(int amount, int unitsLimit, int pointsLimit, int currentCost, int currentUnits) {
    mAddFailedCost = false;
    mAddFailedUnits = false;
    int added = 0;
    for (int i = 0; i < amount; ++i) {
        // Computed in 64 bits so that a large total cannot overflow. At cost 10, with 85 points
        // used of 100, the first piece reaches 95 and the second would reach 105, so one is added.
        if (qint64(currentCost) + qint64(added + 1) * mCost > pointsLimit) {
            mAddFailedCost = true;
            break;
        }
        if (currentUnits + added + 1 > unitsLimit) {
            mAddFailedUnits = true;
            break;
        }
        ++added;
    }
    mCurrCount += added;
    return added;
}

} // namespace zorv::battlesets
