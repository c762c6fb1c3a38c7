// A snapshot of a 10,000-unit player database as the program takes it (the
// online backup into the snapshot folder) against a plain copy of the same
// file, and the check that finds an unchanged database against the same copy.
//
//   bench_backups            makes the sample catalog and collection in a temporary folder
//   bench_backups PLAYER     uses an existing player database
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "store/Database.h"
#include "store/SnapshotFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the sample generator draws pictures
    QTemporaryDir dir;
    QString playerFile;
    if (argc >= 2) {
        playerFile = QString::fromLocal8Bit(argv[1]);
    } else {
        std::printf("making a catalog and a 10,000-unit collection ...\n");
        std::fflush(stdout);
        const QString catalogFile = dir.filePath(QStringLiteral("Figures.mdb"));
        playerFile = dir.filePath(QStringLiteral("Big.pdb"));
        sample::PlayerOptions playerOptions;
        playerOptions.units = 10000;
        if (QString e = sample::writeSampleCatalog(catalogFile, {}); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
        if (QString e = sample::writeSamplePlayer(playerFile, catalogFile, playerOptions); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    }
    store::Database player;
    if (!player.open(playerFile))
        return std::fprintf(stderr, "cannot open %s\n", qPrintable(playerFile)), 1;
    std::printf("database: %lld bytes\n", QFile(playerFile).size());

    // The snapshots go into a copy's folder, so an existing database gains none.
    const QString work = dir.filePath(QStringLiteral("Work.pdb"));
    QFile::remove(work);
    if (!QFile::copy(playerFile, work))
        return std::fprintf(stderr, "cannot copy %s\n", qPrintable(playerFile)), 1;
    store::Database db;
    if (!db.open(work))
        return std::fprintf(stderr, "cannot open the copy\n"), 1;
    store::SnapshotFolder folder(work);
    const QString plainCopy = dir.filePath(QStringLiteral("Plain.pdb"));
    auto emptyFolder = [&] { QDir(folder.path()).removeRecursively(); };
    auto fileCopy = [&] {
        QFile::remove(plainCopy);
        bench::keep(QFile::copy(work, plainCopy));
    };

    bench::compare(
        "snapshot, 10,000 units", 15,
        [&] {
            emptyFolder();
            if (folder.take(db, QStringLiteral("daily")).outcome != store::SnapshotFolder::Outcome::Taken)
                std::fprintf(stderr, "the snapshot failed\n");
        },
        fileCopy);
    // One snapshot left from the last round: the next finds nothing changed.
    bench::compare(
        "unchanged database found, 10,000 units", 15,
        [&] {
            if (folder.take(db, QStringLiteral("daily")).outcome != store::SnapshotFolder::Outcome::Unchanged)
                std::fprintf(stderr, "the database was taken as changed\n");
        },
        fileCopy);
    emptyFolder();
    return 0;
}
