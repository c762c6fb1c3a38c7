// The roster of a 10,000-unit collection and the figure list of a 1,000-figure
// set, loaded into their models, against the floor of running the same query
// and decoding the same texts.
//
//   bench_roster                     makes the sample catalog and collection in a temporary folder
//   bench_roster CATALOG PLAYER      uses existing files (zorv_sampledata catalog/player)
#include "BenchHarness.h"
#include "FigListFloor.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "collection/FigListModel.h"
#include "collection/FigListRows.h"
#include "collection/RosterModel.h"
#include "common/FigureListModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;
namespace K = zorv::KelvoPictureStuff;

namespace {

int rosterFloor(store::Database &db) {
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT ArmyNameShort, Name, SetBase, SetIndex, SetName, Cost, Year, Pieces, rowid, ArmyPicture, ArmyID, "
        "FigureID, Ranking, ArmyNameLong, Availability, ArmyPicMask, SetNumber FROM UnitsTable "
        "ORDER BY SetName, SetBase ASC, SetIndex Asc"));
    int rows = 0;
    qint64 sum = 0;
    while (st.next()) {
        const QString a = K::B64ToString(st.text(0)), n = K::B64ToString(st.text(1)), s = K::B64ToString(st.text(4)),
                      l = K::B64ToString(st.text(13));
        sum += a.size() + n.size() + s.size() + l.size() + st.integer(2) + st.integer(3) + st.integer(5) +
               st.integer(6) + st.integer(7) + st.integer(8) + st.integer(10) + st.integer(11) + st.integer(12) +
               st.integer(14) + st.integer(16);
        ++rows;
    }
    bench::keep(sum);
    return rows;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the sample generator draws pictures
    QTemporaryDir dir;
    QString catalogFile, playerFile;
    if (argc >= 3) {
        catalogFile = QString::fromLocal8Bit(argv[1]);
        playerFile = QString::fromLocal8Bit(argv[2]);
    } else {
        std::printf("making a 10,000-figure catalog and a 10,000-unit collection ...\n");
        std::fflush(stdout);
        catalogFile = dir.filePath(QStringLiteral("Figures.mdb"));
        playerFile = dir.filePath(QStringLiteral("Big.pdb"));
        sample::CatalogOptions catalogOptions;
        catalogOptions.setSizes = QList<int>(10, 1000);
        sample::PlayerOptions playerOptions;
        playerOptions.units = 10000;
        if (QString e = sample::writeSampleCatalog(catalogFile, catalogOptions); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
        if (QString e = sample::writeSamplePlayer(playerFile, catalogFile, playerOptions); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    }
    store::Database player, catalog;
    if (!player.open(playerFile, store::Database::OpenMode::ReadOnly) ||
        !catalog.open(catalogFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the databases\n"), 1;

    collection::RosterModel roster;
    roster.load(player);
    std::printf("roster rows: %d (floor %d)\n", roster.rowCount(), rosterFloor(player));
    bench::compare(
        "roster load+sort, 10,000 units", 15, [&] { roster.load(player); }, [&] { rosterFloor(player); });

    // The largest set of the catalog.
    qint64 setId = 1;
    {
        store::Statement st =
            catalog.prepare(QStringLiteral("SELECT rowid FROM SetTable ORDER BY SetCount DESC LIMIT 1"));
        if (st.next())
            setId = st.integer(0);
    }
    collection::FigListModel figs;
    figs.load(catalog, setId);
    std::printf("figure list rows: %d (floor %d)\n", figs.rowCount(), bench::figListFloor(catalog, setId));
    bench::compare(
        "figure list load, 1,000 figures", 41, [&] { figs.load(catalog, setId); },
        [&] { bench::figListFloor(catalog, setId); });
    // The path of the main window: rows for the shared figure list widget's model.
    FigureListModel shared;
    shared.setCatalog(&catalog);
    bench::compare(
        "figure list rows for the widget", 25,
        [&] { shared.setRows(collection::figureRows(collection::readFigList(catalog, setId, {}).figures)); },
        [&] { bench::figListFloor(catalog, setId); });
    // The set shown while a large collection is owned: the ignore list excludes owned figures.
    const QSet<qint64> owned = roster.ownedFigureIds();
    bench::compare(
        "figure list, every figure owned", 41, [&] { figs.load(catalog, setId, owned); },
        [&] { bench::figListFloor(catalog, setId); });
    return 0;
}
