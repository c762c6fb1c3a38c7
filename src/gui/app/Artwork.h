#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zorv::gui {

// The program's built-in pictures (resources/art), loaded once on first use.
namespace Artwork {
QPixmap get(const QString &name);
// The program's icon: the icon theme's (an installed program's), else its own.
QIcon programIcon();
} // namespace Artwork

} // namespace zorv::gui
