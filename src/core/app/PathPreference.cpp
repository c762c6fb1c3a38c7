/*
 * Turns a file path into preference text and back: the path's characters decide the form when
 * writing, the prefix when reading.
 */
#include "PathPreference.h"

#include "store/KelvoPictureStuff.h"

namespace zorv::PathPreference {

namespace {

const QString Utf8Prefix = QStringLiteral("utf-8:");

bool fitsTheOldForm(const QString &path) {
    if (path != path.trimmed())
        return false;
    // An é (0xE9) passes, while one Ж (0x416) moves the whole path to the UTF-8 form.
    for (QChar c : path)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

QString Encode(const QString &path) {
    if (path.isEmpty())
        return {};
    if (fitsTheOldForm(path))
        return KelvoPictureStuff::StringToB64(path);
    return Utf8Prefix + KelvoPictureStuff::EncodeBase64Lines(path.toUtf8());
}

QString Decode(const QString &value) {
    if (!value.startsWith(Utf8Prefix))
        return KelvoPictureStuff::B64ToString(value);
    bool ok = false;
    const QByteArray bytes = KelvoPictureStuff::DecodeBase64Lines(value.mid(Utf8Prefix.size()), &ok);
    // Text that fails to decode yields no path at all.
    return ok ? QString::fromUtf8(bytes) : QString();
}

} // namespace zorv::PathPreference
