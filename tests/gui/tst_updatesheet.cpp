// The upgrade sheet and the main window's upgrade check.
#include "fixtures/FixtureDb.h"

#include "ScriptedInteraction.h"
#include "app/Version.h"
#include "collection/UpdateDBSheet.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zorv;
using store::Database;

namespace {

QString stamp(Database &db) {
    store::Statement st = db.prepare("SELECT ProgramVersion FROM PlayerInfoTable");
    return st.next() ? st.text(0) : QString();
}

} // namespace

class TestUpdateSheet : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog;

private slots:
    void initTestCase() { QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path())))); }

    void sheetRunsEveryStepAndStamps() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Coll.pdb", "player_1.0b2.sql", "1.0 fc5");
        Database db;
        QVERIFY(db.open(file));
        ScriptedInteraction ui;
        gui::UpdateDBSheet sheet(db, m_catalog, store::PlayerDBUpgrade::CheckVersion(db), Version::shortVersion(), ui);
        QCOMPARE(sheet.windowTitle(), QString("Updating Database"));
        QCOMPARE(sheet.findChild<QLabel *>("Info")->text(),
                 QString("Updating the database from version '1.0 fc5' to version '%1'.").arg(Version::shortVersion()));
        QVERIFY(sheet.backupMade());
        QVERIFY(QFileInfo::exists(m_dir.filePath("Coll_1.0 fc5.pdb")));
        auto *bar = sheet.findChild<QProgressBar *>("PBar");
        QCOMPARE(bar->maximum(), 12);
        QCOMPARE(bar->value(), 0);
        sheet.setDelays(10, 10);
        QSignalSpy done(&sheet, &QDialog::finished);
        sheet.show();
        QTest::keyClick(&sheet, Qt::Key_Escape); // cannot be dismissed
        QVERIFY(sheet.isVisible());
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(bar->value(), 12);
        QCOMPARE(stamp(db), Version::shortVersion());
        QVERIFY(db.tableExists("FormationSetsComments"));
        QVERIFY(ui.messages.isEmpty());
    }

    // The steps run on a worker thread: on a large collection the interface
    // goes on running (a timer keeps firing) and the bar shows every step begin.
    // A chain cut short earlier resumes: the bar counts only what is left.
    void largeUpgradeKeepsTheInterfaceRunning() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Large.pdb", "player_1.0b2.sql", "1.0 fc5");
        Database db;
        QVERIFY(db.open(file));
        QCOMPARE(db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                            "INSERT INTO UnitsTable (FigureID, Name, Pieces, ArmyID, SetID) "
                            "SELECT 198 + i % 2, 'TmFtZQ==', 1, 1, 1 FROM n"),
                 0);
        {
            store::PlayerDBUpgrade first(db, m_catalog, 16); // an earlier run got through two steps
            QVERIFY(first.runNextStep() && first.runNextStep());
        }
        ScriptedInteraction ui;
        gui::UpdateDBSheet sheet(db, m_catalog, store::PlayerDBUpgrade::CheckVersion(db), Version::shortVersion(), ui);
        auto *bar = sheet.findChild<QProgressBar *>("PBar");
        QCOMPARE(bar->maximum(), 10);
        QList<int> shown;
        connect(bar, &QProgressBar::valueChanged, &sheet, [&shown](int v) { shown << v; });
        int ticksWhileRunning = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &sheet, [&] { ticksWhileRunning += sheet.isRunning(); });
        ticker.start(5);
        sheet.setDelays(0, 0);
        QSignalSpy done(&sheet, &QDialog::finished);
        sheet.show();
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QVERIFY2(ticksWhileRunning > 0, "the interface stood still while the steps ran");
        QCOMPARE(stamp(db), Version::shortVersion());
        // Every unit got its figure swapped exactly once.
        store::Statement swapped = db.prepare("SELECT count(*) FROM UnitsTable WHERE FigureID=199 AND rowid > 4");
        QVERIFY(swapped.next());
        QCOMPARE(swapped.integer(0), 10000);
    }

    void checkOutcomes() {
        ScriptedInteraction ui;
        QWidget window;
        // Refused: beep, message, the window closes, the file is untouched.
        const QString old = fixture::makeOldPlayer(QDir(m_dir.path()), "Alpha.pdb", "player_1.0b2.sql", "1.0a3");
        const QByteArray before = fixture::fileHash(old);
        {
            Database db;
            QVERIFY(db.open(old));
            QCOMPARE(gui::CheckAndPerformDBUpdates(db, m_catalog, ui, &window), gui::UpdateOutcome::CloseWindow);
        }
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(ui.lastMessage(), QString("Too old alpha database to update."));
        QCOMPARE(fixture::fileHash(old), before);

        // Newer or current: nothing at all.
        const QString newer = fixture::makeOldPlayer(QDir(m_dir.path()), "Newer.pdb", "player_1.0.2.sql", "3.0");
        const QByteArray newerBefore = fixture::fileHash(newer);
        {
            Database db;
            QVERIFY(db.open(newer));
            QCOMPARE(gui::CheckAndPerformDBUpdates(db, m_catalog, ui, &window), gui::UpdateOutcome::Continue);
            QCOMPARE(stamp(db), QString("3.0"));
        }
        QCOMPARE(fixture::fileHash(newer), newerBefore);

        // Read-only and in need of an upgrade: refused with a message, file untouched.
        const QString locked = fixture::makeOldPlayer(QDir(m_dir.path()), "Locked.pdb", "player_1.0.2.sql", "1.0.3");
        const QByteArray lockedBefore = fixture::fileHash(locked);
        {
            Database db;
            QVERIFY(db.open(locked, Database::OpenMode::ReadOnly));
            QCOMPARE(gui::CheckAndPerformDBUpdates(db, m_catalog, ui, &window), gui::UpdateOutcome::CloseWindow);
        }
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(fixture::fileHash(locked), lockedBefore);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("Locked_1.0.3.pdb")));
    }

    void failedBackupAsksToQuit() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "NoBackup.pdb", "player_1.0.2.sql", "1.0.3");
        // A folder in the way of the backup's name makes the copy fail.
        QVERIFY(QDir(m_dir.path()).mkdir("NoBackup_1.0.3.pdb.part"));
        QVERIFY(QDir(m_dir.path()).mkpath("NoBackup_1.0.3.pdb.part/x"));
        Database db;
        QVERIFY(db.open(file));
        ScriptedInteraction ui;
        gui::UpdateDBSheet sheet(db, m_catalog, store::PlayerDBUpgrade::CheckVersion(db), Version::shortVersion(), ui);
        QVERIFY(!sheet.backupMade());
        QSignalSpy quit(&sheet, &gui::UpdateDBSheet::quitRequested);
        sheet.show();
        QVERIFY(quit.wait(2000));
        QCOMPARE(ui.lastMessage(), QString("Error backing up database, Quitting"));
        QCOMPARE(stamp(db), QString("1.0.3"));
        QVERIFY(!db.tableExists("FormationSetsTable"));
    }

    void checkRunsTheSheetModally() {
        const QString file = fixture::makeOldPlayer(QDir(m_dir.path()), "Modal.pdb", "player_1.0.2.sql", "1.0.2a");
        Database db;
        QVERIFY(db.open(file));
        ScriptedInteraction ui;
        QWidget window;
        window.show();
        // exec() waits the two one-second timers of the sheet.
        QCOMPARE(gui::CheckAndPerformDBUpdates(db, m_catalog, ui, &window), gui::UpdateOutcome::Continue);
        QCOMPARE(stamp(db), Version::shortVersion());
        QCOMPARE(gui::CheckAndPerformDBUpdates(db, m_catalog, ui, &window), gui::UpdateOutcome::Continue);
        QVERIFY(ui.messages.isEmpty());
    }
};

QTEST_MAIN(TestUpdateSheet)
#include "tst_updatesheet.moc"
