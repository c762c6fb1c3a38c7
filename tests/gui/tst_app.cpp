// The application object: start-up, menus, documents, unhandled errors.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "FaultInjection.h"
#include "Version.h"
#include "app/CatalogFiles.h"
#include "app/PathPreference.h"
#include "app/PrefsWindow.h"
#include "app/ProgramSetup.h"
#include "app/StartScreen.h"
#include "app/ZorvApplication.h"
#include "collection/PlayerDBWindow.h"
#include "store/Database.h"
#include "store/Integrity.h"
#include "widgets/MilTab.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace zorv;
using namespace zorv::gui;

// Throws from its event handler, as a faulty window would.
class FaultyWidget : public QObject {
public:
    // A user event throws before the base handler is reached, so sendEvent has no result to hand
    // back unless something on the delivery path catches the exception. Other event types go to
    // QObject as usual.
    bool event(QEvent *e) override {
        if (e->type() == QEvent::User)
            FaultyWidget_Action();
        return QObject::event(e);
    }
    void FaultyWidget_Action();
};

// Kept out of line so that it stays a function of its own and is not folded into event():
// unhandledErrorOffersAMailAndGoesOn looks for this name in the body of the error mail.
[[gnu::noinline]] void FaultyWidget::FaultyWidget_Action() {
    // The text comes back twice in that test: after "Exception: " in the message shown, and after
    // "Message:" in the mail.
    throw std::runtime_error("the list was empty");
}

// QTest runs each private slot as a test, except those ending in _data, which supply the rows for
// the test of the same name. Each test builds its own AppFixture, so folders, recorded messages
// and the application are not shared. What belongs to the whole process, such as the armed fault
// or the App known to ZorvApplication, has to be put back by the test that set it.
class TestApp : public QObject {
    Q_OBJECT

private slots:
    void firstStartMakesCatalogWithoutBackup() {
        AppFixture f;
        App &app = f.open();
        const QString data = f.paths().dataDir;
        QVERIFY(QFile::exists(CatalogFiles::catalogPath(data)));
        // A backup is taken by a start that finds a catalog already there. This start has just
        // made the catalog, so there is none yet.
        QVERIFY(!QFile::exists(CatalogFiles::backupPath(data)));
        QVERIFY(app.Figures().isOpen());
        QVERIFY(app.Figures().tableExists("FigureTable"));
        QVERIFY(app.startScreen() && app.startScreen()->isVisible());
        QVERIFY(f.interaction.messages.isEmpty());
        // No preferences file: the defaults.
        QVERIFY(app.mPlayFlip && app.mAutoOpen && app.mOwnStats);
        QVERIFY(!app.mUseROZ && !app.mAutoCheck && !app.mDebugMenu);
    }

    void secondStartMakesTheBackupOnce() {
        AppFixture f;
        f.open();
        // The first application has to be gone before the second start. The fixture stays, and
        // with it the data folder, so the second open() finds the catalog that the first one made.
        f.app.reset();
        f.open();
        QVERIFY(QFile::exists(CatalogFiles::backupPath(f.paths().dataDir)));
    }

    void unreadableCatalogQuitsWithMessage() {
        AppFixture f;
        // No application has run yet, and QFile::open does not create missing folders.
        QDir().mkpath(f.paths().dataDir);
        QFile bad(CatalogFiles::catalogPath(f.paths().dataDir));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The file exists and is not empty, but holds no database. The start therefore takes the
        // path for opening a catalog, with its own message, and not the one for creating it.
        bad.write(QByteArray(4096, 'z'));
        bad.close();
        // make() gives an application that is not opened yet, so the test can call Open itself and
        // look at its result.
        App &app = f.make();
        QVERIFY(!app.Open(false));
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("Error opening Figures database, Quitting."));
        QVERIFY(!app.startScreen());
    }

    // A disk full while the catalog is made: the program says so and quits,
    // leaving no empty catalog that the next start would take for the real
    // one; the next start makes it.
    void catalogThatCannotBeMadeLeavesNoFile() {
        AppFixture f;
        QVERIFY(QDir().mkpath(f.paths().dataDir));
        faults::installVfs();
        faults::setFolder(f.paths().dataDir);
        faults::resetCount();
        faults::arm(faults::Fault::Full, 3);
        App &app = f.make();
        // The result is kept and checked only after the fault is lifted. A QVERIFY that fails
        // returns from the slot at once, and the fault would then still be armed for the tests
        // that follow.
        const bool opened = app.Open(false);
        faults::disarm();
        faults::setFolder({});
        QVERIFY(!opened);
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("Error creating Figures database, Quitting."));
        QVERIFY(!QFile::exists(CatalogFiles::catalogPath(f.paths().dataDir)));
        f.app.reset();
        // Same fixture and same data folder, now without the fault: since no half-made file was
        // left, this start takes the creating path again and gets its tables.
        App &again = f.make();
        QVERIFY(again.Open(false));
        QVERIFY(again.Figures().tableExists("FigureTable"));
    }

    // The backup that cannot be made at start, and preferences that cannot be
    // written when the agreement is accepted and at quit: each is told (the
    // program goes on); the backup is made at a later start.
    void writesThatFailAtStartAndQuitAreTold() {
        AppFixture f;
        // A start with a catalog and no backup yet; a folder stands where the
        // backup's copy would go, and a file where the preferences' folder would be.
        {
            // The first start makes the catalog but no backup, so the backup falls due at the next
            // start, the one under test.
            f.open();
            f.app.reset();
        }
        const QString data = f.paths().dataDir;
        // The inner folder keeps ".part" from being empty, so a plain file remove or rmdir cannot
        // clear it out of the way.
        QVERIFY(QDir().mkpath(CatalogFiles::backupPath(data) + ".part/inside"));
        QVERIFY(QDir(QFileInfo(f.paths().prefsFile).absolutePath()).removeRecursively());
        // An empty file now bears the name of the preferences' folder. The folder can then neither
        // be used nor made again, and each attempt to write the preferences fails.
        QFile blocker(QFileInfo(f.paths().prefsFile).absolutePath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Counting starts afresh here: message 1 is the backup at start, message 2 the preferences
        // at "Continue", message 3 the preferences at quit.
        f.interaction.messages.clear();
        App &app = f.make();
        QVERIFY(app.Open(false));
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("The figures database could not be backed up."));
        QVERIFY(!QFile::exists(CatalogFiles::backupPath(data)));

        StartScreen *s = app.startScreen();
        // The click goes to the left edge at half height, where the box itself is drawn. A
        // QCheckBox reacts only over its box and label, so the middle of a wide one could miss.
        QTest::mouseClick(s->findChild<QCheckBox *>("CheckBox1"), Qt::LeftButton, {},
                          QPoint(4, s->findChild<QCheckBox *>("CheckBox1")->height() / 2));
        QTest::mouseClick(s->findChild<QPushButton *>("Eulabutton"), Qt::LeftButton);
        QCOMPARE(f.interaction.messages.size(), 2);
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("The preferences could not be saved."));
        QVERIFY(f.interaction.messages.last().explanation.contains(f.paths().prefsFile));
        // The click is queued so that it happens inside exec(). A quit asked for before the event
        // loop runs would have no loop to end.
        QTimer::singleShot(0, s, [s] { QTest::mouseClick(s->findChild<QToolButton *>("QuitButton"), Qt::LeftButton); });
        // Preferences that cannot be saved do not turn the quit into a failure: the status is
        // still 0.
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(f.interaction.messages.size(), 3);
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("The preferences could not be saved."));

        // Only the obstacle to the backup is removed. The file in place of the preferences' folder
        // stays, and the count of 3 below shows that this start reports nothing.
        QVERIFY(QDir(CatalogFiles::backupPath(data) + ".part").removeRecursively());
        f.app.reset();
        f.open();
        QVERIFY(CatalogFiles::hasSoundBackup(data));
        QCOMPARE(f.interaction.messages.size(), 3);
    }

    void switchesFromPreferences() {
        AppFixture f;
        // Each value differs from what its switch would otherwise give. PLAYFLIPSOUND is on by
        // default, so "true" in small letters has to switch it off; USE_ROZ is a proper "TRUE" but
        // is overruled by PREF_OWNTATS being "FALSE"; AUTOLAUNCH turns off a default that is on.
        f.writePrefs({{"PLAYFLIPSOUND", "true"},
                      {"USE_ROZ", "TRUE"},
                      {"PREF_OWNTATS", "FALSE"},
                      {"AUTOLAUNCH", "FALSE"},
                      {"PrintSettings", "{}"}});
        App &app = f.open();
        QVERIFY(!app.mPlayFlip); // only exactly "TRUE" is true
        QVERIFY(!app.mUseROZ);   // stat card fields need own stats
        QVERIFY(!app.mAutoOpen);
        QCOMPARE(app.mPrintSettings, QStringLiteral("{}"));
    }

    void closeWritesPrintSettingsAndPreferences() {
        AppFixture f;
        App &app = f.open();
        app.mPrintSettings = "setup-string";
        app.StoreLastOpenedFile(f.dir.filePath("a.pdb"));
        app.Close();
        // A handler of its own reads the file again, so the values checked are those on disk and
        // not those the application holds in memory.
        KelvoPrefHandler prefs(f.paths().prefsFile);
        QCOMPARE(prefs.GetValueForKey("PrintSettings"), QStringLiteral("setup-string"));
        QVERIFY(!prefs.GetValueForKey("LASTOPENEDDB").isEmpty());
    }

    // Quit closes the main windows, writes what changed in the session and ends
    // the event loop with status 0; the start screen, which refuses to close,
    // does not stand in the way.
    void quitEndsTheRun_data() {
        // Both rows run the same test body and differ only in what asks for the quit, so the
        // button and the menu item are held to the same result.
        QTest::addColumn<QString>("way");
        QTest::newRow("Quit button") << "QuitButton";
        QTest::newRow("File Quit") << "FileQuit";
    }
    void quitEndsTheRun() {
        QFETCH(QString, way);
        AppFixture f;
        // With the agreement already marked as shown, the test can go straight to opening a
        // document.
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        // Comes before Open, and puts the program's real windows in place, where other tests set a
        // window factory of their own.
        ProgramSetup::wireWindows(app);
        QVERIFY(app.Open(false));
        // The name in Cyrillic letters checks that a path outside ASCII survives being written to
        // the preferences and decoded again.
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "Армия.pdb", Version::shortVersion());
        // A QPointer turns null when its widget is deleted. A plain pointer would dangle after the
        // quit and could not tell the two cases apart.
        QPointer<QWidget> window = app.OpenDocument(file);
        QVERIFY(window);
        app.mPrintSettings = "setup-string";
        QVERIFY(!app.startScreen()->close()); // its own close box does nothing
        // Runs once exec() has started. Capturing by reference is sound because exec() returns
        // before this slot, and so its locals, are gone.
        QTimer::singleShot(0, app.startScreen(), [&] {
            if (way == "QuitButton")
                QTest::mouseClick(app.startScreen()->findChild<QToolButton *>("QuitButton"), Qt::LeftButton);
            else
                app.startScreen()->findChild<QAction *>("FileQuit")->trigger();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(window.isNull()); // closed and deleted
        KelvoPrefHandler onDisk(f.paths().prefsFile);
        QCOMPARE(PathPreference::Decode(onDisk.GetValueForKey("LASTOPENEDDB")), file);
        QCOMPARE(onDisk.GetValueForKey("PrintSettings"), QStringLiteral("setup-string"));
    }

    // A main window that keeps to its own rule (a builder is open) cancels the
    // quit: nothing is written and the run goes on. A failure quit ends anyway.
    void quitIsCancelledByAWindowThatStays() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        ProgramSetup::wireWindows(app);
        QVERIFY(app.Open(false));
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "busy.pdb", Version::shortVersion());
        QPointer<PlayerDBWindow> window = qobject_cast<PlayerDBWindow *>(app.OpenDocument(file));
        QVERIFY(window);
        // The lease stands for an open builder. It is held to the end of the slot, so the window
        // refuses to close during both the quit and the failure quit.
        WindowLease lease = window->OpenedBattleManager();
        // Taken after the document was opened, so a difference later could come only from the
        // attempt to quit.
        const QByteArray before = fixture::fileHash(f.paths().prefsFile);
        QVERIFY(!app.Quit());
        QCOMPARE(f.interaction.beeps, 1);
        QVERIFY(window && window->isVisible());
        QCOMPARE(fixture::fileHash(f.paths().prefsFile), before);

        // Queued for the same reason as a normal quit: it needs a running loop to end. The status
        // of 1 tells this end from a normal one.
        QTimer::singleShot(0, &app, [&] { app.QuitAfterFailure(); });
        QCOMPARE(QCoreApplication::exec(), 1);
        // The cancelled quit left the file as it was; the failure quit does write the session's
        // changes, although the window still refuses to close.
        QVERIFY(KelvoPrefHandler(f.paths().prefsFile).GetDictionary().contains("LASTOPENEDDB"));
        // The window may have outlived the quit, so the test deletes it. If it is already gone,
        // the QPointer gives null and the delete does nothing.
        delete window.data();
    }

    // Documents given before the agreement was accepted wait for "Continue".
    void documentsWaitForTheAgreement() {
        AppFixture f;
        App &app = f.make();
        QStringList opened;
        // The test owns these windows. Declared after the fixture, they are destroyed before it,
        // and so before the application they are registered with.
        std::vector<std::unique_ptr<QWidget>> windows;
        app.setPlayerWindowFactory([&](App &, const QString &file) -> QWidget * {
            opened << file;
            windows.push_back(std::make_unique<QWidget>());
            // The function handed over tells the application which file the window shows. That is
            // how a document that is already open can be recognised further down.
            app.registerPlayerWindow(windows.back().get(), [file] { return file; }, {});
            return windows.back().get();
        });
        QVERIFY(app.Open(false));
        const QString pdb = f.dir.filePath("mine.pdb");
        app.OpenDocuments({pdb});
        // Gives the event loop time to run anything queued, so that the empty list means "held
        // back" and not "not yet reached".
        QTest::qWait(20);
        QVERIFY(opened.isEmpty());
        StartScreen *s = app.startScreen();
        s->findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        QTest::mouseClick(s->findChild<QPushButton *>("Eulabutton"), Qt::LeftButton);
        // Checked without waiting: the held documents are opened within the click itself.
        QCOMPARE(opened, QStringList{pdb});
        // Once accepted, a document handed over opens at once; an open one beeps.
        app.OpenDocuments({pdb, f.dir.filePath("other.pdb")});
        // Of the two files, mine.pdb is open already and gives the one beep; only other.pdb adds
        // to the list, which goes from 1 to 2.
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(f.interaction.beeps, 1);
    }

    // A catalog with bad pages: the user is told at start and offered the
    // restore from a sound backup, which brings the catalog back.
    void damagedCatalogOffersTheBackup() {
        AppFixture f;
        const QString data = f.paths().dataDir;
        QDir().mkpath(data);
        // The catalog is put there before the first start, so that start finds one and takes the
        // backup at once.
        const QString catalog = fixture::makeCatalog(QDir(data));
        f.open(); // takes the backup of the sound catalog
        QVERIFY(f.interaction.messages.isEmpty());
        // The application lets go of the catalog before the file is damaged underneath it.
        f.app.reset();
        QVERIFY(fixture::damageTable(catalog, "FigureTable"));
        // Has to be queued before open(), because the question is asked during the start.
        f.interaction.messageAnswers.enqueue(0); // "Restore Backup"
        App &app = f.open();
        // Two messages: the question about the damage, then the report that the restore worked.
        QCOMPARE(f.interaction.messages.size(), 2);
        QCOMPARE(f.interaction.messages.first().message, QStringLiteral("The figures database is damaged."));
        QCOMPARE(f.interaction.messages.first().buttons, (QStringList{"Restore Backup", "Continue"}));
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("The figures database was restored from its backup."));
        QVERIFY(store::QuickCheck(app.Figures()).isEmpty());
        // A sound but empty table would pass the quick check too, so the rows are counted as well.
        store::Statement figures = app.Figures().prepare("SELECT count(*) FROM FigureTable");
        QVERIFY(figures.next() && figures.integer(0) > 0);
        QVERIFY(app.startScreen());

        // Without a sound backup there is nothing to offer, only the news.
        f.app.reset();
        QVERIFY(QFile::remove(CatalogFiles::backupPath(data)));
        QVERIFY(fixture::damageTable(catalog, "FigureTable"));
        f.open();
        // Two messages from the first part and one now. No answer was queued, as the single "OK"
        // leaves nothing to choose.
        QCOMPARE(f.interaction.messages.size(), 3);
        QCOMPARE(f.interaction.messages.last().buttons, QStringList{"OK"});
        QVERIFY(!QFile::exists(CatalogFiles::backupPath(data))); // and no backup of the damage
    }

    // The page flip sound is loaded once the start screen is on the screen, not
    // before: a user's first tab change after that plays it.
    void flipSoundIsReadyOnceTheStartScreenShows() {
        AppFixture f;
        // The sound has to lie in the data folder before the application starts, so the folder is
        // made and filled ahead of open().
        const QString extras = QDir(f.paths().dataDir).filePath("extras");
        QVERIFY(QDir().mkpath(extras));
        QVERIFY(
            QFile::copy(QCoreApplication::applicationDirPath() + "/data/extras/flip001.wav", extras + "/flip001.wav"));
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.open();
        StartScreen *screen = app.startScreen();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QTest::qWait(100); // the first paint, well before the one-second fallback
        // Watches the signal and not the loudspeaker, so the test needs no sound device to tell
        // whether the flip was played.
        QSignalSpy flips(&app, &App::FlipPlayed);
        auto *tabs = screen->findChild<MilTab *>("MilTab1");
        // Index 1 is the second tab. The click has to land on a tab other than the current one, or
        // there would be no change to play a sound for.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(flips.size(), 1);
    }

    void debugItemsFollowTheDeveloperSwitch_data() {
        QTest::addColumn<bool>("developer");
        QTest::newRow("Alt held") << true;
        QTest::newRow("plain start") << false;
    }
    void debugItemsFollowTheDeveloperSwitch() {
        QFETCH(bool, developer);
        AppFixture f;
        App &app = f.open(developer);
        auto *browse = app.startScreen()->findChild<QAction *>("DebugFigures");
        QVERIFY(browse);
        // The item exists in both rows; the developer switch decides only whether it is enabled.
        QCOMPARE(browse->isEnabled(), developer);
        if (developer) {
            browse->trigger();
            QWidget *browser = nullptr;
            // The menu action returns no window, so the browser is looked up by object name among
            // the top-level widgets, counting only one that is visible.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "BrowserWindow" && w->isVisible())
                    browser = w;
            QVERIFY(browser);
            browser->close();
        }
        QVERIFY(app.startScreen()->findChild<QAction *>("PrefItem"));
        QCOMPARE(app.startScreen()->findChild<QAction *>("FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    void documentsFromTheDesktop() {
        AppFixture f;
        App &app = f.open();
        QStringList opened;
        app.setPlayerWindowFactory([&](App &, const QString &file) -> QWidget * {
            opened << file;
            auto *w = new QWidget;
            app.registerPlayerWindow(w, [file] { return file; }, {});
            return w;
        });
        const QString pdb = f.dir.filePath("mine.pdb");
        app.OpenDocument(f.dir.filePath("scenario.xml")); // another type: ignored
        QVERIFY(opened.isEmpty());
        app.OpenDocument(pdb);
        QCOMPARE(opened, QStringList{pdb});
        // QDir::filePath leaves "sub/.." in the path, and no folder "sub" is made here. The file
        // counts as open only if the paths are compared in a cleaned form, not letter by letter.
        app.OpenDocument(QDir(f.dir.path()).filePath("sub/../mine.pdb")); // already open: beep only
        QCOMPARE(opened.size(), 1);
        QCOMPARE(f.interaction.beeps, 1);
        qDeleteAll(app.findChildren<QWidget *>());
    }

    void messagesOfTheShell() {
        AppFixture f;
        App &app = f.open();
        app.ComingSoon();
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("Coming soon to a screen near you!"));
        app.MapEditorComingSoon();
        QVERIFY(f.interaction.lastMessage().startsWith("The Map editor is a huge task"));
    }

    void unhandledErrorOffersAMailAndGoesOn() {
        AppFixture f;
        App &app = f.open();
        auto *qapp = qobject_cast<ZorvApplication *>(QCoreApplication::instance());
        QVERIFY(qapp);
        // Ties the error handler to this test's application. It is undone at the end of the test,
        // since the application goes with the fixture while the ZorvApplication lives on until
        // main() returns.
        qapp->setApp(&app);
        // This line is expected again under "Codedump:" in the mail.
        app.AddToLogStack("opened roster");
        f.interaction.messageAnswers.enqueue(0); // "Send Email"
        FaultyWidget faulty;
        QEvent event(QEvent::User);
        // sendEvent delivers at once and leaves the event with the caller, so the same one can be
        // sent again below. That the next line is reached at all shows that the exception was
        // caught on the way.
        QCoreApplication::sendEvent(&faulty, &event);
        QCOMPARE(f.interaction.messages.size(), 1);
        // A reference into the recorded list: it must not be used after the second send, which may
        // add a message and move the entries.
        const MessageRequest &m = f.interaction.messages.first();
        QCOMPARE(m.title, QStringLiteral("A program error occured"));
        QCOMPARE(m.message, QStringLiteral("Exception: the list was empty"));
        QCOMPARE(m.explanation,
                 QStringLiteral("You can send this error to to the devteam to help us make a better version."));
        QCOMPARE(m.buttons, (QStringList{"Send Email", "Continue"}));
        QCOMPARE(f.interaction.openedUrls.size(), 1);
        const QUrlQuery mail(f.interaction.openedUrls.first());
        QCOMPARE(mail.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Zorv Manager Bugreport"));
        const QString body = mail.queryItemValue("body", QUrl::FullyDecoded);
        QVERIFY2(body.contains("Event FaultyWidget_Action()"), qPrintable(body));
        QVERIFY(body.contains("Message:the list was empty"));
        QVERIFY(body.contains("Codedump:\nopened roster"));
        // "Continue" sends nothing.
        f.interaction.messageAnswers.enqueue(1);
        QCoreApplication::sendEvent(&faulty, &event);
        // Still the one address from the first round, so the answer 1 opened no further mail.
        QCOMPARE(f.interaction.openedUrls.size(), 1);
        qapp->setApp(nullptr);
    }

    void oneCatalogStatWindowPerFigure() {
        AppFixture f;
        App &app = f.open();
        app.ShowGlobalInspector(1);
        QCOMPARE(f.interaction.beeps, 0);
        QVERIFY(app.GlobalInspectList().isOpen(1));
        app.ShowGlobalInspector(1);
        QCOMPARE(f.interaction.beeps, 1);
        // ShowGlobalInspector hands back no window here, so it is found by its object name and
        // closed as a user would close it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "GlobalStatShowWindow")
                w->close();
        // The list may let go of the figure only after the event loop has run, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(!app.GlobalInspectList().isOpen(1));
    }

    // The windows the application opens are one registry: the preferences are
    // one of a kind, and every window goes with the application.
    void windowsOfTheApplicationGoWithIt() {
        AppFixture f;
        App &app = f.open(true);
        app.ShowPreferences();
        app.ShowPreferences();
        QCOMPARE(app.childWindows().live<PrefsWindow>().size(), 1);
        app.ShowGlobalInspector(1);
        app.BrowseCatalog();
        QList<QPointer<QWidget>> open;
        for (QWidget *w : app.childWindows().live())
            open << w;
        // One preferences window despite two calls, one figure window and one catalog browser make
        // 3.
        QCOMPARE(open.size(), 3);
        // From here on "app" refers to a destroyed object. The pointers were copied out beforehand
        // because the registry goes with it.
        f.app.reset();
        for (const QPointer<QWidget> &w : open)
            QVERIFY(w.isNull());
    }

    void userCommentMail() {
        AppFixture f;
        App &app = f.open();
        app.CreateUserCommentMail();
        // value(0) gives an empty address when no mail was opened, so the test then fails at the
        // comparison and does not read past the end of the list.
        const QUrlQuery mail(f.interaction.openedUrls.value(0));
        QCOMPARE(mail.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Zorv Manager User Comment"));
        QVERIFY(mail.queryItemValue("body", QUrl::FullyDecoded).endsWith("\nMy comments and/or suggestions are:\n"));
    }

    void pageSetupKeepsTheUsersChoice() {
        AppFixture f;
        App &app = f.open();
        // The answer false stands for a cancelled dialog, which must leave the settings empty. The
        // later true stands for an accepted one.
        f.interaction.dialogAnswers.enqueue(false);
        app.PageSetup(nullptr);
        QVERIFY(app.mPrintSettings.isEmpty());
        f.interaction.dialogAnswers.enqueue(true);
        app.PageSetup(nullptr);
        QVERIFY(app.mPrintSettings.contains("landscape"));
        // Both calls showed the dialog; the cancelled one counts too.
        QCOMPARE(f.interaction.pageSetups, 2);
    }
};

int main(int argc, char **argv) {
    // Has to be a ZorvApplication, as the test of unhandled errors casts the application instance
    // to it, and has to exist before any widget is made.
    ZorvApplication app(argc, argv);
    TestApp test;
    // qExec returns 0 when all tests pass, which makes it fit as the exit status of the program.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app.moc"
