#pragma once

#include <QString>
#include <QStringView>

// How the catalog editor reads what the user typed.
namespace zorv::catalog::CatalogText {

// The numeric value of a text: the number it starts with (after leading
// blanks, with an optional sign), 0 when it does not start with one. Values
// too large for the catalog saturate at a billion.
qint64 leadingNumber(QStringView text);

// The name as the catalog will hold it: trimmed, and without the characters
// that its Latin-1 encoding cannot keep.
QString storedName(const QString &typed);

// True when the stored form of the name has at least two characters.
bool isNameLongEnough(const QString &typed);

} // namespace zorv::catalog::CatalogText
