// KelvoPictureStuff: army logo thumbnails with their masks, the web page's
// flattened logo, and the map tile list picture.
#include "KelvoPictureStuff.h"

#include <QPainter>

#include <algorithm>

namespace zorv::KelvoPictureStuff {

namespace {

constexpr QRect LogoArea(0, 0, 48, 48);

// Draws the logo scaled into target and gives every pixel the opacity of the
// mask at the same place (black opaque, white transparent).
QImage thumbnail(const QString &logoString, const QString &maskString, QSize size, QRect target) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage logo = StringToPicture(logoString);
    // An unreadable logo still gives a fully transparent picture of the requested size, so the
    // caller gets the same dimensions either way.
    if (logo.isNull())
        return out;
    const QImage mask = StringToPicture(maskString);
    // Straight alpha, not premultiplied: the loop below changes only the opacity, and
    // premultiplied colours would no longer match it.
    QImage logoLayer(size, QImage::Format_ARGB32);
    logoLayer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are touched directly through
        // scanLine.
        QPainter p(&logoLayer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, logo, LogoArea);
    }
    // The mask scaled the same way; white (transparent) wherever it does not reach.
    QImage maskLayer(size, QImage::Format_Grayscale8);
    maskLayer.fill(255);
    {
        QPainter p(&maskLayer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (mask.isNull())
            p.fillRect(target, Qt::black);
        else
            p.drawImage(target, mask, LogoArea);
    }
    // The lower of the inverted mask and the logo's own alpha wins, so the mask can hide pixels
    // but never reveal transparent ones: mask 200 over an opaque pixel gives min(55, 255) = 55.
    for (int y = 0; y < size.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(logoLayer.scanLine(y));
        const uchar *m = maskLayer.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), std::min(255 - m[x], qAlpha(px[x])));
    }
    return logoLayer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage MakeSmallPictFromString(const QString &logo, const QString &mask) {
    return thumbnail(logo, mask, {16, 16}, {0, 0, 16, 16});
}

QImage MakeMediumPictFromString(const QString &logo, const QString &mask) {
    // The logo becomes a 40 x 40 square at the right, leaving the 8 columns at the left
    // transparent.
    return thumbnail(logo, mask, {48, 40}, {8, 0, 40, 40});
}

QImage MakeStatMediumPictFromString(const QString &logo, const QString &mask) {
    return thumbnail(logo, mask, {32, 32}, {0, 0, 32, 32});
}

// Works at original scale from the top left corner: anything beyond 48 x 48 is cut off, and a
// smaller logo leaves the rest transparent. A null logo gives a fully transparent picture, not a
// null one.
QImage FixAndFilterArmyLogo(const QImage &logo, const QImage &mask) {
    QImage a(48, 48, QImage::Format_Grayscale8);
    if (mask.isNull()) {
        a.fill(0);
    } else {
        a.fill(255); // where the mask does not reach, nothing shows
        QPainter p(&a);
        p.drawImage(0, 0, mask);
    }
    QImage b(48, 48, QImage::Format_ARGB32);
    b.fill(Qt::transparent);
    {
        QPainter p(&b);
        p.drawImage(0, 0, logo);
    }
    for (int y = 0; y < 48; ++y) {
        auto *px = reinterpret_cast<QRgb *>(b.scanLine(y));
        const uchar *m = a.constScanLine(y);
        for (int x = 0; x < 48; ++x) {
            const int opacity = logo.isNull() ? 0 : std::min(255 - m[x], qAlpha(px[x]));
            px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), opacity);
        }
    }
    return b;
}

QString MakeWebShadowImageString(const QString &logoString, const QString &maskString) {
    const QImage logo = StringToPicture(logoString);
    if (logo.isNull())
        return {};
    const QImage masked = FixAndFilterArmyLogo(logo, StringToPicture(maskString));
    // Takes the size of the logo, while the masked picture is 48 x 48: a larger logo is white
    // beyond that area, a smaller one is cut to its own size.
    QImage flat(logo.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, masked);
    }
    return PictureToString(flat);
}

QImage MakeMapListPicture(const QImage &tile, int markedCorner) {
    QImage full(300, 168, QImage::Format_RGB32);
    full.fill(Qt::white);
    QPainter p(&full);
    p.setRenderHint(QPainter::Antialiasing);
    if (!tile.isNull())
        p.drawImage(0, 0, tile);
    // The corners keep a 5 pixel margin on the 300 x 168 canvas: 265 + 30 = 295 and 133 + 30 =
    // 163. Any other value of markedCorner still draws the marker, at (0, 0).
    QPoint at(0, 0);
    switch (markedCorner) {
    case 0: at = {5, 5}; break;
    case 1: at = {265, 5}; break;
    case 2: at = {5, 133}; break;
    case 3: at = {265, 133}; break;
    default: break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QRect(at, QSize(30, 30)));
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    p.drawEllipse(QRect(at + QPoint(3, 3), QSize(24, 24)));
    p.end();
    // Width shrinks by 3.75 and height by about 3.65, so the 30 pixel marker ends up about 8
    // pixels across.
    return full.scaled(80, 46, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zorv::KelvoPictureStuff
