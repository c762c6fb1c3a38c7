/*
 * Prints database rows as boxes, two abreast, for a set of figures or for the map tiles.
 * PrintSetSheet() and PrintMapSheet() run a query, draw the title once the first row is there,
 * then draw one box a row, handing y and the column flag from each call to the next. For each box
 * placeBox() ends the page if needed, picks the side and flips the flag. The Draw function then
 * returns the y for the following box, which moves down only after a right-hand one.
 */
#include "CatalogSheets.h"

#include "PrintSurface.h"
#include "PrintingModule.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QPainter>

namespace zorv::print {

namespace K = KelvoPictureStuff;

namespace PrintingModule {

namespace {

// drawText() places the left end of the baseline, so the text's width is taken off first. The
// width is measured in the painter's current font, which must therefore be set before the call.
void rightAligned(QPainter &p, int right, int baseline, const QString &text) {
    p.drawText(QPoint(right - p.fontMetrics().horizontalAdvance(text), baseline), text);
}

// The page break before a left-column box of height boxHeight, and the box's
// x; flips the column flag.
int placeBox(tRect &rect, QPainter &surface, int &y, bool &column, int boxHeight, int columnWidth) {
    // Only a left box is tested, since the right one has the same height and shares its y. At a
    // scale of 1, with a page 800 high and a box of 55, the limit is 800 - 55 - 5 = 740: a box at
    // 740 stays and one at 741 goes to a new page.
    if (!column && rect.mHeight - boxHeight - rect.VScale(5) < y) {
        EndLinePrint(rect, surface);
        HandleEndPage(rect, surface, true);
        // y is a reference, so the caller draws its box at the new page's top. Later pages have no
        // title and start higher than the first.
        y = rect.VScale(10);
    }
    int x = rect.HScale(10);
    // At a scale of 1 on a page 600 wide, the callers' column width is 300 - 40 = 260, so the left
    // box spans 10 to 270 and the right one starts at 10 + 260 + 20 = 290.
    if (column) {
        column = false;
        x += columnWidth + rect.HScale(20);
    } else {
        column = true;
    }
    return x;
}

} // namespace

QString RarityText(int availability) {
    switch (availability) {
    case 0: return QStringLiteral("Common");
    case 1: return QStringLiteral("Uncommon");
    case 2: return QStringLiteral("Rare");
    default: return {};
    }
}

QString CornerText(int corner) {
    switch (corner) {
    case 0: return QStringLiteral("upper left");
    case 1: return QStringLiteral("upper right");
    case 2: return QStringLiteral("lower left");
    case 3: return QStringLiteral("lower right");
    default: return {};
    }
}

int DrawPrintSetStart(tRect &rect, QPainter &surface, const QString &title) {
    const int y = rect.VScale(20);
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(12), true));
    // Half the page less half the title: a title 100 wide on a page 600 wide starts at 250.
    const int x = int(rect.mWidth / 2.0 - surface.fontMetrics().horizontalAdvance(title) / 2.0);
    surface.drawText(QPoint(x, y), title);
    return y + rect.VScale(40);
}

int DrawSetPrintLine(tRect &rect, int y, QPainter &surface, bool &column, const QString &figureName, int cost,
                     int availability, const QString &yearText, const QString &numberText, const QString &typeName,
                     const QImage &armyLogo, const QImage &picture, const QString &armyName, bool isAxis) {
    const int d = rect.VScale(55);
    const int w = int(rect.mWidth / 2.0 - rect.HScale(40));
    const int x = placeBox(rect, surface, y, column, d, w);

    surface.setPen(QPen(QColor(isAxis ? 0x777777 : 0x336633), 2));
    surface.setBrush(Qt::NoBrush);
    surface.drawRect(QRect(x, y, w, d));
    // A null logo is skipped without moving anything else, because the text positions depend only
    // on x and y.
    if (const QImage logo = rect.ScaleImage(armyLogo, 300); !logo.isNull())
        surface.drawImage(QPoint(x + rect.HScale(1), y + rect.HScale(1)), logo);

    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(10), false));
    // The text is indented past the strip at the left where the logo and the figure's picture are
    // drawn.
    const int tx = x + rect.HScale(45);
    const int right = x + w - rect.HScale(5);
    surface.drawText(QPoint(tx, y + rect.VScale(10)), armyName);
    rightAligned(surface, right, y + rect.VScale(10), numberText);
    if (const QImage scaled = rect.ScaleImage(picture, 340); !scaled.isNull())
        surface.drawImage(QPoint(x + rect.HScale(1), y + rect.VScale(20)), scaled);
    surface.setFont(CourierFont(rect.HScale(10), true));
    surface.drawText(QPoint(tx, y + rect.VScale(20)), figureName);
    surface.setFont(CourierFont(rect.HScale(10), false));
    surface.drawText(QPoint(tx, y + rect.VScale(30)), typeName);
    // A value without a rarity text leaves its line blank, and the cost below keeps its place.
    if (const QString rarity = RarityText(availability); !rarity.isEmpty())
        surface.drawText(QPoint(tx, y + rect.VScale(40)), rarity);
    surface.drawText(QPoint(tx, y + rect.VScale(50)), QStringLiteral("Cost: ") + QString::number(cost));
    rightAligned(surface, right, y + rect.VScale(50), yearText);

    // placeBox() has already flipped the flag: true now means that this was the left box, and the
    // right one needs the same y. At a scale of 1, a row at 60 returns 60 after the left box and
    // 60 + 55 + 4 = 119 after the right.
    return column ? y : y + d + rect.VScale(4);
}

int DrawMapPrintLine(tRect &rect, int y, QPainter &surface, bool &column, const QString &mapName, const QImage &picture,
                     int markedCorner) {
    const int b = rect.VScale(80);
    // A column's width across the page comes from the horizontal resolution.
    const int w = int(rect.mWidth / 2.0 - rect.HScale(40));
    const int x = placeBox(rect, surface, y, column, b, w);

    if (const QImage tile = rect.ScaleMapImage(picture); !tile.isNull())
        surface.drawImage(QPoint(x + rect.HScale(1), y + rect.VScale(1)), tile);
    surface.setPen(Qt::black);
    const int right = x + w - rect.HScale(5);
    surface.setFont(CourierFont(rect.FontScale(10), true));
    // Both texts end at the column's right edge, away from the tile, which is drawn from the left
    // edge.
    rightAligned(surface, right, y + rect.VScale(10), mapName);
    surface.setFont(CourierFont(rect.FontScale(10), false));
    if (const QString corner = CornerText(markedCorner); !corner.isEmpty())
        rightAligned(surface, right, y + rect.VScale(20), corner);

    // The same step as for figures, with the taller box: at a scale of 1, a row at 60 is followed
    // by one at 60 + 80 + 4 = 144.
    return column ? y : y + b + rect.VScale(4);
}

} // namespace PrintingModule

namespace {

// Shared by the count and the sheet so that they agree on what can be printed. A figure whose
// army, set or type row is absent drops out of both. The set id is parameter ?1.
const QString SetSheetJoin = QStringLiteral(
    "FROM FigureTable t1, ArmyTable t2, SetTable t3, TypeTable t4 WHERE t2.rowid=t1.ArmyID AND t1.SetID=?1 AND "
    "t3.rowid=t1.SetID AND t4.rowid=t1.TypeID ");

// Expects a query whose first column is a count. The default id of -1 binds nothing, for queries
// without a parameter.
bool hasRows(store::Database &db, const QString &sql, qint64 id = -1) {
    store::Statement st = db.prepare(sql);
    if (id >= 0)
        st.bind(1, id);
    return st.next() && st.integer(0) > 0;
}

} // namespace

bool SetSheetHasFigures(store::Database &catalog, qint64 setId) {
    return hasRows(catalog, QStringLiteral("SELECT COUNT(*) ") + SetSheetJoin, setId);
}

bool MapSheetHasMaps(store::Database &catalog) {
    return hasRows(catalog, QStringLiteral("SELECT COUNT(*) FROM MapsTable"));
}

bool PrintSetSheet(store::Database &catalog, qint64 setId, PrintSurface &surface) {
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.FigureCost, t1.Availability, t1.HistoryYear, t1.ItemTypeIndex, "
                       "t1.FigurePicture, t2.ArmyName, t2.ArmyPicture, t3.SetName, t3.SetCount, t4.TypeName, "
                       "t2.IsAxis, t2.ArmyPicMask ") +
        SetSheetJoin + QStringLiteral("ORDER BY t1.ItemTypeIndex"));
    st.bind(1, setId);
    // The first row is fetched before any drawing: an empty set leaves the page untouched, and the
    // title needs the set name from that row. The loop below therefore tests for the next row at
    // its end.
    if (!st.next())
        return false;
    tRect &rect = surface.rect();
    QPainter &p = surface.painter();
    int y = PrintingModule::DrawPrintSetStart(rect, p, K::B64ToString(st.text(8)));
    bool column = false;
    do {
        const QImage logo = K::FixAndFilterArmyLogo(K::StringToPicture(st.text(7)), K::StringToPicture(st.text(12)));
        // The numbers are positions in the SELECT list, so a change to that list must be matched
        // here. Columns 4 and 9 form the number text: an ItemTypeIndex of 7 in a set with a
        // SetCount of 48 prints "7/48". An empty army picture is passed as a null image, which
        // leaves the logo out.
        y = PrintingModule::DrawSetPrintLine(
            rect, y, p, column, K::B64ToString(st.text(0)), st.toInt(1), st.toInt(2), QString::number(st.toInt(3)),
            QString::number(st.toInt(4)) + QLatin1Char('/') + QString::number(st.toInt(9)), K::B64ToString(st.text(10)),
            st.text(7).isEmpty() ? QImage() : logo, K::StringToPicture(st.text(5)), K::B64ToString(st.text(6)),
            st.boolean(11));
    } while (st.next());
    // placeBox() finishes a page only when another box needs room, so the last page is finished
    // here.
    PrintingModule::EndLinePrint(rect, p);
    return true;
}

bool PrintMapSheet(store::Database &catalog, PrintSurface &surface) {
    store::Statement st =
        catalog.prepare(QStringLiteral("SELECT MapName, MapThumbnail, MarkedCorner, MapSort FROM MapsTable ORDER BY "
                                       "MapSort"));
    // As with the set sheet, the first row is read before the title, so nothing is drawn when
    // there are no maps.
    if (!st.next())
        return false;
    tRect &rect = surface.rect();
    QPainter &p = surface.painter();
    int y = PrintingModule::DrawPrintSetStart(rect, p, QStringLiteral("Available maps"));
    bool column = false;
    do {
        y = PrintingModule::DrawMapPrintLine(rect, y, p, column, K::B64ToString(st.text(0)),
                                             K::StringToPicture(st.text(1)), st.toInt(2));
    } while (st.next());
    // Closes the last page, which may end with a left box alone in its row.
    PrintingModule::EndLinePrint(rect, p);
    return true;
}

} // namespace zorv::print
