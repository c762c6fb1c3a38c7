// The exchange files and scenarios that play, measured in one run:
//  - importing a scenario file with 200 units, 6 combat groups, 64 map cells
//    and both pictures (ScenarioExchange::ImportFile, the code the import
//    sheet runs), against the floor: opening the player database, parsing the
//    same file with QXmlStreamReader and inserting the same rows with prepared
//    statements in one transaction; alternately;
//  - importing a 200-figure set file with pictures into an empty catalog (what
//    "Import Set" and "Do Import" run: SetFile::read and SetImport::importSet),
//    against parsing the same file and inserting the same rows; each side runs
//    in a transaction rolled back afterwards, so every round starts from the
//    same catalog;
//  - "Draft My Deck" over a 10,000-unit collection with a 5,000-point limit
//    (the builder's query and the draft), over many seeds: its time.
//
//   bench_exchange            makes a sample catalog and player in a temporary folder
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "battlesets/BattleSetLists.h"
#include "battlesets/ScenarioBattleSet.h"
#include "catalog/SetExport.h"
#include "catalog/SetFile.h"
#include "catalog/SetImport.h"
#include "common/BackgroundJob.h"
#include "exchange/ScenarioExchange.h"
#include "exchange/ScenarioFile.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>

using namespace zorv;
using namespace zorv::exchange;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Returns a picture string with enough detail to give the JPEG a realistic size. The 40 blocks
// step by 37 and 53 pixels and wrap at the edges: at 300 x 300, block 10 lies at x = 370 % 300 =
// 70 and y = 530 % 300 = 230.
QString picture(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    for (int i = 0; i < 40; ++i)
        p.fillRect(QRect((i * 37) % w, (i * 53) % h, 40, 30), QColor::fromHsv((i * 29) % 360, 160, 200));
    return K::PictureToString(img);
}

// A file as an export writes it: 100 units a side from the catalog's sets,
// three groups a side, a full battlefield and both pictures.
ScenarioFileContents sampleFile(store::Database &catalog) {
    ScenarioFileContents c;
    ScenarioFileData &data = c.scenarios.emplace_back();
    // These values are paired with ScenarioFile::DataElements() by position alone in the loop
    // below. The list must stay in that order and be no longer than it.
    const QStringList values = {"Q2FtcGFpZ24=",
                                "T3BlcmF0aW9u",
                                "1943",
                                "TG9jYXRpb24=",
                                "QmFja2dyb3VuZA==",
                                picture(300, 300, Qt::darkBlue),
                                picture(2400, 1344, Qt::darkGreen),
                                "T2JqZWN0aXZl",
                                "SGlzdG9yaWNhbA==",
                                "U2V0dXA=",
                                "UnVsZXM=",
                                "S2Vz",
                                "12",
                                "2",
                                "2",
                                "400",
                                "400",
                                "12",
                                "12",
                                "1",
                                "2",
                                "90",
                                "1943-06-01",
                                "TRUE",
                                "TRUE"};
    for (int i = 0; i < values.size(); ++i)
        data.insert(ScenarioFile::DataElements()[i], values[i]);
    store::Statement figures = catalog.prepare(
        "SELECT t1.rowid, t1.SetID, t1.ItemTypeIndex, t2.SetName FROM FigureTable t1, SetTable t2 WHERE "
        "t2.rowid=t1.SetID ORDER BY t1.rowid LIMIT 200");
    int n = 0;
    while (figures.next()) {
        // Even rows go to side 0 and odd rows to side 1, so 200 figures make 100 a side. The count
        // of each troop cycles through 1, 2 and 3.
        ScenarioFileSide &side = c.sides[n % 2];
        side.troops << ScenarioFileTroop{figures.integer(0), 1 + n % 3, figures.integer(1), figures.integer(2),
                                         figures.text(3)};
        // Side 0 takes rows 0, 4, 8 and 12 into groups 1, 3, 2 and 1, and side 1 does the same
        // with rows 1, 5, 9 and 13. Each side ends with 50 members.
        if (n % 4 < 2) // half of the units in groups, three groups a side
            side.members << ScenarioFileMember{"R3JvdXA=", 1 + (n / 2) % 3, figures.integer(0)};
        ++n;
    }
    for (int side = 0; side < 2; ++side) {
        c.sides[side].armies = {1, 2, 3};
        // The members were added in the group order 1, 3, 2, so they are sorted to bring each
        // group together. std::sort promises no order within a group.
        std::sort(c.sides[side].members.begin(), c.sides[side].members.end(),
                  [](const auto &a, const auto &b) { return a.groupId < b.groupId; });
    }
    // Every cell is filled, with map ids cycling from 1 to 5 and every third cell flipped, 22 of
    // the 64.
    for (int cell = 0; cell < 64; ++cell)
        c.map << ScenarioFileCell{cell, 1 + cell % 5, "TWFw", cell % 3 == 0};
    return c;
}

// The floor: the same file parsed with QXmlStreamReader, the same rows
// inserted with prepared statements in one transaction, no checks.
void importFloor(const QString &playerFile, const QString &file) {
    // The floor opens its own connection because ScenarioExchange::ImportFile is given a path too,
    // so the cost of opening falls on both sides.
    store::Database db;
    db.open(playerFile);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader x(f.readAll());
    // Without a surrounding transaction SQLite would commit every insert by itself, and the floor
    // would mostly measure disk writes.
    store::Transaction tx(db);
    QHash<QString, QString> data;
    // data collects the single ScenarioData block for the insert at its end, while block holds the
    // fields of whichever list entry is open.
    QHash<QString, QString> block;
    int axis = 1;
    // Set once the ScenarioTable row exists. The list rows use it as their ScenarioID, so the
    // ScenarioData block has to end before the first list block does.
    qint64 id = 0;
    store::Statement army = db.prepare("INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (?1, ?2, ?3)");
    store::Statement unit =
        db.prepare("INSERT INTO ScenarioUnitsTable (ScenarioID, Axis, Count, FigureID) VALUES (?1, ?2, ?3, ?4)");
    store::Statement member = db.prepare("INSERT INTO ScenarioOpListTable (ScenarioID, Axis, GrpName, GroupID, "
                                         "FigureID, IndexOrder) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    store::Statement cell = db.prepare(
        "INSERT INTO ScenarioMapBuildTable (ScenarioID, BlockID, MapID, Flipped, MapName) VALUES (?1, ?2, ?3, ?4, ?5)");
    int index = 0;
    // Name of the block being read, empty between blocks. An element outside a block is only
    // descended into, never stored.
    QString path;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = x.name().toString();
            // The tree element sets the side for all blocks that follow, 1 for AxisTree and 0 for
            // AlliedTree, until the next tree starts.
            if (name == "AxisTree" || name == "AlliedTree")
                axis = name == "AxisTree";
            if (name == "ArmyList" || name == "TroopBlock" || name == "OpBlock" || name == "MapBlock" ||
                name == "ScenarioData") {
                path = name;
                // Cleared so that a field absent from this block cannot keep the value of the
                // block before.
                block.clear();
            } else if (!path.isEmpty()) {
                (path == "ScenarioData" ? data : block).insert(name, x.readElementText());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // readElementText() has already consumed the end tags of the fields, so only blocks
            // and their enclosing elements arrive here.
            const QStringView name = x.name();
            if (name == QLatin1String("ScenarioData")) {
                // The element names double as column names. Two columns A and B would give "(A, B)
                // VALUES (?1, ?2)", and the values are then bound from 1, not 0.
                const QStringList &columns = ScenarioFile::DataElements();
                QStringList places;
                for (int i = 1; i <= columns.size(); ++i)
                    places << QString("?%1").arg(i);
                store::Statement insert = db.prepare(
                    QString("INSERT INTO ScenarioTable (%1) VALUES (%2)").arg(columns.join(", "), places.join(", ")));
                for (int i = 0; i < columns.size(); ++i)
                    insert.bind(i + 1, data.value(columns[i]));
                insert.exec();
                id = db.lastInsertRowId();
            } else if (name == QLatin1String("ArmyList")) {
                // SQLite accepts new bindings only on a statement that has been reset, so each
                // reused insert starts with reset().
                army.reset();
                army.bind(1, id).bind(2, block.value("ArmyID").toLongLong()).bind(3, axis);
                army.exec();
            } else if (name == QLatin1String("TroopBlock")) {
                unit.reset();
                unit.bind(1, id)
                    .bind(2, axis)
                    .bind(3, block.value("Count").toInt())
                    .bind(4, block.value("FigureID").toLongLong());
                unit.exec();
            } else if (name == QLatin1String("OpBlock")) {
                // index is not restarted for the second side, so IndexOrder runs through the whole
                // file: 0 to 99 for the 100 members of the sample.
                member.reset();
                member.bind(1, id)
                    .bind(2, axis)
                    .bind(3, block.value("GrpName"))
                    .bind(4, block.value("GroupID").toInt())
                    .bind(5, block.value("FigureID").toLongLong())
                    .bind(6, index++);
                member.exec();
            } else if (name == QLatin1String("MapBlock")) {
                cell.reset();
                cell.bind(1, id)
                    .bind(2, block.value("BlockID").toInt())
                    .bind(3, block.value("MapID").toLongLong())
                    .bind(4, block.value("Flipped") == "TRUE")
                    .bind(5, block.value("MapName"));
                cell.exec();
            }
            // Only the end of the block itself closes it, after its row has been inserted.
            if (name == path)
                path.clear();
        }
    }
    // The rows stay, so the player file gains a scenario with each floor round. The id is new each
    // time, which lets the same file go in again.
    tx.commit();
}

// The values of one data element by name, as the set floor reads them.
using Values = QHash<QString, QString>;

// Expects the reader on the start of a node whose children hold text only, and leaves it on that
// node's end, ready for the next sibling. If a name occurs twice, the later value replaces the
// earlier.
Values readValues(QXmlStreamReader &x) {
    Values v;
    while (x.readNextStartElement())
        v.insert(x.name().toString(), x.readElementText());
    return v;
}

// Resetting after the insert leaves the statement ready for the next row's bindings, so the loops
// below need no reset of their own.
void run(store::Statement &st) {
    st.exec();
    st.reset();
}

// The set floor: the file parsed, the rows the import adds inserted with
// prepared statements in one transaction (rolled back), no checks.
int setImportFloor(store::Database &db, const QByteArray &bytes) {
    // Parsing is finished before the transaction starts, and the inserts then run from memory. The
    // count returned is the number of figure nodes read.
    QXmlStreamReader x(bytes);
    Values set;
    QList<Values> armies, types, figures, skipped;
    x.readNextStartElement(); // the root
    while (x.readNextStartElement()) {
        // SetNode holds its values directly, whereas the list nodes hold one child node per row
        // and need the second loop below.
        if (x.name() == QLatin1String("SetNode")) {
            set = readValues(x);
            continue;
        }
        // Nodes with other names are still read in full, into a list nobody uses. That moves the
        // reader past them and keeps their parsing in the floor's time.
        QList<Values> *into = x.name() == QLatin1String("ArmyListNode")   ? &armies
                              : x.name() == QLatin1String("TypeListNode") ? &types
                              : x.name() == QLatin1String("FigureNode")   ? &figures
                                                                          : &skipped;
        while (x.readNextStartElement())
            into->append(readValues(x));
    }
    store::Transaction tx(db);
    store::Statement army = db.prepare("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, ArmyPicture, IsAxis, "
                                       "ArmyPicMask) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const Values &a : armies) {
        army.bind(1, a.value("RowID").toLongLong())
            .bind(2, a.value("ArmyName"))
            .bind(3, a.value("ArmyShortName"))
            .bind(4, a.value("ArmyPicture"))
            .bind(5, a.value("IsAxis") == QLatin1String("TRUE"))
            .bind(6, a.value("ArmyPicMask"));
        run(army);
    }
    store::Statement type = db.prepare("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)");
    for (const Values &t : types) {
        type.bind(1, t.value("RowID").toLongLong()).bind(2, t.value("TypeName"));
        run(type);
    }
    store::Statement figure = db.prepare(
        "INSERT INTO FigureTable (rowid, FigureName, FigureCost, FigurePicture, Availability, ArmyID, SetID, TypeID, "
        "HistoryYear, ItemTypeIndex) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const Values &f : figures) {
        figure.bind(1, f.value("RowID").toLongLong())
            .bind(2, f.value("FigureName"))
            .bind(3, f.value("FigureCost").toLongLong())
            .bind(4, f.value("FigurePicture"))
            .bind(5, f.value("Availability").toLongLong())
            .bind(6, f.value("ArmyID").toLongLong())
            .bind(7, f.value("SetID").toLongLong())
            .bind(8, f.value("TypeID").toLongLong())
            .bind(9, f.value("HistoryYear"))
            .bind(10, f.value("ItemTypeIndex").toLongLong());
        run(figure);
    }
    store::Statement setRow =
        db.prepare("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)");
    // The set's rowid comes from SetID, the number the figures refer to, and not from a RowID
    // field as in the other tables.
    setRow.bind(1, set.value("SetID").toLongLong())
        .bind(2, set.value("SetName"))
        .bind(3, set.value("SetCount").toLongLong())
        .bind(4, set.value("SetNumber").toLongLong());
    run(setRow);
    // The rowids are fixed by the file, so rows left behind would make the next round's inserts
    // collide with them.
    tx.rollback();
    return int(figures.size());
}

// Reading the bytes and importing the contents both fall inside the measured time, as parsing and
// inserting do in the floor. The figure count is returned for comparison with the floor's.
int setImportOurs(store::Database &db, const QByteArray &bytes) {
    store::Transaction outer(db); // rolled back: the next round starts from the same catalog
    DirectJobControl control;
    const catalog::SetFileRead read = catalog::SetFile::read(bytes, &control);
    const catalog::SetImport::Report report = catalog::SetImport::importSet(db, *read.contents, control);
    if (!report.ok)
        std::fprintf(stderr, "set import failed: %s\n", qPrintable(report.error));
    return report.figures;
}

} // namespace

// Builds the sample files, then measures the scenario import, the set import and the draft in
// turn. Exit code 1 means that a step could not be carried out, 2 that a limit was missed.
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString catalogFile = dir.filePath("Figures.mdb");
    sample::CatalogOptions catalogOptions;
    // The first set, with 200 figures, is the one exported for the set import. sampleFile() also
    // needs at least 200 figures in total to fill both sides.
    catalogOptions.setSizes = {200, 60, 60, 60};
    if (QString e = sample::writeSampleCatalog(catalogFile, catalogOptions); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    const QString playerFile = dir.filePath("p.pdb");
    sample::PlayerOptions playerOptions;
    playerOptions.units = 10000;
    if (QString e = sample::writeSamplePlayer(playerFile, catalogFile, playerOptions); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    store::Database catalog, player;
    catalog.open(catalogFile, store::Database::OpenMode::ReadOnly);
    player.open(playerFile);

    const QString file = dir.filePath("scenario.xml");
    {
        // The block closes the file, so its bytes are written out before an import opens it by
        // path.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(ScenarioFile::toBytes(sampleFile(catalog)));
    }
    DirectJobControl control;
    // The import stands before "&& ok" so that it runs in every round, even after a failure, and a
    // single failure keeps ok false. compare() makes 16 calls, one to warm up and 15 timed.
    bool ok = true;
    const bench::Result import = bench::compare(
        "scenario import (200 units)", 15,
        [&] { ok = ScenarioExchange::ImportFile(playerFile, catalogFile, file, control).ok && ok; },
        [&] { importFloor(playerFile, file); });
    if (!ok) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }

    // The set import: the 200-figure set into an empty catalog.
    const QByteArray setFile = catalog::SetFile::toBytes(*catalog::SetExport::collect(catalog, 1));
    const QString targetFile = dir.filePath("Target.mdb");
    store::Database target;
    // The database must be created before it can be opened, and || stops at the first step that
    // fails.
    if (!store::CatalogSchema::CreateTheDatabase(targetFile) || !target.open(targetFile)) {
        std::fprintf(stderr, "cannot make the target catalog\n");
        return 1;
    }
    // C++ leaves open which of the two imports runs first. Either order works, as each side rolls
    // its rows back and leaves the target catalog empty.
    std::printf("set file: %lld KB; figures imported: %d (floor %d)\n", qlonglong(setFile.size() / 1024),
                setImportOurs(target, setFile), setImportFloor(target, setFile));
    const bench::Result setImport = bench::compare(
        "set import (200 figures)", 15, [&] { setImportOurs(target, setFile); },
        [&] { setImportFloor(target, setFile); });

    // The draft: the builder's query for every army up to 1945, then the draft.
    QList<qint64> armies;
    store::Statement st = player.prepare("SELECT DISTINCT ArmyID FROM UnitsTable");
    while (st.next())
        armies << st.integer(0);
    std::vector<double> times;
    int units = 0, worstCost = 0;
    // An odd number of seeds gives the median a true middle value: 21 / 2 = 10, with ten times
    // below it and ten above.
    for (quint32 seed = 1; seed <= 21; ++seed) {
        QElapsedTimer t;
        t.start();
        // The lists are built anew for each seed, so no draft starts from the picks of the one
        // before, and the time covers query, loading and draft.
        battlesets::BattleSetLists lists;
        lists.LoadUnitsArray(battlesets::ScenarioBattleSet::DraftUnits(player, armies, 1945));
        battlesets::ScenarioBattleSet::Draft(lists, 5000, seed);
        times.push_back(t.nsecsElapsed() / 1e6);
        units = int(lists.available().size());
        // The highest cost over all seeds is kept, so one draft above the limit is enough to show
        // in the result.
        worstCost = std::max(worstCost, lists.mCurrentCost);
    }
    std::printf("%-34s median %9.3f ms  slowest %9.3f ms  (%d units, at most %d points)\n",
                "draft my deck (5,000 points)", bench::median(times), *std::max_element(times.begin(), times.end()),
                units, worstCost);
    // Success needs both import ratios at 1.5 or less and every draft within 5,000 points. The
    // draft's time is printed but not judged.
    return import.ratio() <= 1.5 && setImport.ratio() <= 1.5 && worstCost <= 5000 ? 0 : 2;
}
