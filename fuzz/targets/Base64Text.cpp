// The Base64 text codec of the database columns. Any text encodes in lines of
// 76 characters that decode to the text as stored (Latin-1, trimmed), and the
// stored text encodes to the same lines again; the line encoder agrees with
// Qt's own Base64; and decoding any text either reports damage or gives the
// bytes Qt's strict decoder gives.
#include "FuzzSupport.h"
#include "store/KelvoPictureStuff.h"

#include <cstring>

namespace K = zorv::KelvoPictureStuff;

namespace {

// What a text column keeps of a text: characters beyond Latin-1 dropped, then
// blanks at either end.
QString storedForm(const QString &text) {
    QString out;
    for (const QChar c : text)
        if (c.unicode() <= 0xff)
            out += c;
    return out.trimmed();
}

void checkLines(const QString &encoded) {
    const QList<QStringView> lines = QStringView(encoded).split(QLatin1Char(K::B64LineSeparator));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].size() <= K::B64LineLength, "no line is longer than 76 characters");
        FUZZ_CHECK(i + 1 == lines.size() || lines[i].size() == K::B64LineLength, "only the last line is short");
    }
}

void checkText(const QString &text) {
    const QString encoded = K::StringToB64(text);
    const QString expected = storedForm(text);
    FUZZ_CHECK(encoded.isNull() == expected.isEmpty(), "an empty stored form encodes as NULL");
    checkLines(encoded);
    bool ok = false;
    FUZZ_CHECK(K::B64ToString(encoded, &ok) == expected && ok, "a text reads back in its stored form");
    FUZZ_CHECK(K::StringToB64(expected) == encoded, "the stored form encodes the same way (names compare encoded)");
}

void checkBytes(const QByteArray &bytes) {
    const QString encoded = K::EncodeBase64Lines(bytes);
    checkLines(encoded);
    QString plain = encoded;
    plain.remove(QLatin1Char(K::B64LineSeparator));
    FUZZ_CHECK(plain.toLatin1() == bytes.toBase64(), "the line encoder agrees with Qt's Base64");
    bool ok = false;
    FUZZ_CHECK(K::DecodeBase64Lines(encoded, &ok) == bytes && ok, "bytes read back");
}

void checkDecoding(const QString &text) {
    bool ok = false;
    const QByteArray decoded = K::DecodeBase64Lines(text, &ok);
    bool textOk = false;
    const QString asText = K::B64ToString(text, &textOk);
    FUZZ_CHECK(textOk == ok, "both decoders judge a text alike");
    if (!ok) {
        FUZZ_CHECK(decoded.isEmpty() && asText.isEmpty(), "damaged Base64 gives nothing");
        return;
    }
    FUZZ_CHECK(asText == QString::fromLatin1(decoded), "the text decoder gives the Latin-1 of the bytes");
    QString strict = text;
    strict.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    const auto qt = QByteArray::fromBase64Encoding(strict.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    FUZZ_CHECK(qt.decodingStatus == QByteArray::Base64DecodingStatus::Ok && *qt == decoded,
               "accepted Base64 decodes as Qt's strict decoder decodes it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString utf8 = QString::fromUtf8(bytes);
    // Raw UTF-16 units reach what UTF-8 cannot: lone surrogates, any code unit.
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size / 2 * 2);
    checkText(utf8);
    checkText(utf16);
    checkBytes(bytes);
    checkDecoding(QString::fromLatin1(bytes));
    checkDecoding(utf16);
    return 0;
}
