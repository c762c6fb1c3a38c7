// The catalog's set and map sheets: the boxes' places, columns and page
// breaks on page pictures, the map tile scaling, and whole sheets to PDF.
#include "PdfText.h"
#include "fixtures/FixtureDb.h"

#include "print/CatalogSheets.h"
#include "print/PrintSurface.h"
#include "print/PrintingModule.h"
#include "store/KelvoPictureStuff.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::print;
namespace P = zorv::print::PrintingModule;

namespace {

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The first x in a row of the page holding a pixel of the colour.
int firstX(const QImage &page, int y, QRgb colour, int from = 0) {
    // The alpha byte is masked off on both sides, so 0x777777 matches a stored 0xFF777777. With
    // the default start at 0, a hit also shows that nothing further left on that row has the
    // colour.
    for (int x = from; x < page.width(); ++x)
        if ((page.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
            return x;
    return -1;
}

// Ink is a pixel darker than middle grey: the frame grey 0x777777 (119) counts, and so does the
// dark green (about 76). Points off the page are skipped, so an area wholly outside it gives
// false.
bool inkIn(const QImage &page, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TestPrintSheets : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void setBoxesGoTwoARowAndBreakOnlyBeforeALeftBox() {
        PrintSurface surface(QSize(2550, 3300), 300, dir.path(), QStringLiteral("set"));
        tRect &r = surface.rect();
        QPainter &p = surface.painter();
        const int d = r.VScale(55), w = int(r.mWidth / 2.0 - r.HScale(40));
        bool column = false;
        // The lambda captures column by reference, so a call starts from the side the call before
        // it left behind. The order of the calls decides which boxes stand left and right.
        auto box = [&](int y, bool axis, int availability = 0) {
            return P::DrawSetPrintLine(r, y, p, column, QStringLiteral("Pike Tank"), 20, availability,
                                       QStringLiteral("1942"), QStringLiteral("12/60"), QStringLiteral("Tank"),
                                       QImage(), QImage(), QStringLiteral("Rostland"), axis);
        };
        // A left box hands back its own row's top and sets column. The right box after it clears
        // column and hands back the next row's top, a box height plus VScale(4) lower.
        int y = box(300, true);
        QCOMPARE(y, 300);
        QVERIFY(column);
        y = box(y, false);
        QCOMPARE(y, 300 + d + r.VScale(4));
        QVERIFY(!column);
        // Frames: grey for Axis on the left, dark green beside it.
        const QImage &page = r.mFilePicture;
        // Both frames are expected to begin one pixel before the box's nominal left edge, hence
        // the -1. The right edge is the left one plus the width w and a gap of HScale(20).
        QCOMPARE(firstX(page, 300 + d / 2, 0x777777), r.HScale(10) - 1);
        QCOMPARE(firstX(page, 300 + d / 2, 0x336633, r.HScale(10) + w / 2), r.HScale(10) + w + r.HScale(20) - 1);
        // A rarity outside 0..2 leaves its line empty, the cost line stays.
        const int third = box(y, true, 7);
        QCOMPARE(third, y);
        // Text starts HScale(45) inside the box. Of the two strips checked there, the one at 33
        // must be blank for rarity 7, and the one at 43 must hold the cost.
        const int tx = r.HScale(10) + r.HScale(45);
        QVERIFY(!inkIn(page, QRect(tx, y + r.VScale(33), 300, r.VScale(7))));
        QVERIFY(inkIn(page, QRect(tx, y + r.VScale(43), 300, r.VScale(7))));
        box(third, true); // completes the row
        QVERIFY(!column);

        // Near the bottom: a right box still goes on this page, the next left one breaks.
        const int low = r.mHeight - d - r.VScale(5) + 1;
        // At low a box ends one pixel past mHeight - VScale(5), just too deep for a left box.
        // Setting column by hand makes the first call there a right box, which must not break; the
        // second call is then a left one and does.
        column = true;
        QCOMPARE(box(low, true), low + d + r.VScale(4));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("set_*.JPG")}).isEmpty());
        QCOMPARE(box(low, true), r.VScale(10));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("set_*.JPG")}).size(), 1);
        surface.finish();
    }

    void mapTilesScaleTrimmedAndSitInHorizontalColumns() {
        // 300 dpi across, 150 down: the columns follow the horizontal scale.
        PrintSurface surface(QSize(2550, 1650), 300, dir.path(), QStringLiteral("maps"));
        tRect &r = surface.rect();
        r.mVRes = 150;
        QImage bordered = solid(300, 168, Qt::white);
        QPainter(&bordered).fillRect(QRect(10, 10, 280, 148), Qt::black);
        // The white border of 10 pixels is cut off and the rest doubled, so 280 by 148 becomes 560
        // by 296. Both directions double, although the vertical resolution was set to half.
        QCOMPARE(r.ScaleMapImage(bordered).size(), QSize(560, 296));
        QCOMPARE(r.ScaleMapImage(solid(300, 168, Qt::white)).size(), QSize(600, 336)); // all white: kept whole
        QVERIFY(r.ScaleMapImage(QImage()).isNull());

        bool column = true; // the next tile goes into the right column
        const int y = 200;
        QCOMPARE(P::DrawMapPrintLine(r, y, surface.painter(), column, QStringLiteral("Farm"), bordered, 9),
                 y + r.VScale(80) + r.VScale(4));
        const int w = int(r.mWidth / 2.0 - r.HScale(40));
        const int tileX = r.HScale(10) + w + r.HScale(20) + r.HScale(1);
        // The sampled row lies 100 pixels below the tile's top, well inside its 296. Black must
        // begin exactly at tileX; with the border kept it would begin 20 pixels later.
        QCOMPARE(firstX(r.mFilePicture, y + r.VScale(1) + 100, 0x000000), tileX);
        const int right = r.HScale(10) + w + r.HScale(20) + w - r.HScale(5);
        QVERIFY(inkIn(r.mFilePicture, QRect(right - 200, y + r.VScale(3), 200, r.VScale(7))));   // the name
        QVERIFY(!inkIn(r.mFilePicture, QRect(right - 200, y + r.VScale(13), 200, r.VScale(7)))); // no corner 9
        QCOMPARE(P::CornerText(3), QStringLiteral("lower right"));
        surface.finish();
    }

    void cardsStayClearOfTheFooter() {
        PrintSurface surface(QSize(2550, 3300), 300, dir.path(), QStringLiteral("cards"));
        tRect &r = surface.rect();
        const QImage card(850, 1195, QImage::Format_RGB32);
        const int height = r.ReScenROZImage(card).height();
        // Room for the card but not for the footer below it: a new page.
        const int y = r.mHeight - height - r.VScale(5);
        QCOMPARE(P::DoPrintROZPicture(y, surface.painter(), r, false, card), r.VScale(10));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("cards_*.JPG")}).size(), 1);
        // Here the card's lower edge falls exactly on TextBottom, which must still fit. With true
        // as the flag the result moves below the card; with false, as above, it stays at the row's
        // top.
        const int fits = P::TextBottom(r) - height;
        QCOMPARE(P::DoPrintROZPicture(fits, surface.painter(), r, true, card), fits + height + r.VScale(20));
        surface.finish();
    }

    void sheetsToPdf() {
        const QString catalogFile = fixture::makeCatalog(QDir(dir.path()));
        store::Database catalog;
        QVERIFY(catalog.open(catalogFile));
        QVERIFY(SetSheetHasFigures(catalog, 1));
        QVERIFY(!SetSheetHasFigures(catalog, 99));
        QVERIFY(!MapSheetHasMaps(catalog));

        const QString setPdf = dir.filePath(QStringLiteral("set.pdf"));
        {
            // The inner block destroys the writer before the PDF is read back, so the file is
            // complete and closed by then.
            QPdfWriter writer(setPdf);
            writer.setResolution(300);
            PrintSurface surface(writer);
            QVERIFY(PrintSetSheet(catalog, 1, surface));
            surface.finish();
        }
        const QStringList set = pdfPageTexts(setPdf);
        QCOMPARE(set.size(), 1);
        for (const char *text : {"Base Set", "Jay Car", "Pike Tank", "Rifle Squad", "Uncommon", "Rare", "Cost: 20",
                                 "12/60", "Rostland", "Printed with Zorv Manager version"})
            QVERIFY2(set[0].contains(QLatin1String(text)), text);
        // By number in the set: 2 before 12 before 13.
        QVERIFY(set[0].indexOf(QLatin1String("2/60")) < set[0].indexOf(QLatin1String("12/60")));

        store::Statement map = catalog.prepare(
            QStringLiteral("INSERT INTO MapsTable (MapName, MapThumbnail, MarkedCorner, MapSort) VALUES (?, ?, ?, ?)"));
        // MapSort runs against the names: Map 4 gets "0" and Map 0 gets "4". Sorting by name or by
        // insertion would put Map 0 first and fail the order check below.
        for (int i = 0; i < 5; ++i) {
            map.bind(1, KelvoPictureStuff::StringToB64(QStringLiteral("Map %1").arg(i)))
                .bind(2, KelvoPictureStuff::PictureToString(solid(300, 168, QColor(120, 150, 80))))
                .bind(3, i)
                .bind(4, QString::number(4 - i));
            QCOMPARE(map.exec(), 0);
        }
        const QString mapsPdf = dir.filePath(QStringLiteral("maps.pdf"));
        {
            QPdfWriter writer(mapsPdf);
            writer.setResolution(300);
            PrintSurface surface(writer);
            QVERIFY(PrintMapSheet(catalog, surface));
            surface.finish();
        }
        const QStringList maps = pdfPageTexts(mapsPdf);
        QVERIFY(!maps.isEmpty());
        QVERIFY(maps[0].contains(QLatin1String("Available maps")));
        QVERIFY(maps[0].indexOf(QLatin1String("Map 4")) < maps[0].indexOf(QLatin1String("Map 0")));
        QVERIFY(maps.join(QString()).contains(QLatin1String("upper left")));
    }
};

QTEST_MAIN(TestPrintSheets)
#include "tst_print_sheets.moc"
