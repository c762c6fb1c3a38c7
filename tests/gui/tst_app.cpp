// The application object: start-up, menus, documents, unhandled errors.
#include "AppFixture.h"
#include "app/CatalogFiles.h"
#include "app/PrefsWindow.h"
#include "app/StartScreen.h"
#include "app/ZorvApplication.h"
#include "store/Database.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QUrlQuery>
#include <QtTest>

#include <stdexcept>

using namespace zorv;
using namespace zorv::gui;

// Throws from its event handler, as a faulty window would.
class FaultyWidget : public QObject {
public:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::User)
            FaultyWidget_Action();
        return QObject::event(e);
    }
    void FaultyWidget_Action();
};

[[gnu::noinline]] void FaultyWidget::FaultyWidget_Action() {
    throw std::runtime_error("the list was empty");
}

class TestApp : public QObject {
    Q_OBJECT

private slots:
    void firstStartMakesCatalogWithoutBackup() {
        AppFixture f;
        App &app = f.open();
        const QString data = f.paths().dataDir;
        QVERIFY(QFile::exists(CatalogFiles::catalogPath(data)));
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
        f.app.reset();
        f.open();
        QVERIFY(QFile::exists(CatalogFiles::backupPath(f.paths().dataDir)));
    }

    void unreadableCatalogQuitsWithMessage() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QFile bad(CatalogFiles::catalogPath(f.paths().dataDir));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'z'));
        bad.close();
        App &app = f.make();
        QVERIFY(!app.Open(false));
        QCOMPARE(f.interaction.lastMessage(), QStringLiteral("Error opening Figures database, Quitting."));
        QVERIFY(!app.startScreen());
    }

    void switchesFromPreferences() {
        AppFixture f;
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
        KelvoPrefHandler prefs(f.paths().prefsFile);
        QCOMPARE(prefs.GetValueForKey("PrintSettings"), QStringLiteral("setup-string"));
        QVERIFY(!prefs.GetValueForKey("LASTOPENEDDB").isEmpty());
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
        QCOMPARE(browse->isEnabled(), developer);
        if (developer) {
            browse->trigger();
            QWidget *browser = nullptr;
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
        app.OpenDocument(pdb); // already open: beep only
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
        qapp->setApp(&app);
        app.AddToLogStack("opened roster");
        f.interaction.messageAnswers.enqueue(0); // "Send Email"
        FaultyWidget faulty;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&faulty, &event);
        QCOMPARE(f.interaction.messages.size(), 1);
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
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "GlobalStatShowWindow")
                w->close();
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
        QCOMPARE(open.size(), 3);
        f.app.reset();
        for (const QPointer<QWidget> &w : open)
            QVERIFY(w.isNull());
    }

    void userCommentMail() {
        AppFixture f;
        App &app = f.open();
        app.CreateUserCommentMail();
        const QUrlQuery mail(f.interaction.openedUrls.value(0));
        QCOMPARE(mail.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Zorv Manager User Comment"));
        QVERIFY(mail.queryItemValue("body", QUrl::FullyDecoded).endsWith("\nMy comments and/or suggestions are:\n"));
    }

    void pageSetupKeepsTheUsersChoice() {
        AppFixture f;
        App &app = f.open();
        f.interaction.dialogAnswers.enqueue(false);
        app.PageSetup(nullptr);
        QVERIFY(app.mPrintSettings.isEmpty());
        f.interaction.dialogAnswers.enqueue(true);
        app.PageSetup(nullptr);
        QVERIFY(app.mPrintSettings.contains("landscape"));
        QCOMPARE(f.interaction.pageSetups, 2);
    }
};

int main(int argc, char **argv) {
    ZorvApplication app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app.moc"
