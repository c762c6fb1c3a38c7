// The scenario editor's two heavy paths against their floors, measured
// alternately in one run:
//  - the battlefield preview of a full 8 x 8 layout, against decoding the same 64
//    JPEG tiles and drawing them onto one 2400 x 1344 picture;
//  - reloading a side's unit list for 10 armies over a 10,000-figure catalog,
//    against running the same query and decoding the same names.
//
//   bench_scenarios            makes a sample catalog in a temporary folder
#include "BenchHarness.h"

#include "SampleCatalog.h"

#include "scenarios/AvailListModel.h"
#include "scenarios/MapLayout.h"
#include "scenarios/MapPreview.h"
#include "scenarios/MapTiles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;
using namespace zorv::scenarios;
namespace K = zorv::KelvoPictureStuff;

namespace {

const QString kUnitQuery = QStringLiteral(
    "SELECT t1.FigureName, t1.rowid, t1.ItemTypeIndex, t2.SetName, t2.SetCount, t1.ArmyID, t1.FigureCost FROM "
    "FigureTable t1, SetTable t2, ArmyTable t3 WHERE t1.HistoryYear<=1945 AND t1.ArmyID IN (1,2,3,4,5,6,7,8,9,10) "
    "AND t2.rowid=t1.SetID AND t3.rowid=t1.ArmyID ORDER BY t2.SetName, t1.ItemTypeIndex");

int unitListFloor(store::Database &catalog) {
    store::Statement st = catalog.prepare(kUnitQuery);
    int rows = 0;
    qint64 sum = 0;
    while (st.next()) {
        const QString name = K::B64ToString(st.text(0));
        sum += name.size() + st.integer(1) + st.integer(2) + st.integer(4) + st.integer(5) + st.integer(6);
        ++rows;
    }
    bench::keep(sum);
    return rows;
}

// The catalog's tiles as stored: their picture strings, in map list order.
QStringList tileStrings(store::Database &catalog) {
    QStringList out;
    store::Statement st = catalog.prepare(QStringLiteral("SELECT MapThumbnail FROM MapsTable ORDER BY MapSort"));
    while (st.next())
        out << st.text(0);
    return out;
}

QImage previewFloor(const QList<QByteArray> &jpegs) {
    QImage picture(2400, 1344, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (int cell = 0; cell < 64; ++cell) {
        QImage tile;
        tile.loadFromData(jpegs[cell % jpegs.size()], "JPEG");
        p.drawImage((cell % 8) * 300, (cell / 8) * 168, tile);
    }
    p.end();
    return picture;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // pictures and fonts
    QTemporaryDir dir;
    const QString catalogFile = dir.filePath(QStringLiteral("Figures.mdb"));
    std::printf("making a 10,000-figure catalog with 10 armies ...\n");
    std::fflush(stdout);
    sample::CatalogOptions options;
    options.setSizes = QList<int>(10, 1000);
    if (QString e = sample::writeSampleCatalog(catalogFile, options); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    store::Database catalog;
    if (!catalog.open(catalogFile))
        return std::fprintf(stderr, "cannot open the catalog\n"), 1;
    // Four more armies (copies of the first four), and the figures spread over all ten.
    if (catalog.execute(QStringLiteral(
            "INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis, ArmyPicture, ArmyPicMask, IsNeutral, "
            "ArmySort) SELECT rowid + 6, ArmyName, ArmyShortName, IsAxis, ArmyPicture, ArmyPicMask, IsNeutral, "
            "ArmySort FROM ArmyTable WHERE rowid <= 4; UPDATE FigureTable SET ArmyID = 1 + rowid % 10, "
            "HistoryYear = 1936 + rowid % 10;")) != 0)
        return std::fprintf(stderr, "%s\n", qPrintable(catalog.lastError().message)), 1;

    const QList<qint64> armies{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    AvailListModel list;
    list.reload(ReadAvailUnits(catalog, 1945, armies));
    // A side with a few units checked and counted, as a player leaves it.
    for (int row = 0; row < list.rowCount(); row += 200) {
        list.setChecked(row, true);
        list.setCount(row, QStringLiteral("2"));
    }
    std::printf("unit list rows: %d (floor %d)\n", list.rowCount(), unitListFloor(catalog));
    const bench::Result units = bench::compare(
        "unit list, 10 armies, 10,000 figs", 15, [&] { list.reload(ReadAvailUnits(catalog, 1945, armies)); },
        [&] { unitListFloor(catalog); });

    // A full battlefield from the catalog's tiles, as the window holds them.
    const QList<MapTile> tiles = ReadMapTiles(catalog);
    if (tiles.isEmpty())
        return std::fprintf(stderr, "the catalog has no map tiles\n"), 1;
    MapLayout layout;
    for (int cell = 0; cell < MapGridGeometry::CellCount; ++cell) {
        layout.place(cell, cell % tiles.size(), tiles[cell % tiles.size()].name);
        if (cell % 3 == 0)
            layout.flip(cell);
    }
    const auto picture = [&tiles](int tile) { return tiles[tile].picture; };
    QList<QByteArray> jpegs;
    for (const QString &s : tileStrings(catalog))
        jpegs << K::DecodeBase64Lines(s);
    const QImage preview = GetPreviewMapLayout(layout, picture).picture;
    std::printf("preview %dx%d, floor %dx%d\n", preview.width(), preview.height(), previewFloor(jpegs).width(),
                previewFloor(jpegs).height());
    const bench::Result full = bench::compare(
        "preview, full 8x8 layout", 15, [&] { bench::keep(GetPreviewMapLayout(layout, picture)); },
        [&] { bench::keep(previewFloor(jpegs)); });
    // The same with the map list loaded from the catalog first (opening the page on a stored scenario).
    bench::compare(
        "map list load + preview", 9,
        [&] {
            const QList<MapTile> fresh = ReadMapTiles(catalog);
            bench::keep(GetPreviewMapLayout(layout, [&fresh](int tile) { return fresh[tile].picture; }).picture);
        },
        [&] { bench::keep(previewFloor(jpegs)); });
    std::printf("goals (ratio at most 1.5): unit list %s, preview %s\n", units.ratio() <= 1.5 ? "met" : "MISSED",
                full.ratio() <= 1.5 ? "met" : "MISSED");
    return 0;
}
