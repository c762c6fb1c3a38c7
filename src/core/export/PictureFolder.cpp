#include "PictureFolder.h"

#include "store/KelvoPictureStuff.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace zorv::webexport {

namespace {

// The JPEG bytes of a picture string; empty when it holds none a browser could show.
QByteArray jpegOf(QByteArrayView pictureString) {
    bool ok = false;
    QByteArray bytes = KelvoPictureStuff::DecodeBase64Lines(pictureString, &ok);
    return ok && bytes.startsWith("\xFF\xD8\xFF") ? bytes : QByteArray();
}

} // namespace

PictureFolder::PictureFolder(QString dir) : mDir(std::move(dir)) {}

QString PictureFolder::path(const QString &name) const {
    return QDir(mDir).filePath(name);
}

QString PictureFolder::nextName(const QString &stem) const {
    QString name = stem + QStringLiteral(".jpg");
    for (int n = 2; mGiven.contains(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".jpg");
    return name;
}

QString PictureFolder::temporaryName(int placed) const {
    // Never a page name: those end in .jpg.
    return QStringLiteral(".placed-%1.tmp").arg(placed);
}

void PictureFolder::fail(const QString &message) {
    if (mError.isEmpty())
        mError = message;
}

bool PictureFolder::writeFile(const QString &name, const QByteArray &bytes) {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        fail(QStringLiteral("The picture %1 could not be written: %2").arg(name, file.errorString()));
        return false;
    }
    return true;
}

bool PictureFolder::finishPlacing() {
    if (std::exchange(mPlacing, false))
        if (const QString error = mWriter.finish(); !error.isEmpty())
            fail(error);
    return mError.isEmpty();
}

bool PictureFolder::move(int placed, const QString &name) {
    const QString from = std::exchange(mPlaced[placed], name);
    mUnsettled.remove(from);
    if (!QFile::rename(path(from), path(name))) {
        fail(QStringLiteral("The picture %1 could not be written: it could not be renamed.").arg(name));
        mPlaced[placed].clear();
        return false;
    }
    mUnsettled.insert(name, placed);
    return true;
}

bool PictureFolder::clear(const QString &name) {
    const auto it = mUnsettled.constFind(name);
    if (it == mUnsettled.cend())
        return true;
    const int other = *it;
    return move(other, temporaryName(other));
}

int PictureFolder::place(const QString &stem, QByteArrayView pictureString) {
    const QByteArray bytes = jpegOf(pictureString);
    if (bytes.isEmpty())
        return -1;
    const int placed = int(mPlaced.size());
    const QString wanted = stem + QStringLiteral(".jpg");
    const QString name = mUnsettled.contains(wanted) || mGiven.contains(wanted) ? temporaryName(placed) : wanted;
    mPlacing = true;
    if (!mWriter.write(path(name), bytes)) {
        finishPlacing();
        return -1;
    }
    mPlaced.append(name);
    mUnsettled.insert(name, placed);
    return placed;
}

QString PictureFolder::settle(int placed, const QString &stem) {
    if (!finishPlacing() || placed < 0 || placed >= mPlaced.size() || mPlaced[placed].isEmpty())
        return {};
    const QString name = nextName(stem);
    if (mPlaced[placed] != name && !(clear(name) && move(placed, name)))
        return {};
    mUnsettled.remove(name);
    mPlaced[placed].clear();
    mGiven.insert(name);
    return name;
}

QString PictureFolder::write(const QString &stem, QByteArrayView pictureString) {
    const QByteArray bytes = jpegOf(pictureString);
    if (bytes.isEmpty() || !finishPlacing())
        return {};
    const QString name = nextName(stem);
    if (!clear(name) || !writeFile(name, bytes))
        return {};
    mGiven.insert(name);
    return name;
}

void PictureFolder::discardUnsettled() {
    finishPlacing();
    for (auto it = mUnsettled.cbegin(); it != mUnsettled.cend(); ++it) {
        QFile::remove(path(it.key()));
        mPlaced[*it].clear();
    }
    mUnsettled.clear();
}

} // namespace zorv::webexport
