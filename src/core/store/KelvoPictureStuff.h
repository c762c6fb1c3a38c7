#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace zorv::KelvoPictureStuff {

// Every user-visible text column holds: the text trimmed, in ISO Latin-1,
// Base64-encoded in lines of 76 characters joined by this separator. Names are
// compared in encoded form, so the separator never changes.
inline constexpr char B64LineSeparator = '\n';
inline constexpr int B64LineLength = 76;

// Base64 of bytes in 76-character lines.
QString EncodeBase64Lines(const QByteArray &bytes);
// Decodes Base64, ignoring line breaks and blanks. *ok is false (and the result
// empty) when anything else is not Base64.
QByteArray DecodeBase64Lines(const QString &text, bool *ok = nullptr);
// The same for a string held in its stored bytes (as read from a database),
// without widening it to UTF-16 first.
QByteArray DecodeBase64Lines(QByteArrayView text, bool *ok = nullptr);

// Text -> Base64 text. Characters outside Latin-1 are dropped, then blanks at
// either end. An empty (or all-blank) text gives a null string, which the store
// layer writes as NULL.
QString StringToB64(const QString &text);
// Base64 text -> text (Latin-1). Empty or undecodable input gives an empty text.
QString B64ToString(const QString &b64, bool *ok = nullptr);

// The most pixels a picture string may declare. The program stores small pictures
// (logos, figure and card pictures, map tiles); a string declaring more comes from
// a damaged or hostile file, and decoding it would allocate and fill a huge image
// from a few bytes.
inline constexpr qint64 MaxPicturePixels = qint64(4096) * 4096;

// Picture <-> picture string (JPEG bytes in Base64). No picture gives an empty
// string; an undecodable string, or one declaring more than MaxPicturePixels,
// gives a null image. A string holding another format Qt reads (PNG, GIF, BMP:
// an exchange file from another program keeps them as read) decodes too.
QString PictureToString(const QImage &picture);
QImage StringToPicture(const QString &pictureString);

// Army logo thumbnails with their masks applied (a missing mask means opaque).
QImage MakeSmallPictFromString(const QString &logo, const QString &mask);      // 16 x 16
QImage MakeMediumPictFromString(const QString &logo, const QString &mask);     // 48 x 40
QImage MakeStatMediumPictFromString(const QString &logo, const QString &mask); // 32 x 32

// 48 x 48 logo whose alpha comes from the mask: black opaque, white transparent.
QImage FixAndFilterArmyLogo(const QImage &logo, const QImage &mask);

// The masked logo flattened on white, as a picture string (for web pages).
QString MakeWebShadowImageString(const QString &logo, const QString &mask);

// 80 x 46 tile thumbnail with the marker circle in the marked corner (0..3).
QImage MakeMapListPicture(const QImage &tile, int markedCorner);

// Writes the JPEG bytes of a picture string to a file unchanged. False (with
// *error) when the string is not Base64 or the file cannot be written.
bool WriteToJPEGFile(const QString &file, const QString &pictureString, QString *error = nullptr);
QImage ReadJPEGFile(const QString &file);

// Plain sort key: the text without any "'" or double quote.
QString MakeSQLSortString(const QString &text);

// Height of text wrapped at wrapWidth with the painter's current font: the larger
// of a quick estimate and the toolkit's own measure.
int RealStringHeight(QPainter &surface, const QString &text, int wrapWidth);

} // namespace zorv::KelvoPictureStuff
