#pragma once

#include <QImage>

// How a picture well normalises the pictures dropped on it.
namespace zorv::WellPicture {

// The picture in a file dropped on a well (any format Qt reads, found by its
// content); a null picture when it holds none.
QImage ReadPictureFile(const QString &path);

// A size x size picture on white: pictures that fit are centred unscaled, larger
// ones are scaled (bilinear) so that their longer side is size, keeping proportion.
// A null picture (or size < 1) gives a null picture.
QImage SquarePicture(const QImage &picture, int size);

// A width x height picture: a picture taller than wide is first turned a quarter,
// its white margins are trimmed, and the rest is stretched over the whole area.
// A null picture (or an empty target) gives a null picture.
QImage WidePicture(const QImage &picture, int width, int height);

} // namespace zorv::WellPicture
