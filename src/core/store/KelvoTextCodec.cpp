// KelvoPictureStuff: the Base64 text codec of every user-visible text column,
// and the plain sort key.
#include "KelvoPictureStuff.h"

#include "DroppedCharacters.h"

#include <QVarLengthArray>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zorv::KelvoPictureStuff {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each Base64 character; -1 for characters that are not Base64, -2 for
// the line breaks and blanks that readers skip, -3 for the padding '='.
struct DecodeTable {
    signed char value[128];
    constexpr DecodeTable() : value() {
        for (auto &v : value)
            v = -1;
        for (int i = 0; i < 64; ++i)
            value[int(kAlphabet[i])] = static_cast<signed char>(i);
        value[int('\r')] = value[int('\n')] = value[int(' ')] = value[int('\t')] = -2;
        value[int('=')] = -3;
    }
};
constexpr DecodeTable kDecode;

thread_local DroppedCharactersListener droppedListener;

// Writes the Base64 of data[0..size) in 76-character lines into out, which must
// have room for encodedLength(size) units. Works a line (57 bytes) at a time.
template <typename Out> void encodeLines(const uchar *data, qsizetype size, Out *out) {
    constexpr qsizetype BytesPerLine = B64LineLength / 4 * 3;
    qsizetype i = 0;
    while (i < size) {
        if (i > 0)
            *out++ = Out(B64LineSeparator);
        const qsizetype lineEnd = std::min(size, i + BytesPerLine);
        for (; i + 3 <= lineEnd; i += 3) {
            const quint32 n = (quint32(data[i]) << 16) | (quint32(data[i + 1]) << 8) | data[i + 2];
            out[0] = Out(kAlphabet[n >> 18]);
            out[1] = Out(kAlphabet[(n >> 12) & 63]);
            out[2] = Out(kAlphabet[(n >> 6) & 63]);
            out[3] = Out(kAlphabet[n & 63]);
            out += 4;
        }
        if (const qsizetype rest = lineEnd - i; rest > 0) { // only in the last line
            const quint32 n = (quint32(data[i]) << 16) | (rest == 2 ? quint32(data[i + 1]) << 8 : 0);
            out[0] = Out(kAlphabet[n >> 18]);
            out[1] = Out(kAlphabet[(n >> 12) & 63]);
            out[2] = Out(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
            out[3] = Out('=');
            out += 4;
            i = lineEnd;
        }
    }
}

qsizetype encodedLength(qsizetype size) {
    const qsizetype chars = (size + 2) / 3 * 4;
    return chars + (chars > 0 ? (chars - 1) / B64LineLength : 0);
}

// Decodes Base64 held in UTF-16 units or in bytes, skipping line breaks and blanks, into out
// (room for size * 3 / 4 units). Returns the count written, or -1 on a character
// that is not Base64 or a wrong length.
template <typename In, typename Out> qsizetype decodeInto(const In *in, qsizetype size, Out *out) {
    static_assert(std::is_unsigned_v<In>);
    Out *const start = out;
    quint32 acc = 0;
    int have = 0, padding = 0;
    qsizetype i = 0;
    // Fast path: whole groups of four Base64 characters, as in every full line.
    while (have == 0 && i + 4 <= size) {
        const auto v0 = in[i] < 128 ? kDecode.value[in[i]] : -1;
        const auto v1 = in[i + 1] < 128 ? kDecode.value[in[i + 1]] : -1;
        const auto v2 = in[i + 2] < 128 ? kDecode.value[in[i + 2]] : -1;
        const auto v3 = in[i + 3] < 128 ? kDecode.value[in[i + 3]] : -1;
        if ((v0 | v1 | v2 | v3) < 0)
            break; // a line break, padding or a stray character: the careful loop below
        const quint32 n = (quint32(v0) << 18) | (quint32(v1) << 12) | (quint32(v2) << 6) | quint32(v3);
        out[0] = Out((n >> 16) & 0xff);
        out[1] = Out((n >> 8) & 0xff);
        out[2] = Out(n & 0xff);
        out += 3;
        i += 4;
        while (i < size && (in[i] == '\n' || in[i] == '\r'))
            ++i;
    }
    for (; i < size; ++i) {
        const In c = in[i];
        const int v = c < 128 ? kDecode.value[c] : -1;
        if (v >= 0) {
            if (padding)
                return -1; // data after the padding
            acc = (acc << 6) | quint32(v);
            if (++have == 4) {
                *out++ = Out((acc >> 16) & 0xff);
                *out++ = Out((acc >> 8) & 0xff);
                *out++ = Out(acc & 0xff);
                acc = 0;
                have = 0;
            }
        } else if (v == -3) {
            ++padding;
        } else if (v != -2) {
            return -1;
        }
    }
    if (have == 0 && padding == 0)
        return out - start;
    if (have + padding != 4 || have < 2)
        return -1;
    acc <<= 6 * (4 - have);
    *out++ = Out((acc >> 16) & 0xff);
    if (have == 3)
        *out++ = Out((acc >> 8) & 0xff);
    return out - start;
}

template <typename In> QByteArray decodeToBytes(const In *in, qsizetype size, bool *ok) {
    QByteArray out(size * 3 / 4 + 3, Qt::Uninitialized);
    const qsizetype n = decodeInto(in, size, reinterpret_cast<uchar *>(out.data()));
    if (ok)
        *ok = n >= 0;
    if (n < 0)
        return {};
    out.truncate(n);
    return out;
}

} // namespace

QString EncodeBase64Lines(const QByteArray &bytes) {
    QString out(encodedLength(bytes.size()), Qt::Uninitialized);
    encodeLines(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(),
                reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QByteArray DecodeBase64Lines(const QString &text, bool *ok) {
    return decodeToBytes(reinterpret_cast<const char16_t *>(text.constData()), text.size(), ok);
}

QByteArray DecodeBase64Lines(QByteArrayView text, bool *ok) {
    return decodeToBytes(reinterpret_cast<const uchar *>(text.data()), text.size(), ok);
}

QString CharactersLatin1CannotHold(QStringView text) {
    QString found;
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xff)
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        if (!found.contains(character))
            found += character;
    }
    return found;
}

DroppedCharactersListener SetDroppedCharactersListener(DroppedCharactersListener listener) {
    return std::exchange(droppedListener, std::move(listener));
}

QString StringToB64(const QString &text) {
    // Latin-1 bytes of the text; characters Latin-1 cannot hold are dropped.
    QVarLengthArray<uchar, 512> latin1(text.size());
    qsizetype n = 0;
    const auto *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i] <= 0xff)
            latin1[n++] = uchar(units[i]);
    }
    if (n < text.size() && droppedListener)
        droppedListener(CharactersLatin1CannotHold(text));
    // Trimmed after the drop, so that blanks beside a dropped character go too:
    // the stored text then encodes again exactly as it is stored, which matters
    // because names are compared in encoded form.
    const auto isBlank = [](uchar c) { return QChar::isSpace(c); };
    qsizetype first = 0;
    while (first < n && isBlank(latin1[first]))
        ++first;
    while (n > first && isBlank(latin1[n - 1]))
        --n;
    if (n == first)
        return {};
    QString out(encodedLength(n - first), Qt::Uninitialized);
    encodeLines(latin1.constData() + first, n - first, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString B64ToString(const QString &b64, bool *ok) {
    if (ok)
        *ok = true;
    if (b64.isEmpty())
        return QString();
    // Latin-1 bytes map one to one onto UTF-16 units, so decode straight into the result.
    QString out(b64.size() * 3 / 4 + 3, Qt::Uninitialized);
    const qsizetype n = decodeInto(reinterpret_cast<const char16_t *>(b64.constData()), b64.size(),
                                   reinterpret_cast<char16_t *>(out.data()));
    if (n < 0) {
        if (ok)
            *ok = false;
        return QString();
    }
    out.truncate(n);
    return out;
}

QString MakeSQLSortString(const QString &text) {
    QString out = text;
    out.remove(QLatin1Char('\''));
    out.remove(QLatin1Char('"'));
    return out;
}

} // namespace zorv::KelvoPictureStuff
