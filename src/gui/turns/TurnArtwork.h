#pragma once

#include <QPixmap>
#include <QSize>

// The turn tracker's pictures, drawn in code: the sheet behind the window and
// the pictures of its three buttons.
namespace zorv::gui::TurnArtwork {

// A field-map sheet: olive ground, a faint grid and a framed border.
QPixmap sheetbg(const QSize &size);
// "Axis": a field-grey roundel with a cross.
QPixmap b1(int side = 32);
// "Next Phase": a round button with a forward chevron.
QPixmap b4(int side = 32);
// "Allies": an olive roundel with a white star.
QPixmap b5(int side = 32);

} // namespace zorv::gui::TurnArtwork
