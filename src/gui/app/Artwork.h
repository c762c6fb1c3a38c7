#pragma once

#include <QPixmap>
#include <QString>

namespace zorv::gui {

// The program's built-in pictures (resources/art), loaded once on first use.
namespace Artwork {
QPixmap get(const QString &name);
}

} // namespace zorv::gui
