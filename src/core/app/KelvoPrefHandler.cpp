#include "KelvoPrefHandler.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorv {

namespace {

// A value written under this attribute is Base64 of its UTF-8 bytes: the text
// held characters that XML cannot carry as they are.
const QString EncodingAttribute = QStringLiteral("encoding");
const QString Base64Encoding = QStringLiteral("base64");

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// True when the value would not read back unchanged from a plain text node:
// characters XML cannot hold (control characters, lone surrogates), carriage
// returns (XML readers turn them into line feeds), or nothing but blanks (a
// text node of blanks is dropped by the reader).
bool needsEncoding(const QString &value) {
    if (!value.isEmpty() && value.trimmed().isEmpty())
        return true;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            ++i; // a pair: a character beyond the first plane, which XML allows
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0xD || !isXmlChar(c.unicode()))
            return true;
    }
    return false;
}

bool isElementName(const QString &key) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
    return name.match(key).hasMatch() && !key.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

QString decodedValue(const QString &text, bool base64) {
    return base64 ? QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())) : text;
}

// The character references and the five named entities of XML, for values read
// without an XML parser.
QString unescape(const QString &text) {
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|lt|gt|amp|quot|apos);"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : entity.globalMatch(text)) {
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else {
            bool ok = false;
            const uint code =
                name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            const char32_t c = code;
            // A reference to a surrogate names no character: it stays as written,
            // like one beyond the last code point.
            const bool character = ok && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            out += character ? QString::fromUcs4(&c, 1) : m.captured(0);
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace

KelvoPrefHandler::KelvoPrefHandler(const QString &file) : m_file(file) {
    read();
}

QString KelvoPrefHandler::defaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zorv_Prefs"));
}

void KelvoPrefHandler::read() {
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        return; // missing or unreadable: every key takes its default
    const QByteArray bytes = in.readAll();
    QDomDocument doc;
    if (!doc.setContent(bytes)) {
        salvage(bytes);
        return;
    }
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling())
        take(node.toElement());
}

void KelvoPrefHandler::take(const QDomElement &element) {
    if (element.isNull())
        return;
    const QDomNode first = element.firstChild();
    // An element without a text child holds an empty value: the key reads as missing.
    if (!first.isText())
        return;
    const QString value = decodedValue(first.toText().data(), element.attribute(EncodingAttribute) == Base64Encoding);
    if (!value.isEmpty())
        m_dict.insert(element.tagName(), value);
}

void KelvoPrefHandler::salvage(const QByteArray &bytes) {
    // A file that is not well-formed as a whole (cut short, or holding a
    // character XML does not allow) is read element by element: every value
    // element that can be read is kept, the others take their defaults.
    static const QRegularExpression leaf(
        QStringLiteral("<([A-Za-z_][A-Za-z0-9_.\\-]*)((?:\\s[^<>]*)?)>([^<]*)</\\1\\s*>"));
    const QString text = QString::fromUtf8(bytes);
    for (const QRegularExpressionMatch &m : leaf.globalMatch(text)) {
        QDomDocument one;
        if (one.setContent(QStringLiteral("<Preferences>") + m.captured(0) + QStringLiteral("</Preferences>"))) {
            take(one.documentElement().firstChildElement());
            continue;
        }
        // Not XML on its own either (a raw control character): take the text as it stands.
        const QString raw = m.captured(3);
        if (raw.trimmed().isEmpty())
            continue;
        const bool base64 = m.captured(2).contains(QRegularExpression(
            EncodingAttribute + QStringLiteral("\\s*=\\s*[\"']") + Base64Encoding + QStringLiteral("[\"']")));
        const QString value = decodedValue(unescape(raw), base64);
        if (!value.isEmpty())
            m_dict.insert(m.captured(1), value);
    }
}

QString KelvoPrefHandler::GetValueForKey(const QString &key, const QString &defaultValue) const {
    const auto it = m_dict.constFind(key);
    return it == m_dict.constEnd() ? defaultValue : *it;
}

void KelvoPrefHandler::SetValueForKey(const QString &key, const QString &value) {
    m_dict.insert(key, value);
}

bool KelvoPrefHandler::Flush(QString *error) const {
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Preferences"));
    doc.appendChild(root);
    for (auto it = m_dict.constBegin(); it != m_dict.constEnd(); ++it) {
        // A key that is not an element name cannot be written; the program's keys all are.
        if (!isElementName(it.key()))
            continue;
        QDomElement element = doc.createElement(it.key());
        if (needsEncoding(it.value())) {
            element.setAttribute(EncodingAttribute, Base64Encoding);
            element.appendChild(doc.createTextNode(QString::fromLatin1(it.value().toUtf8().toBase64())));
        } else {
            element.appendChild(doc.createTextNode(it.value()));
        }
        root.appendChild(element);
    }
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile out(m_file);
    const QByteArray bytes = doc.toByteArray(2);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = out.errorString();
    return false;
}

} // namespace zorv
