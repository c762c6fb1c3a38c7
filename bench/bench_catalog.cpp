// The catalog editor against its floors, both sides measured alternately in one run:
//  - importing a 200-figure set file with pictures (reading the file and adding
//    the set) against parsing the same file with QXmlStreamReader and inserting
//    the same rows with prepared statements in one transaction;
//  - the figures page's list of a 1,000-figure set against the collection's
//    figure list floor.
// Each import runs inside a transaction that is rolled back afterwards, so
// every round starts from the same catalog and neither side pays for a commit.
#include "BenchHarness.h"
#include "FigListFloor.h"

#include "SampleCatalog.h"
#include "catalog/CatalogLists.h"
#include "catalog/SetExport.h"
#include "catalog/SetFile.h"
#include "catalog/SetImport.h"
#include "common/BackgroundJob.h"
#include "common/FigureListModel.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>

using namespace zorv;

namespace {

// The values of one data element by name, as the floor reads them.
using Values = QHash<QString, QString>;

Values readValues(QXmlStreamReader &x) {
    Values v;
    while (x.readNextStartElement())
        v.insert(x.name().toString(), x.readElementText());
    return v;
}

void run(store::Statement &st) {
    st.exec();
    st.reset();
}

// Parses the file and inserts its set, armies, types, abilities and figures.
int importFloor(store::Database &db, const QByteArray &bytes) {
    QXmlStreamReader x(bytes);
    Values set;
    QList<Values> armies, types, figures, abilities;
    x.readNextStartElement(); // the root
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("SetNode")) {
            set = readValues(x);
            continue;
        }
        QList<Values> *into = x.name() == QLatin1String("ArmyListNode")   ? &armies
                              : x.name() == QLatin1String("TypeListNode") ? &types
                              : x.name() == QLatin1String("FigureNode")   ? &figures
                                                                          : &abilities;
        while (x.readNextStartElement())
            into->append(readValues(x));
    }
    store::Transaction tx(db);
    store::Statement army = db.prepare("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis, IsNeutral, "
                                       "ArmyPicture, ArmyPicMask) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const Values &a : armies) {
        army.bind(1, a.value("RowID").toLongLong())
            .bind(2, a.value("ArmyName"))
            .bind(3, a.value("ArmyShortName"))
            .bind(4, a.value("IsAxis") == QLatin1String("TRUE"))
            .bind(5, a.value("IsNeutral") == QLatin1String("TRUE"))
            .bind(6, a.value("ArmyPicture"))
            .bind(7, a.value("ArmyPicMask"));
        run(army);
    }
    store::Statement type = db.prepare("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)");
    for (const Values &t : types) {
        type.bind(1, t.value("RowID").toLongLong()).bind(2, t.value("TypeName"));
        run(type);
    }
    store::Statement ability =
        db.prepare("INSERT INTO SATable (rowid, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)");
    for (const Values &a : abilities) {
        ability.bind(1, a.value("RowID").toLongLong())
            .bind(2, a.value("Header"))
            .bind(3, a.value("Text"))
            .bind(4, a.value("SortText"));
        run(ability);
    }
    store::Statement setRow =
        db.prepare("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)");
    setRow.bind(1, set.value("SetID").toLongLong())
        .bind(2, set.value("SetName"))
        .bind(3, set.value("SetCount").toLongLong())
        .bind(4, set.value("SetNumber").toLongLong());
    run(setRow);
    store::Statement figure = db.prepare(
        "INSERT INTO FigureTable (rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
        "ItemTypeIndex, FigurePicture, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList) VALUES (?1, "
        "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)");
    const char *texts[] = {"Speed", "DefFront", "DefRear", "AI1", "AI2", "AI3", "AT1", "AT2", "AT3", "SAList"};
    for (const Values &f : figures) {
        figure.bind(1, f.value("RowID").toLongLong())
            .bind(2, f.value("FigureName"))
            .bind(3, f.value("FigureCost").toLongLong())
            .bind(4, f.value("Availability").toLongLong())
            .bind(5, f.value("ArmyID").toLongLong())
            .bind(6, f.value("HistoryYear").toLongLong())
            .bind(7, f.value("SetID").toLongLong())
            .bind(8, f.value("TypeID").toLongLong())
            .bind(9, f.value("ItemTypeIndex").toLongLong())
            .bind(10, f.value("FigurePicture"));
        for (int i = 0; i < 10; ++i)
            figure.bind(11 + i, f.value(QLatin1String(texts[i])));
        run(figure);
    }
    tx.rollback();
    return int(figures.size());
}

int importOurs(store::Database &db, const QByteArray &bytes) {
    store::Transaction outer(db); // rolled back: the next round starts from the same catalog
    DirectJobControl control;
    const catalog::SetFileRead read = catalog::SetFile::read(bytes, &control);
    const catalog::SetImport::Report report = catalog::SetImport::importSet(db, *read.contents, control);
    if (!report.ok)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(report.error));
    return report.figures;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the sample generator draws pictures
    QTemporaryDir dir;
    std::printf("making a catalog with a 200-figure and a 1,000-figure set ...\n");
    std::fflush(stdout);
    const QString sourceFile = dir.filePath(QStringLiteral("Figures.mdb"));
    sample::CatalogOptions options;
    options.setSizes = {200, 1000};
    if (QString e = sample::writeSampleCatalog(sourceFile, options); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    store::Database source;
    if (!source.open(sourceFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the catalog\n"), 1;

    const QByteArray file = catalog::SetFile::toBytes(*catalog::SetExport::collect(source, 1));
    const QString targetFile = dir.filePath(QStringLiteral("Target.mdb"));
    store::Database target;
    if (!store::CatalogSchema::CreateTheDatabase(targetFile) || !target.open(targetFile))
        return std::fprintf(stderr, "cannot make the target catalog\n"), 1;
    std::printf("set file: %lld KB; figures imported: %d (floor %d)\n", qlonglong(file.size() / 1024),
                importOurs(target, file), importFloor(target, file));
    bench::compare(
        "set import, 200 figures", 15, [&] { importOurs(target, file); }, [&] { importFloor(target, file); });

    FigureListModel page;
    page.setCatalog(&source);
    page.setRows(catalog::CatalogLists::figureRows(source, 2));
    std::printf("figures page rows: %d (floor %d)\n", page.rowCount(), bench::figListFloor(source, 2));
    bench::compare(
        "figures page list, 1,000 figures", 61, [&] { page.setRows(catalog::CatalogLists::figureRows(source, 2)); },
        [&] { bench::figListFloor(source, 2); });
    return 0;
}
