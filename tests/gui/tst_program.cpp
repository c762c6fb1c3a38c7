// The program as a user runs it: the real executable started as a process on a
// virtual X server, driven through the window system's own input (a mouse click
// on "Quit", Ctrl+Q on the keyboard) and a second launch from the desktop.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "Version.h"
#include "app/CatalogFiles.h"
#include "app/KelvoPrefHandler.h"
#include "app/PathPreference.h"
#include "app/StartScreen.h"
#include "store/Database.h"
#include "store/Integrity.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using namespace zorv;

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_xserver;
    QString m_display;
    QString m_program;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString prefsFile() const { return path("config/Zorv_Prefs"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("XDG_DOCUMENTS_DIR", path("home"));
        return env;
    }

    void launch(QProcess &process, const QStringList &documents) const {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_program, documents);
    }

    QString xdotool(const QStringList &args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start("xdotool", args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The X window whose title is exactly title, once it is shown (with no
    // timeout: whether it is shown now).
    QString waitForWindow(const QString &title, int timeoutMs = 20000) const {
        QElapsedTimer clock;
        clock.start();
        // xdotool takes a POSIX pattern: escape its special characters only.
        QString pattern = "^";
        for (QChar c : title)
            pattern += (QStringLiteral(".^$*+?()[]{}|\\").contains(c) ? QStringLiteral("\\") : QString()) + c;
        pattern += '$';
        do {
            const QString found = xdotool({"search", "--onlyvisible", "--name", pattern});
            if (!found.isEmpty())
                return found.split('\n').first();
            QTest::qWait(100);
        } while (clock.elapsed() < timeoutMs);
        return {};
    }

    // Where the start screen's Quit button lies in its window: the same window
    // laid out here at its size, which does not depend on the platform.
    static QPoint quitButtonCentre() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        gui::App &app = f.open();
        gui::StartScreen *screen = app.startScreen();
        screen->resize(760, 600);
        QTest::qWait(10);
        auto *quit = screen->findChild<QToolButton *>("QuitButton");
        return quit->mapTo(screen, quit->rect().center());
    }

    void writePrefs(const QList<QPair<QString, QString>> &values) const {
        KelvoPrefHandler prefs(prefsFile());
        for (const auto &[key, value] : values)
            prefs.SetValueForKey(key, value);
        QVERIFY(prefs.Flush());
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY(m_dir.isValid());
        for (const char *folder : {"home", "config", "run", "program/data"})
            QVERIFY(QDir().mkpath(path(folder)));
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The program with a data folder of its own, so its catalog and backup stay here.
        m_program = path("program/zorvmanager");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/zorvmanager", m_program));
        QVERIFY(!fixture::makeCatalog(QDir(path("program/data"))).isEmpty());

        // Without -noreset the server resets when the last client leaves, and a
        // program started during the reset cannot connect.
        m_xserver.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
        QVERIFY(m_xserver.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_xserver.canReadLine(), 20000);
        m_display = ":" + QString::fromLatin1(m_xserver.readLine()).trimmed();
    }

    void cleanupTestCase() {
        if (m_xserver.state() != QProcess::NotRunning) {
            m_xserver.terminate();
            m_xserver.waitForFinished(5000);
        }
    }

    // Started with a document in a folder Latin-1 cannot name; a second launch
    // hands its document to the running program and ends; the Quit button,
    // clicked on the screen, closes the main windows, writes the preferences
    // and ends the program with status 0.
    void quitButtonEndsTheProgram() {
        writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "TRUE"}});
        QVERIFY(QDir().mkpath(path("home/Пётр")));
        const QString first = fixture::makePlayer(QDir(path("home/Пётр")), "коллекция.pdb", Version::shortVersion());
        const QString second = fixture::makePlayer(QDir(path("home")), "second.pdb", Version::shortVersion());

        QProcess program;
        launch(program, {first});
        QVERIFY(program.waitForStarted(10000));
        const QString startScreen = waitForWindow("Zorv Manager " + Version::shortVersion());
        QVERIFY(!startScreen.isEmpty());
        QVERIFY(!waitForWindow("коллекция.pdb").isEmpty());

        QProcess later;
        launch(later, {second});
        QVERIFY(later.waitForFinished(15000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(!waitForWindow("second.pdb").isEmpty());

        xdotool({"windowraise", startScreen});
        QTest::qWait(300);
        const QPoint quit = quitButtonCentre();
        xdotool({"mousemove", "--window", startScreen, QString::number(quit.x()), QString::number(quit.y())});
        QTest::qWait(100);
        xdotool({"click", "1"});
        QVERIFY2(program.waitForFinished(5000), "the program is still running after Quit");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        KelvoPrefHandler prefs(prefsFile());
        QCOMPARE(PathPreference::Decode(prefs.GetValueForKey("LASTOPENEDDB")), second);
        QCOMPARE(prefs.GetValueForKey("EULAShown"), QStringLiteral("1"));
    }

    // The next start reopens the last database by itself; Ctrl+Q quits.
    void controlQEndsTheProgram() {
        writePrefs({{"EULAShown", "1"},
                    {"AUTOLAUNCH", "TRUE"},
                    {"LASTOPENEDDB", PathPreference::Encode(path("home/Пётр/коллекция.pdb"))}});
        QProcess program;
        launch(program, {});
        QVERIFY(program.waitForStarted(10000));
        const QString startScreen = waitForWindow("Zorv Manager " + Version::shortVersion());
        QVERIFY(!startScreen.isEmpty());
        QVERIFY(!waitForWindow("коллекция.pdb").isEmpty());
        xdotool({"windowraise", startScreen});
        xdotool({"windowfocus", "--sync", startScreen});
        QTest::qWait(300);
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(program.waitForFinished(5000), "the program is still running after Ctrl+Q");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A damaged catalog is reported before the start screen shows, and nothing
    // opens behind the message (the last database waits); the default answer
    // restores the backup, then the start screen comes up and the database opens.
    void damagedCatalogIsReportedBeforeTheStartScreen() {
        const QString data = path("program/data");
        const QString catalog = data + "/Figures.mdb";
        if (!QFile::exists(CatalogFiles::backupPath(data)))
            QVERIFY(QFile::copy(catalog, CatalogFiles::backupPath(data)));
        QVERIFY(fixture::damageTable(catalog, "FigureTable"));
        const QString pdb = fixture::makePlayer(QDir(path("home")), "waiting.pdb", Version::shortVersion());
        writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "TRUE"}, {"LASTOPENEDDB", PathPreference::Encode(pdb)}});

        QProcess program;
        launch(program, {});
        QVERIFY(program.waitForStarted(10000));
        const QString message = waitForWindow("Figures database damaged");
        QVERIFY(!message.isEmpty());
        QTest::qWait(500);
        QVERIFY(waitForWindow("Zorv Manager " + Version::shortVersion(), 0).isEmpty());
        QVERIFY(waitForWindow("waiting.pdb", 0).isEmpty());

        xdotool({"windowfocus", "--sync", message});
        xdotool({"key", "--clearmodifiers", "Return"}); // "Restore Backup"
        // The restore says it was made; OK goes on.
        const QString restored = waitForWindow("Zorv Manager");
        QVERIFY(!restored.isEmpty());
        xdotool({"windowfocus", "--sync", restored});
        xdotool({"key", "--clearmodifiers", "Return"});
        const QString startScreen = waitForWindow("Zorv Manager " + Version::shortVersion());
        QVERIFY(!startScreen.isEmpty());
        QVERIFY(!waitForWindow("waiting.pdb").isEmpty());
        {
            store::Database restored;
            QVERIFY(restored.open(catalog, store::Database::OpenMode::ReadOnly));
            QVERIFY(store::QuickCheck(restored).isEmpty());
        }
        xdotool({"windowraise", startScreen});
        xdotool({"windowfocus", "--sync", startScreen});
        QTest::qWait(300);
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(program.waitForFinished(5000), "the program is still running after Ctrl+Q");
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
