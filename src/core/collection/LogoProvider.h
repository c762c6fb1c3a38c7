#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace zorv::collection {

// Gives the logo picture of an army, built from its stored logo and mask. The
// window hands in the application's army logo cache; a model without one shows
// no pictures and exposes the strings through its roles instead.
using LogoProvider = std::function<QImage(qint64 armyId, const QString &picture, const QString &mask)>;

// Roles besides the row and cell tags (zorv::TagRole, zorv::CellTagRole) that
// carry what a logo cache needs, so no model decodes a picture per row.
enum LogoRoles {
    ArmyIdRole = Qt::UserRole + 10,
    ArmyPictureRole = Qt::UserRole + 11,
    ArmyPicMaskRole = Qt::UserRole + 12,
};

} // namespace zorv::collection
