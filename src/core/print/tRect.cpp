/*
 * Scales pictures to the print device's resolution and builds the paths of JPEG page files; each
 * scaled picture is a new image, and a null picture gives a null result.
 */
#include "tRect.h"

#include <QDir>
#include <QPainter>

#include <algorithm>

namespace zorv::print {

// A resolution of zero or less falls back to 72.
tRect::tRect(int left, int top, int height, int width, int hRes, int vRes, int surfaceHeight, int surfaceWidth)
    : mTop(top), mLeft(left), mHeight(std::min(height, surfaceHeight)), mWidth(std::min(width, surfaceWidth)),
      mHRes(hRes > 0 ? hRes : 72), mVRes(vRes > 0 ? vRes : 72) {}

QImage tRect::ScaleImage(const QImage &picture, int divisor) const {
    if (picture.isNull() || divisor <= 0)
        return {};
    const int side = int(double(mHRes) / divisor * picture.height());
    if (side <= 0)
        return {};
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, side, side), picture);
    return out;
}

QImage tRect::ReScenROZImage(const QImage &card) const {
    if (card.isNull())
        return {};
    // 340 card pixels make one inch: at 72 dpi a 3400 x 1700 card becomes 720 x 360, and a page
    // with 360 pixels of room halves that to 360 x 180.
    double w = int(double(card.width()) * mHRes / 340.0);
    double h = int(double(card.height()) * mHRes / 340.0);
    const int room = mWidth - HScale(80);
    if (w > room && w > 0) {
        const double factor = double(room) / w;
        w *= factor;
        h *= factor;
    }
    // On a page narrower than 80 points room is negative; the lower bound of 1 still gives a valid
    // image size.
    const QSize size(std::max(1, int(w)), std::max(1, int(h)));
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), card);
    return out;
}

QString tRect::pageFilePath() const {
    return QDir(mFileOutFolder)
        .filePath(mFileName + QLatin1Char('_') + QString::number(mFileNumber) + QStringLiteral(".JPG"));
}

} // namespace zorv::print
