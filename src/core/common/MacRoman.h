#pragma once

#include <QByteArray>
#include <QString>

// The Mac Roman character set, used where exported text and clipboard text keep
// their traditional shape. Characters it cannot hold become "?".
namespace zorv::MacRoman {

QByteArray fromUnicode(const QString &text);
QString toUnicode(const QByteArray &bytes);
// The text as it survives a round trip through Mac Roman.
inline QString filter(const QString &text) {
    return toUnicode(fromUnicode(text));
}

} // namespace zorv::MacRoman
