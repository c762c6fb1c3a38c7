// The web page export of a 2,000-unit collection with pictures against the
// floor of writing the same picture bytes and an HTML file of the same size,
// measured alternately in one run. Each side writes a new folder per round;
// removing the folders afterwards is not timed.
//
//   bench_webexport                  makes the sample catalog and collection in a temporary folder
//   bench_webexport CATALOG PLAYER   uses existing files (zorv_sampledata catalog/player)
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "common/BackgroundJob.h"
#include "export/WebExport.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace zorv;

namespace {

// The files of a finished export, read back: what the floor writes.
struct PageFiles {
    QByteArray html;
    QList<QPair<QString, QByteArray>> pictures;
};

PageFiles readPage(const QString &folder) {
    PageFiles page;
    QFile index(QDir(folder).filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::ReadOnly))
        page.html = index.readAll();
    QDirIterator it(QDir(folder).filePath(QStringLiteral("img")), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            page.pictures.append({it.fileName(), f.readAll()});
    }
    return page;
}

void writeFloor(const PageFiles &page, const QString &folder) {
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("img")));
    QFile index(QDir(folder).filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly))
        index.write(page.html);
    for (const auto &[name, bytes] : page.pictures) {
        QFile f(QDir(folder).filePath(QStringLiteral("img/") + name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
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
        std::printf("making a 2,000-figure catalog and a 2,000-unit collection ...\n");
        std::fflush(stdout);
        catalogFile = dir.filePath(QStringLiteral("Figures.mdb"));
        playerFile = dir.filePath(QStringLiteral("Big.pdb"));
        sample::CatalogOptions catalogOptions;
        catalogOptions.setSizes = QList<int>(20, 100);
        sample::PlayerOptions playerOptions;
        playerOptions.units = 2000;
        if (QString e = sample::writeSampleCatalog(catalogFile, catalogOptions); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
        if (QString e = sample::writeSamplePlayer(playerFile, catalogFile, playerOptions); !e.isEmpty())
            return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    }

    int round = 0;
    const auto ours = [&] {
        DirectJobControl job;
        const webexport::WebExportRequest request{playerFile, catalogFile,
                                                  dir.filePath(QStringLiteral("web%1").arg(round)),
                                                  WebExportOptions::fromTags(QStringLiteral("0;1;2;4;5;6;7;8;9;"))};
        const webexport::WebExportResult r = webexport::FullExportThread(request, job);
        if (r.status != webexport::WebExportResult::Status::Done)
            std::fprintf(stderr, "export failed: %s\n", qPrintable(r.error));
    };
    ours();
    const PageFiles page = readPage(dir.filePath(QStringLiteral("web0")));
    std::printf("page: %lld bytes of HTML, %lld pictures\n", qlonglong(page.html.size()),
                qlonglong(page.pictures.size()));
    const auto floor = [&] { writeFloor(page, dir.filePath(QStringLiteral("floor%1").arg(round))); };
    // A second, informative floor: the same files, with the pictures read from
    // the database and decoded first (what no export can avoid).
    const auto readingFloor = [&] {
        const QString folder = dir.filePath(QStringLiteral("reading%1").arg(round));
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("img")));
        store::Database db;
        db.open(playerFile, store::Database::OpenMode::ReadOnly);
        store::Statement st = db.prepare(QStringLiteral("SELECT FigurePicture FROM UnitsTable WHERE Pieces>0"));
        for (int i = 0; st.next(); ++i) {
            QFile f(QDir(folder).filePath(QStringLiteral("img/Image_%1.jpg").arg(i)));
            if (f.open(QIODevice::WriteOnly))
                f.write(KelvoPictureStuff::DecodeBase64Lines(st.text(0)));
        }
        QFile index(QDir(folder).filePath(QStringLiteral("index.html")));
        if (index.open(QIODevice::WriteOnly))
            index.write(page.html);
    };
    const auto clean = [&] {
        for (const char *side : {"web%1", "floor%1", "reading%1"})
            QDir(dir.filePath(QString::fromLatin1(side).arg(round))).removeRecursively();
    };
    clean();

    // bench::compare alternates the two, but the folders must go between rounds
    // without being timed, so the same alternation is written out here.
    // Which side goes first also alternates, so neither always pays for the
    // file system's work left over from the previous round's removal. Besides
    // the wall time, the processor time of all threads (user and system) is taken:
    // on a busy machine it shows the work itself, without the waiting.
    std::vector<double> a, b, cpuA, cpuB, readA, readB;
    const auto timed = [](const auto &work, std::vector<double> &wall, std::vector<double> &cpu) {
        const double cpu0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        work();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(processCpuMs() - cpu0);
    };
    for (round = 1; round <= 12; ++round) {
        if (round % 2) {
            timed(ours, a, cpuA);
            timed(floor, b, cpuB);
            timed(readingFloor, readA, readB);
        } else {
            timed(readingFloor, readA, readB);
            timed(floor, b, cpuB);
            timed(ours, a, cpuA);
        }
        clean();
    }
    const bench::Result r{bench::median(a), bench::median(b)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f\n", "web export, 2,000 units", r.ours, r.floor,
                r.ratio());
    const bench::Result c{bench::median(cpuA), bench::median(cpuB)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f\n", "  (processor time)", c.ours, c.floor, c.ratio());
    const bench::Result rr{bench::median(a), bench::median(readA)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f\n", "  against reading the pictures too", rr.ours,
                rr.floor, rr.ratio());
    const bench::Result rc{bench::median(cpuA), bench::median(readB)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f\n", "  (processor time)", rc.ours, rc.floor,
                rc.ratio());
    return 0;
}
