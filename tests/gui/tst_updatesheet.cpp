// The upgrade sheet and the main window's upgrade check.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "FaultInjection.h"
#include "ScriptedInteraction.h"
#include "Version.h"
#include "app/ProgramSetup.h"
#include "collection/UpdateDBSheet.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <functional>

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

// Takes the one-second pauses out of every upgrade sheet and lets a test act as
// the sheet appears.
class SheetWatcher : public QObject {
public:
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *sheet = qobject_cast<gui::UpdateDBSheet *>(watched)) {
                sheet->setDelays(0, 0);
                if (onShow)
                    onShow();
            }
        return false;
    }
};

// The program on a data folder holding the small catalog, opening player
// databases through its main window as a user does (which runs the upgrade).
struct Program {
    AppFixture fixture;
    SheetWatcher watcher;

    Program() {
        QDir().mkpath(fixture.dir.filePath("data"));
        fixture::makeCatalog(QDir(fixture.dir.filePath("data")));
        fixture.writePrefs(
            {{PrefKeys::EULAShown, "1"}, {PrefKeys::AutoLaunch, "FALSE"}, {PrefKeys::PlayFlipSound, "FALSE"}});
        gui::App &app = fixture.make();
        gui::ProgramSetup::wireWindows(app);
        app.Open(false);
        qApp->installEventFilter(&watcher);
    }
    ~Program() { qApp->removeEventFilter(&watcher); }
    QWidget *open(const QString &file) { return fixture.app->openPlayerWindow(file); }
    ScriptedInteraction &ui() { return fixture.interaction; }
    QDir folder() const { return QDir(fixture.dir.path()); }
};

QStringList dumpOf(const QString &file) {
    Database db;
    return db.open(file) ? fixture::dump(db) : QStringList{"cannot open " + file};
}

// The upgrade of a copy run from its start to its end without a fault.
QStringList uninterruptedUpgrade(const QDir &dir, const QString &script, const QString &version, Database &catalog) {
    const QString file = fixture::makeOldPlayer(dir, "Uninterrupted.pdb", script, version);
    Database db;
    db.open(file);
    const auto check = store::PlayerDBUpgrade::CheckVersion(db);
    store::PlayerDBUpgrade(db, catalog, check.entry).runAll();
    return fixture::dump(db);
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

    // A step whose writes the database refuses (here a trigger on the units)
    // stops the upgrade there: the user is told with the database's reason, the
    // window does not open, and the file stays at the last finished step. Once
    // the writes are allowed again, opening the file resumes the upgrade, which
    // ends as an uninterrupted one.
    void refusedStepStopsTheUpgradeInTheMainWindow() {
        Program program;
        const QDir dir = program.folder();
        const QString file = fixture::makeOldPlayer(dir, "Refused.pdb", "player_1.0b2.sql", "1.0 fc5");
        {
            Database db;
            QVERIFY(db.open(file));
            QCOMPARE(db.execute("CREATE TRIGGER Refuse BEFORE UPDATE ON UnitsTable BEGIN "
                                "SELECT RAISE(ABORT, 'the units are locked'); END"),
                     0);
        }
        QVERIFY(!program.open(file));
        QCOMPARE(program.ui().lastMessage(), QString("The database could not be updated."));
        const QString why = program.ui().messages.last().explanation;
        QVERIFY2(why.contains("the units are locked") && why.contains("Step 5 of 12"), qPrintable(why));
        {
            Database db;
            QVERIFY(db.open(file));
            QCOMPARE(stamp(db), QString("1.0 fc5"));
            // Do14FixUpdate, the first step that writes units, is the next to run.
            QCOMPARE(store::PlayerDBUpgrade::CheckVersion(db).stepsDone, 4);
            QCOMPARE(db.execute("DROP TRIGGER Refuse"), 0);
        }
        QVERIFY(program.open(file));
        QCOMPARE(dumpOf(file), uninterruptedUpgrade(dir, "player_1.0b2.sql", "1.0 fc5", m_catalog));
    }

    // A write that fails in the middle of a step (a full disk, a drive that
    // fails): the step is rolled back whole with its progress, the user hears
    // the database's reason, and the upgrade resumes at that step once the disk
    // has room. The first row is a disk that is full for one write only (the
    // rollback frees the journal's room), so that the step's later statements
    // would go through if they ran outside its transaction.
    void failedWriteRollsTheStepBack_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full at the step's first write, room again after") << "full" << 1 << 1 << "disk is full";
        QTest::newRow("write torn short by a full disk") << "torn" << 2 << -1 << "disk is full";
        QTest::newRow("I/O error from the third write on") << "ioerr" << 3 << -1 << "disk I/O error";
    }
    void failedWriteRollsTheStepBack() {
        QFETCH(QString, fault);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(QString, reason);
        Program program;
        const QDir dir = program.folder();
        // Do19FixUpdate (the figure swap) is the first of three steps.
        const QString file = fixture::makeOldPlayer(dir, "Full.pdb", "player_1.0.1b1.sql", "1.0.1 b1");
        const QStringList before = dumpOf(file);
        faults::installVfs();
        faults::setFolder(dir.path());
        program.watcher.onShow = [&] {
            faults::resetCount();
            faults::arm(faults::faultFromName(fault), at, count);
        };
        QVERIFY(!program.open(file));
        faults::disarm();
        program.watcher.onShow = {};
        QVERIFY(faults::failures() > 0);
        QCOMPARE(program.ui().lastMessage(), QString("The database could not be updated."));
        const QString why = program.ui().messages.last().explanation;
        QVERIFY2(why.contains(reason) && why.contains("Step 1 of 3"), qPrintable(why));
        QCOMPARE(dumpOf(file), before);

        QVERIFY(program.open(file));
        QCOMPARE(dumpOf(file), uninterruptedUpgrade(dir, "player_1.0.1b1.sql", "1.0.1 b1", m_catalog));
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
