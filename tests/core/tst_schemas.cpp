// Creating the catalog and player databases, and catalog id allocation.
#include "store/CatalogIds.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zorv::store;

namespace {

// name -> sql of every table and index, in creation order.
QList<QPair<QString, QString>> schemaOf(const QString &file) {
    Database db;
    if (!db.open(file))
        return {};
    QList<QPair<QString, QString>> out;
    Statement st = db.prepare("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
    while (st.next())
        out.append({st.text(0), st.text(1)});
    return out;
}

QStringList columnsOf(Database &db, const QString &table) {
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
    while (st.next())
        out << st.text(0) + ' ' + st.text(1);
    return out;
}

} // namespace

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
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file that must be replaced");
        old.close();
        QVERIFY(PlayerSchema::DoNewPlayerDataBase(file));
        const auto schema = schemaOf(file);
        QCOMPARE(schema.size(), 17);
        const QStringList &statements = PlayerSchema::creationStatements();
        int tables = 0;
        for (int i = 0; i < schema.size(); ++i) {
            QString expected = statements[i];
            while (expected.endsWith('\r') || expected.endsWith('\t') || expected.endsWith(';'))
                expected.chop(1);
            QCOMPARE(schema[i].second, expected);
            tables += schema[i].second.startsWith("CREATE TABLE");
        }
        QCOMPARE(tables, 15);
        Database db;
        QVERIFY(db.open(file));
        QVERIFY(!db.tableExists("FormationSetsComments"));
        Statement count = db.prepare("SELECT count(*) FROM PlayerInfoTable");
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 0);
        QCOMPARE(columnsOf(db, "UnitsTable").size(), 26);
        QCOMPARE(columnsOf(db, "UnitsTable").last(), QStringLiteral("IsNeutral Boolean"));
        QCOMPARE(columnsOf(db, "ScenarioTable").size(), 25);
        QCOMPARE(columnsOf(db, "UnitStatsTable").last(), QStringLiteral("ROZWarZones VarChar"));
        QCOMPARE(db.execute("INSERT INTO TradingTable VALUES (7, 1, 1)"), 0);
        QCOMPARE(db.execute("INSERT INTO TradingTable VALUES (7, 0, 2)"), 19);
    }

    void creationFailsCleanlyInAReadOnlyFolder() {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        DbError error;
        QVERIFY(!CatalogSchema::CreateTheDatabase(dir.filePath("Figures.mdb"), &error));
        QVERIFY(!error.ok());
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(dir.filePath("p.pdb"), &error));
        QVERIFY(!error.ok());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void creationFailsWhereNoFileCanBe() {
        // The parent is a plain file, so nothing can be created there, not even by root.
        QFile plain(m_dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        DbError error;
        QVERIFY(!CatalogSchema::CreateTheDatabase(plain.fileName() + "/Figures.mdb", &error));
        QCOMPARE(error.code, 14); // SQLITE_CANTOPEN
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(plain.fileName() + "/p.pdb", &error));
        QCOMPARE(error.code, 14);
    }

    void creationFailsOverAnUnremovableFile() {
        // A folder where the file should be cannot be replaced by a database.
        const QString file = m_dir.filePath("folder.pdb");
        QVERIFY(QDir().mkpath(file + "/inside"));
        DbError error;
        QVERIFY(!PlayerSchema::DoNewPlayerDataBase(file, &error));
        QVERIFY(error.code != 0);
        QVERIFY(!error.message.isEmpty());
    }

    void idAllocationFollowsTheOfficialAndUserRules() {
        const QString file = m_dir.filePath("ids.mdb");
        QVERIFY(CatalogSchema::CreateTheDatabase(file));
        Database db;
        QVERIFY(db.open(file));
        auto add = [&](bool official) {
            const qint64 id = NextCatalogId(db, CatalogTable::Type, official);
            db.execute(QStringLiteral("INSERT INTO TypeTable (rowid) VALUES (%1)").arg(id));
            return id;
        };
        // (official?, expected id) in the order the rows are added.
        const QList<QPair<bool, qint64>> steps = {{true, 1}, {false, 100000}, {false, 100001},
                                                  {true, 2}, {true, 3},       {false, 100002}};
        for (const auto &[official, expected] : steps)
            QCOMPARE(add(official), expected);
        QCOMPARE(NextCatalogId(db, CatalogTable::Army, false), FirstUserId);
        QCOMPARE(NextCatalogId(db, CatalogTable::Maps, true), 1);
        // The last official id is given once; after it an official row has no id left,
        // and is never handed the first user-made one.
        db.execute(QStringLiteral("INSERT INTO TypeTable (rowid) VALUES (99998)"));
        QCOMPARE(add(true), 99999);
        QCOMPARE(NextCatalogId(db, CatalogTable::Type, true), NoOfficialIdLeft);
        QCOMPARE(NextCatalogId(db, CatalogTable::Type, false), 100003);
        db.execute("DROP TABLE SetTable");
        QCOMPARE(NextCatalogId(db, CatalogTable::Set, true), -1);
        QVERIFY(!db.lastError().ok());
    }
};

QTEST_GUILESS_MAIN(TestSchemas)
#include "tst_schemas.moc"
