/*
 * Builds the messages and makes the checks for content read from exchange files. Sizes are shown
 * in units of 2^20, and unprintable characters are named by code, with printable and characterName
 * working together. The two checks work on raw input and answer false or nothing when it cannot be
 * read.
 */
#include "ExchangeValues.h"

#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QImageReader>

namespace zorv::ExchangeValues {

QString limitText(ValueKind kind) {
    return kind == ValueKind::Picture
               ? QStringLiteral("the limit of %1 M characters for a picture").arg(MaxPictureChars >> 20)
               : QStringLiteral("the limit of %1 M characters for a text value").arg(MaxTextChars >> 20);
}

QString fileTooLarge(qint64 bytes) {
    // Rounds up, so a file one byte over 256 MB is reported as 257 MB and not as equal to the
    // limit.
    return QStringLiteral("It is %1 MB, larger than the limit of %2 MB for an exchange file.")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(MaxFileBytes >> 20);
}

bool isReadablePicture(const QString &pictureString) {
    bool ok = false;
    QByteArray bytes = KelvoPictureStuff::DecodeBase64Lines(pictureString, &ok);
    if (!ok || bytes.isEmpty())
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is taken from the bytes, never from a name.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty();
}

QString characterName(char32_t c) {
    // Pads to at least four digits: character 1 gives U+0001.
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

std::optional<char32_t> controlCharacterOnLine(const QByteArray &bytes, qint64 line) {
    // UTF-16 and UTF-32 put a zero byte beside every ASCII character.
    if (bytes.left(4).contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    qsizetype at = 0;
    // Steps past one line feed per line; a file with fewer lines leaves at at -1.
    for (qint64 n = 1; n < line && at >= 0; ++n) {
        at = bytes.indexOf('\n', at);
        if (at >= 0)
            ++at;
    }
    if (at < 0)
        return std::nullopt;
    for (; at < bytes.size() && bytes[at] != '\n'; ++at) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and pass for control
        // characters.
        const uchar c = uchar(bytes[at]);
        if (c < 0x20 && c != '\t' && c != '\r')
            return char32_t(c);
    }
    return std::nullopt;
}

QString printable(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isPrint() || c == QLatin1Char(' '))
            out += c;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Both halves are copied together; a surrogate without its partner is named instead,
            // such as U+D800.
            out += c;
            out += text[++i];
        } else
            out += characterName(c.unicode());
    }
    return out;
}

} // namespace zorv::ExchangeValues
