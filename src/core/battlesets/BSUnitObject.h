#pragma once

#include <QString>

namespace zorv::battlesets {

// One unit type of the collection as the battle set builder counts it. The
// builder keeps two of them per unit: one in the available list (pieces not yet
// in the set) and one in the selected list (pieces in the set).
class BSUnitObject {
public:
    qint64 mID = 0;     // UnitsTable rowid: the identity used everywhere in the builder
    int mRealCount = 0; // pieces the player owns (0 in a selected-unit object)
    int mCurrCount = 0; // available: pieces not in the set; selected: pieces in the set
    QString mYear;      // the unit's year as text
    qint64 mFigID = 0;  // catalog figure id
    QString mName;      // decoded name
    int mBase = 0;      // the unit's number in its set
    int mSetIndex = 0;  // number of figures in the set
    int mCost = 0;      // points of one piece
    bool mAddFailedUnits = false;
    bool mAddFailedCost = false;

    BSUnitObject() = default;
    // The name arrives Base64-encoded, as stored; count is the owned pieces.
    BSUnitObject(qint64 figureId, const QString &encodedName, int count, int cost, const QString &year, qint64 id,
                 int base, int setIndex);

    // The same unit with no pieces (the start of a selected-unit object).
    BSUnitObject Clone() const;
    bool IAm(qint64 id) const { return mID == id; }
    int GetCalcCost() const { return mCost * mCurrCount; }
    void ResetCount() { mCurrCount = mRealCount; }
    // Takes n pieces away; an object that knows its owned pieces never ends up
    // holding more than those.
    void decrementby(int n);
    QString CurrString() const { return QString::number(mCurrCount); }
    // "(set index/base) name".
    QString GetRow() const;

    // Adds up to amount pieces, one at a time, while the set stays within both
    // limits (the points limit is tested first). Sets the failure flag of the
    // limit that stopped it and returns how many pieces were added.
    int addAmount(int amount, int unitsLimit, int pointsLimit, int currentCost, int currentUnits);
    bool addFailed() const { return mAddFailedUnits || mAddFailedCost; }
};

} // namespace zorv::battlesets
