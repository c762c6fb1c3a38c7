#pragma once

#include "common/ListRoles.h"

#include <QImage>
#include <QString>

#include <functional>

namespace zorv::collection {

// Gives the logo picture of an army, built from its stored logo and mask. The
// window hands in the application's army logo cache; a model without one shows
// no pictures and exposes the strings through zorv::ArmyPictureRole and
// zorv::ArmyPicMaskRole instead.
using LogoProvider = std::function<QImage(qint64 armyId, const QString &picture, const QString &mask)>;

} // namespace zorv::collection
