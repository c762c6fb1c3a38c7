// Upgrading player databases written by older versions.
#include "fixtures/FixtureDb.h"

#include "FaultInjection.h"

#include "Version.h"
#include "store/DatabaseCopy.h"
#include "store/KelvoPictureStuff.h"
#include "store/Transaction.h"
#include "store/upgrade/DBUpdateModules.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zorv::store;
using Check = PlayerDBUpgrade::Check;

namespace {

QString scriptForEntry(int entry) {
    switch (entry) {
    case 16: return "player_1.0b2.sql";
    case 17:
    case 18: return "player_1.0fc6.sql";
    case 19:
    case 20: return "player_1.0.1b1.sql";
    default: return "player_1.0.2.sql";
    }
}

QString storedVersion(Database &db) {
    Statement st = db.prepare("SELECT ProgramVersion FROM PlayerInfoTable");
    return st.next() ? st.text(0) : QString("<none>");
}

QVariant unitValue(Database &db, qint64 rowid, const QString &column) {
    Statement st = db.prepare(QString("SELECT %1 FROM UnitsTable WHERE rowid=%2").arg(column).arg(rowid));
    return st.next() ? st.value(0) : QVariant();
}

int userVersion(Database &db) {
    Statement st = db.prepare("PRAGMA user_version");
    return st.next() ? st.toInt(0) : -1;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_catalogFile;
    Database m_catalog;

    QStringList currentShape() {
        const QString file = fixture::makePlayer(QDir(m_dir.path()), "current.pdb");
        Database db;
        db.open(file);
        db.execute(DBUpdateModules::formationSetsCommentsStatement());
        return fixture::shapeOf(db);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_catalogFile = fixture::makeCatalog(QDir(m_dir.path()));
        QVERIFY(!m_catalogFile.isEmpty());
        QVERIFY(m_catalog.open(m_catalogFile, Database::OpenMode::ReadOnly));
    }

    void versionTable_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("steps");
        QTest::newRow("1.0d8") << "1.0d8" << -1 << 0;
        QTest::newRow("1.0b1f2") << "1.0b1f2" << -1 << 0;
        QTest::newRow("1.0b2") << "1.0b2" << 16 << 12;
        QTest::newRow("1.0 fc5a") << "1.0 fc5a" << 16 << 12;
        QTest::newRow("1.0 fc6") << "1.0 fc6" << 17 << 5;
        QTest::newRow("1.0 fc7") << "1.0 fc7" << 18 << 4;
        QTest::newRow("1.0.1 b1") << "1.0.1 b1" << 19 << 3;
        QTest::newRow("1.0.1 fc3") << "1.0.1 fc3" << 20 << 2;
        QTest::newRow("1.0.3") << "1.0.3" << 21 << 1;
        QTest::newRow("current") << zorv::Version::shortVersion() << 0 << 0;
        QTest::newRow("newer") << "2.5" << 0 << 0;
        QTest::newRow("case differs") << "1.0B2" << 0 << 0;
    }
    void versionTable() {
        QFETCH(QString, version);
        QFETCH(int, entry);
        QFETCH(int, steps);
        QCOMPARE(DBUpdateModules::entryForVersion(version), entry);
        QCOMPARE(DBUpdateModules::stepsForEntry(entry).size(), steps);
        if (steps)
            QCOMPARE(QString(DBUpdateModules::stepsForEntry(entry).last().name), QString("Do21FixUpdate"));
    }

    void backupName() {
        QCOMPARE(QFileInfo(PlayerDBUpgrade::backupFileName("/x/Collection.pdb", "1.0.2")).fileName(),
                 QString("Collection_1.0.2.pdb"));
        QCOMPARE(QFileInfo(PlayerDBUpgrade::backupFileName("/x/Mine.pdb", "1.0 fc5")).fileName(),
                 QString("Mine_1.0 fc5.pdb"));
    }

    // Every version that can be upgraded reaches the current structure, is stamped,
    // keeps a backup of the file as it was, and needs nothing on the next opening.
    void everyVersionUpgradesToCurrent_data() {
        QTest::addColumn<QString>("version");
        for (const char *v : {"1.0b2",     "1.0b3",     "1.0b4",     "1.0b5",   "1.0 fc1", "1.0 fc2",  "1.0 fc3",
                              "1.0 fc4",   "1.0 fc5",   "1.0 fc5a",  "1.0 fc6", "1.0 fc7", "1.0.1 b1", "1.0.1 b2",
                              "1.0.1 fc1", "1.0.1 fc2", "1.0.1 fc3", "1.0.2",   "1.0.2a",  "1.0.3"})
            QTest::newRow(v) << QString(v);
    }
    void everyVersionUpgradesToCurrent() {
        QFETCH(QString, version);
        const int entry = DBUpdateModules::entryForVersion(version);
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Old" + QString::number(entry) + ".pdb",
                                                    scriptForEntry(entry), version);
        QVERIFY(!file.isEmpty());
        const QString original = file + ".original";
        QFile::remove(original);
        QVERIFY(QFile::copy(file, original));
        QFile::remove(PlayerDBUpgrade::backupFileName(file, version));

        Database db;
        QVERIFY(db.open(file));
        const auto check = PlayerDBUpgrade::CheckVersion(db);
        QCOMPARE(check.outcome, Check::NeedsUpgrade);
        QCOMPARE(check.storedVersion, version);
        QVERIFY(PlayerDBUpgrade::DoDBBackup(file, version));
        PlayerDBUpgrade upgrade(db, m_catalog, check.entry);
        QVERIFY(upgrade.runAll());
        QCOMPARE(upgrade.stepsDone(), upgrade.stepCount());

        QCOMPARE(fixture::shapeOf(db), currentShape());
        QCOMPARE(storedVersion(db), zorv::Version::shortVersion());
        QCOMPARE(PlayerDBUpgrade::CheckVersion(db).outcome, Check::UpToDate);
        // The backup holds the database as it was before the upgrade.
        QVERIFY(zorv::store::SameDatabaseContent(PlayerDBUpgrade::backupFileName(file, version), original));
        // The player's own data survive.
        QCOMPARE(unitValue(db, 1, "Pieces").toInt(), 2);
        Statement sets = db.prepare("SELECT count(*) FROM BattleUnitsTable");
        QVERIFY(sets.next());
        QCOMPARE(sets.integer(0), 1);
    }

    void fullChainRefreshesCatalogCopies() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Chain.pdb", "player_1.0b2.sql", "1.0 fc5");
        Database db;
        QVERIFY(db.open(file));
        PlayerDBUpgrade upgrade(db, m_catalog, 16);
        QCOMPARE(upgrade.stepCount(), 12);
        QStringList names, stamps;
        while (!upgrade.atEnd()) {
            names << upgrade.nextStepName();
            QVERIFY(upgrade.runNextStep());
            stamps << storedVersion(db);
        }
        QCOMPARE(names.first(), QString("DoTenthFixUpdate"));
        QCOMPARE(upgrade.stepsDone(), 12);
        // Each step stamps the version at which the next one starts, where the
        // version table names one; the last step stamps this program's version.
        const QString fc5 = "1.0 fc5";
        QCOMPARE(stamps, (QStringList{fc5, fc5, fc5, fc5, fc5, fc5, "1.0 fc6", "1.0 fc7", "1.0.1 b1", "1.0.1 b2",
                                      "1.0.2", zorv::Version::shortVersion()}));
        QCOMPARE(userVersion(db), 0);
        // Unit 1 held figure 198: swapped to 199 and renamed after the catalog's 199.
        QCOMPARE(unitValue(db, 1, "FigureID").toInt(), 199);
        QCOMPARE(unitValue(db, 1, "Name").toString(), QString("TW91bnRhaW4gR3Vu"));
        QCOMPARE(unitValue(db, 1, "ArmyPicture").toString(), QString("TkVXUElDMQ=="));
        QCOMPARE(unitValue(db, 1, "ArmyPicMask").toString(), QString("TkVXTUFTSzE="));
        QCOMPARE(unitValue(db, 1, "SetNumber").toInt(), 1);
        // The year was copied while the unit still held 198, before the swap.
        QCOMPARE(unitValue(db, 1, "Year").toInt(), 1940);
        // Unit 3: its army is gone from the catalog, so its logo stays; 176 became 177.
        QCOMPARE(unitValue(db, 3, "ArmyPicture").toString(), QString("T0xEUElD"));
        QCOMPARE(unitValue(db, 3, "FigureID").toInt(), 177);
        // Unit 4: no catalog figure or set; the neutral flag comes from its army.
        QCOMPARE(unitValue(db, 4, "Name").toString(), QString("T2xkIE5hbWU="));
        QCOMPARE(unitValue(db, 4, "Year").toInt(), 1900);
        QVERIFY(unitValue(db, 4, "SetNumber").isNull());
        QCOMPARE(unitValue(db, 4, "IsNeutral").toInt(), 1);
        QCOMPARE(unitValue(db, 2, "IsNeutral").toInt(), 0);
        QVERIFY(db.tableExists("FormationSetsComments"));
        QCOMPARE(PlayerDBUpgrade::CheckVersion(db).outcome, Check::UpToDate);
    }

    // An upgrade cut short after any step (a kill, a crash), or by a commit or
    // a begin that the file refused, resumes at the first step not done when
    // the file is opened again: every row then equals an uninterrupted upgrade,
    // so no step ran twice (Do19FixUpdate would swap its figures back).
    void interruptedUpgradeResumes_data() {
        QTest::addColumn<int>("stepsBeforeStop");
        QTest::addColumn<QString>("refusal");
        for (int n = 0; n < 12; ++n)
            QTest::addRow("stopped after %d steps", n) << n << QString();
        QTest::newRow("commit of Do20FixUpdate refused by a reader") << 10 << QString("reader");
        QTest::newRow("Do13FixUpdate cannot begin beside a writer") << 3 << QString("writer");
    }
    void interruptedUpgradeResumes() {
        QFETCH(int, stepsBeforeStop);
        QFETCH(QString, refusal);
        const QDir dir(m_dir.path());
        QStringList expected;
        {
            const QString whole = fixture::makeOldPlayer(dir, "Whole.pdb", "player_1.0b2.sql", "1.0 fc5");
            Database db;
            QVERIFY(db.open(whole));
            QVERIFY(PlayerDBUpgrade(db, m_catalog, 16).runAll());
            expected = fixture::dump(db);
        }
        const QString file = fixture::makeOldPlayer(dir, "Cut.pdb", "player_1.0b2.sql", "1.0 fc5");
        {
            Database db;
            QVERIFY(db.open(file));
            PlayerDBUpgrade first(db, m_catalog, 16);
            for (int i = 0; i < stepsBeforeStop; ++i)
                QVERIFY(first.runNextStep());
            if (!refusal.isEmpty()) {
                Database other;
                QVERIFY(other.open(file));
                if (refusal == "reader") {
                    QCOMPARE(other.execute("BEGIN"), 0);
                    Statement read = other.prepare("SELECT count(*) FROM UnitsTable");
                    QVERIFY(read.next()); // holds the file's shared lock until the end of the transaction
                    QVERIFY(!first.runNextStep());
                } else {
                    QCOMPARE(other.execute("BEGIN IMMEDIATE"), 0);
                    QVERIFY(!first.runNextStep());
                }
                QVERIFY(!first.lastError().ok());
                other.execute("ROLLBACK");
                QCOMPARE(first.stepsDone(), stepsBeforeStop);
            }
        }
        Database db;
        QVERIFY(db.open(file));
        const auto check = PlayerDBUpgrade::CheckVersion(db);
        QCOMPARE(check.outcome, Check::NeedsUpgrade);
        QCOMPARE(DBUpdateModules::chainStart(check.entry) + check.stepsDone, stepsBeforeStop);
        PlayerDBUpgrade resumed(db, m_catalog, check.entry, check.stepsDone);
        QCOMPARE(resumed.stepCount(), 12 - stepsBeforeStop);
        QVERIFY(resumed.runAll());
        QCOMPARE(fixture::dump(db), expected);
    }

    // A step passes over only the errors that running it again over its own
    // work gives (the column, table or index it adds is there): each step runs
    // twice in a row without an error.
    void stepsRunAgainOverTheirOwnWork() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Twice.pdb", "player_1.0b2.sql", "1.0b2");
        Database db;
        QVERIFY(db.open(file));
        for (const DBUpdateModules::NamedStep &step : DBUpdateModules::fullChain())
            for (int round = 0; round < 2; ++round) {
                const DbError e = step.run(db, m_catalog);
                QVERIFY2(e.ok(), qPrintable(QString("%1, run %2: %3").arg(step.name).arg(round + 1).arg(e.message)));
            }
    }

    // Any other failure stops the chain at the step it happens in, with the
    // database's reason; nothing of that step is kept (not its first
    // statements, not its progress), so the next opening runs it again.
    void refusedWritesStopAtTheLastFinishedStep_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("stepsDone");
        QTest::newRow("units refused (Do14FixUpdate copies logos)") << "UnitsTable" << 4;
        QTest::newRow("version stamp refused (after Do16FixUpdate)") << "PlayerInfoTable" << 6;
    }
    void refusedWritesStopAtTheLastFinishedStep() {
        QFETCH(QString, table);
        QFETCH(int, stepsDone);
        const QDir dir(m_dir.path());
        QStringList atBoundary, whole;
        {
            const QString copy = fixture::makeOldPlayer(dir, "Steps.pdb", "player_1.0b2.sql", "1.0 fc5");
            Database db;
            QVERIFY(db.open(copy));
            PlayerDBUpgrade upgrade(db, m_catalog, 16);
            for (int i = 0; i < stepsDone; ++i)
                QVERIFY(upgrade.runNextStep());
            atBoundary = fixture::dump(db);
            QVERIFY(upgrade.runAll());
            whole = fixture::dump(db);
        }
        const QString file = fixture::makeOldPlayer(dir, "Refused.pdb", "player_1.0b2.sql", "1.0 fc5");
        Database db;
        QVERIFY(db.open(file));
        const QString trigger = QString("CREATE TRIGGER Refuse BEFORE UPDATE ON %1 BEGIN "
                                        "SELECT RAISE(ABORT, 'kept as it is'); END")
                                    .arg(table);
        QCOMPARE(db.execute(trigger), 0);
        PlayerDBUpgrade upgrade(db, m_catalog, 16);
        QVERIFY(!upgrade.runAll());
        QCOMPARE(upgrade.stepsDone(), stepsDone);
        QVERIFY2(upgrade.lastError().message.contains("kept as it is"), qPrintable(upgrade.lastError().message));
        QCOMPARE(db.execute("DROP TRIGGER Refuse"), 0);
        QCOMPARE(fixture::dump(db), atBoundary);

        const auto check = PlayerDBUpgrade::CheckVersion(db);
        QCOMPARE(DBUpdateModules::chainStart(check.entry) + check.stepsDone, stepsDone);
        QVERIFY(PlayerDBUpgrade(db, m_catalog, check.entry, check.stepsDone).runAll());
        QCOMPARE(fixture::dump(db), whole);
    }

    void sortTextIsRebuiltFromHeaders() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Sort.pdb", "player_1.0fc6.sql", "1.0 fc6");
        Database db;
        QVERIFY(db.open(file));
        DBUpdateModules::Do13FixUpdate(db, m_catalog);
        Statement st = db.prepare("SELECT SortText FROM SATable");
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QString("Blitz Fast"));
    }

    // A mark in the header counts only between the steps that have no version
    // of their own; anywhere else (a file another program marked) it is ignored.
    void strayResumeMarksAreIgnored_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("mark");
        QTest::newRow("mark at a versioned step") << "1.0 fc5" << PlayerDBUpgrade::ResumeMark + 7;
        QTest::newRow("mark with a later version") << "1.0 fc6" << PlayerDBUpgrade::ResumeMark + 3;
        QTest::newRow("some other number") << "1.0b2" << 42;
    }
    void strayResumeMarksAreIgnored() {
        QFETCH(QString, version);
        QFETCH(int, mark);
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Mark.pdb", "player_1.0b2.sql", version);
        Database db;
        QVERIFY(db.open(file));
        QCOMPARE(db.execute(QString("PRAGMA user_version=%1").arg(mark)), 0);
        QCOMPARE(PlayerDBUpgrade::CheckVersion(db).stepsDone, 0);
    }

    void filesThatMustNotChange_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("outcome");
        QTest::newRow("newer version") << "9.9.9" << int(Check::UpToDate);
        QTest::newRow("early test version") << "1.0a5" << int(Check::Refused);
    }
    void filesThatMustNotChange() {
        QFETCH(QString, version);
        QFETCH(int, outcome);
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Keep.pdb", "player_1.0.2.sql", version);
        const QByteArray before = fixture::fileHash(file);
        {
            Database db;
            QVERIFY(db.open(file));
            const auto check = PlayerDBUpgrade::CheckVersion(db);
            QCOMPARE(int(check.outcome), outcome);
            QCOMPARE(check.storedVersion, version);
        }
        QCOMPARE(fixture::fileHash(file), before);
        QVERIFY(!QFileInfo::exists(PlayerDBUpgrade::backupFileName(file, version)));
    }

    void newAndDamagedDatabases() {
        const QString fresh = fixture::makePlayer(QDir(m_dir.path()), "Fresh.pdb");
        Database db;
        QVERIFY(db.open(fresh));
        QCOMPARE(PlayerDBUpgrade::CheckVersion(db).outcome, Check::NewDatabase);
        db.close();

        // A file cut short: either it does not open or its version cannot be read.
        const QString whole = fixture::makeOldPlayer(QDir(m_dir.path()), "Whole.pdb", "player_1.0b2.sql", "1.0b2");
        QFile f(whole);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        const QString cut = m_dir.filePath("Cut.pdb");
        QFile c(cut);
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write(bytes.left(bytes.size() / 3));
        c.close();
        const QByteArray before = fixture::fileHash(cut);
        Database damaged;
        if (damaged.open(cut)) {
            const auto check = PlayerDBUpgrade::CheckVersion(damaged);
            QVERIFY(check.outcome == Check::Unreadable || check.outcome == Check::NewDatabase);
        }
        damaged.close();
        QCOMPARE(fixture::fileHash(cut), before);
    }

    // In this damaged file the schema row of PlayerInfoTable no longer says
    // "table" but "TABLE"; SQLite still compiles statements against the table: the
    // check must read the version there, not take the file for a new database.
    void damagedSchemaRowStillGivesTheVersion() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Row.pdb", "player_1.0b2.sql", "1.0b2");
        {
            Database db;
            QVERIFY(db.open(file));
            QCOMPARE(db.execute("PRAGMA writable_schema=ON; "
                                "UPDATE sqlite_master SET type='TABLE' WHERE name='PlayerInfoTable'"),
                     0);
        }
        Database db;
        QVERIFY(db.open(file));
        const auto check = PlayerDBUpgrade::CheckVersion(db);
        QCOMPARE(check.outcome, Check::NeedsUpgrade);
        QCOMPARE(check.storedVersion, QString("1.0b2"));
    }

    void readOnlyFileIsNotUpgraded() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Locked.pdb", "player_1.0b2.sql", "1.0b2");
        const QByteArray before = fixture::fileHash(file);
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadOnly));
        QCOMPARE(PlayerDBUpgrade::CheckVersion(db).outcome, Check::ReadOnly);
        PlayerDBUpgrade upgrade(db, m_catalog, 16);
        QVERIFY(!upgrade.runAll());
        QCOMPARE(upgrade.stepsDone(), 0);
        db.close();
        QCOMPARE(fixture::fileHash(file), before);
    }

    // Each write of the backup in turn fails: no backup is left under its
    // name (a partial one would be kept by every later attempt), and the next
    // attempt copies the database whole.
    void backupThatFailsLeavesNone() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Faulty.pdb", "player_1.0b2.sql", "1.0b2");
        const QString backup = PlayerDBUpgrade::backupFileName(file, "1.0b2");
        faults::installFileLayer();
        faults::installVfs(); // the copy is written through SQLite
        faults::setFolder(m_dir.path());
        faults::resetCount();
        QVERIFY(PlayerDBUpgrade::DoDBBackup(file, "1.0b2"));
        const qint64 writes = faults::operations();
        QVERIFY(writes > 0);
        for (qint64 at = 1; at <= writes; ++at) {
            QVERIFY(QFile::remove(backup));
            faults::resetCount();
            faults::arm(at % 2 ? faults::Fault::Torn : faults::Fault::Full, at);
            QString error;
            const bool made = PlayerDBUpgrade::DoDBBackup(file, "1.0b2", &error);
            faults::disarm();
            QVERIFY(!made);
            QVERIFY(!error.isEmpty());
            QVERIFY2(!QFile::exists(backup), qPrintable(faults::firstFailure()));
            QVERIFY(PlayerDBUpgrade::DoDBBackup(file, "1.0b2"));
            QVERIFY(zorv::store::SameDatabaseContent(backup, file));
        }
        faults::setFolder({});
    }

    void existingBackupIsKept() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Kept.pdb", "player_1.0b2.sql", "1.0b2");
        const QString backup = PlayerDBUpgrade::backupFileName(file, "1.0b2");
        QFile old(backup);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier backup");
        old.close();
        QVERIFY(PlayerDBUpgrade::DoDBBackup(file, "1.0b2"));
        QFile kept(backup);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier backup"));
        QString error;
        QVERIFY(!PlayerDBUpgrade::DoDBBackup(m_dir.filePath("missing.pdb"), "1.0b2", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
