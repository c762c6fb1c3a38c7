#include "WebStuffs.h"

#include "app/Version.h"

#include <QIODevice>

namespace zorv::WebStuffs {

namespace {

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

} // namespace

QByteArray encode(const QString &text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x100)
            bytes.append(char(c));
        else
            bytes.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return bytes;
}

void Write(QIODevice &out, const QString &text) {
    QString markup = text;
    out.write(encode(markup.replace(QLatin1Char('\''), QLatin1Char('"'))));
}

void WriteNoReplace(QIODevice &out, const QString &text) {
    out.write(encode(text));
}

QString escape(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            if (allowedInXml(c))
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QString generatorContent() {
    return QStringLiteral("Zorv Manager %1 by the Zorv Manager developers").arg(Version::shortVersion());
}

void WriteWebHeader(QIODevice &out, const QString &title) {
    const QString head = QString::fromLatin1(Head);
    const qsizetype at = head.indexOf(QLatin1String("#PageTitle#"));
    Write(out, head.left(at));
    // The title is the folder's name, a user's text: escaped, not through Write.
    WriteNoReplace(out, escape(title));
    Write(out, head.mid(at + 11));
    Write(out,
          QStringLiteral("<meta name='generator' content='") + escape(generatorContent()) + QStringLiteral("' />\r"));
    // The style sheet belongs inside the head to be valid XHTML.
    Write(out, QString::fromLatin1(StyleSheet));
    Write(out, QStringLiteral("</head>\r"));
    Write(out, QString::fromLatin1(BodyStart));
}

void WriteWebEnder(QIODevice &out) {
    Write(out, QStringLiteral("</table>\r</center>\r</body>\r</html>\r"));
}

void WriteEmptyBox(QIODevice &out) {
    Write(out, QStringLiteral("<td></td>"));
}

} // namespace zorv::WebStuffs
