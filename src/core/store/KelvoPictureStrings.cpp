// KelvoPictureStuff: pictures kept as picture strings (JPEG in Base64), and
// JPEG files written from or read into them.
#include "KelvoPictureStuff.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>

// Defined with the text measuring, which logs under the same category.
Q_DECLARE_LOGGING_CATEGORY(lcPictures)

namespace zorv::KelvoPictureStuff {

namespace {

// Decodes picture bytes: JPEG, or with format empty whatever format the bytes
// are in (a picture string from another program may hold a PNG). With
// maxPixels > 0, a picture whose header declares more pixels is refused
// before anything is allocated.
QImage decodePicture(const QByteArray &bytes, qint64 maxPixels, const QByteArray &format = "JPEG") {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    if (maxPixels > 0) {
        const QSize declared = reader.size();
        if (!declared.isValid())
            return {};
        if (qint64(declared.width()) * declared.height() > maxPixels) {
            qCWarning(lcPictures) << "picture refused: its header declares" << declared;
            return {};
        }
    }
    return reader.read();
}

} // namespace

QString PictureToString(const QImage &picture) {
    if (picture.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: flatten on white so transparent areas don't turn black.
    QImage opaque = picture;
    if (picture.hasAlphaChannel()) {
        opaque = QImage(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter p(&opaque);
        p.drawImage(0, 0, picture);
    }
    if (!opaque.save(&buffer, "JPEG"))
        return {};
    return EncodeBase64Lines(jpeg);
}

QImage StringToPicture(const QString &pictureString) {
    if (pictureString.isEmpty())
        return {};
    bool ok = false;
    const QByteArray bytes = DecodeBase64Lines(pictureString, &ok);
    return ok ? decodePicture(bytes, MaxPicturePixels, QByteArray()) : QImage();
}

bool WriteToJPEGFile(const QString &file, const QString &pictureString, QString *error) {
    bool ok = false;
    const QByteArray bytes = DecodeBase64Lines(pictureString, &ok);
    if (!ok || bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The picture data is damaged");
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QImage ReadJPEGFile(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // A photo the user picks may be large; Qt's own allocation limit still holds.
    return decodePicture(in.readAll(), 0);
}

} // namespace zorv::KelvoPictureStuff
