#pragma once

#include "ImageList.h"

#include <QHash>
#include <QList>

namespace zorv {

// The application's two army logo caches: small (16 x 16) logos for the roster
// and medium (48 x 40) logos for the figure lists. Entries are appended the first
// time a list needs a logo and never removed, so a logo is decoded once per run.
// A lookup answers the first entry added for that army.
class ArmyLogoCache {
public:
    // The cached logo, or a null image when the army has none yet.
    QImage GetSmallPicture(int armyId) const { return lookup(mSmallPicArray, mSmallIndex, armyId); }
    QImage GetLargePicture(int armyId) const { return lookup(mLargePicArray, mLargeIndex, armyId); }

    void AddSmallPicture(int armyId, const QImage &picture) { add(mSmallPicArray, mSmallIndex, armyId, picture); }
    void AddLargePicture(int armyId, const QImage &picture) { add(mLargePicArray, mLargeIndex, armyId, picture); }

    const QList<ImageList> &smallPictures() const { return mSmallPicArray; }
    const QList<ImageList> &largePictures() const { return mLargePicArray; }

private:
    static QImage lookup(const QList<ImageList> &list, const QHash<int, qsizetype> &index, int armyId);
    static void add(QList<ImageList> &list, QHash<int, qsizetype> &index, int armyId, const QImage &picture);

    QList<ImageList> mSmallPicArray;
    QList<ImageList> mLargePicArray;
    // Position of the first entry per army, so lookups stay cheap in long lists.
    QHash<int, qsizetype> mSmallIndex;
    QHash<int, qsizetype> mLargeIndex;
};

} // namespace zorv
