#pragma once

#include "SATagObject.h"

#include <QList>
#include <QString>

namespace zorv::cards {

// The statistics of one figure, from the player's own stats or the catalog.
// Stored the way the stat displays have always read them: mAT1..mAT3 hold the
// values against infantry (AI1..AI3) and mAI1..mAI3 those against armour
// (AT1..AT3). Use ai(i) / at(i) rather than the fields to avoid the mix-up.
struct StatsObject {
    QString mSpeed;
    int mDefFront = 0;
    int mDefRear = 0;
    QString mAT1, mAT2, mAT3;
    QString mAI1, mAI2, mAI3;
    QString mHHRWZ;
    QList<SATagObject> mSot;

    // Front and rear defence as shown: "5/3".
    QString GetDefs() const { return QString::number(mDefFront) + QLatin1Char('/') + QString::number(mDefRear); }
    // Value against infantry at range i (0 short, 1 medium, 2 long).
    QString ai(int i) const { return i == 0 ? mAT1 : i == 1 ? mAT2 : mAT3; }
    // Value against armour at range i.
    QString at(int i) const { return i == 0 ? mAI1 : i == 1 ? mAI2 : mAI3; }
    // The six values in display order: AI1..AI3, AT1..AT3.
    QString attack(int i) const { return i < 3 ? ai(i) : at(i - 3); }
};

} // namespace zorv::cards
