#pragma once

#include <QColor>
#include <QImage>

// Picture operations used by the picture well, the map grid, the printouts and
// the stat cards. Each returns a new picture and leaves its source unchanged.
namespace zorv::PictureOps {

// A picture of exactly width x height, resampled by bilinear interpolation.
QImage BilinearScale(const QImage &picture, int width, int height);

// Turns the picture clockwise (as seen on screen) by angle degrees. Turns by
// multiples of 90 give the exchanged or the same size; other angles give the
// bounding picture, its uncovered corners filled with background.
QImage RotatePicture(const QImage &picture, double angle, const QColor &background = Qt::white);

// The smallest area holding every pixel not of trimColour, widened by edge on
// every side and clipped to the picture. A null image when nothing differs.
QImage TrimPicture(const QImage &picture, const QColor &trimColour = Qt::white, int edge = 0);

// The same picture with the given bits per pixel (32: RGB32 or ARGB32).
QImage EnsurePictureBits(const QImage &picture, int bits = 32);

// The same picture in a format every operation here accepts directly.
QImage EnsurePictureCompatible(const QImage &picture);

} // namespace zorv::PictureOps
