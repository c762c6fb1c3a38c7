/*
 * Converts between the stat exchange XML and StatItem values, entirely in memory. ParseROZStatXml
 * turns away an oversized byte array and hands anything else to a one-use Reader, whose nested
 * loops descend through root, StatNode, StatItem and SAList on the stream its base class holds.
 * Numbers come in through leadingNumber and go out through QString::number. WriteROZStatXml emits
 * the element names the Reader looks for, so a name changed on one side has to change on the
 * other.
 */
#include "ROZStatFile.h"

#include "common/XmlDocumentReader.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace zorv::exchange {

namespace {

// XML cannot carry most control characters; a stored value that holds one
// loses it rather than making the file unreadable.
QString xmlSafe(const QString &text) {
    QString out;
    out.reserve(text.size());
    // Walks code points, not QChars, so a surrogate pair is tested and kept as one character.
    for (const char32_t c : text.toUcs4())
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
            c >= 0x10000)
            out += QString::fromUcs4(&c, 1);
    return out;
}

void element(QXmlStreamWriter &xml, const char *name, const QString &value) {
    xml.writeTextElement(QLatin1String(name), xmlSafe(value));
}

using ExchangeValues::ValueKind;

class Reader : XmlDocumentReader {
public:
    explicit Reader(const QByteArray &bytes) : XmlDocumentReader(bytes, nullptr) {}

    // The items gather in a local list and reach the result only when readDocument gives no reason
    // for refusal. A document that breaks off after ten good items therefore yields an error and
    // no items, not a partial list.
    ROZStatParse parse() {
        ROZStatParse result;
        QList<StatItem> items;
        const QString reason = readDocument(
            QLatin1String(ROZStatRoot),
            [](QStringView name) {
                return QStringLiteral("Its first element is <%1>, not <%2>.").arg(name, QLatin1String(ROZStatRoot));
            },
            [&] { readRoot(items); });
        if (!reason.isEmpty()) {
            result.error = QString::fromLatin1(DamagedStatFileMessage);
            result.detail = reason;
            return result;
        }
        result.items = std::move(items);
        return result;
    }

private:
    bool stopped() const { return failedOrCancelled(); }

    void readRoot(QList<StatItem> &items) {
        // readNextStartElement returns false at the parent's end tag, so a loop covers exactly one
        // level. That holds only if each child is read to its end or skipped; otherwise the next
        // call would descend into it. Several StatNode elements add to the same list.
        while (!stopped() && x.readNextStartElement()) {
            if (x.name().compare(QLatin1String("StatNode"), Qt::CaseInsensitive) != 0) {
                x.skipCurrentElement();
                continue;
            }
            while (!stopped() && x.readNextStartElement()) {
                if (x.name() == QLatin1String("StatItem"))
                    items.append(readItem());
                else
                    x.skipCurrentElement();
            }
        }
    }

    // A value that cannot be read comes back empty, so readItem can assign it unchecked; the loops
    // test stopped() before they go on.
    QString text(ValueKind kind = ValueKind::Text) {
        QString value;
        return readElementText(kind, value) ? value : QString();
    }

    bool is(const char *name) const { return x.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

    // Missing elements leave the defaults of StatItem, and a repeated element overwrites the
    // earlier one. A later SAList without children is the exception: it leaves the abilities
    // already read in place.
    StatItem readItem() {
        StatItem item;
        while (!stopped() && x.readNextStartElement()) {
            if (is("Speed"))
                item.speed = text();
            else if (is("DefFront"))
                item.defFront = leadingNumber(text());
            else if (is("DefRear"))
                item.defRear = leadingNumber(text());
            else if (is("AI1"))
                item.ai[0] = text();
            else if (is("AI2"))
                item.ai[1] = text();
            else if (is("AI3"))
                item.ai[2] = text();
            else if (is("AT1"))
                item.at[0] = text();
            else if (is("AT2"))
                item.at[1] = text();
            else if (is("AT3"))
                item.at[2] = text();
            else if (is("SACount"))
                item.saCount = leadingNumber(text());
            else if (is("CardPicture"))
                item.cardPicture = text(ValueKind::Picture);
            else if (is("ROZWarZones"))
                item.warZones = text();
            else if (is("FigureID"))
                item.figureId = leadingNumber(text());
            else if (is("SAList")) {
                // The list counts only when it has children.
                if (QList<StatKey> keys; readAbilities(keys))
                    item.abilities = std::move(keys);
            } else
                x.skipCurrentElement();
        }
        return item;
    }

    // Every child of SAList is one ability, whatever its name. False when the
    // list has no children.
    bool readAbilities(QList<StatKey> &keys) {
        bool any = false;
        while (!stopped() && x.readNextStartElement()) {
            any = true;
            StatKey key;
            while (!stopped() && x.readNextStartElement()) {
                if (is("Header"))
                    key.header = text();
                else if (is("Text"))
                    key.text = text();
                else
                    x.skipCurrentElement();
            }
            // Appended even when neither Header nor Text was found, so an empty child still counts
            // as an ability with two empty strings.
            keys.append(key);
        }
        return any;
    }
};

} // namespace

// Stops at the first character that is not a digit: " -4 units" gives -4, "12abc" gives 12 and
// "abc" gives 0.
qint64 leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const int digit = text[i].unicode() - '0';
        // Tests before multiplying, because signed overflow is undefined. With 922337203685477580
        // read so far, a 7 still fits and gives exactly max, while an 8 saturates. Once at max,
        // further digits keep it there.
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    // The value never exceeds max, so negating it cannot overflow; the lowest result is -max, one
    // above the qint64 minimum.
    return negative ? -value : value;
}

ROZStatParse ParseROZStatXml(const QByteArray &bytes) {
    if (bytes.size() > MaxStatFileBytes) {
        ROZStatParse result;
        result.error = QString::fromLatin1(DamagedStatFileMessage);
        result.detail = ExchangeValues::fileTooLarge(bytes.size());
        return result;
    }
    return Reader(bytes).parse();
}

// Empty strings and empty ability lists are still written as elements. Auto-formatting stays at
// its default, off, which is what keeps white space out from between elements.
QByteArray WriteROZStatXml(const QList<StatItem> &items) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(ROZStatRoot));
    xml.writeStartElement(QStringLiteral("StatNode"));
    for (const StatItem &item : items) {
        xml.writeStartElement(QStringLiteral("StatItem"));
        element(xml, "Speed", item.speed);
        element(xml, "DefFront", QString::number(item.defFront));
        element(xml, "DefRear", QString::number(item.defRear));
        element(xml, "AI1", item.ai[0]);
        element(xml, "AI2", item.ai[1]);
        element(xml, "AI3", item.ai[2]);
        element(xml, "AT1", item.at[0]);
        element(xml, "AT2", item.at[1]);
        element(xml, "AT3", item.at[2]);
        element(xml, "SACount", QString::number(item.saCount));
        element(xml, "CardPicture", item.cardPicture);
        element(xml, "ROZWarZones", item.warZones);
        element(xml, "FigureID", QString::number(item.figureId));
        xml.writeStartElement(QStringLiteral("SAList"));
        for (const StatKey &key : item.abilities) {
            // The Reader takes an SAList child of any name, so SAKey matters only to other readers
            // of the file.
            xml.writeStartElement(QStringLiteral("SAKey"));
            element(xml, "Header", key.header);
            element(xml, "Text", key.text);
            xml.writeEndElement();
        }
        xml.writeEndElement(); // SAList
        xml.writeEndElement(); // StatItem
    }
    xml.writeEndElement(); // StatNode
    xml.writeEndElement(); // root
    xml.writeEndDocument();
    return bytes;
}

} // namespace zorv::exchange
