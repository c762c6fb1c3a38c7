/*
 * Produces the fixed parts of an exported XHTML page and encodes text as Latin-1 bytes. Markup
 * goes through Write straight to the device, while a user's text goes through appendEscaped into a
 * byte array that its caller writes out. WriteWebHeader ends with the table, center and body
 * elements still open, so the page's rows have to follow it, and WriteWebEnder has to come last to
 * close them.
 */
#include "WebStuffs.h"

#include "Version.h"

#include <QIODevice>

namespace zorv::WebStuffs {

namespace {

// The gap between 0xD7FF and 0xE000 is the surrogate block, so an unpaired half is refused here.
// Control characters below 0x20 are refused too, except tab, line feed and carriage return.
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Line breaks inside the fixed texts are carriage returns.
const char *const Head = "<?xml version='1.0' encoding='ISO-8859-1'?>\r"
                         "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.1 //EN' "
                         "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\r"
                         "<html xmlns='http://www.w3.org/1999/xhtml'>\r"
                         "<head>\r"
                         "<title>#PageTitle#</title>\r";

// The quotes around Courier New are also turned into double quotes by Write; CSS accepts either
// kind.
const char *const StyleSheet = "<style type='text/css'>\r"
                               ".armytag { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: center; font-weight: bold; font-size: 18pt; }\r"
                               ".fattext { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: center; font-weight: bold; font-size: 10pt; }\r"
                               ".fattext-left { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: left; font-weight: bold; font-size: 10pt; }\r"
                               ".fattext-right { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: right; font-weight: bold; font-size: 10pt; }\r"
                               ".text { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: center; font-weight: normal; font-size: 10pt; }\r"
                               ".text-right { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: right; font-weight: normal; font-size: 10pt; }\r"
                               ".text-left { color: #000; font-family: 'Courier New', Courier, mono; "
                               "text-align: left; font-weight: normal; font-size: 10pt; }\r"
                               "</style>\r";

const char *const BodyStart = "<body bgcolor='#ffffff'><center>\r"
                              "<table width='600' border='0' cellpadding='1' cellspacing='0'>\r";

// The text has to go on starting with the words that end GeneratorMarker, because written pages
// are recognised by that prefix.
QString generatorContent() {
    return QStringLiteral("Zorv Manager %1 by the Zorv Manager developers").arg(Version::shortVersion());
}

} // namespace

void Write(QIODevice &out, const QString &text) {
    // Latin-1 as it is, every "'" as a double quote, anything beyond Latin-1
    // as a character reference.
    QByteArray bytes;
    // Only a first guess: a character reference needs several bytes for one character, and the
    // array then grows.
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x100) {
            bytes.append(c == '\'' ? '"' : char(c));
            continue;
        }
        char32_t code = c;
        // The two halves of a surrogate pair make one reference, and ++i skips the second half.
        // The pair D83D DE00 becomes "&#128512;".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        bytes.append("&#" + QByteArray::number(uint(code)) + ';');
    }
    out.write(bytes);
}

// Appends to out without clearing it, so several texts can be gathered in one array. The text is
// read in a single pass, so the ampersand of an escape just written is not escaped again.
void appendEscaped(QByteArray &out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        case '\'': out.append("&#39;"); break;
        default:
            if (!allowedInXml(c))
                break; // also a lone surrogate
            // "é" stays the single byte 0xE9, while the euro sign, 0x20AC, becomes "&#8364;".
            if (c < 0x100)
                out.append(char(c));
            else
                out.append("&#" + QByteArray::number(uint(c)) + ';');
        }
    }
}

void WriteWebHeader(QIODevice &out, const QString &title) {
    const QString head = QString::fromLatin1(Head);
    // The head is split at the placeholder before the title is put in, so a title that itself
    // contains the placeholder text does no harm.
    const qsizetype at = head.indexOf(QLatin1String("#PageTitle#"));
    Write(out, head.left(at));
    // The title is the folder's name, a user's text: escaped, not through Write.
    QByteArray escapedTitle;
    appendEscaped(escapedTitle, title);
    out.write(escapedTitle);
    // 11 is the length of "#PageTitle#"; the two have to change together.
    Write(out, head.mid(at + 11));
    // The generator names the program only: no quote to escape.
    Write(out, QStringLiteral("<meta name='generator' content='") + generatorContent() + QStringLiteral("' />\r"));
    // The style sheet belongs inside the head to be valid XHTML.
    Write(out, QString::fromLatin1(StyleSheet));
    Write(out, QStringLiteral("</head>\r"));
    Write(out, QString::fromLatin1(BodyStart));
}

void WriteWebEnder(QIODevice &out) {
    Write(out, QStringLiteral("</table>\r</center>\r</body>\r</html>\r"));
}

} // namespace zorv::WebStuffs
