// The battlefield: the grid's hit test, the layout and its stored rows, the
// rendered preview, the map list's tiles and the compass rule.
#include "fixtures/FixtureDb.h"

#include "scenarios/MapLayout.h"
#include "scenarios/MapPreview.h"
#include "scenarios/MapTiles.h"
#include "scenarios/ScenarioRules.h"
#include "store/KelvoPictureStuff.h"
#include "store/PictureOps.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::scenarios;
namespace G = zorv::scenarios::MapGridGeometry;
namespace K = zorv::KelvoPictureStuff;

namespace {

// A 300 x 168 tile: left half one colour, right half another, so a turn shows.
QImage tile(QColor left, QColor right) {
    // The whole tile is filled with the right colour first, then columns 0 to 149 are painted over
    // with the left one, so the colours meet at x = 150.
    QImage t(G::PreviewCellSize, QImage::Format_RGB32);
    t.fill(right);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width() / 2; ++x)
            t.setPixelColor(x, y, left);
    return t;
}

// Builds the list picture from the same image and with the same 0 as the third field, so the two
// pictures of a test tile agree.
MapTile mapTile(qint64 id, const QString &name, const QImage &picture) {
    return MapTile{id, name, 0, picture, K::MakeMapListPicture(picture, 0)};
}

// Compares the channels with a tolerance: a difference of 11 passes and 12 fails. Alpha is
// ignored.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot it is named after then runs once for each row.
class TestScenarioMap : public QObject {
    Q_OBJECT

private slots:
    // Cells are 60 x 31 and eight to a row. Points whose x is a multiple of 60 or whose y is a
    // multiple of 31 lie on a grid line and belong to no cell, hence -1.
    void hitTestIsStrictlyInsideACell_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("cell");
        QTest::newRow("first cell") << QPoint(1, 1) << 0;
        QTest::newRow("first cell, far corner") << QPoint(59, 30) << 0;
        QTest::newRow("vertical line") << QPoint(60, 10) << -1;
        QTest::newRow("just right of it") << QPoint(61, 10) << 1;
        QTest::newRow("horizontal line") << QPoint(30, 31) << -1;
        // Column 30 / 60 = 0 and row 32 / 31 = 1 give cell 1 * 8 + 0 = 8.
        QTest::newRow("second row") << QPoint(30, 32) << 8;
        QTest::newRow("left edge") << QPoint(0, 5) << -1;
        // The grid ends at 480 x 248, so this is its last inner pixel: column 7, row 7, cell 7 * 8
        // + 7 = 63.
        QTest::newRow("last cell") << QPoint(479, 247) << 63;
        QTest::newRow("outside") << QPoint(480, 100) << -1;
    }
    void hitTestIsStrictlyInsideACell() {
        QFETCH(QPoint, point);
        QTEST(G::CellAt(point), "cell");
        QCOMPARE(G::CellSize, QSize(60, 31));
        // Cell 9 is column 1, row 1, so its rectangle starts one cell width and one cell height
        // from the origin.
        QCOMPARE(G::CellRect(9), QRect(60, 31, 60, 31));
    }

    // The size is that of the smallest block of rows and columns holding all the placed tiles, at
    // 300 x 168 a cell. Empty cells inside the block count too: two opposite corners need the full
    // 8 x 8 grid.
    void previewSizeCoversTheOccupiedBlock_data() {
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty") << QList<int>{} << QSize();
        QTest::newRow("one tile in the middle") << QList<int>{27} << QSize(300, 168);
        QTest::newRow("two corners") << QList<int>{0, 63} << QSize(2400, 1344);
        // Cells 19 to 21 are row 2, columns 3 to 5, and 27 to 29 lie just below, which gives 3 *
        // 300 by 2 * 168.
        QTest::newRow("two rows of three") << QList<int>{19, 20, 21, 27, 28, 29} << QSize(900, 336);
    }
    void previewSizeCoversTheOccupiedBlock() {
        QFETCH(QList<int>, cells);
        MapLayout layout;
        for (int c : cells)
            QVERIFY(layout.place(c, 0, "Crossroads"));
        QTEST(layout.previewSize(), "size");
    }

    void layoutMovesFlipsAndStores() {
        // A layout refers to a tile by its index in this list, while stored rows hold the tile's
        // id: index 0 has id 5 and index 1 has id 6.
        const QList<MapTile> tiles{mapTile(5, "Crossroads", tile(Qt::red, Qt::blue)),
                                   mapTile(6, "Farmstead", tile(Qt::green, Qt::yellow))};
        MapLayout layout;
        // Cells run from 0 to 63, so 64 is refused, and so is a tile without a name.
        QVERIFY(!layout.place(64, 0, "Crossroads"));
        QVERIFY(!layout.place(3, 0, QString()));
        QVERIFY(layout.place(3, 1, "Farmstead"));
        layout.flip(3);
        // A moved tile keeps its flip; the cell it leaves is empty.
        const MapCell moved = layout.take(3);
        layout.put(12, moved);
        QVERIFY(!layout.hasMap(3));
        QVERIFY(layout.cell(12).flipped);
        // Index 1 is written out as id 6, together with the name that lets a later load find the
        // tile if the id has gone.
        QCOMPARE(layout.storedRows(tiles), (QList<ScenarioMapRow>{{12, 6, true, "Farmstead"}}));

        // Loading: a map id no longer in the catalog is found by its name; unknown
        // tiles and cells outside the grid are dropped; an empty stored name takes the tile's.
        MapLayout loaded;
        // Id 99 is unknown, so "Farmstead" leads to index 1. Id 5 is known and supplies the name
        // "Crossroads". Cell 70 is outside the grid, and neither 98 nor "Nowhere" matches a tile.
        loaded.load(
            {{12, 99, true, "Farmstead"}, {0, 5, false, ""}, {70, 5, false, "Crossroads"}, {5, 98, false, "Nowhere"}},
            tiles);
        QCOMPARE(loaded.cell(12), (MapCell{1, "Farmstead", true}));
        QCOMPARE(loaded.cell(0), (MapCell{0, "Crossroads", false}));
        QVERIFY(!loaded.hasMap(5));
        QCOMPARE(FindTile(tiles, 6, "Crossroads"), 1);  // the id wins over the name
        QCOMPARE(FindTile(tiles, 7, "crossroads"), -1); // names match exactly
    }

    // The stored preview of a 2 x 3 layout: the tiles with their names, one turned,
    // grey cell frames, a blank cell where a tile has no picture.
    void previewDrawsTilesFlipsAndFrames() {
        // The third picture is null on purpose: the tile placed in cell 19 uses index 2 and so has
        // nothing to draw.
        const QList<QImage> pictures{tile(Qt::red, Qt::blue), tile(Qt::green, Qt::yellow), QImage()};
        MapLayout layout;
        layout.place(9, 0, "Crossroads");
        layout.place(10, 1, "Farmstead");
        layout.place(11, 0, "Crossroads");
        layout.place(17, 1, "Farmstead");
        layout.place(18, 0, "Crossroads");
        layout.place(19, 2, "Lost Tile");
        layout.flip(11);
        const MapPreview preview = GetPreviewMapLayout(layout, [&](int t) { return pictures.value(t); });
        QCOMPARE(preview.picture.size(), QSize(900, 336));
        // The list holds the cell number, 19, not the tile index, 2.
        QCOMPARE(preview.missingCells, QList<int>{19});
        const QImage &p = preview.picture;
        // Cells 9, 10 and 11 start at x = 0, 300 and 600 in the preview, because the block's first
        // column becomes its left edge. The samples keep 20 pixels away from the tile edges, clear
        // of the frames.
        QVERIFY(near(p.pixelColor(20, 20), Qt::red));
        QVERIFY(near(p.pixelColor(280, 20), Qt::blue));
        QVERIFY(near(p.pixelColor(320, 20), Qt::green));
        // Cell 11 is turned: blue on the left now.
        QVERIFY(near(p.pixelColor(620, 20), Qt::blue));
        QVERIFY(near(p.pixelColor(880, 20), Qt::red));
        QVERIFY(near(p.pixelColor(750, 250), Qt::white));         // the missing tile's cell
        // Frame pixels are compared exactly, unlike the tile colours. The second sample, y = 168,
        // is where the lower row of cells begins.
        QCOMPARE(p.pixelColor(0, 100), QColor(0x89, 0x89, 0x89)); // frame
        QCOMPARE(p.pixelColor(750, 168), QColor(0x89, 0x89, 0x89));
        // The name is written in white across the middle of the tile (in the
        // red half: where the strokes fall depends on the font).
        int white = 0;
        // Neither half of this tile is white, so white pixels in this 120 x 30 area come from the
        // lettering.
        for (int y = 70; y < 100; ++y)
            for (int x = 20; x < 140; ++x)
                white += near(p.pixelColor(x, y), Qt::white);
        QVERIFY2(white > 20, qPrintable(QString::number(white)));
        // The picture travels as a JPEG picture string.
        const QImage back = K::StringToPicture(K::PictureToString(p));
        // JPEG loses detail, so only the size is compared after the round trip.
        QCOMPARE(back.size(), QSize(900, 336));
        // An empty layout has no cell to ask a picture for, so the callback can be left empty.
        QVERIFY(GetPreviewMapLayout(MapLayout(), {}).picture.isNull());
    }

    void mapListReadsTilesAndDragsRows() {
        QTemporaryDir dir;
        store::Database catalog;
        QVERIFY(catalog.open(fixture::makeCatalog(QDir(dir.path()))));
        store::Statement ins = catalog.prepare("INSERT INTO MapsTable (rowid, MapName, MapThumbnail, MarkedCorner, "
                                               "MapSort) VALUES (?1, ?2, ?3, ?4, ?5)");
        // The rows go in as 7, then 4, the reverse of the order expected back: "Crossroads" has
        // both the lower id and the lower sort text.
        const struct {
            int id;
            const char *name;
            int corner;
        } maps[] = {{7, "River Bend", 3}, {4, "Crossroads", 1}};
        for (const auto &m : maps) {
            // Name and picture are stored as encoded text, so the checks below also cover
            // decoding. MapSort is stored plain.
            ins.bind(1, m.id)
                .bind(2, K::StringToB64(m.name))
                .bind(3, K::PictureToString(tile(Qt::darkGreen, Qt::darkYellow)))
                .bind(4, m.corner)
                .bind(5, QString(m.name));
            QCOMPARE(ins.exec(), 0);
            // SQLite refuses new bindings on a statement that has been stepped until it is reset,
            // so the second round depends on this.
            ins.reset();
        }
        const QList<MapTile> tiles = ReadMapTiles(catalog);
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0].name, QString("Crossroads"));
        QCOMPARE(tiles[0].id, 4);
        QCOMPARE(tiles[0].picture.size(), QSize(300, 168));
        QCOMPARE(tiles[0].listPicture.size(), QSize(80, 46));

        MapTileModel model;
        model.setRows(tiles);
        // The caller owns the object mimeData() returns, hence the unique_ptr.
        std::unique_ptr<QMimeData> drag(model.mimeData({model.index(1, 0)}));
        // The drag data carries a one-based row: row 1 travels as "2" and rowFromMime() takes the
        // one off again. A "0" therefore names no row and gives -1.
        QCOMPARE(drag->data("Maps"), QByteArray("2"));
        QCOMPARE(MapTileModel::rowFromMime(drag.get()), 1);
        QMimeData zero;
        zero.setData("Maps", "0");
        QCOMPARE(MapTileModel::rowFromMime(&zero), -1);
    }

    // Each button covers 45 degrees and includes its upper bound: 1 to 45 give 1, 46 to 90 give 2.
    // Above 315 the count would reach 8 and wraps to 0. Angles outside the circle are first
    // brought into it, so -90 becomes 270, and 270 / 45 = 6.
    void compassButtonForStoredNorth_data() {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("button");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("45") << 45 << 1;
        QTest::newRow("46") << 46 << 2;
        QTest::newRow("315") << 315 << 7;
        QTest::newRow("316 wraps to 0") << 316 << 0;
        QTest::newRow("360") << 360 << 0;
        QTest::newRow("405 is 45") << 405 << 1;
        QTest::newRow("-90 is 270") << -90 << 6;
    }
    void compassButtonForStoredNorth() {
        QFETCH(int, degrees);
        QTEST(Rules::CompassButtonFor(degrees), "button");
    }

    void compassIsDrawnCentred() {
        QImage compass(100, 100, QImage::Format_RGB32);
        compass.fill(Qt::white);
        // A 100 x 100 square turned by 45 degrees needs a box about 141 wide. The excess of some
        // 41 is shared between both sides, so drawing starts about 21 pixels before the origin. A
        // quarter turn keeps the size and needs no shift.
        QCOMPARE(Rules::CompassOffset(PictureOps::RotatePicture(compass, 45).size()), QPoint(-21, -21));
        QCOMPARE(Rules::CompassOffset(PictureOps::RotatePicture(compass, 90).size()), QPoint(0, 0));
    }
};

// Drawing text into the preview needs a GUI application object, so the guiless variant of this
// macro would not do.
QTEST_MAIN(TestScenarioMap)
#include "tst_scenarios_map.moc"
