// Where the program keeps its data (beside the executable, or installed with a
// copy of the catalog in the user's data folder), and the database check the
// command line's check job reports.
#include "fixtures/FixtureDb.h"

#include "Version.h"
#include "app/CatalogFiles.h"
#include "app/DataFolders.h"
#include "app/DatabaseCheck.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zorv;

// The tests share no members: each builds its own temporary folder and passes the paths in, so
// none depends on the order of the others or touches the user's real data folder.
class TestDataFolders : public QObject {
    Q_OBJECT

    static void makeDirs(const QDir &root, const QStringList &dirs) {
        // mkpath also creates missing parents. A failed QVERIFY leaves just this helper; the
        // calling test is marked as failed but runs on.
        for (const QString &d : dirs)
            QVERIFY(root.mkpath(d));
    }

private slots:
    // QtTest pairs this with the slot of the same name without _data and runs that slot once per
    // row. The paths are relative to a temporary root, and the last two columns are the expected
    // result.
    void layoutFollowsWhatIsBesideTheProgram_data() {
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<bool>("readOnlyData");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("shippedDir");
        // A build or an unpacked copy: everything beside the program, as always.
        QTest::newRow("writable data beside")
            << QStringList{"prefix/bin/data", "prefix/share/zorvmanager"} << false << "prefix/bin/data"
            << "prefix/bin/data";
        // No data folder beside the program, but a shared one exists: the user's folder takes the
        // data and the shared folder is what was shipped.
        QTest::newRow("installed") << QStringList{"prefix/bin", "prefix/share/zorvmanager"} << false << "user"
                                   << "prefix/share/zorvmanager";
        // The same folder as in the first row, but not writable, so it can serve as the shipped
        // folder and no longer as the data folder.
        QTest::newRow("read-only data beside") << QStringList{"prefix/bin/data"} << true << "user"
                                               << "prefix/bin/data";
        // A program copied alone into a folder makes its data folder there.
        QTest::newRow("nothing beside") << QStringList{"prefix/bin"} << false << "prefix/bin/data"
                                        << "prefix/bin/data";
    }
    void layoutFollowsWhatIsBesideTheProgram() {
        QFETCH(QStringList, dirs);
        QFETCH(bool, readOnlyData);
        QFETCH(QString, dataDir);
        QFETCH(QString, shippedDir);
        // Skips this row alone; the others also run as root.
        if (readOnlyData && geteuid() == 0)
            QSKIP("root may write any folder, so no folder is read-only to it");
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        makeDirs(root, dirs);
        // Has to follow makeDirs, which creates the folder. Read and execute remain, so the folder
        // can still be entered and listed, just not written to.
        if (readOnlyData)
            QFile::setPermissions(root.filePath("prefix/bin/data"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The user's folder is never created here, so Resolve has to name it without finding it on
        // disk.
        const DataFolders::Layout layout = DataFolders::Resolve(root.filePath("prefix/bin"), root.filePath("user"));
        QCOMPARE(layout.dataDir, root.filePath(dataDir));
        QCOMPARE(layout.shippedDir, root.filePath(shippedDir));
        QCOMPARE(layout.extrasDir(), root.filePath(shippedDir + "/extras"));
        // True for the installed and the read-only rows, where data and shipped files lie in
        // different folders.
        QCOMPARE(layout.separate(), dataDir != shippedDir);
    }

    // The first start of an installed program copies the shipped catalog (even
    // a read-only one) into the user's folder, writable; later starts keep the
    // user's copy with its edits; the shipped file is only read.
    void firstStartCopiesTheShippedCatalogOnce() {
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        makeDirs(root, {"share"});
        const QString shipped = fixture::makeCatalog(QDir(root.filePath("share")));
        QVERIFY(!shipped.isEmpty());
        // A plain file copy takes the permissions of its source along, so a read-only source shows
        // whether the copy is made writable afterwards.
        QVERIFY(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray shippedHash = fixture::fileHash(shipped);
        // None of these nested folders exist yet, so seeding has to create them, and the last name
        // contains a space.
        const QString user = root.filePath("home/.local/share/Zorv Manager");

        QCOMPARE(CatalogFiles::seedFromShipped(user, root.filePath("share")), CatalogFiles::SeedResult::Copied);
        const QString copy = CatalogFiles::catalogPath(user);
        QCOMPARE(fixture::fileHash(copy), shippedHash);
        QVERIFY(QFileInfo(copy).permissions().testFlag(QFileDevice::WriteOwner));
        // No file with the .part suffix may remain beside the finished catalog.
        QVERIFY(!QFile::exists(copy + ".part"));
        {
            // The inner scope destroys the connection before the file is hashed again. The
            // deletion stands for a user's edit and makes the copy differ from the shipped file.
            store::Database db;
            QVERIFY(db.open(copy));
            QCOMPARE(db.execute("DELETE FROM FigureTable"), 0);
        }
        QCOMPARE(CatalogFiles::seedFromShipped(user, root.filePath("share")), CatalogFiles::SeedResult::NotNeeded);
        // A second copy would have brought back the shipped hash, so the difference proves that
        // the edit was kept.
        QVERIFY(fixture::fileHash(copy) != shippedHash);
        QCOMPARE(fixture::fileHash(shipped), shippedHash);

        // One folder for both (a program beside its data): nothing to copy.
        QCOMPARE(CatalogFiles::seedFromShipped(root.filePath("share"), root.filePath("share")),
                 CatalogFiles::SeedResult::NotNeeded);
        QCOMPARE(CatalogFiles::seedFromShipped(root.filePath("other"), root.filePath("nothing")),
                 CatalogFiles::SeedResult::NothingShipped);
        // With nothing to copy, the user's folder must not be created as a side effect.
        QVERIFY(!QFile::exists(root.filePath("other")));
    }

    // Checks a current player database, an old one, the current one after damage, a catalog before
    // and after damage, and a plain text file. The same report variable is reused, so each block
    // has to assign it before its checks.
    void checkTellsWhatAFileIsAndWhetherItIsSound() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        using DatabaseCheck::Kind;
        using Check = store::PlayerDBUpgrade::Check;

        const QString current = fixture::makePlayer(dir, "current.pdb", Version::shortVersion());
        {
            // Closed at the end of this scope, before the check opens the same file.
            store::Database db;
            QVERIFY(db.open(current));
            // Two units with 3 and 2 pieces give the expected counts of 2 units and 5 pieces. The
            // 0 compared here means success, not a number of rows.
            QCOMPARE(db.execute("INSERT INTO UnitsTable (Name, Pieces) VALUES ('QQ==', 3), ('Qg==', 2);"
                                "INSERT INTO ScenarioTable (OpName) VALUES ('Qw==')"),
                     0);
        }
        DatabaseCheck::Report r = DatabaseCheck::Check(current);
        QCOMPARE(r.kind, Kind::PlayerDatabase);
        QVERIFY(r.integrityProblems.isEmpty());
        QVERIFY2(r.schemaProblems.isEmpty(), qPrintable(r.schemaProblems.join('\n')));
        QCOMPARE(r.version.outcome, Check::UpToDate);
        QVERIFY(r.sound());
        // Looked up by label, so the order of the counts in the report doesn't matter.
        QMap<QString, qint64> counts;
        for (const DatabaseCheck::Count &c : r.counts)
            counts.insert(c.what, c.number);
        QCOMPARE(counts.value("Units"), 2);
        QCOMPARE(counts.value("Pieces"), 5);
        QCOMPARE(counts.value("Scenarios"), 1);
        QCOMPARE(counts.value("Battle sets"), 0);

        // An older database: its upgrade is due (the check, reading only, finds
        // it cannot make it), and its older schema is no fault.
        const QString old = fixture::makeOldPlayer(dir, "old.pdb", "player_1.0.2.sql", "1.0.2");
        r = DatabaseCheck::Check(old);
        QCOMPARE(r.version.outcome, Check::ReadOnly);
        QCOMPARE(r.version.storedVersion, QStringLiteral("1.0.2"));
        QVERIFY(r.schemaProblems.isEmpty());
        // A file can be sound without being up to date: a pending upgrade alone doesn't count
        // against it.
        QVERIFY(r.sound());

        // A current database that lost a column is incomplete.
        {
            store::Database db;
            QVERIFY(db.open(current));
            QCOMPARE(db.execute("ALTER TABLE TradingTable DROP COLUMN Amount"), 0);
            QCOMPARE(db.execute("DROP TABLE BattleSetsComments"), 0);
        }
        r = DatabaseCheck::Check(current);
        // The whole list is compared, so order and wording matter: the missing table comes before
        // the missing column, and the column is reported in lower case although it was dropped as
        // Amount.
        QCOMPARE(r.schemaProblems,
                 QStringList({"missing table BattleSetsComments", "TradingTable lacks column amount"}));
        QVERIFY(!r.sound());

        const QString catalog = fixture::makeCatalog(dir);
        r = DatabaseCheck::Check(catalog);
        QCOMPARE(r.kind, Kind::Catalog);
        QVERIFY(r.sound());
        // A lower bound, so the catalog may gain further counts without breaking the test.
        QVERIFY(r.counts.size() >= 6);
        // The same catalog was sound a moment ago, so the integrity problems found next come from
        // this damage.
        QVERIFY(fixture::damageTable(catalog, "FigureTable"));
        r = DatabaseCheck::Check(catalog);
        QVERIFY(!r.integrityProblems.isEmpty());
        QVERIFY(!r.sound());

        // Carries the suffix of a player database but holds text, so the kind has to come from the
        // content.
        QFile text(dir.filePath("notes.pdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("these are not the tables you are looking for\n");
        // Writes the buffered text to disk; without it the check might see an empty file.
        text.close();
        r = DatabaseCheck::Check(text.fileName());
        QCOMPARE(r.kind, Kind::NotADatabase);
        QVERIFY(!r.openError.isEmpty());
        QVERIFY(!r.sound());
    }
};

QTEST_GUILESS_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
