#pragma once

#include <QString>

// A file path kept in the preferences (LASTOPENEDDB). A path that Latin-1
// holds, without blanks at its ends, is stored as it always was: Base64 of its
// Latin-1 text (KelvoPictureStuff::StringToB64). Any other path (a folder named
// in Cyrillic, Greek, Chinese...) is stored as "utf-8:" followed by Base64 of
// its UTF-8 bytes, so it reads back exactly. The prefix cannot occur in Base64;
// an earlier version reading it finds no Base64 and skips the value.
namespace zorv::PathPreference {

QString Encode(const QString &path);
// The path, or an empty text when the value holds none.
QString Decode(const QString &value);

} // namespace zorv::PathPreference
