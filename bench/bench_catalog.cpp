// The catalog editor against its floors, both sides measured alternately in one run:
// the figures page's list of a 1,000-figure set against the collection's figure
// list floor. (The set import is measured with the other exchange files in
// bench_exchange.)
#include "BenchHarness.h"
#include "FigListFloor.h"

#include "SampleCatalog.h"
#include "catalog/CatalogLists.h"
#include "common/FigureListModel.h"
#include "store/Database.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the sample generator draws pictures
    QTemporaryDir dir;
    std::printf("making a catalog with a 1,000-figure set ...\n");
    std::fflush(stdout);
    const QString sourceFile = dir.filePath(QStringLiteral("Figures.mdb"));
    sample::CatalogOptions options;
    options.setSizes = {200, 1000};
    if (QString e = sample::writeSampleCatalog(sourceFile, options); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    store::Database source;
    if (!source.open(sourceFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the catalog\n"), 1;

    FigureListModel page;
    page.setCatalog(&source);
    page.setRows(catalog::CatalogLists::figureRows(source, 2));
    std::printf("figures page rows: %d (floor %d)\n", page.rowCount(), bench::figListFloor(source, 2));
    bench::compare(
        "figures page list, 1,000 figures", 61, [&] { page.setRows(catalog::CatalogLists::figureRows(source, 2)); },
        [&] { bench::figListFloor(source, 2); });
    return 0;
}
