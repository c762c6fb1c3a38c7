/*
 * Scales, rotates, trims and converts pictures, returning a new image and leaving the argument as
 * it was. Scaling, rotating and trimming first bring the picture to one of two 32-bit formats, so
 * the later steps can rely on its pixel layout. A null picture gives a null result throughout.
 */
#include "PictureOps.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace zorv::PictureOps {

namespace {

// Accepts angles within a tiny tolerance of a multiple of 90 and reduces them to 0..3 clockwise
// quarters. Adding 4 before the second remainder handles negative angles: -90 gives -1, then 3;
// 450 gives 5, then 1.
bool isQuarterTurn(double angle, int *quarters) {
    const double q = angle / 90.0;
    const double rounded = std::round(q);
    if (std::abs(q - rounded) > 1e-9)
        return false;
    *quarters = ((int(rounded) % 4) + 4) % 4;
    return true;
}

} // namespace

QImage BilinearScale(const QImage &picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    return EnsurePictureCompatible(picture).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage RotatePicture(const QImage &picture, double angle, const QColor &background) {
    if (picture.isNull())
        return {};
    const QImage source = EnsurePictureCompatible(picture);
    int quarters = 0;
    if (isQuarterTurn(angle, &quarters)) {
        // Exact turns move pixels without resampling.
        if (quarters == 0)
            return source.copy();
        return source.transformed(QTransform().rotate(90.0 * quarters));
    }
    QTransform turn;
    turn.rotate(angle);
    const QRectF bounds = turn.mapRect(QRectF(source.rect()));
    // The small subtraction keeps rounding noise from adding a row or column: 100.0000001 stays
    // 100 instead of becoming 101.
    const QSize size(int(std::ceil(bounds.width() - 1e-6)), int(std::ceil(bounds.height() - 1e-6)));
    QImage out(size, source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Puts the origin at the centre of the result, so the source, drawn from minus half its size,
    // turns about its own centre.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(angle);
    p.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    return out;
}

QImage TrimPicture(const QImage &picture, const QColor &trimColour, int edge) {
    if (picture.isNull())
        return {};
    const QImage source = EnsurePictureCompatible(picture);
    // Alpha is masked out here and in the loop, so pixels are compared by colour alone.
    const QRgb trim = trimColour.rgb() & 0x00ffffff;
    int left = source.width(), top = source.height(), right = -1, bottom = -1;
    for (int y = 0; y < source.height(); ++y) {
        const auto *px = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((px[x] & 0x00ffffff) != trim) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right stays -1 only when every pixel has the trim colour, which leaves nothing to keep.
    if (right < 0)
        return {};
    // Content in columns 10 to 19 with an edge of 2 keeps columns 8 to 21, cut off at the
    // picture's border.
    const QRect area = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-edge, -edge, edge, edge);
    return source.copy(area.intersected(source.rect()));
}

QImage EnsurePictureBits(const QImage &picture, int bits) {
    if (picture.isNull())
        return {};
    // Only a request for 32 bits converts anything; other values of bits give an unchanged copy.
    if (bits != 32 || picture.depth() == 32)
        return picture.copy();
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage EnsurePictureCompatible(const QImage &picture) {
    if (picture.isNull())
        return {};
    const auto f = picture.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace zorv::PictureOps
