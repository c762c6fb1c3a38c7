/*
 * Converts card layouts between XML and the ROZDescriptor fields. Parse walks the children of the
 * root element; for each one sectionValues applies the section's defaults and builds a table of
 * setters bound to the descriptor's fields, and readSection feeds the value elements through that
 * table. Success is marked only after the whole document has been read, so callers must check IsOK
 * before using a layout. ToXml writes with the same section and value names that sectionValues
 * matches, so renaming one means changing both.
 */
#include "ROZDescriptor.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>
#include <map>

namespace zorv::cards {

namespace {

constexpr int SectionFontSize = 12;
constexpr int UnwrappedWidth = 9999;

// What the value elements of one section set, by lower-case value name.
struct Values {
    // The setters keep references into a ROZDescriptor, so this table must not outlive it. Parse
    // builds a new one for each section and drops it before returning. Keys have to be registered
    // in lower case, because readSection lowers the element name before the lookup.
    std::map<QString, std::function<void(const QString &)>> setters;

    Values &number(const char *name, int &field) {
        setters[QString::fromLatin1(name)] = [&field](const QString &text) { field = LeadingNumber(text); };
        return *this;
    }
    Values &flag(const char *name, bool &field) {
        setters[QString::fromLatin1(name)] = [&field](const QString &text) {
            // The text is compared untrimmed, so "True" sets the flag but " true " with blanks
            // around it does not.
            if (text.toUpper() == QLatin1String("TRUE"))
                field = true;
        };
        return *this;
    }
    Values &text(const char *name, QString &field) {
        setters[QString::fromLatin1(name)] = [&field](const QString &text) {
            field = text.left(ROZDescriptor::MaxTextLength);
        };
        return *this;
    }
};

// The values of the section named `section` (matched exactly), after setting
// its defaults; false for a name that is not a section.
bool sectionValues(ROZDescriptor &d, const QString &section, Values &v) {
    // Defaults are applied each time a section tag is met. If SetID occurs twice and the second
    // one has no fontsize, the size goes back to 12, while an xpos from the first one stays.
    if (section == QLatin1String("ArmyLogo")) {
        v.number("xpos", d.mArmyLogoX).number("ypos", d.mArmyLogoY);
    } else if (section == QLatin1String("UnitName")) {
        d.mUnitFontSize = SectionFontSize;
        v.number("xpos", d.mUnitNameX).number("ypos", d.mUnitNameY).number("fontsize", d.mUnitFontSize);
        v.flag("bold", d.mUnitBold);
    } else if (section == QLatin1String("SetID")) {
        d.mSetIDFontSize = SectionFontSize;
        v.number("xpos", d.mSetIDX).number("ypos", d.mSetIDY).number("fontsize", d.mSetIDFontSize);
        v.flag("bold", d.mSetIDBold);
    } else if (section == QLatin1String("Theatre")) {
        d.mTheaterFontSize = SectionFontSize;
        v.number("xpos", d.mTheaterX).number("ypos", d.mTheaterY).number("fontsize", d.mTheaterFontSize);
        v.text("text", d.mTheaterText).flag("bold", d.mTheaterBold);
    } else if (section == QLatin1String("WarZones")) {
        d.mWZFontSize = SectionFontSize;
        v.number("xpos", d.mWZX).number("ypos", d.mWZY).number("fontsize", d.mWZFontSize);
        v.number("maxwid", d.mWZMaxWid).number("maxheight", d.mWZMaxHi).flag("bold", d.mWZBold);
    } else if (section == QLatin1String("TypeInfo")) {
        d.mTypeInfoFontSize = SectionFontSize;
        // Takes effect when the section has no maxwid, so the type text then stays on one line
        // unless it is wider than 9999 pixels or contains line breaks.
        d.mTypeInfoMaxWid = UnwrappedWidth;
        v.number("xpos", d.mTypeInfoX).number("ypos", d.mTypeInfoY).number("maxwid", d.mTypeInfoMaxWid);
        v.number("fontsize", d.mTypeInfoFontSize).flag("bold", d.mTypeInfoBold);
    } else if (section == QLatin1String("UnitPicture")) {
        v.number("xpos", d.mUnitPicX).number("ypos", d.mUnitPicY);
    } else if (section == QLatin1String("Stats")) {
        d.mStatFontSize = SectionFontSize;
        v.number("spos", d.mStatS).number("mpos", d.mStatM).number("lpos", d.mStatL).number("npos", d.mStatN);
        v.number("line1", d.mStatL1).number("line2", d.mStatL2).number("line3", d.mStatL3);
        v.number("fontsize", d.mStatFontSize).flag("bold", d.mStatBold);
        v.text("heads", d.mStatHS).text("headm", d.mStatHM).text("headl", d.mStatHL);
    } else if (section == QLatin1String("SAList")) {
        d.mSAFontSize = SectionFontSize;
        v.number("xpos", d.mSAX).number("ypos", d.mSAY).number("fontsize", d.mSAFontSize);
        v.number("maxwid", d.mSAMaxWid).number("maxheight", d.mSAMaxHi);
    } else if (section == QLatin1String("SAHead")) {
        d.mSAHFontSize = SectionFontSize;
        v.number("xpos", d.mSAHX).number("ypos", d.mSAHY).number("fontsize", d.mSAHFontSize);
        v.text("text", d.mSAHText).flag("bold", d.mSAHBold);
    } else {
        return false;
    }
    return true;
}

// Reads the children of the current section element up to its end tag.
void readSection(QXmlStreamReader &xml, const Values *values) {
    // Ends at the section's own end tag, or at a parse error, which Parse checks for afterwards.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString().toLower();
        // Including child elements consumes everything up to the value's end tag, so markup nested
        // inside a value adds its text instead of raising an error or being taken for another
        // value.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // An empty fontsize element therefore leaves the default of 12. One holding only blanks is
        // not empty: it reaches LeadingNumber and sets 0.
        if (!values || text.isEmpty())
            continue;
        if (const auto setter = values->setters.find(name); setter != values->setters.end())
            setter->second(text);
    }
}

} // namespace

int LeadingNumber(const QString &text) {
    qsizetype i = 0;
    // Parsing stops at the first character that does not belong to the number: " -12.7px" gives
    // -12, and "px12" gives 0.
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    // The limit is applied after every digit, so the product cannot overflow however long the text
    // is. "99999999" reaches 9999999 at its seventh digit and is cut to 1000000; the eighth makes
    // 10000009, which is cut to 1000000 again.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = std::min<qint64>(value * 10 + (text.at(i).unicode() - '0'), ROZDescriptor::MaxMagnitude);
    return int(negative ? -value : value);
}

ROZDescriptor::ROZDescriptor(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        mError = in.errorString();
        return;
    }
    // Checked before reading, so an oversized file is refused instead of being cut off and parsed
    // in part.
    if (in.size() > MaxFileSize) {
        mError = QStringLiteral("The card layout is larger than %1 bytes.").arg(MaxFileSize);
        return;
    }
    *this = Parse(in.read(MaxFileSize));
}

ROZDescriptor ROZDescriptor::Parse(const QByteArray &bytes) {
    ROZDescriptor d;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        // Empty input and malformed input both end up here; the reader's own message is preferred
        // when it has one.
        d.mError = xml.hasError() ? xml.errorString() : QStringLiteral("The card layout has no root element.");
        return d;
    }
    if (xml.name() != QLatin1String("ROZCardDefinition")) {
        d.mError = QStringLiteral("The root element is %1, not ROZCardDefinition.").arg(xml.name().toString());
        return d;
    }
    while (xml.readNextStartElement()) {
        Values values;
        const bool known = sectionValues(d, xml.name().toString(), values);
        // An unknown section is still read to its end tag, only without setters. Otherwise the
        // loop would descend into it and treat its children as sections.
        readSection(xml, known ? &values : nullptr);
    }
    // The rest of the document must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        // By now d may hold the values of the sections before the error, so a fresh descriptor is
        // returned instead, carrying just the message.
        ROZDescriptor failed; // a broken document sets nothing
        failed.mError = QStringLiteral("Line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return failed;
    }
    // The single place where the flag is set, so every earlier return hands back a layout that is
    // not OK.
    d.mIsOK = true;
    return d;
}

QByteArray ROZDescriptor::ToXml() const {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    // The line breaks and indentation this adds lie between elements, where readNextStartElement
    // passes over them.
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("ROZCardDefinition"));
    // Zero is written out too. If a fontsize of 0 were left out, its section would still be
    // present and reading it back would give the default of 12.
    const auto number = [&w](const char *name, int value) {
        w.writeTextElement(QLatin1String(name), QString::number(value));
    };
    // Leaving out an empty text loses nothing, since readSection ignores a value element without
    // text.
    const auto text = [&w](const char *name, const QString &value) {
        if (!value.isEmpty())
            w.writeTextElement(QLatin1String(name), value);
    };
    // False needs no element: flags start false and only TRUE changes them.
    const auto flag = [&w](const char *name, bool value) {
        if (value)
            w.writeTextElement(QLatin1String(name), QStringLiteral("TRUE"));
    };
    // The callback writes between the start and end tags, which keeps its values nested in the
    // right section. It runs at once, so capturing by reference is enough.
    const auto section = [&w](const char *name, const std::function<void()> &values) {
        w.writeStartElement(QLatin1String(name));
        values();
        w.writeEndElement();
    };
    section("ArmyLogo", [&] {
        number("xpos", mArmyLogoX);
        number("ypos", mArmyLogoY);
    });
    section("UnitName", [&] {
        number("xpos", mUnitNameX);
        number("ypos", mUnitNameY);
        number("fontsize", mUnitFontSize);
        flag("bold", mUnitBold);
    });
    section("SetID", [&] {
        number("xpos", mSetIDX);
        number("ypos", mSetIDY);
        number("fontsize", mSetIDFontSize);
        flag("bold", mSetIDBold);
    });
    section("Theatre", [&] {
        number("xpos", mTheaterX);
        number("ypos", mTheaterY);
        number("fontsize", mTheaterFontSize);
        text("text", mTheaterText);
        flag("bold", mTheaterBold);
    });
    section("WarZones", [&] {
        number("xpos", mWZX);
        number("ypos", mWZY);
        number("fontsize", mWZFontSize);
        number("maxwid", mWZMaxWid);
        flag("bold", mWZBold);
    });
    section("TypeInfo", [&] {
        number("xpos", mTypeInfoX);
        number("ypos", mTypeInfoY);
        number("maxwid", mTypeInfoMaxWid);
        number("fontsize", mTypeInfoFontSize);
        flag("bold", mTypeInfoBold);
    });
    section("UnitPicture", [&] {
        number("xpos", mUnitPicX);
        number("ypos", mUnitPicY);
    });
    section("Stats", [&] {
        number("spos", mStatS);
        number("mpos", mStatM);
        number("lpos", mStatL);
        number("npos", mStatN);
        number("line1", mStatL1);
        number("line2", mStatL2);
        number("line3", mStatL3);
        number("fontsize", mStatFontSize);
        flag("bold", mStatBold);
        text("heads", mStatHS);
        text("headm", mStatHM);
        text("headl", mStatHL);
    });
    section("SAList", [&] {
        number("xpos", mSAX);
        number("ypos", mSAY);
        number("fontsize", mSAFontSize);
        number("maxwid", mSAMaxWid);
        number("maxheight", mSAMaxHi);
    });
    section("SAHead", [&] {
        number("xpos", mSAHX);
        number("ypos", mSAHY);
        number("fontsize", mSAHFontSize);
        text("text", mSAHText);
        flag("bold", mSAHBold);
    });
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

} // namespace zorv::cards
