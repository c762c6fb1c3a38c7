#pragma once
// The frame the exchange file readers share: one pass of QXmlStreamReader over
// the file's bytes, a root element that must carry the format's name, the
// first error kept (later ones only follow from it), a cancel honoured between
// records, and the whole document checked for well-formedness even after the
// part that is read.
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <optional>

namespace zorv {

class XmlDocumentReader {
protected:
    XmlDocumentReader(const QByteArray &bytes, JobControl *control)
        : x(bytes), bytes(bytes), control(control), total(bytes.size()) {}

    // Reads the document whose root is root, calling readRoot on it; wrongRoot
    // gives the message for another first element. Returns the reason the file
    // cannot be used (empty when it was read whole); cancelled tells a cancel.
    QString readDocument(const QString &root, const std::function<QString(QStringView)> &wrongRoot,
                         const std::function<void()> &readRoot) {
        bool sawRoot = false;
        if (x.readNextStartElement()) {
            sawRoot = true;
            if (x.name() != root)
                fail(wrongRoot(x.name()));
            else
                readRoot();
        }
        while (error.isEmpty() && !cancelled && !x.atEnd())
            x.readNext();
        if (cancelled)
            return QStringLiteral("The reading was cancelled.");
        if (!error.isEmpty())
            return error;
        if (x.hasError())
            return QStringLiteral("It is not well-formed XML (line %1, column %2: %3).")
                .arg(x.lineNumber())
                .arg(x.columnNumber())
                .arg(parserMessage());
        if (!sawRoot)
            return QStringLiteral("It holds no XML element.");
        return {};
    }

    // The current element's own text (text inside nested elements is not part
    // of it), within the limit for its kind of value; false when the element
    // does not end or its text cannot be taken (the reason is kept). A
    // character XML cannot hold - a lone surrogate or a noncharacter, which a
    // file declaring an encoding such as UTF-7 can carry in - makes the file
    // unusable: written again, it could not be read.
    bool readElementText(ExchangeValues::ValueKind kind, QString &value) {
        const qint64 limit = ExchangeValues::limitOf(kind);
        const QString element = x.name().toString();
        const qint64 line = x.lineNumber();
        while (!x.atEnd()) {
            switch (x.readNext()) {
            case QXmlStreamReader::Characters:
                if (value.size() + x.text().size() > limit) {
                    fail(QStringLiteral("The value of <%1> on line %2 is longer than %3.")
                             .arg(element)
                             .arg(line)
                             .arg(ExchangeValues::limitText(kind)));
                    return false;
                }
                if (const std::optional<char32_t> bad = firstNonXmlCharacter(x.text())) {
                    fail(QStringLiteral("The value of <%1> on line %2 holds the character %3, which XML cannot hold.")
                             .arg(element)
                             .arg(line)
                             .arg(ExchangeValues::characterName(*bad)));
                    return false;
                }
                value += x.text();
                break;
            case QXmlStreamReader::StartElement: x.skipCurrentElement(); break;
            case QXmlStreamReader::EndElement: return true;
            default: break;
            }
        }
        return false;
    }

    // The first character of text that XML cannot hold, if any.
    static std::optional<char32_t> firstNonXmlCharacter(QStringView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
                return char32_t(c);
        }
        return std::nullopt;
    }

    // The parser's reason. A control character it stopped at shows in its
    // message as nothing ("Unexpected ''."), so the character is named.
    QString parserMessage() const {
        const std::optional<char32_t> c = ExchangeValues::controlCharacterOnLine(bytes, x.lineNumber());
        if (c && x.error() == QXmlStreamReader::NotWellFormedError)
            return QStringLiteral("the control character %1 is not allowed in XML")
                .arg(ExchangeValues::characterName(*c));
        return ExchangeValues::printable(x.errorString());
    }

    // Keeps the first reason only.
    void fail(const QString &message) {
        if (error.isEmpty())
            error = message;
    }
    bool failedOrCancelled() const { return !error.isEmpty() || cancelled || x.hasError(); }
    // Tells the control how far the reading is and takes its cancel.
    void reportProgress() {
        if (control && !cancelled) {
            control->progress(std::min(x.characterOffset(), total), total);
            cancelled = control->cancelled();
        }
    }

    QXmlStreamReader x;
    QByteArray bytes;
    JobControl *control;
    qint64 total;
    QString error;
    bool cancelled = false;
};

} // namespace zorv
