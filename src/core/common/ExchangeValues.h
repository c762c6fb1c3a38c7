#pragma once
// What the three exchange file readers (scenario, set, stat) share besides the
// document frame: the size limits, how a limit is named to the user, and the
// test a picture string from another player's file has to pass to be kept.
#include <QString>
#include <QStringView>

#include <optional>

namespace zorv::ExchangeValues {

// The limits only stop a hostile file from exhausting memory: a real file
// with photos (a battlefield, a card picture) stays well below them.
inline constexpr qint64 MaxFileBytes = qint64(256) << 20;
inline constexpr qint64 MaxPictureChars = qint64(16) << 20;
inline constexpr qint64 MaxTextChars = qint64(1) << 20;

enum class ValueKind { Text, Picture };

inline qint64 limitOf(ValueKind kind) {
    return kind == ValueKind::Picture ? MaxPictureChars : MaxTextChars;
}

// "the limit of 16 M characters for a picture", for messages.
QString limitText(ValueKind kind);

// The refusal of a file larger than MaxFileBytes.
QString fileTooLarge(qint64 bytes);

// True when the picture string decodes to a picture Qt reads (JPEG as the
// program writes, or PNG, GIF, BMP as another program may): its Base64 is
// sound and the picture's header gives a format and a size. The picture
// itself is not decoded, so large photos cost only their Base64.
bool isReadablePicture(const QString &pictureString);

// A character as the user can find it in a text editor: "U+0001".
QString characterName(char32_t c);

// The first control character (other than tab, line feed and carriage
// return) on the given line (from 1) of a file in an encoding that keeps ASCII
// as single bytes; nothing for another encoding (UTF-16, UTF-32).
std::optional<char32_t> controlCharacterOnLine(const QByteArray &bytes, qint64 line);

// The message text with every character that does not print (a control
// character a damaged file holds) replaced by its name.
QString printable(QStringView text);

} // namespace zorv::ExchangeValues
