// The program installed as a desktop program: its desktop files as the
// freedesktop validators read them, the versions its files state, an install
// into a prefix and the installed program's first start, and the Debian
// package built, checked with lintian, installed with apt and removed again.
#include "ArmyListData.h"
#include "fixtures/FixtureDb.h"

#include "Version.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zorv;

namespace {

// Runs the build's own install and packaging steps and then checks the result from outside,
// through other programs and the file system. The run helper starts each command and returns its
// exit code and output, which the tests compare with files read by readText. The prefix test works
// inside a temporary folder, whereas the package test changes the machine itself and therefore
// skips unless several conditions hold. Source and Build are fixed at compile time, so the tests
// need those folders to be present when they run.
const QString Source = QStringLiteral(ZORV_SOURCE_DIR);
const QString Build = QStringLiteral(ZORV_BUILD_DIR);
// Built from Source, so it has to stay below it: constants in one file are initialised in the
// order they are written.
const QString Desktop = Source + "/resources/desktop";
// Serves twice: for the icon paths expected after an install and for the pixel size each of those
// icons must have.
const QStringList IconSizes{"16", "22", "24", "32", "48", "64", "128", "256", "512"};

// A code of -1 means there is no usable exit code: the program did not start, timed out or
// crashed. Testing for 0 is therefore enough to detect success.
struct Run {
    int code = -1;
    QString out, err;
};

// Blocks until the program ends, five minutes at most unless the caller says otherwise. A failure
// to start or a timeout puts its reason in err, so callers can print err without telling the cases
// apart.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {},
        int timeoutMs = 300000) {
    QProcess p;
    // An empty environment means the child inherits this process's own, not that it gets none.
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        // After the kill the process is waited for, so that the QProcess is not destroyed while
        // its child is still running.
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // exitCode() has no meaning after a crash, so a crash is mapped to -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A file that cannot be opened reads as empty text. A check that some text is present then fails,
// while a check that it is absent passes, which the package test uses after the removal.
QString readText(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool have(const QString &tool) {
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// A player database with one unit and one catalog figure on its trading list.
QString clubPlayer(const QDir &dir) {
    const QString file = fixture::makePlayer(dir, "Club.pdb", Version::shortVersion());
    store::Database db;
    // The steps run from left to right and stop at the first failure. An empty path tells the
    // caller that the player could not be made.
    if (file.isEmpty() || !db.open(file) || db.execute("INSERT INTO TradingTable VALUES (1, 1, 3)") != 0 ||
        armylist::addUnit(db, {1, "Pike Tank", 1, 20, 1942, 1}) == 0)
        return {};
    return file;
}

// The name of catalog figure 1, as the trading list page shows it.
QString firstFigureName(const QString &catalog) {
    store::Database db;
    // Opened read-only because this is the shipped catalog, whose hash is compared later in the
    // same test.
    if (!db.open(catalog, store::Database::OpenMode::ReadOnly))
        return {};
    // A catalog that does not open or has no such row gives an empty name. The caller checks for
    // that, since every text contains the empty string.
    store::Statement st = db.prepare("SELECT FigureName FROM FigureTable WHERE rowid=1");
    return st.next() ? KelvoPictureStuff::B64ToString(st.text(0)) : QString();
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void desktopFilesPassTheValidators() {
        if (!have("desktop-file-validate") || !have("appstreamcli") || !have("update-mime-database"))
            QSKIP("needs desktop-file-validate, appstreamcli and update-mime-database (scripts/setup.sh installs "
                  "desktop-file-utils, appstream and shared-mime-info)");
        Run r = run("desktop-file-validate", {Desktop + "/zorvmanager.desktop"});
        // Silence is required as well as exit code 0, because the validator can print remarks and
        // still succeed.
        QVERIFY2(r.code == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(r.out + r.err));
        r = run("appstreamcli",
                {"validate", "--no-net", "--no-color", Desktop + "/net.zorvmanager.ZorvManager.metainfo.xml"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(!r.out.contains(QRegularExpression("^[EWI]:", QRegularExpression::MultilineOption)),
                 qPrintable(r.out));

        // The MIME type compiles, and *.pdb names it above the other owners of the extension.
        QTemporaryDir mime;
        // update-mime-database reads its sources from a folder named packages inside the one it is
        // given, and writes its results beside that folder.
        QVERIFY(QDir().mkpath(mime.filePath("packages")));
        QVERIFY(QFile::copy(Desktop + "/zorvmanager-mime.xml", mime.filePath("packages/zorvmanager.xml")));
        r = run("update-mime-database", {mime.path()});
        // The first letter is left out so that both "Error" and "error" match.
        QVERIFY2(r.code == 0 && !r.err.contains("rror"), qPrintable(r.err));
        // The number in front is the weight of the pattern. The default is 50, so 60 wins over
        // types that claim the extension without a weight of their own.
        QVERIFY(readText(mime.filePath("globs2")).contains("60:application/x-zorv-player-database:*.pdb"));
        QVERIFY(readText(mime.filePath("subclasses")).contains("application/x-zorv-player-database"));
    }

    // One version everywhere: the program's, the build's, the metainfo's
    // newest release, the package changelog's top entry and the manual page.
    void versionsAgree() {
        const QString version = Version::shortVersion();
        QCOMPARE(QStringLiteral(ZORV_PROJECT_VERSION), version);
        // Only the first match is used, so the metainfo must list its newest release first. The
        // pattern also demands a date right after the version, in the form of four, two and two
        // digits.
        const QRegularExpression release(
            QStringLiteral("<release version=\"([^\"]+)\" date=\"(\\d{4}-\\d\\d-\\d\\d)\""));
        const QRegularExpressionMatch newest =
            release.match(readText(Desktop + "/net.zorvmanager.ZorvManager.metainfo.xml"));
        QVERIFY(newest.hasMatch());
        QCOMPARE(newest.captured(1), version);
        // The closing bracket is part of the comparison, so a longer version that merely begins
        // with the same text does not pass.
        QVERIFY(readText(Source + "/resources/package/changelog").startsWith("zorvmanager (" + version + ") "));
        QVERIFY(readText(Source + "/resources/package/zorvmanager.1").contains("\"Zorv Manager " + version + "\""));
    }

    // cmake --install into a prefix: the standard places, icons of the sizes
    // their folders say; the installed program reads the shipped catalog and
    // extras, copies the catalog to the user's data folder at its first start
    // and never writes the shipped files.
    void installIntoAPrefix() {
        QTemporaryDir tmp;
        const QString prefix = tmp.filePath("usr");
        Run r = run(QStringLiteral(ZORV_CMAKE_COMMAND), {"--install", Build, "--prefix", prefix});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        const QDir root(prefix);
        QStringList expected{"bin/zorvmanager",
                             "share/zorvmanager/Figures.mdb",
                             "share/zorvmanager/extras/flip001.wav",
                             "share/zorvmanager/extras/hhraxis.jpg",
                             "share/zorvmanager/extras/hhraxis.xml",
                             "share/zorvmanager/extras/hhrallies.jpg",
                             "share/zorvmanager/extras/hhrallies.xml",
                             "share/applications/zorvmanager.desktop",
                             "share/mime/packages/zorvmanager.xml",
                             "share/metainfo/net.zorvmanager.ZorvManager.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/zorvmanager.svg",
                             "share/man/man1/zorvmanager.1.gz",
                             "share/doc/zorvmanager/copyright",
                             "share/doc/zorvmanager/changelog.gz"};
        for (const QString &size : IconSizes)
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/zorvmanager.png").arg(size);
        QStringList installed;
        QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            installed << root.relativeFilePath(it.next());
        // Folders are listed in no fixed order, so both lists are sorted first. The comparison is
        // exact: a surplus file fails the test just as a missing one does.
        installed.sort();
        expected.sort();
        QCOMPARE(installed, expected);
        for (const QString &size : IconSizes)
            QCOMPARE(QImage(root.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/zorvmanager.png").arg(size)))
                         .size(),
                     QSize(size.toInt(), size.toInt()));
        QVERIFY(QFileInfo(root.filePath("bin/zorvmanager")).isExecutable());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, settings, data and runtime folders all point into the temporary folder, so the
        // program starts as for a new user and leaves the real user's files alone.
        env.insert("HOME", tmp.filePath("home"));
        env.insert("XDG_CONFIG_HOME", tmp.filePath("home/.config"));
        env.insert("XDG_DATA_HOME", tmp.filePath("home/.local/share"));
        env.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));
        // The offscreen platform lets the windows open on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QVERIFY(QDir().mkpath(tmp.filePath("run")));
        // The runtime folder is limited to its owner, as the XDG base directory rules demand.
        QFile::setPermissions(tmp.filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString shipped = root.filePath("share/zorvmanager/Figures.mdb");
        // Taken before the installed program runs for the first time, so the comparison at the end
        // covers the jobs as well as the windows.
        const QByteArray shippedHash = fixture::fileHash(shipped);
        const QString userData = tmp.filePath("home/.local/share/Zorv Manager");

        // Jobs of the installed program find the shipped catalog and card
        // templates, and write nothing of their own.
        const QString player = clubPlayer(QDir(tmp.path()));
        QVERIFY(!player.isEmpty());
        r = run(root.filePath("bin/zorvmanager"), {"export-web", player, tmp.filePath("trade"), "--trading"}, env);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString figure = firstFigureName(shipped);
        QVERIFY(!figure.isEmpty());
        QVERIFY(readText(tmp.filePath("trade/index.html")).contains(figure));
        r = run(root.filePath("bin/zorvmanager"), {"print-cards", player, "--pdf", tmp.filePath("cards.pdf")}, env);
        QVERIFY2(r.code == 0 && QFileInfo(tmp.filePath("cards.pdf")).size() > 0, qPrintable(r.err));
        // Has to come before the windows are started, because that start creates this folder.
        QVERIFY(!QFileInfo::exists(userData));

        // The first start of the windows: the user's catalog and its backup.
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(root.filePath("bin/zorvmanager"));
        QVERIFY(program.waitForStarted(10000));
        // The backup's appearance is the sign that the first start has got far enough. It is
        // polled for up to 30 seconds, since the program stays open and gives no exit code to wait
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(userData + "/Figures_backup.mdb"), 30000);
        // Asks the program to close instead of killing it, then gives it ten seconds.
        program.terminate();
        program.waitForFinished(10000);
        QCOMPARE(fixture::fileHash(userData + "/Figures.mdb"), shippedHash);
        QCOMPARE(fixture::fileHash(shipped), shippedHash);
        // Subfolders are not listed, so extras does not appear. A journal, lock or backup file
        // written beside the catalog would, hidden or not.
        QCOMPARE(QDir(root.filePath("share/zorvmanager")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Figures.mdb"});
        QVERIFY(!QFileInfo::exists(root.filePath("bin/data")));
    }

    // The Debian package, on this machine: lintian finds no error, apt installs
    // it, the desktop knows it, the installed program runs, and apt removes it
    // without a trace.
    void debianPackage() {
        if (geteuid() != 0 || !QFileInfo::exists("/etc/debian_version"))
            QSKIP("builds, installs and removes the Debian package only when the tests run as root on Debian");
        for (const char *tool : {"cpack", "dpkg-shlibdeps", "lintian", "apt-get", "xdg-mime", "desktop-file-validate"})
            if (!have(tool))
                QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup.sh installs it)").arg(tool)));
        // The test ends by purging the package, which would take away an installation the user
        // already had. For an unknown package dpkg-query prints nothing on standard output, and
        // the test goes on.
        if (run("dpkg-query", {"-W", "-f=${Status}", "zorvmanager"}).out.contains("installed"))
            QSKIP("zorvmanager is installed on this machine already; remove it to run the package test");

        QTemporaryDir tmp;
        Run r = run(QStringLiteral(ZORV_CPACK_COMMAND),
                    {"-G", "DEB", "-B", tmp.path(), "--config", Build + "/CPackConfig.cmake"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // The architecture is part of the name, so the test expects a package built for amd64.
        const QString deb = tmp.filePath(QStringLiteral("zorvmanager_%1_amd64.deb").arg(Version::shortVersion()));
        QVERIFY2(QFileInfo::exists(deb), qPrintable(r.out));
        r = run("dpkg-deb", {"--field", deb, "Depends"});
        // Matching is by substring, so a package name with a suffix, such as libqt6gui6t64, also
        // counts.
        for (const char *library : {"libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libsqlite3-0", "libc6"})
            QVERIFY2(r.out.contains(QLatin1String(library)), qPrintable(r.out));
        const QStringList contents = run("dpkg-deb", {"--contents", deb}).out.split('\n', Qt::SkipEmptyParts);
        QStringList files;
        for (const QString &line : contents)
            if (!line.startsWith('d'))
                files << line.section(' ', -1).mid(1); // "./usr/bin/zorvmanager" -> "/usr/bin/zorvmanager"
        QVERIFY(files.contains("/usr/bin/zorvmanager"));
        QVERIFY(files.contains("/usr/share/zorvmanager/Figures.mdb"));

        r = run("lintian", {"--tag-display-limit", "0", deb});
        // Only lintian's error lines fail the test. Its other remarks are printed further down for
        // the reader.
        QVERIFY2(!r.out.contains(QRegularExpression("^E: ", QRegularExpression::MultilineOption)),
                 qPrintable(r.out + r.err));
        if (!r.out.trimmed().isEmpty())
            qInfo().noquote() << "lintian:\n" << r.out;

        // apt-get takes an argument with a slash in it as a local file, which the full path
        // provides. Installing this way also fetches the package's dependencies.
        r = run("apt-get", {"install", "-y", "--no-install-recommends", deb});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // A failed check leaves the function at once, so the guard is what removes the package in
        // that case. After a full run it purges a second time, and that result is ignored.
        const auto removeAtTheEnd = qScopeGuard([] { run("apt-get", {"purge", "-y", "zorvmanager"}); });
        r = run("/usr/bin/zorvmanager", {"--version"});
        // Compares the whole output, line end included, so an extra line on standard output would
        // fail it.
        QCOMPARE(r.out, QStringLiteral("Zorv Manager %1\n").arg(Version::longVersion()));
        r = run("/usr/bin/zorvmanager", {"check", "/usr/share/zorvmanager/Figures.mdb"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        r = run("desktop-file-validate", {"/usr/share/applications/zorvmanager.desktop"});
        QVERIFY2(r.code == 0 && r.out.isEmpty(), qPrintable(r.out));
        // The answer comes from the system's MIME and desktop databases, so it shows that the
        // installation updated them and not just that the files were copied.
        r = run("xdg-mime", {"query", "default", "application/x-zorv-player-database"});
        QCOMPARE(r.out.trimmed(), QStringLiteral("zorvmanager.desktop"));
        QVERIFY(readText("/usr/share/mime/globs2").contains("application/x-zorv-player-database:*.pdb"));

        // This purge is part of the test and its result is checked, unlike the one in the guard.
        r = run("apt-get", {"purge", "-y", "zorvmanager"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY(!run("dpkg-query", {"-W", "-f=${Status}", "zorvmanager"}).out.contains("installed"));
        // The list was read from the package before it was installed, so it does not depend on
        // what dpkg still remembers.
        for (const QString &file : files)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file + " is left after the removal"));
        // Checked separately because folders were left out of the list above.
        QVERIFY(!QFileInfo::exists("/usr/share/zorvmanager"));
        // Also passes when globs2 itself is gone, as readText then returns empty text.
        QVERIFY(!readText("/usr/share/mime/globs2").contains("application/x-zorv-player-database"));
        QVERIFY(run("xdg-mime", {"query", "default", "application/x-zorv-player-database"}).out.trimmed().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
