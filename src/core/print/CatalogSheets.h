#pragma once

#include "tRect.h"

#include <QImage>
#include <QString>

class QPainter;

namespace zorv::store {
class Database;
}

// The catalog's reference sheets: every figure of a set in a framed box, and
// every map tile with its name and marked corner, two boxes a row. The column
// flag is false when the next box starts a row (left) and true when a box
// stands in the left column and the next one goes beside it.
namespace zorv::print::PrintingModule {

// The title centred near the top of the page in Courier 12 bold; returns the
// y below it.
int DrawPrintSetStart(tRect &rect, QPainter &surface, const QString &title);

// One figure's box (55 points high), framed grey for an Axis army and dark
// green for the others. The page ends only before a left-column box.
int DrawSetPrintLine(tRect &rect, int y, QPainter &surface, bool &column, const QString &figureName, int cost,
                     int availability, const QString &yearText, const QString &numberText, const QString &typeName,
                     const QImage &armyLogo, const QImage &picture, const QString &armyName, bool isAxis);

// One map tile (80 points high, no frame): the tile at 150 pixels an inch,
// its name and its corner text right-aligned at the column's right edge.
int DrawMapPrintLine(tRect &rect, int y, QPainter &surface, bool &column, const QString &mapName, const QImage &picture,
                     int markedCorner);

// "Common", "Uncommon", "Rare" for 0, 1, 2; empty otherwise.
QString RarityText(int availability);
// "upper left", "upper right", "lower left", "lower right" for 0 to 3; empty otherwise.
QString CornerText(int corner);

} // namespace zorv::print::PrintingModule

namespace zorv::print {

class PrintSurface;

// Whether the sheets have anything to print (figures of the set with their
// army, set and type rows; map tiles), so a job can beep before it opens a printer.
bool SetSheetHasFigures(store::Database &catalog, qint64 setId);
bool MapSheetHasMaps(store::Database &catalog);

// The sheets, drawn to the end with the footer of the last page. False (and
// nothing drawn) when there is nothing to print. Pictures are decoded one
// box at a time.
bool PrintSetSheet(store::Database &catalog, qint64 setId, PrintSurface &surface);
bool PrintMapSheet(store::Database &catalog, PrintSurface &surface);

} // namespace zorv::print
