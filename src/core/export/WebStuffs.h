#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writing helpers of the web page export. The page is written in ISO Latin-1,
// as its XML declaration says; a character outside Latin-1 becomes a numeric
// character reference, so nothing is lost and the page stays well-formed.
namespace zorv::WebStuffs {

// The program's own markup: every "'" becomes a double quote, so templates may
// use single-quoted attributes. Never used for the user's texts.
void Write(QIODevice &out, const QString &text);

// A user's text (names, prices, player information) made safe as XHTML
// character data or attribute value and appended in the page's encoding:
// & < > " ' escaped, characters that XML does not allow dropped.
void appendEscaped(QByteArray &out, QStringView text);

// The fixed head, style sheet and body start; title is escaped here.
void WriteWebHeader(QIODevice &out, const QString &title);
void WriteWebEnder(QIODevice &out);

// The start of the generator element in every page's head. A folder whose
// index.html carries it is a page this program made (see WebExportTarget).
inline constexpr char GeneratorMarker[] = "<meta name=\"generator\" content=\"Zorv Manager";

} // namespace zorv::WebStuffs
