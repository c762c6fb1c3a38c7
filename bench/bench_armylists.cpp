// The battle set builder opened on a 10,000-unit collection with every army
// of a side checked (the army list and the available units, loaded into the
// builder's lists and model), against the floor of running the same queries
// and decoding the same names; and a 500-unit battle set printed to PDF, with
// the peak memory it took.
//
//   bench_armylists                  makes the sample catalog and collection in a temporary folder
//   bench_armylists CATALOG PLAYER   uses existing files (zorv_sampledata catalog/player)
//   bench_armylists --print PLAYER SETID PDF   (run by the benchmark itself) the printout alone
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "battlesets/ArmyListModel.h"
#include "battlesets/AvailableUnitsModel.h"
#include "battlesets/BattleSetLists.h"
#include "battlesets/BattleSetStore.h"
#include "print/PrintSurface.h"
#include "print/SetPrintouts.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;
namespace K = zorv::KelvoPictureStuff;
namespace Store = zorv::battlesets::BattleSetStore;

namespace {

// The same two queries the builder runs, with the same names decoded.
int openFloor(store::Database &player, store::Database &catalog) {
    QList<qint64> armies;
    qint64 sum = 0;
    store::Statement ids = player.prepare(QStringLiteral(
        "SELECT DISTINCT ArmyID FROM UnitsTable WHERE (IsAxis=1 OR IsNeutral=1) ORDER BY ArmySortField"));
    while (ids.next()) {
        store::Statement army =
            catalog.prepare(QStringLiteral("SELECT ArmyName, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=") +
                            QString::number(ids.integer(0)));
        if (army.next()) {
            armies << ids.integer(0);
            sum += K::B64ToString(army.text(0)).size() + army.text(1).size() + army.text(2).size();
        }
    }
    QStringList list;
    for (qint64 id : armies)
        list << QString::number(id);
    store::Statement st = player.prepare(
        QStringLiteral("SELECT FigureID, Name, pieces, Cost, Year, rowid, SetBase, SetIndex FROM UnitsTable WHERE "
                       "ArmyID IN (%1) AND Year<=1945 ORDER BY SetName, SetBase, SetIndex")
            .arg(list.join(',')));
    int rows = 0;
    while (st.next()) {
        const QString name = K::B64ToString(st.text(1)), year = st.text(4);
        sum += name.size() + year.size() + st.integer(0) + st.integer(2) + st.integer(3) + st.integer(5) +
               st.integer(6) + st.integer(7);
        ++rows;
    }
    bench::keep(sum);
    return rows;
}

// What the builder does when it opens and "Load Unit List" is pressed.
int openBuilder(store::Database &player, store::Database &catalog, battlesets::ArmyListModel &armies,
                battlesets::AvailableUnitsModel &model) {
    armies.setArmies(Store::ArmiesOfSide(player, catalog, true));
    battlesets::BattleSetLists lists;
    lists.LoadUnitsArray(Store::AvailableUnits(player, armies.checkedIds(), 1945));
    model.setUnits(lists.available());
    return model.rowCount();
}

long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Starts a new peak: the kernel sets the high-water mark to what is resident now.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

long currentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

// The printout alone: 500 units with tactics and reports to a PDF, with the
// peak memory above what the process held before it started.
int printAlone(const QString &playerFile, qint64 setId, const QString &pdf) {
    store::Database player;
    if (!player.open(playerFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the player database\n"), 1;
    const bool peakReset = resetPeak();
    const long rssBefore = currentKiB();
    QElapsedTimer timer;
    timer.start();
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        print::PrintSurface surface(writer);
        if (print::PrintBattleSet(player, setId, {true, true}, surface) != print::PrintOutcome::Printed ||
            !surface.finish())
            return std::fprintf(stderr, "the printout failed\n"), 1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const long peak = peakKiB();
    std::printf("print 500 units to PDF: %.0f ms, %lld KiB file\n", ms, QFile(pdf).size() / 1024);
    if (peakReset)
        std::printf("peak memory while printing: %ld KiB above the %ld KiB resident before\n", peak - rssBefore,
                    rssBefore);
    else
        std::printf("peak memory of the printing process: %ld KiB (the peak could not be reset here)\n", peak);
    return 0;
}

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // pictures and fonts
    if (argc == 5 && QByteArray(argv[1]) == "--print")
        return printAlone(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                          QString::fromLocal8Bit(argv[4]));
    QTemporaryDir dir;
    QString catalogFile, playerFile;
    if (argc >= 3) {
        catalogFile = QString::fromLocal8Bit(argv[1]);
        playerFile = QString::fromLocal8Bit(argv[2]);
    } else {
        std::printf("making a sample catalog and a 10,000-unit collection ...\n");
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
    if (!player.open(playerFile) || !catalog.open(catalogFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the databases\n"), 1;

    battlesets::ArmyListModel armies;
    battlesets::AvailableUnitsModel model;
    std::printf("available units: %d (floor %d)\n", openBuilder(player, catalog, armies, model),
                openFloor(player, catalog));
    const bench::Result open = bench::compare(
        "builder open + units, 10,000 units", 15, [&] { openBuilder(player, catalog, armies, model); },
        [&] { openFloor(player, catalog); });

    // A battle set of the first 500 units.
    QList<QPair<qint64, int>> units;
    {
        store::Statement st = player.prepare(QStringLiteral("SELECT rowid FROM UnitsTable ORDER BY rowid LIMIT 500"));
        while (st.next())
            units.append({st.integer(0), 1});
    }
    battlesets::SetHeader header;
    header.name = QStringLiteral("Five Hundred");
    header.tactics = QStringLiteral("Everything forward.");
    header.value = 0;
    const battlesets::SaveResult saved = Store::SaveBattleSet(player, header, units, 0);
    if (!saved.ok())
        return std::fprintf(stderr, "%s\n", qPrintable(saved.error.message)), 1;
    // What all 500 figure pictures would take decoded at once.
    qint64 allPictures = 0;
    {
        store::Statement st =
            player.prepare(QStringLiteral("SELECT FigurePicture FROM UnitsTable ORDER BY rowid LIMIT 500"));
        while (st.next()) {
            const QImage picture = K::StringToPicture(st.text(0));
            allPictures += picture.sizeInBytes();
        }
    }
    // The printout runs in a fresh process, so its peak memory is not hidden
    // by memory the sample data left behind.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--print"), playerFile, QString::number(saved.id), dir.filePath(QStringLiteral("500.pdf"))});
    child.waitForFinished(-1);
    std::printf("all 500 figure pictures decoded at once would take %lld KiB\n", allPictures / 1024);
    return open.ratio() <= 1.5 ? 0 : 2;
}
