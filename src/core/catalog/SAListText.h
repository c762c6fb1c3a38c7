#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The SA list text of a figure: SATable ids joined by ", " in the order the
// figure lists its abilities ("12, 7, 31"); the empty text for none.
namespace zorv::catalog::SAListText {

QString join(const QList<qint64> &ids);

// Splits at "," and takes the numeric value of each piece (leading blanks
// allowed); pieces that are not a positive number are left out.
QList<qint64> split(const QString &text);

// True when a piece of the text has the numeric value id: "2, 12" names 12
// but not 1.
bool contains(QStringView text, qint64 id);

} // namespace zorv::catalog::SAListText
