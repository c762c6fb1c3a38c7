/*
 * Keeps logos in a list and finds them through a hash from army id to list position.
 */
#include "ArmyLogoCache.h"

namespace zorv {

QImage ArmyLogoCache::lookup(const QList<ImageList> &list, const QHash<int, qsizetype> &index, int armyId) {
    const auto it = index.constFind(armyId);
    return it == index.constEnd() ? QImage() : list.at(*it).GetPicture();
}

void ArmyLogoCache::add(QList<ImageList> &list, QHash<int, qsizetype> &index, int armyId, const QImage &picture) {
    list.append(ImageList(armyId, picture));
    // A repeated army is still appended, but its index entry stays on the first logo.
    if (!index.contains(armyId))
        index.insert(armyId, list.size() - 1);
}

} // namespace zorv
