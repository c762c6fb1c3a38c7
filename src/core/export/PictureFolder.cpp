/*
 * Gives the pictures of one web page their file names and queues the writes, renames and removals
 * behind them. The bookkeeping runs ahead of the disk: mPlaced and mUnsettled tell where a file
 * will lie once the queue reaches that point, which holds because the writer keeps the order
 * asked. A handle goes from place() to settle() or discardUnsettled(), and mGiven collects the
 * final names. The first error stays in mError and makes later place(), settle() and write() calls
 * return without queuing anything.
 */
#include "PictureFolder.h"

#include "store/KelvoPictureStuff.h"

#include <QDir>

#include <utility>

namespace zorv::webexport {

namespace {

// The JPEG bytes of a picture string; empty when it holds no picture. A string
// holding another format (an exchange file keeps PNG, GIF and BMP as read) is
// encoded as JPEG here, since every picture of the page is named .jpg.
QByteArray jpegOf(QByteArrayView pictureString) {
    bool ok = false;
    QByteArray bytes = KelvoPictureStuff::DecodeBase64Lines(pictureString, &ok);
    if (!ok || bytes.isEmpty())
        return {};
    // Bytes that are JPEG already go out unchanged, so they lose nothing to a second encoding.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return bytes;
    const QImage picture = KelvoPictureStuff::StringToPicture(QString::fromLatin1(pictureString));
    return KelvoPictureStuff::DecodeBase64Lines(KelvoPictureStuff::PictureToString(picture));
}

} // namespace

PictureFolder::PictureFolder(QString dir) : mDir(std::move(dir)) {}

QString PictureFolder::path(const QString &name) const {
    return QDir(mDir).filePath(name);
}

// Looks only at mGiven and reserves nothing, so the caller has to insert the result and first
// clear away an unsettled file lying under that name.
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

bool PictureFolder::queued(bool accepted) {
    // A refused operation means an earlier one failed: its message is the one to show.
    if (!accepted && mError.isEmpty())
        mError = mWriter.finish();
    return accepted;
}

bool PictureFolder::finish() {
    if (const QString error = mWriter.finish(); !error.isEmpty() && mError.isEmpty())
        mError = error;
    return mError.isEmpty();
}

bool PictureFolder::move(int placed, const QString &name, const QString &shownName) {
    const QString from = std::exchange(mPlaced[placed], name);
    mUnsettled.remove(from);
    mUnsettled.insert(name, placed);
    return queued(mWriter.rename(path(from), path(name), shownName));
}

bool PictureFolder::clear(const QString &name) {
    const auto it = mUnsettled.constFind(name);
    if (it == mUnsettled.cend())
        return true;
    // The handle is copied out first because move() removes this entry from mUnsettled, which
    // invalidates the iterator.
    const int other = *it;
    return move(other, temporaryName(other), name);
}

int PictureFolder::place(const QString &stem, QByteArrayView pictureString) {
    QByteArray bytes = jpegOf(pictureString);
    if (bytes.isEmpty() || !mError.isEmpty())
        return -1;
    const int placed = int(mPlaced.size());
    const QString wanted = stem + QStringLiteral(".jpg");
    const QString name = mUnsettled.contains(wanted) || mGiven.contains(wanted) ? temporaryName(placed) : wanted;
    if (!queued(mWriter.write(path(name), std::move(bytes), wanted)))
        return -1;
    // The handle is the index in mPlaced, so the entry is added only after the write was accepted.
    mPlaced.append(name);
    mUnsettled.insert(name, placed);
    return placed;
}

QString PictureFolder::settle(int placed, const QString &stem) {
    if (!mError.isEmpty() || placed < 0 || placed >= mPlaced.size() || mPlaced[placed].isEmpty())
        return {};
    // With two pictures of stem Image_7, handle 0 lies at Image_7.jpg and handle 1 at
    // .placed-1.tmp. If 1 is settled first, clear() moves 0 to .placed-0.tmp and 1 becomes
    // Image_7.jpg; settling 0 then gives Image_7_2.jpg.
    const QString name = nextName(stem);
    if (mPlaced[placed] != name && !(clear(name) && move(placed, name, name)))
        return {};
    mUnsettled.remove(name);
    // An empty entry marks the handle as used up, so settling it again returns an empty name.
    mPlaced[placed].clear();
    mGiven.insert(name);
    return name;
}

QString PictureFolder::write(const QString &stem, QByteArrayView pictureString) {
    QByteArray bytes = jpegOf(pictureString);
    if (bytes.isEmpty() || !mError.isEmpty())
        return {};
    const QString name = nextName(stem);
    if (!clear(name) || !queued(mWriter.write(path(name), std::move(bytes), name)))
        return {};
    // The name goes into mGiven but not into mUnsettled, so clear() and discardUnsettled() leave
    // this file alone.
    mGiven.insert(name);
    return name;
}

void PictureFolder::discardUnsettled() {
    for (auto it = mUnsettled.cbegin(); it != mUnsettled.cend(); ++it) {
        queued(mWriter.remove(path(it.key())));
        mPlaced[*it].clear();
    }
    mUnsettled.clear();
}

} // namespace zorv::webexport
