/*
 * Reads dropped pictures and brings them to the fixed size a well shows, either centred on a white
 * square or stretched over a wide area. Both shapes start from a 32-bit copy of the picture and
 * end on a white canvas of exactly the requested size.
 */
#include "WellPicture.h"

#include "store/PictureOps.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace zorv::WellPicture {

namespace {

QImage whiteCanvas(int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::white);
    return out;
}

} // namespace

QImage ReadPictureFile(const QString &path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage SquarePicture(const QImage &picture, int size) {
    if (picture.isNull() || size < 1)
        return {};
    const QImage source = PictureOps::EnsurePictureBits(picture, 32);
    QImage scaled = source;
    const int w = source.width();
    const int h = source.height();
    // With size 200, a 600 x 300 picture becomes 200 x 100 and is then drawn at y = 50. The
    // product is taken in 64 bits so it cannot overflow, and the minimum of 1 keeps a very thin
    // picture, such as 1000 x 2, from scaling to height 0.
    if (w > size || h > size) {
        // The longer side becomes size; the other keeps the proportion in whole pixels.
        const int newW = w >= h ? size : std::max(1, int(qint64(w) * size / h));
        const int newH = w >= h ? std::max(1, int(qint64(h) * size / w)) : size;
        scaled = PictureOps::BilinearScale(source, newW, newH);
    }
    QImage out = whiteCanvas(size, size);
    const int x = scaled.width() < size ? (size - scaled.width()) / 2 : 0;
    const int y = scaled.height() < size ? (size - scaled.height()) / 2 : 0;
    // The painter is a temporary, so it has finished with the canvas before out is returned.
    QPainter(&out).drawImage(x, y, scaled);
    return out;
}

QImage WidePicture(const QImage &picture, int width, int height) {
    if (picture.isNull() || width < 1 || height < 1)
        return {};
    QImage source = PictureOps::EnsurePictureBits(picture, 32);
    if (source.height() > source.width())
        source = PictureOps::RotatePicture(source, 90, Qt::white);
    // A picture with nothing but white has no content to trim to; keep it whole.
    const QImage trimmed = PictureOps::TrimPicture(source, Qt::white);
    if (!trimmed.isNull())
        source = trimmed;
    QImage out = whiteCanvas(width, height);
    QPainter(&out).drawImage(0, 0, PictureOps::BilinearScale(source, width, height));
    return out;
}

} // namespace zorv::WellPicture
