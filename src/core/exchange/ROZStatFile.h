#pragma once

#include "common/ExchangeValues.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The stat exchange file: players swap their own ("ROZ") stats as XML with the
// root ZorvROZStatExport, one StatNode and a StatItem per unit. Reading and
// writing are pure functions of bytes; nothing here touches a database.
namespace zorv::exchange {

// A special ability as stored: name and description in their encoded form.
struct StatKey {
    QString header, text;
    bool operator==(const StatKey &) const = default;
};

// One unit's stats, keyed by its catalog figure id.
struct StatItem {
    QString speed;
    qint64 defFront = 0, defRear = 0;
    QString ai[3], at[3];
    qint64 saCount = 0;
    QString cardPicture; // picture string, possibly empty
    QString warZones;
    qint64 figureId = 0;
    QList<StatKey> abilities;
    bool operator==(const StatItem &) const = default;
};

// The root's name decides what a file is; compared case-sensitively.
inline constexpr char ROZStatRoot[] = "ZorvROZStatExport";
inline constexpr char DamagedStatFileMessage[] = "Damaged XML file or not a Stat Export XML-file.";

// The limit of the whole file; values have the limits of every exchange file
// (common/ExchangeValues).
inline constexpr qint64 MaxStatFileBytes = ExchangeValues::MaxFileBytes;

// The document (UTF-8, with its declaration) for the items in order, without
// white space between elements (a reader that keeps white space would take
// indentation for text).
QByteArray WriteROZStatXml(const QList<StatItem> &items);

struct ROZStatParse {
    std::optional<QList<StatItem>> items; // set when the file was accepted
    QString error;                        // one sentence for the user otherwise
    QString detail;                       // where the parser stopped, for the explanation
};

// Accepts a well-formed document whose root is exactly ZorvROZStatExport.
// Items are the children named exactly StatItem of the root's children named
// StatNode (in any letter case); inside an item, element names are read in any
// letter case and unknown ones ignored. Numbers are the leading number of their
// text, 0 without one. An SAList counts only when it has children. Read in the
// frame every exchange file shares (common/XmlDocumentReader): a file or value
// beyond its limit and a value holding a character XML cannot hold are refused
// like a damaged file, detail saying why.
ROZStatParse ParseROZStatXml(const QByteArray &bytes);

// The leading whole number of a text (blanks, an optional sign, digits), 0
// without one; values beyond the range of qint64 saturate.
qint64 leadingNumber(QStringView text);

} // namespace zorv::exchange
