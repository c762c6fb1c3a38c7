// Creating the catalog and player databases, and catalog id allocation.
#include "FaultInjection.h"
#include "store/CatalogIds.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zorv::store;

namespace {

// name -> sql of every table and index, in creation order.
QList<QPair<QString, QString>> schemaOf(const QString &file) {
    // Opens a connection of its own, so it reads what creation left in the file. If the file
    // cannot be opened the list is empty, and the callers' comparisons with the expected schema
    // then fail.
    Database db;
    if (!db.open(file))
        return {};
    QList<QPair<QString, QString>> out;
    // SQLite stores no SQL text for the indexes it makes by itself, so the filter leaves only
    // objects made by a CREATE statement. Ordering by rowid gives the order in which those
    // statements ran in a new file.
    Statement st = db.prepare("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
    while (st.next())
        out.append({st.text(0), st.text(1)});
    return out;
}

// Gives each column as "name type" in table order. The table name is placed between the quotes as
// it is, so it must not contain a quote itself.
QStringList columnsOf(Database &db, const QString &table) {
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
    while (st.next())
        out << st.text(0) + ' ' + st.text(1);
    return out;
}

} // namespace

// The tests share one temporary folder, removed when the object is destroyed. Each test that
// creates something in it uses a file name of its own, so none depends on what another left
// behind.
class TestSchemas : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void catalogHasExactlyTheCreatedObjects() {
        const QString file = m_dir.filePath("Figures.mdb");
        QVERIFY(CatalogSchema::CreateTheDatabase(file));
        const auto schema = schemaOf(file);
        QStringList names;
        for (const auto &[name, sql] : schema)
            names << name;
        // The order matters as well as the names, because the checks below pick statements by
        // position: 0 is ArmyTable, 3 FigureTable, 5 MapsTable and 8 SATable.
        QCOMPARE(names, (QStringList{"ArmyTable", "SetTable", "TypeTable", "FigureTable", "FigureIndex", "MapsTable",
                                     "MapsIndex", "SetTableIndex", "SATable"}));
        // sqlite_master keeps the statement text as written, control characters included
        // (a trailing ";\r" is not part of the stored text).
        QCOMPARE(schema[0].second,
                 QStringLiteral("CREATE TABLE ArmyTable (\rArmyName Varchar,\rArmyShortName VarChar,\r"
                                "IsAxis Boolean,\rArmyPicture String, ArmyPicMask String , IsNeutral "
                                "Boolean, ArmySort VarChar)"));
        QCOMPARE(schema[5].second, QStringLiteral("CREATE TABLE MapsTable (\r\tMapName\tVarchar,\r\tMapThumbnail "
                                                  "VarChar,\r\tMarkedCorner Integer,\rMapSort Varchar\r)"));
        QCOMPARE(schema[8].second, QStringLiteral("CREATE TABLE SATable (\r\tHeader\tVarChar,\r\tText\tVarChar,\r"
                                                  "\tSortText VarChar\r)"));
        QCOMPARE(schema[3].second,
                 QStringLiteral("CREATE TABLE FigureTable (\rFigureName Varchar,\rFigureCost Integer,\rAvailability "
                                "Integer,\rArmyID Integer,\rHistoryYear Integer,\rSetID Integer,\rTypeID Integer,\r"
                                "ItemTypeIndex Integer,\rSpeed VarChar,\rDefFront Integer,\rDefRear Integer,\rAI1 "
                                "VarChar,\rAI2 VarChar,\rAI3 VarChar,\rAT1 VarChar,\rAT2 VarChar,\rAT3 VarChar,\r"
                                "SAList VarChar,\rFigurePicture String )"));
        Database db;
        QVERIFY(db.open(file));
        QVERIFY(!db.tableExists("QATable"));
        QVERIFY(!db.tableExists("FormationsTable"));
    }

    // execute() returns the SQLite result code: 0 is success and 19 is SQLITE_CONSTRAINT. Each
    // insert is run twice with the same values, so the second must be stopped by a unique index:
    // on the set name in SetTable, and for the repeated SetID and ItemTypeIndex in FigureTable.
    void catalogUniqueIndexesHold() {
        const QString file = m_dir.filePath("unique.mdb");
        QVERIFY(CatalogSchema::CreateTheDatabase(file));
        Database db;
        QVERIFY(db.open(file));
        QCOMPARE(db.execute("INSERT INTO SetTable (SetName) VALUES ('QQ==')"), 0);
        QCOMPARE(db.execute("INSERT INTO SetTable (SetName) VALUES ('QQ==')"), 19);
        QCOMPARE(db.execute("INSERT INTO FigureTable (SetID, ItemTypeIndex) VALUES (1, 4)"), 0);
        QCOMPARE(db.execute("INSERT INTO FigureTable (SetID, ItemTypeIndex) VALUES (1, 4)"), 19);
    }

    void playerDatabaseHasTheSeventeenObjects() {
        const QString file = m_dir.filePath("player.pdb");
        // Puts text that is no database under the name first. Creation has to replace the file,
        // since SQLite could not open this content and add tables to it.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file that must be replaced");
        // Closing writes out the buffered text, so the old content is really on disk before
        // creation runs.
        old.close();
        QVERIFY(PlayerSchema::DoNewPlayerDataBase(file));
        // The statements as stored (sqlite_master drops what follows the closing
        // parenthesis), written out here so that a wrong statement cannot pass.
        const QStringList expected = {
            "CREATE TABLE UnitsTable (\rFigureID Integer,\rIsAxis Boolean,\rName VarChar,\rCost Integer,\rYear "
            "Integer,\rPieces Integer,\rAvailability Integer,\rFigurePicture VarChar,\rArmyID Integer,\rArmyNameLong "
            "VarChar,\rArmyNameShort VarChar,\rArmyPicture VarChar,\rArmyPicMask VarChar,\rSetID Integer,\rSetName "
            "Varchar,\rSetBase Integer,\rSetIndex Integer,\rSetNumber Integer,\rTypeID Integer,\rUnitType VarChar,\r"
            "UnitComment VarChar,\rIsForSale Boolean,\rUnitPrice VarChar,\rArmySortField Varchar,\rRanking integer,\r"
            "IsNeutral Boolean )",
            "CREATE TABLE PlayerInfoTable (\rPlayerName VarChar, PlayerAge Integer,\rPlayerEMail "
            "VarChar,\rPlayerCountry "
            "VarChar,\rPlayerNick VarChar,\rProgramVersion VarChar  )",
            "CREATE TABLE BattleSetsTable "
            "(\r\tIsAxis\t\tBoolean,\r\tName\t\tVarChar,\r\tArmyValue\tInteger,\r\tArmyYear"
            "\tInteger,\rActiveArmies VarChar,\rTactics Varchar\r)",
            "CREATE TABLE BattleUnitsTable (\r\tBattleSetID\tInteger,\r\tUnitID\t\tInteger,\r\tCount\t\tInteger\r)",
            "CREATE INDEX UnitIndex ON UnitsTable (SetName, SetBase, SetIndex)",
            "CREATE TABLE BattleSetsComments (\rBattleSetID Integer,\rPlayDate\tDate,\rOpponent Varchar,\rComment "
            "VarChar\r)",
            "CREATE TABLE ScenarioArmyList (\r\tScenarioID \tInteger,\r\tArmyID\t\tInteger,\r\tAxis\t\tBoolean, "
            "IsNeutral Boolean\r)",
            "CREATE TABLE ScenarioTable (\rCampain VarChar,\rOpName Varchar,\rYear VarChar,\rScenarioDate Date,\r"
            "Location VarChar,\rBackground VarChar,\rTurns Integer,\rScenarioPicture VarChar,\rMapPicture VarChar,\r"
            "Objective VarChar,\rHistorical VarChar,\rSetup VarChar,\rSpecialRules varChar,\rAlliedSetup Integer,\r"
            "AxisSetup Integer,\rAlliedPoints Integer,\rAxisPoints Integer,\rAlliedUnitMax Integer,\rAxisUnitMax "
            "Integer,\rCreator VarChar,\rSetupFirst Integer,\rInitiativeFirst Integer,\rNorthDegrees Integer,\r"
            "AxOpList Boolean,\rAllOpList Boolean )",
            "CREATE TABLE ScenarioUnitsTable (\r\tScenarioID \tInteger,\r\tAxis\t\tBoolean,\r\tFigureID\tInteger,\r"
            "\tCount\t\tInteger\r)",
            "CREATE TABLE ScenarioOpListTable (\r\tScenarioID Integer,\r\tGroupID Integer,\r\tFigureID "
            "Integer,\r\tAxis "
            "Boolean,\r\tGrpName Varchar,\r\tIndexOrder Integer\r)",
            "CREATE TABLE ScenarioMapBuildTable (\r\tScenarioID Integer,\r\tBlockID\tInteger,\r\tMapID Integer,\r"
            "\tFlipped Boolean,\rMapName VarChar )",
            "CREATE TABLE TradingTable (\r\tFigureID\tInteger,\r\tSelling\t\tBoolean,\r Amount Integer )",
            "CREATE TABLE UnitStatsTable (\rFigureID Integer,\rSpeed VarChar,\rDefFront Integer,\rDefRear Integer,\r"
            "AI1 VarChar,\rAI2 VarChar,\rAI3 VarChar,\rAT1 VarChar,\rAT2 VarChar,\rAT3 VarChar,\rSACount Integer,\r"
            "CardPicture VarChar,\rROZWarZones VarChar )",
            "CREATE TABLE SATable (\rFigureID Integer,\r\tHeader\tVarChar,\r\tText\tVarChar, SortText VarChar\r)",
            "CREATE UNIQUE INDEX TradingIndex ON TradingTable (FigureID)",
            "CREATE TABLE FormationSetsTable (\r\tIsAxis\t\tBoolean,\r\tName\t\tVarChar,\r\tArmyValue\tInteger,\r"
            "\tArmyYear\t\tInteger,\r\tActiveArmies\t VarChar,\r\tTactics \t\tVarchar )",
            "CREATE TABLE FormationUnitsTable (\r\tFormationSetID\t\tInteger,\r\tUnitID\t\t\tInteger,\r\tFormationID"
            "\t\tInteger,\r\tIsFormation\t\tBoolean,\r\tCount\t\t\tInteger\r)",
        };
        const auto schema = schemaOf(file);
        // The sizes are compared first because a failed QCOMPARE leaves the function. The loop can
        // then index both lists without running past the end of the shorter one.
        QCOMPARE(schema.size(), expected.size());
        // Compares by position, so the creation order is checked too. Moving a CREATE statement in
        // the schema means moving its entry in the expected list.
        for (int i = 0; i < schema.size(); ++i)
            QCOMPARE(schema[i].second, expected[i]);
        Database db;
        QVERIFY(db.open(file));
        QVERIFY(!db.tableExists("FormationSetsComments"));
        Statement count = db.prepare("SELECT count(*) FROM PlayerInfoTable");
        // A count query yields one row even for an empty table, so next() must succeed before the
        // value is read. The 0 shows that a new player database starts without a player row.
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 0);
        QCOMPARE(columnsOf(db, "UnitsTable").size(), 26);
        QCOMPARE(columnsOf(db, "UnitsTable").last(), QStringLiteral("IsNeutral Boolean"));
        QCOMPARE(columnsOf(db, "ScenarioTable").size(), 25);
        QCOMPARE(columnsOf(db, "UnitStatsTable").last(), QStringLiteral("ROZWarZones VarChar"));
        // The two rows differ in their other columns but share FigureID 7, so TradingIndex refuses
        // the second: a figure can have one trading row at most.
        QCOMPARE(db.execute("INSERT INTO TradingTable VALUES (7, 1, 1)"), 0);
        QCOMPARE(db.execute("INSERT INTO TradingTable VALUES (7, 0, 2)"), 19);
    }

    void creationFailsCleanlyInAReadOnlyFolder() {
        // Permission bits do not hold root back, so creation would succeed and the test would fail
        // for the wrong reason.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        // Read and execute without write lets the folder be entered and listed, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        DbError error;
        QVERIFY(!CatalogSchema::CreateTheDatabase(dir.filePath("Figures.mdb"), &error));
        QVERIFY(!error.ok());
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(dir.filePath("p.pdb"), &error));
        QVERIFY(!error.ok());
        // Gives write access back so that the temporary folder can be cleaned up when dir goes out
        // of scope.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void creationFailsWhereNoFileCanBe() {
        // The parent is a plain file, so nothing can be created there, not even by root.
        QFile plain(m_dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        DbError error;
        // The path treats plain.txt as a folder, so opening fails whatever the user's rights are.
        // This covers the failure path even where the read-only test is skipped.
        QVERIFY(!CatalogSchema::CreateTheDatabase(plain.fileName() + "/Figures.mdb", &error));
        QCOMPARE(error.code, 14); // SQLITE_CANTOPEN
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(plain.fileName() + "/p.pdb", &error));
        QCOMPARE(error.code, 14);
    }

    void creationFailsOverAnUnremovableFile() {
        // A folder where the file should be cannot be replaced by a database.
        const QString file = m_dir.filePath("folder.pdb");
        // The folder is given a subfolder so that it is not empty: even a call that removes empty
        // folders could not clear it away.
        QVERIFY(QDir().mkpath(file + "/inside"));
        DbError error;
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(file, &error));
        // Only some error code and a message are required here, because which step reports the
        // obstacle is left open.
        QVERIFY(error.code != 0);
        QVERIFY(!error.message.isEmpty());
    }

    // Each write of a creation in turn fails (a full disk, an I/O error, a
    // write torn short): the creation says why and leaves nothing under the
    // name, or the file it was to replace as it was; then it succeeds.
    void creationThatFailsPartWayLeavesNoFile_data() {
        // The two columns choose the creation function and whether a file already stands under the
        // name. Only the player database is tried over an earlier file.
        QTest::addColumn<bool>("catalog");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("catalog") << true << false;
        QTest::newRow("player database") << false << false;
        QTest::newRow("player database over an earlier file") << false << true;
    }
    // A first, undisturbed creation counts the write operations. The loop then repeats the
    // creation once for each of them, with a fault at that operation. With 30 operations there
    // would be 30 failing runs, each followed by a successful one.
    void creationThatFailsPartWayLeavesNoFile() {
        QFETCH(bool, catalog);
        QFETCH(bool, replacing);
        QTemporaryDir dir;
        const QString file = dir.filePath(catalog ? "Figures.mdb" : "Mine.pdb");
        const auto create = [&](DbError *error) {
            return catalog ? CatalogSchema::CreateTheDatabase(file, error)
                           : PlayerSchema::DoNewPlayerDataBase(file, error);
        };
        // Returns a 20-byte SHA-1 hash of the file, or the six bytes "absent" when it cannot be
        // opened. The lengths differ, so a missing file can never be taken for an existing one.
        const auto contents = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                               : QByteArray("absent");
        };
        // The fault layer has to be in place before the first create() below, as that run supplies
        // the count on which the loop is based.
        faults::installVfs();
        faults::setFolder(dir.path());
        faults::resetCount();
        QVERIFY(create(nullptr));
        const qint64 writes = faults::operations();
        // With a count of 0 the loop would not run at all, and the test would pass without having
        // tried a single fault.
        QVERIFY(writes > 0);
        const QList<faults::Fault> kinds{faults::Fault::Full, faults::Fault::IoError, faults::Fault::Torn};
        // Operations are numbered from 1, so the last one is included. The count was taken with no
        // file under the name but also serves the replacing case. Replacing must therefore take at
        // least as many operations, or the last fault would never strike and the creation would
        // succeed.
        for (qint64 at = 1; at <= writes; ++at) {
            // The round before ended with a complete new database under the name, so the starting
            // state has to be set up again each time.
            if (replacing) {
                // The file object lives only in this block. Leaving the block closes it and writes
                // out its text, before contents() reads the file for the comparison.
                QFile earlier(file);
                QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier database") > 0);
            } else {
                QFile::remove(file);
            }
            const QByteArray before = contents();
            // The count still includes the successful creation before this one. Without the reset,
            // position "at" would not refer to the creation about to start.
            faults::resetCount();
            // The kinds take turns by position: operation 1 gets IoError, 2 gets Torn, 3 gets
            // Full, 4 gets IoError again. Each operation is thus tried with one kind, not with all
            // three.
            faults::arm(kinds[at % 3], at);
            DbError error;
            const bool created = create(&error);
            // Disarmed before anything is checked, so that neither the checks nor the second
            // creation can meet the fault.
            faults::disarm();
            QVERIFY2(!created, qPrintable(faults::firstFailure()));
            QVERIFY(!error.ok() && !error.message.isEmpty());
            QCOMPARE(contents(), before);
            // Hidden files are listed too, so a leftover journal or temporary file fails the test
            // under any name. Only the earlier file may remain, and only when replacing.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                     replacing ? QStringList{QFileInfo(file).fileName()} : QStringList());
            // The same creation must work straight after the failure, which shows that nothing
            // left over from the failed attempt blocks it.
            QVERIFY(create(nullptr));
        }
        // dir is deleted at the end of this function, so the fault layer must not go on pointing
        // at it.
        faults::setFolder({});
    }

    void idAllocationFollowsTheOfficialAndUserRules() {
        const QString file = m_dir.filePath("ids.mdb");
        QVERIFY(CatalogSchema::CreateTheDatabase(file));
        Database db;
        QVERIFY(db.open(file));
        // Asks for an id and inserts a row under it at once. Without the insert the next call
        // would find the table unchanged and give the same id again.
        auto add = [&](bool official) {
            const qint64 id = NextCatalogId(db, CatalogTable::Type, official);
            db.execute(QStringLiteral("INSERT INTO TypeTable (rowid) VALUES (%1)").arg(id));
            return id;
        };
        // (official?, expected id) in the order the rows are added.
        const QList<QPair<bool, qint64>> steps = {{true, 1}, {false, 100000}, {false, 100001},
                                                  {true, 2}, {true, 3},       {false, 100002}};
        // The two ranges advance separately: after 100000 and 100001 the next official id is still
        // 2, so user-made rows do not push the official count up.
        for (const auto &[official, expected] : steps)
            QCOMPARE(add(official), expected);
        // Army and Maps are still empty and start at the beginning of their ranges, although
        // TypeTable already has rows: ids are counted for each table by itself.
        QCOMPARE(NextCatalogId(db, CatalogTable::Army, false), FirstUserId);
        QCOMPARE(NextCatalogId(db, CatalogTable::Maps, true), 1);
        // The last official id is given once; after it an official row has no id left,
        // and is never handed the first user-made one.
        db.execute(QStringLiteral("INSERT INTO TypeTable (rowid) VALUES (99998)"));
        // The highest official id was 3 and is now 99998, so the next is 99999. The gap from 4 to
        // 99997 is not filled.
        QCOMPARE(add(true), 99999);
        QCOMPARE(NextCatalogId(db, CatalogTable::Type, true), NoOfficialIdLeft);
        // A full official range does not affect the user range, which goes on after 100002.
        QCOMPARE(NextCatalogId(db, CatalogTable::Type, false), 100003);
        // With its table gone the lookup itself fails. That is reported as -1, with the reason in
        // lastError().
        db.execute("DROP TABLE SetTable");
        QCOMPARE(NextCatalogId(db, CatalogTable::Set, true), -1);
        QVERIFY(!db.lastError().ok());
    }
};

// These tests draw nothing and need no fonts, so they run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestSchemas)
#include "tst_schemas.moc"
