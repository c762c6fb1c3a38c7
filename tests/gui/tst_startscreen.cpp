// The start screen: agreement, tabs, credits, player databases and links.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "FaultInjection.h"
#include "Version.h"
#include "app/PathPreference.h"
#include "app/ProgramSetup.h"
#include "app/StartScreen.h"
#include "collection/PlayerDBWindow.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "turns/GameTurnWindow.h"
#include "widgets/MilTab.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

// Most tests write the preferences, make the program, replace what opens player windows by
// installFactory() and only then call Open(). The order matters, since Open() can already lead to
// a database being reopened. Tests that need real windows call ProgramSetup::wireWindows()
// instead, and answers to dialogs are queued in the fixture's interaction before the click that
// asks for them.
class TestStartScreen : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // A missing control ends the test program with its name, so callers can use the result
        // directly.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // Records the files main windows were opened on.
    static QStringList *installFactory(App &app) {
        // The factory keeps this pointer and appends to it whenever a window is asked for, so the
        // list must live as long as windows may be opened. The caller owns it; most tests hold it
        // in a unique_ptr.
        auto *opened = new QStringList;
        app.setPlayerWindowFactory([opened, &app](App &, const QString &file) -> QWidget * {
            opened->append(file);
            // An empty widget stands for the main window, so the file need not be a real database.
            // Registering it with a function that returns the file lets the program recognise that
            // the file is open, which openingAnOpenDatabaseBeeps needs.
            auto *w = new QWidget;
            app.registerPlayerWindow(w, [file] { return file; }, {});
            return w;
        });
        return opened;
    }

private slots:
    void firstStartShowsOnlyTheAgreement() {
        AppFixture f;
        // Nothing is written to the preferences, which is what makes this a first start.
        App &app = f.open();
        StartScreen *s = app.startScreen();
        QCOMPARE(s->windowTitle(), QStringLiteral("Zorv Manager 1.0.12"));
        // Index 4 is the agreement page; accepting it leads to index 0.
        QCOMPARE(child<QStackedWidget>(s, "ABPanel")->currentIndex(), 4);
        QVERIFY(!child<MilTab>(s, "MilTab1")->isEnabled());
        // A screen reader reaches the hidden pages' buttons too: their press
        // does nothing before the agreement is accepted.
        QStringList *opened = installFactory(app);
        QAccessibleInterface *newPlayer =
            QAccessible::queryAccessibleInterface(child<QToolButton>(s, "NewPlayerButton"));
        QVERIFY(newPlayer->state().disabled);
        newPlayer->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Gives a delayed reaction time to happen; checking at once could miss a dialog or window
        // that opens from a timer.
        QTest::qWait(300);
        QVERIFY(f.interaction.messages.isEmpty() && f.interaction.fileDialogs.isEmpty());
        QVERIFY(opened->isEmpty());
        auto *agree = child<QCheckBox>(s, "CheckBox1");
        auto *go = child<QPushButton>(s, "Eulabutton");
        QVERIFY(!go->isEnabled());
        agree->setChecked(true);
        QVERIFY(go->isEnabled());
        // Clearing the box again must disable Continue, so the button follows the box both ways
        // and does not merely unlock once.
        agree->setChecked(false);
        QVERIFY(!go->isEnabled());
        agree->setChecked(true);
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(s, "ABPanel")->currentIndex(), 0);
        QVERIFY(child<MilTab>(s, "MilTab1")->isEnabled());
        QVERIFY(child<QToolButton>(s, "NewPlayerButton")->isEnabled());
        delete opened;
        // Written at once, not at quit.
        KelvoPrefHandler onDisk(f.paths().prefsFile);
        // A second handler reads the file itself while the program is still running, so the value
        // cannot come from the program's memory.
        QCOMPARE(onDisk.GetValueForKey("EULAShown"), QStringLiteral("1"));
        // Accepting the agreement also starts the timer for automatic opening, just as a start
        // with the agreement already accepted would.
        QVERIFY(s->autoOpenTimer()->isActive());
    }

    // As earlier versions stored the path, and in a folder Latin-1 cannot name.
    void lastDatabaseReopensAfterStart_data() {
        // Each row gives the folder that holds the database and whether the path is stored in the
        // older form.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("oldForm");
        QTest::newRow("as written before") << "plain" << true;
        QTest::newRow("Cyrillic folder") << QStringLiteral("Пётр 收藏") << false;
    }
    void lastDatabaseReopensAfterStart() {
        QFETCH(QString, folder);
        QFETCH(bool, oldForm);
        AppFixture f;
        QVERIFY(QDir(f.dir.path()).mkdir(folder));
        const QString pdb = QDir(f.dir.filePath(folder)).filePath("army.pdb");
        // An empty file is enough, as the factory does not read it. The QFile is a temporary and
        // closes at the end of the statement.
        QVERIFY(QFile(pdb).open(QIODevice::WriteOnly));
        f.writePrefs({{"EULAShown", "1"},
                      {"LASTOPENEDDB", oldForm ? KelvoPictureStuff::StringToB64(pdb) : PathPreference::Encode(pdb)}});
        // make() builds the program without opening it, which leaves room to install the factory
        // before Open() sets the reopening going.
        App &app = f.make();
        std::unique_ptr<QStringList> opened(installFactory(app));
        app.Open(false);
        QCOMPARE(child<QStackedWidget>(app.startScreen(), "ABPanel")->currentIndex(), 0);
        // The reopening happens after Open() has returned, so the check waits for it. Comparing
        // the whole list also shows that the file was opened just once.
        QTRY_COMPARE(*opened, QStringList{pdb});
        qDeleteAll(app.findChildren<QWidget *>());
    }

    void noReopeningWhenOffOrMissing_data() {
        // Each row breaks one condition for reopening and keeps the other, so a failure tells
        // which condition was not respected.
        QTest::addColumn<QString>("autoLaunch");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("auto-open off") << "FALSE" << true;
        QTest::newRow("file gone") << "TRUE" << false;
    }
    void noReopeningWhenOffOrMissing() {
        QFETCH(QString, autoLaunch);
        QFETCH(bool, fileExists);
        AppFixture f;
        const QString pdb = f.dir.filePath("army.pdb");
        // In the other row the path is stored but no file is made, as if it had been deleted since
        // the last run.
        if (fileExists)
            QVERIFY(QFile(pdb).open(QIODevice::WriteOnly));
        f.writePrefs(
            {{"EULAShown", "1"}, {"AUTOLAUNCH", autoLaunch}, {"LASTOPENEDDB", KelvoPictureStuff::StringToB64(pdb)}});
        App &app = f.make();
        std::unique_ptr<QStringList> opened(installFactory(app));
        app.Open(false);
        // Nothing is expected to happen, so there is no event to wait for; the pause lets a wrong
        // reopening show itself.
        QTest::qWait(50);
        QVERIFY(opened->isEmpty());
        // A missing file is passed over silently, since the user has not asked for anything yet.
        QCOMPARE(f.interaction.beeps, 0);
    }

    void creditsRotateWithoutRepeats() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.open();
        StartScreen *s = app.startScreen();
        auto *tabs = child<MilTab>(s, "MilTab1");
        // activateTab() returns true when the page really changes; the end of the test checks the
        // false case.
        QVERIFY(tabs->activateTab(1));
        QCOMPARE(child<QStackedWidget>(s, "ABPanel")->currentIndex(), 1);
        // The timer runs while the credits on page 1 are shown, changing the name once per 1000
        // ms, and stops when the page is left.
        QVERIFY(s->showTimer()->isActive());
        QCOMPARE(s->showTimer()->interval(), 1000);
        auto *name = child<QLabel>(s, "SpecialOnes");
        QString previous;
        // Calls the timer's work directly, so 200 changes take no waiting. Each name is compared
        // with the one just before it, so a name may return later but not twice in a row. The
        // first pass compares with an empty string, which the check above it has already ruled
        // out.
        for (int i = 0; i < 200; ++i) {
            s->SetRandomName();
            QVERIFY(!name->text().isEmpty());
            QVERIFY(name->text() != previous);
            previous = name->text();
        }
        QVERIFY(tabs->activateTab(2));
        QVERIFY(!s->showTimer()->isActive());
        // The already selected tab: no event.
        QSignalSpy spy(tabs, &MilTab::TabSelected);
        QVERIFY(!tabs->activateTab(2));
        QCOMPARE(spy.count(), 0);
    }

    void turnTrackerOpensWithItsSetUp() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        // Gives the program its real window openers before the start screen appears; a button
        // whose window has no opener is disabled.
        ProgramSetup::wireWindows(app);
        app.Open(false);
        auto *button = child<QToolButton>(app.startScreen(), "TurnsButton");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(app.childWindows().live<GameTurnWindow>().size(), 1);
        GameTurnWindow *tracker = app.childWindows().live<GameTurnWindow>().first();
        QVERIFY(tracker->isVisible());
        // The set-up sheet appears after the tracker, so the check repeats. The first findChild
        // keeps the second from being used on null while the sheet does not exist yet.
        QTRY_VERIFY(tracker->findChild<QWidget *>("SetupTurnsSheet") &&
                    tracker->findChild<QWidget *>("SetupTurnsSheet")->isVisible());
        tracker->close();
    }

    void newPlayerDatabase() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        std::unique_ptr<QStringList> opened(installFactory(app));
        app.Open(false);
        StartScreen *s = app.startScreen();
        // The name has no ending; the database is expected under the name the program settles on,
        // which here is exactly the one chosen.
        const QString file = f.dir.filePath("untitled");
        f.interaction.fileAnswers.enqueue(file);
        QTest::mouseClick(child<QToolButton>(s, "NewPlayerButton"), Qt::LeftButton);
        store::Database db;
        QVERIFY(db.open(file));
        // Opening alone would not prove much, so a table is looked for to show that the new file
        // was really set up as a player database.
        QVERIFY(db.tableExists("UnitsTable"));
        QCOMPARE(*opened, QStringList{file});
        // The path is stored encoded and goes through Decode() before the comparison.
        QCOMPARE(PathPreference::Decode(app.Prefs().GetValueForKey("LASTOPENEDDB")), file);
        // A place where no file can be made: beep, nothing opens.
        f.interaction.fileAnswers.enqueue(f.dir.filePath("untitled/inside.pdb"));
        // "untitled" is a file by now, so it cannot be the folder of another file and the creation
        // must fail.
        QTest::mouseClick(child<QToolButton>(s, "NewPlayerButton"), Qt::LeftButton);
        QCOMPARE(f.interaction.beeps, 1);
        // Still the one window from the first click.
        QCOMPARE(opened->size(), 1);
        qDeleteAll(app.findChildren<QWidget *>());
    }

    // "New Player DB" on a disk that fills up while the database is made: the
    // user is told why, nothing opens, and the file chosen for replacing is
    // still the earlier one (a new name is left free); with room it works.
    void newPlayerDatabaseOnAFullDisk() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        std::unique_ptr<QStringList> opened(installFactory(app));
        app.Open(false);
        // Made before any fault is set up, so the earlier database is complete and its hash can be
        // compared afterwards.
        const QString earlier = fixture::makePlayer(QDir(f.dir.path()), "mine.pdb", Version::shortVersion());
        const QByteArray before = fixture::fileHash(earlier);
        const QString fresh = f.dir.filePath("fresh.pdb");
        faults::installVfs();
        // Limits the faults to the test's own folder.
        faults::setFolder(f.dir.path());
        // Covers both outcomes of the same failure: a file to be replaced, which must stay as it
        // was, and a new name, which must stay unused.
        for (const QString &file : {earlier, fresh}) {
            f.interaction.fileAnswers.enqueue(file);
            // Reset before arming, so the second file starts counting from the beginning and not
            // from where the first stopped.
            faults::resetCount();
            faults::arm(faults::Fault::Full, 1);
            QTest::mouseClick(child<QToolButton>(app.startScreen(), "NewPlayerButton"), Qt::LeftButton);
            // Disarmed right after the click, so the checks and the later successful attempt run
            // without faults.
            faults::disarm();
            QCOMPARE(f.interaction.lastMessage(), QStringLiteral("The player database could not be created."));
            QVERIFY2(f.interaction.messages.last().explanation.contains("disk is full"),
                     qPrintable(f.interaction.messages.last().explanation + " / " + faults::firstFailure()));
        }
        QVERIFY(opened->isEmpty());
        // The same hash means the same content: the earlier file was not opened for writing and
        // then left half changed.
        QCOMPARE(fixture::fileHash(earlier), before);
        QVERIFY(!QFile::exists(fresh));
        // No working file may be left behind either. Hidden files are included in the search, as a
        // leftover could otherwise go unnoticed.
        QCOMPARE(QDir(f.dir.path()).entryList({"*.new"}, QDir::Files | QDir::Hidden), QStringList());
        // The same name as in the failed attempt, which shows that the failure left nothing in the
        // way.
        f.interaction.fileAnswers.enqueue(fresh);
        QTest::mouseClick(child<QToolButton>(app.startScreen(), "NewPlayerButton"), Qt::LeftButton);
        QCOMPARE(*opened, QStringList{fresh});
        // The fault settings belong to the whole process and not to the fixture, so they are
        // cleared for the tests that follow.
        faults::setFolder({});
        qDeleteAll(app.findChildren<QWidget *>());
    }

    // "New Player DB" onto a file a main window has open is refused before
    // anything is deleted; the file remembered is the one the window opened,
    // also when the ".pdb" name was taken and the file kept its own.
    void newPlayerDatabaseOverAnOpenOne() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        // Real windows are needed here, because the check concerns the file the window itself ends
        // up with, and the simple factory would return the name it was given.
        ProgramSetup::wireWindows(app);
        QVERIFY(app.Open(false));
        const QString open = fixture::makePlayer(QDir(f.dir.path()), "army.pdb", Version::shortVersion());
        // The unique_ptr owns this window and is declared after the fixture, so the window is
        // deleted before the program.
        std::unique_ptr<QWidget> window(app.OpenDocument(open));
        QVERIFY(window);
        const QByteArray before = fixture::fileHash(open);
        f.interaction.fileAnswers.enqueue(open);
        QTest::mouseClick(child<QToolButton>(app.startScreen(), "NewPlayerButton"), Qt::LeftButton);
        QCOMPARE(f.interaction.beeps, 1);
        // An unchanged hash shows that the refusal came before the file was touched.
        QCOMPARE(fixture::fileHash(open), before);
        QCOMPARE(PathPreference::Decode(app.Prefs().GetValueForKey("LASTOPENEDDB")), open);

        // "army" is free, "army.pdb" is taken: the new file keeps its name.
        const QString plain = f.dir.filePath("army");
        f.interaction.fileAnswers.enqueue(plain);
        QTest::mouseClick(child<QToolButton>(app.startScreen(), "NewPlayerButton"), Qt::LeftButton);
        // Asks the program itself, so the name under which it registered the window is checked
        // along with the preference below.
        QVERIFY(app.isPlayerDatabaseOpen(plain));
        QCOMPARE(PathPreference::Decode(app.Prefs().GetValueForKey("LASTOPENEDDB")), plain);
        QCOMPARE(fixture::fileHash(open), before);
        // The windows are collected first and deleted afterwards. A QPointer turns null if
        // deleting one window takes another with it, so none is deleted twice.
        QList<QPointer<PlayerDBWindow>> others;
        // The first window is left out, since its unique_ptr deletes it; deleting it here too
        // would free it twice.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<PlayerDBWindow *>(w); main && w != window.get())
                others << main;
        for (const QPointer<PlayerDBWindow> &other : others)
            delete other.data();
    }

    void openingAnOpenDatabaseBeeps() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        std::unique_ptr<QStringList> opened(installFactory(app));
        app.Open(false);
        const QString pdb = f.dir.filePath("a.pdb");
        // The same path twice, one answer for each of the two calls below.
        f.interaction.fileAnswers << pdb << pdb;
        app.startScreen()->SelectPlayerDatabase();
        app.startScreen()->SelectPlayerDatabase();
        // The list holds the path once, so the second call did not reach the factory; it ended in
        // the single beep checked next.
        QCOMPARE(*opened, QStringList{pdb});
        QCOMPARE(f.interaction.beeps, 1);
        QCOMPARE(KelvoPictureStuff::B64ToString(app.Prefs().GetValueForKey("LASTOPENEDDB")), pdb);
        qDeleteAll(app.findChildren<QWidget *>());
    }

    void buttonsAndLinks() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        int editorOpened = 0;
        // Set before Open(), so the start screen finds this opener and offers the button. It is
        // the only opener set here, which leaves other window buttons disabled.
        app.windowOpeners.catalogEditor = [&] { ++editorOpened; };
        app.Open(false);
        StartScreen *s = app.startScreen();
        // The editor opens only after "Go ahead".
        f.interaction.messageAnswers << 1 << 0;
        // The answers are indexes into the message's buttons, "Go ahead" and "Cancel". The first
        // click takes the 1 and is cancelled; the second takes the 0 and opens the editor.
        QTest::mouseClick(child<QToolButton>(s, "EditFiguresButton"), Qt::LeftButton);
        QCOMPARE(editorOpened, 0);
        QCOMPARE(f.interaction.messages.last().title, QStringLiteral("Editing warning"));
        QCOMPARE(f.interaction.messages.last().buttons, (QStringList{"Go ahead", "Cancel"}));
        QTest::mouseClick(child<QToolButton>(s, "EditFiguresButton"), Qt::LeftButton);
        QCOMPARE(editorOpened, 1);
        // Windows without an opener are not offered.
        QVERIFY(!child<QToolButton>(s, "SAPdeiaButton")->isEnabled());
        // This button has a message in place of a window, so it can be pressed although no opener
        // is set.
        QTest::mouseClick(child<QToolButton>(s, "MapEditor"), Qt::LeftButton);
        QVERIFY(f.interaction.lastMessage().startsWith("The Map editor"));
        QTest::mouseClick(child<QToolButton>(s, "BevelButton1"), Qt::LeftButton);
        // Addresses are recorded by the interaction and no browser is started. Comparing the end
        // alone keeps the test independent of the rest of the address.
        QVERIFY(f.interaction.openedUrls.last().toString().endsWith("/forum/"));
        // A label and not a button, so this also checks that the text reacts to a mouse click.
        QTest::mouseClick(child<QLabel>(s, "StaticText32"), Qt::LeftButton);
        QVERIFY(f.interaction.openedUrls.last().toString().endsWith("/directdonate.php"));
        QTest::mouseClick(child<QPushButton>(s, "PushButton1"), Qt::LeftButton);
        QVERIFY(f.interaction.openedUrls.last().toString().endsWith("/donate.php"));
        QTest::mouseClick(child<QToolButton>(s, "BugButton"), Qt::LeftButton);
        QVERIFY(f.interaction.openedUrls.last().toString().startsWith("mailto:"));
        QCOMPARE(child<QLabel>(s, "StaticText6")->text(), QStringLiteral("1.0.12 (10512)"));
    }
};

// Supplies main() and runs the slots; a slot with a matching _data function runs once for each of
// its rows.
QTEST_MAIN(TestStartScreen)
#include "tst_startscreen.moc"
