// The program's command line, run as a user runs it: the real zorvmanager in a
// process of its own, its exit status and messages, and what each job writes
// compared with what the window's own buttons write from the same database.
#include "AppFixture.h"
#include "PdfText.h"
#include "SamplePlayer.h"
#include "fixtures/FixtureDb.h"

#include "SampleCatalog.h"
#include "Version.h"
#include "app/PrintSetupString.h"
#include "collection/PlayerDBWindow.h"
#include "export/TextOutSheet.h"
#include "export/WebExportSheet.h"
#include "print/PrintScenarioSheet.h"
#include "print/PrintSetSheet.h"
#include "scenarios/ScenarioStore.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <unistd.h>

using namespace zorv;
using namespace zorv::gui;
using store::Database;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Looks up a control by object name and type. A missing name ends the test process through qFatal,
// so callers use the pointer without a null check.
template <typename T> T *child(QObject *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Runs fn on the dialog of type T once it is shown, while the caller waits in its exec().
template <typename T> void whenShown(QWidget *parent, std::function<void(T *)> fn) {
    // Has to be called before the click that opens the dialog, because that click doesn't return
    // until the dialog closes. The timer keeps firing inside the dialog's own event loop, which is
    // how fn gets to run at all. It has no parent, so it has to delete itself.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, parent, fn] {
        T *dialog = parent->findChild<T *>();
        // A dialog object can exist before it is on screen. Waiting until it is visible means fn
        // acts on a dialog that is ready for input.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before fn runs: fn may click a button that starts an event loop of its own, and
        // a running timer would then call fn a second time. deleteLater is used because the timer
        // is still delivering its signal here.
        poll->stop();
        poll->deleteLater();
        fn(dialog);
    });
    poll->start();
}

// A file that can't be opened gives the same result as an empty one. A test that compares two
// files therefore also needs some check on their content, such as the 30 lines expected of the
// text export.
QByteArray readAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below dir with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &dir) {
    QMap<QString, QByteArray> out;
    // Hidden files are included, so a leftover dot file in one of two compared folders makes the
    // comparison fail.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Keys are relative to dir and sorted by the map, so two folders in different places
        // compare equal when their names and bytes match, whatever order the directory iterator
        // delivers.
        out.insert(QDir(dir).relativeFilePath(file), readAll(file));
    }
    return out;
}

// The rows of the tables an import writes, as text.
QStringList rowsOf(const QString &file, const QStringList &tables) {
    Database db;
    // A database that can't be opened yields its error message as the single row, so the reason
    // turns up in the output of a failed comparison.
    if (!db.open(file, Database::OpenMode::ReadOnly))
        return {db.lastError().message};
    QStringList out;
    for (const QString &table : tables) {
        // The rowid is selected as well, so two imports match only if they also number their rows
        // alike. A table name can't be a bound parameter, hence the text substitution; the names
        // are literals in the tests.
        store::Statement st = db.prepare(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        while (st.next()) {
            QStringList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.text(c);
            out << table + ": " + row.join('|');
        }
    }
    return out;
}

// Page 1 of a PDF drawn at a low resolution, for comparing what two printouts look like.
QImage firstPage(const QString &pdf) {
    // The page image lives in a temporary folder that is removed on return. QImage has read the
    // file into memory by then, so the returned picture doesn't depend on it.
    QTemporaryDir dir;
    QProcess p;
    p.start("pdftoppm", {"-r", "30", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("page")});
    p.waitForFinished(60000);
    // pdftoppm pads the page number according to the length of the document, so page 1 may be
    // page-1.png or page-01.png. The pattern accepts both. No match gives a null image, which the
    // caller has to test for.
    const QStringList pages = QDir(dir.path()).entryList({"page*.png"});
    return pages.isEmpty() ? QImage() : QImage(dir.filePath(pages.first()));
}

} // namespace

// Compares two routes to the same result. initTestCase builds one program folder and one sample
// collection; the tests then work on copies of that collection, drive the window through Window
// and the executable through zorv(), and compare the files or table rows that come out.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program; // the executable, with its own data folder beside it
    QString m_player;  // the sample collection every test copies
    // Hash of the preferences file, taken at the end of initTestCase. zorv() compares against it
    // after a run.
    QByteArray m_prefs;
    // Number of copies handed out so far. It is never reset, so each copy gets a folder of its own
    // across the whole run.
    int m_copies = 0;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString dataDir() const { return path("program/data"); }

    // The result of one run. A code of 0 or more is the program's own exit status; -1 means it
    // timed out or crashed, and -2 that it finished but the preferences file had changed.
    struct Run {
        int code = -1;
        QString out, err;
    };

    // The job as a shell runs it, with no display: a job that tried to open a
    // window would fail. The preferences must come out untouched.
    Run zorv(const QStringList &arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // With the xcb platform and no DISPLAY, a program that starts Qt's graphical side can't
        // connect and aborts, which comes back as code -1.
        env.insert("QT_QPA_PLATFORM", "xcb");
        // Home, configuration and data folders all point into the temporary folder, so a run
        // neither reads nor changes the settings of the user who runs the tests.
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("home/.local/share"));
        p.setProcessEnvironment(env);
        p.start(m_program, arguments);
        Run r;
        // Returns the untouched Run, whose code of -1 matches no status the tests expect. The
        // limit is two minutes.
        if (!p.waitForFinished(120000))
            return r;
        // The exit code means something only after a normal exit, so a crash is mapped to -1 here.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        // Checked after every finished run and placed last, so -2 replaces even a successful
        // status. A test expecting 0, 1 or 2 thus also proves that the preferences were left
        // alone.
        if (fixture::fileHash(path("config/Zorv_Prefs")) != m_prefs)
            r.code = -2;
        return r;
    }

    QString copyOfPlayer() {
        // The number goes into the folder and not the file name: the first copy is
        // work1/Collection.pdb, the second work2/Collection.pdb. Anything a job derives from the
        // database's file name is therefore the same for each copy.
        const QString file = path(QStringLiteral("work%1/Collection.pdb").arg(++m_copies));
        // QFile::copy doesn't create folders, so the target folder has to exist first.
        QDir().mkpath(QFileInfo(file).path());
        QFile::copy(m_player, file);
        return file;
    }

    // A main window on file, with the program's catalog and the page setup
    // the command line's --paper A4 --dpi 300 gives.
    struct Window {
        // The order of these members matters. The App is given a reference to ui, so ui is
        // declared first and destroyed last; w is a QPointer and turns null if the window is
        // deleted by other code.
        ScriptedInteraction ui;
        std::unique_ptr<App> app;
        QPointer<PlayerDBWindow> w;
        Window(const QString &dataDir, const QString &prefs, const QString &file) {
            // The tests pass config/window_prefs as prefs, a different file from the Zorv_Prefs
            // whose hash zorv() checks, so what a window saves can't be mistaken for a change made
            // by a job.
            app = std::make_unique<App>(ui, AppPaths{dataDir, prefs, QString()});
            app->Open(false);
            app->SetUseROZ(true);
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setResolution(300);
            app->mPrintSettings = PrintSetupString::from(printer);
            w = PlayerDBWindow::OpenWindow(*app, file);
        }
        ~Window() {
            // Child windows go first, then the main window; the App and ui follow as members. w is
            // tested because the window may be gone already, or may not have opened.
            if (w)
                for (QWidget *c : w->childWindows().live())
                    delete c;
            delete w.data();
        }
        // Selects the row of list that shows name in one of its columns.
        void select(const char *list, const QString &name) {
            // The scenario list is reloaded before the search, so the rows looked at are current.
            // The other lists are searched as they stand.
            if (QLatin1String(list) == QLatin1String("ScenarioList"))
                w->ReloadScenarioList();
            auto *view = child<QTreeView>(w, list);
            const QAbstractItemModel *model = view->model();
            // Compares the displayed text of each cell and selects the whole row. If several rows
            // match, the last one stays selected; if none does, the selection is left as it was
            // and nothing is reported here.
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    if (model->index(row, column).data().toString() == name)
                        view->selectionModel()->setCurrentIndex(
                            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        void click(const char *button) { child<QPushButton>(w, button)->click(); }
    };

private slots:
    void initTestCase() {
        // Affects the standard paths of the test process only. The program runs in a process of
        // its own and gets its folders from the environment set in zorv().
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // The folders have to exist before the link, the copies and the sample files are put into
        // them, since none of those steps creates its parent folder.
        for (const char *folder : {"home", "config", "program/data/extras"})
            QVERIFY(QDir().mkpath(path(folder)));
        // The program with a data folder of its own: a hard link where the file
        // system allows it (the program finds its folder through the link).
        m_program = path("program/zorvmanager");
        const QString built = QCoreApplication::applicationDirPath() + "/zorvmanager";
        // link() returns 0 on success. It fails when the build folder and the temporary folder are
        // on different file systems, and the executable is then copied.
        if (::link(QFile::encodeName(built).constData(), QFile::encodeName(m_program).constData()) != 0)
            QVERIFY(QFile::copy(built, m_program));
        for (const QString &extra :
             QDir(QCoreApplication::applicationDirPath() + "/data/extras").entryList(QDir::Files))
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/data/extras/" + extra,
                                path("program/data/extras/") + extra));
        const QString catalog = QDir(dataDir()).filePath("Figures.mdb");
        // The 24 and 36 add up to the 60 figures that checkSaysWhatADatabaseIs expects of this
        // catalog.
        QCOMPARE(sample::writeSampleCatalog(catalog, {{24, 36}}), QString());
        m_player = path("Collection.pdb");
        sample::PlayerOptions options;
        // Other tests count on this number: the text export must have 30 lines and check must
        // report 30 units, so they have to change together.
        options.units = 30;
        options.ownStats = true;
        QCOMPARE(sample::writeSamplePlayer(m_player, catalog, options), QString());

        // A formation set, a battle report, a scenario with units and a map, and a trading list.
        Database db;
        QVERIFY(db.open(m_player));
        // Names are stored in base64, as the later queries with K::StringToB64 show, so SQL that
        // bypasses the program's own classes must insert the encoded form.
        QCOMPARE(db.execute("INSERT INTO FormationSetsTable VALUES (1, 'U3BlYXJoZWFk', 120, 1942, '', "
                            "'S2VlcCBjbG9zZS4=');"
                            "INSERT INTO FormationUnitsTable VALUES (1, 0, 1, 1, 1), (1, 2, 0, 0, 1);"
                            "INSERT INTO TradingTable VALUES (3, 1, 2), (5, 0, 1);"
                            "INSERT INTO BattleSetsComments VALUES (1, '2008-02-01', 'VGhlIENsdWI=', "
                            "'QSBjbG9zZSBnYW1lLg==')"),
                 0);
        scenarios::ScenarioRecord s;
        s.opName = "Operation Red Dawn";
        s.campaign = "Spring";
        s.date = QDate(1942, 6, 1);
        s.objective = "Take the crossroads.";
        // One side uses PredefinedUnits and the other SelectFromList, so the scenario export,
        // import and printout are tried with both kinds of unit choice.
        s.sides[scenarios::AxisSide] = {scenarios::PredefinedUnits, 0, 4, {1}, {{1, 2}, {2, 1}}, {}, false};
        s.sides[scenarios::AlliedSide] = {scenarios::SelectFromList, 150, 5, {3}, {{3, 0}, {4, 0}}, {}, false};
        s.map = {{9, 1, false, "Crossroads"}, {10, 2, true, "Farm"}};
        qint64 id = 0;
        // Goes through the program's own store instead of plain SQL, so the rows have the form the
        // program itself saves. The tests find this scenario again by its opName.
        QVERIFY(scenarios::ScenarioStore::SaveScenario(db, s, id).ok());

        KelvoPrefHandler prefs(path("config/Zorv_Prefs"));
        prefs.SetValueForKey("EULAShown", "1");
        QVERIFY(prefs.Flush());
        // Taken after Flush, so it covers the file as the jobs will find it. Code that alters
        // Zorv_Prefs later on would make the following zorv() calls return -2.
        m_prefs = fixture::fileHash(path("config/Zorv_Prefs"));
    }

    // --help, --version, the usage errors (status 2) and the refusals of a
    // database the windows would not work on (status 1).
    void helpVersionAndErrors_data() {
        // One row per command line. The out and err columns hold a part of the expected output and
        // not the whole text, so other wording around it may change freely.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "print-scenario DB NAME"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Zorv Manager 1.0.12 (10512)\n"
                                 << "";
        // The job is given without its DB and FILE arguments, so help has to be answered before
        // the arguments are counted.
        QTest::newRow("job help") << QStringList{"export-text", "--help"} << 0 << "--separator <NAME>"
                                  << "";
        // No a.pdb exists in the working folder. Status 2 and not 1 shows that the command line is
        // judged before the database is opened; the other rows with a.pdb rest on the same order.
        QTest::newRow("missing argument") << QStringList{"export-web", "a.pdb"} << 2 << ""
                                          << "zorvmanager export-web: missing FOLDER\nTry 'zorvmanager "
                                             "export-web --help'.";
        QTest::newRow("extra argument") << QStringList{"check", "a.pdb", "b.pdb"} << 2 << ""
                                        << "unexpected argument 'b.pdb'";
        QTest::newRow("unknown option") << QStringList{"check", "a.pdb", "--fast"} << 2 << ""
                                        << "Unknown option 'fast'";
        QTest::newRow("separator") << QStringList{"export-text", "a.pdb", "b.txt", "--separator", "pipe"} << 2 << ""
                                   << "the separator is tab, comma or semicolon";
        // One good name and one bad: the message has to single out the bad one, and the job must
        // not go ahead with the rest.
        QTest::newRow("page option") << QStringList{"export-web", "a.pdb", "f", "--options", "pieces,glitter"} << 2
                                     << ""
                                     << "unknown page option 'glitter'";
        // The sheet offers the unit count table only with the army totals.
        QTest::newRow("units per type alone") << QStringList{"export-web", "a.pdb", "f", "--options", "8"} << 2 << ""
                                              << "units-per-type is shown only together with army-totals";
        QTest::newRow("trading list option")
            << QStringList{"export-web", "a.pdb", "f", "--trading", "--options", "ranking"} << 2 << ""
            << "a trading list page shows only availability, info and costs, not ranking";
        QTest::newRow("no pdf") << QStringList{"print-cards", "a.pdb"} << 2 << ""
                                << "--pdf FILE";
        QTest::newRow("paper") << QStringList{"print-cards", "a.pdb", "--pdf", "c.pdf", "--paper", "Napkin"} << 2 << ""
                               << "unknown paper size 'Napkin'";
        QTest::newRow("no database") << QStringList{"export-stats", "nothing.pdb", "s.xml"} << 1 << ""
                                     << "There is no player database nothing.pdb.";
        // The file exists and is a database, but of the wrong kind, so this reaches a later check
        // than the missing file in the row above.
        QTest::newRow("catalog as player database")
            << QStringList{"export-stats", "program/data/Figures.mdb", "s.xml"} << 1 << ""
            << "This file is not a player database.";
        QTest::newRow("old database") << QStringList{"export-stats", "old.pdb", "s.xml"} << 1 << ""
                                      << "old.pdb was written by Zorv Manager 1.0.2 and must be brought up to date";
    }
    void helpVersionAndErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Built for each row. Its hash is kept because refusing an old database also means not
        // bringing it up to date on the quiet.
        const QString old = fixture::makeOldPlayer(QDir(m_dir.path()), "old.pdb", "player_1.0.2.sql", "1.0.2");
        const QByteArray oldHash = fixture::fileHash(old);
        // The rows name their files without a folder. The child process inherits this working
        // directory, so nothing.pdb or program/data/Figures.mdb is looked up in the temporary
        // folder, and messages show the name as typed.
        QDir::setCurrent(m_dir.path());
        const Run r = zorv(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        // When no message is expected, standard error must be completely empty; otherwise it only
        // has to contain the expected part.
        QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
        if (code == 0)
            QVERIFY(r.err.isEmpty());
        // Nothing written where a job was refused.
        QCOMPARE(fixture::fileHash(old), oldHash);
        // s.xml and c.pdf are the output names in the rows for refused export-stats and
        // print-cards jobs. The relative names work because of the working directory set above.
        QVERIFY(!QFile::exists("s.xml") && !QFile::exists("c.pdf"));
    }

    // The help lists every job with its arguments.
    void helpListsEveryJob() {
        const Run r = zorv({"--help"});
        for (const char *job : {"export-web DB FOLDER", "export-text DB FILE", "export-stats DB FILE",
                                "import-stats DB FILE", "export-scenario DB NAME FILE", "import-scenario DB FILE",
                                "print-set DB NAME", "print-scenario DB NAME", "print-cards DB", "check DB"})
            QVERIFY2(r.out.contains(QLatin1String(job)), job);
    }

    // The collection and the trading list as web pages: the same folder as the
    // sheet writes with the same options; an earlier page is replaced, a
    // folder of other files refused.
    void webPagesAsTheSheetWritesThem() {
        const QString db = copyOfPlayer();
        QDir().mkpath(path("web/window"));
        QDir().mkpath(path("web/cli"));
        {
            Window win(dataDir(), path("config/window_prefs"), db);
            QVERIFY(win.w);
            // The answers to the two file questions are used in order: the first for the
            // collection page, the second for the trading list. Window and command line use the
            // same last folder name under different parents, so text derived from it can't differ.
            win.ui.fileAnswers << path("web/window/Collection_web") << path("web/window/Collection_trade_web");
            // Set up before the click below, which stays inside the sheet's exec() until the
            // export is started.
            whenShown<WebExportSheet>(win.w, [](WebExportSheet *sheet) {
                child<QCheckBox>(sheet, "WCheck7")->click(); // ranking
                child<QPushButton>(sheet, "StartExportButton")->click();
            });
            win.click("makeWebpageButton");
            whenShown<WebExportSheet>(
                win.w, [](WebExportSheet *sheet) { child<QPushButton>(sheet, "StartExportButton")->click(); });
            win.click("TradingWebpageButton");
            QVERIFY(win.ui.messages.isEmpty());
        }
        // The names spell out the sheet's complete choice, its defaults with the ranking box
        // clicked, and not just the one box that was touched.
        Run r = zorv({"export-web", db, path("web/cli/Collection_web"), "--options",
                      "pieces,availability,info,army-totals,ranking,units-per-type,costs"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err)); // no progress: standard error is no terminal
        r = zorv({"export-web", db, path("web/cli/Collection_trade_web"), "--trading"});
        QCOMPARE(r.code, 0);
        for (const char *page : {"Collection_web", "Collection_trade_web"}) {
            const auto expected = filesUnder(path("web/window/") + page);
            // Guards the comparison: a missing folder reads as an empty map, and two empty maps
            // would be equal.
            QVERIFY(expected.contains("index.html") && expected.size() > 2);
            QCOMPARE(filesUnder(path("web/cli/") + page), expected);
        }

        // Again into the earlier page, with the sheet's options as digits.
        r = zorv({"export-web", db, path("web/cli/Collection_web"), "--options", "0;1;2;6;7;8;9;"});
        QCOMPARE(r.code, 0);
        // The digits must give the same folder as the names did, for instance 7 for ranking and 8
        // for units-per-type. Comparing whole folders also shows that the earlier page left no
        // extra files behind.
        QCOMPARE(filesUnder(path("web/cli/Collection_web")), filesUnder(path("web/window/Collection_web")));

        QVERIFY(QDir().mkpath(path("web/Documents")));
        QFile letter(path("web/Documents/letter.txt"));
        QVERIFY(letter.open(QIODevice::WriteOnly));
        letter.write("Dear club");
        letter.close();
        r = zorv({"export-web", db, path("web/Documents")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("only goes into a new folder"), qPrintable(r.err));
        // Lists hidden files and folders too, so a refused export may not leave even a temporary
        // file beside the letter.
        QCOMPARE(QDir(path("web/Documents")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"letter.txt"});
    }

    // The text export of the sheet's choices, and every column by default.
    void textExportAsTheSheetWritesIt() {
        const QString db = copyOfPlayer();
        const QString windowFile = path("window.txt");
        {
            Window win(dataDir(), path("config/window_prefs"), db);
            QVERIFY(win.w);
            win.ui.fileAnswers << windowFile;
            whenShown<TextOutSheet>(win.w, [](TextOutSheet *sheet) {
                // The five boxes clicked here correspond to the five names given to --columns
                // below. A click flips a box, so the result depends on the sheet's starting state.
                for (int box : {1, 2, 3, 6, 7})
                    child<QCheckBox>(sheet, QStringLiteral("CCheck%1").arg(box))->click();
                // Entry 2 of the list has to be the tab, since the command line is given
                // --separator tab and the files must be identical.
                child<QComboBox>(sheet, "SepPopup")->setCurrentIndex(2);
                child<QPushButton>(sheet, "PrintItButton")->click();
            });
            win.click("BevelButton1");
        }
        const QByteArray expected = readAll(windowFile);
        // One line for each of the 30 sample units, so there is no heading line. It also rules out
        // that two empty files are compared.
        QCOMPARE(expected.count('\n'), 30);
        Run r = zorv(
            {"export-text", db, path("cli.txt"), "--separator", "tab", "--columns", "count,army-short,unit,set,cost"});
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(path("cli.txt")), expected);

        r = zorv({"export-text", db, path("all.txt"), "--sort", "cost", "--descending"});
        QCOMPARE(r.code, 0);
        const QList<QByteArray> lines = readAll(path("all.txt")).split('\n');
        // Seven separators make eight columns, and they are semicolons although no --separator was
        // given.
        QCOMPARE(lines.first().count(';'), 7);
        // Field 6, counted from 0, is the cost. The file ends in a newline, so split() leaves an
        // empty last part: 30 lines give 31 parts, and the last unit is at 31 - 2 = 29. Only the
        // first and last units are compared.
        QVERIFY(lines.first().split(';').value(6).toInt() >= lines.at(lines.size() - 2).split(';').value(6).toInt());
    }

    // Stat files: the same file as "Export ROZ Stats"; importing it gives the
    // same database as "Import ROZ Stats"; no stats, no file.
    void statFilesAsTheWindowWritesAndReadsThem() {
        const QString db = copyOfPlayer();
        const QString intoWindow = copyOfPlayer(), intoCli = copyOfPlayer();
        for (const QString &into : {intoWindow, intoCli}) {
            Database d;
            QVERIFY(d.open(into));
            // Both targets start without stats, so the rows found later can only come from the
            // import.
            QCOMPARE(d.execute("DELETE FROM UnitStatsTable; DELETE FROM SATable"), 0);
        }
        {
            Window win(dataDir(), path("config/window_prefs"), db);
            QVERIFY(win.w);
            win.ui.fileAnswers << path("window_stats.xml");
            win.click("ExporHHRSTats");
        }
        {
            Window win(dataDir(), path("config/window_prefs"), intoWindow);
            win.ui.fileAnswers << path("window_stats.xml");
            win.click("ImportHHRSTats");
            QVERIFY(win.ui.messages.isEmpty());
        }
        Run r = zorv({"export-stats", db, path("cli_stats.xml")});
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(path("cli_stats.xml")), readAll(path("window_stats.xml")));
        r = zorv({"import-stats", intoCli, path("cli_stats.xml")});
        QCOMPARE(r.code, 0);
        const QStringList tables{"UnitStatsTable", "SATable"};
        // Rules out that two failed imports pass as equal: an unopened database gives one row, and
        // empty tables give none.
        QVERIFY(rowsOf(intoCli, tables).size() > 30);
        QCOMPARE(rowsOf(intoCli, tables), rowsOf(intoWindow, tables));

        Database d;
        QVERIFY(d.open(intoCli));
        // Only UnitStatsTable is emptied. SATable keeps its imported rows, and the export still
        // has to refuse.
        QCOMPARE(d.execute("DELETE FROM UnitStatsTable"), 0);
        // Closed before the job starts, so the test's own connection can't get in the way of the
        // other process.
        d.close();
        r = zorv({"export-stats", intoCli, path("none.xml")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("zorvmanager export-stats: Error exporting ROZ Stats\n"), qPrintable(r.err));
        QVERIFY(!QFile::exists(path("none.xml")));
        // In a full run, window.txt is the text export left by the test before this one: a
        // readable file that holds no stats.
        r = zorv({"import-stats", intoCli, path("window.txt")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Error importing ROZ Stats"), qPrintable(r.err));
    }

    // Scenario files: the same file as "Export Scenario"; importing it gives the
    // same rows as "Import Scenario"; scenarios with user-made units are refused.
    void scenarioFilesAsTheWindowWritesAndReadsThem() {
        const QString db = copyOfPlayer();
        const QString intoWindow = copyOfPlayer(), intoCli = copyOfPlayer();
        {
            Window win(dataDir(), path("config/window_prefs"), db);
            QVERIFY(win.w);
            win.select("ScenarioList", "Operation Red Dawn");
            win.ui.fileAnswers << path("window_scenario.xml");
            win.click("ExportScenarioButton");
            QVERIFY(win.ui.messages.isEmpty());
        }
        {
            Window win(dataDir(), path("config/window_prefs"), intoWindow);
            win.ui.fileAnswers << path("window_scenario.xml");
            win.click("ImportScenarioButton");
        }
        Run r = zorv({"export-scenario", db, "Operation Red Dawn", path("cli_scenario.xml")});
        QCOMPARE(r.code, 0);
        // Makes sure that the exported scenario really contains units before the two files are
        // compared.
        QVERIFY(readAll(path("window_scenario.xml")).contains("<TroopBlock>"));
        QCOMPARE(readAll(path("cli_scenario.xml")), readAll(path("window_scenario.xml")));
        r = zorv({"import-scenario", intoCli, path("cli_scenario.xml")});
        QCOMPARE(r.code, 0);
        const QStringList tables{"ScenarioTable", "ScenarioArmyList", "ScenarioUnitsTable", "ScenarioOpListTable",
                                 "ScenarioMapBuildTable"};
        // Covers all five tables a scenario is spread over, including the row numbers, so the
        // links between the tables have to agree as well.
        QCOMPARE(rowsOf(intoCli, tables), rowsOf(intoWindow, tables));

        r = zorv({"export-scenario", db, "Operation Blue Dusk", path("x.xml")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("There is no scenario named \"Operation Blue Dusk\"."), qPrintable(r.err));

        // A unit the player added to the catalog: refused as the window refuses it.
        const QString catalog = path("homebrew.mdb");
        // The extra unit goes into a copy of the catalog, because the later tests use the
        // program's own Figures.mdb.
        QVERIFY(QFile::copy(QDir(dataDir()).filePath("Figures.mdb"), catalog));
        {
            Database c;
            QVERIFY(c.open(catalog));
            QCOMPARE(c.execute("INSERT INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex) VALUES (100001, "
                               "'TXkgVGFuaw==', 1, 70)"),
                     0);
            Database p;
            QVERIFY(p.open(db));
            // Puts the added unit into the scenario, found by its encoded name. This changes db
            // only after the regular export from it has been compared.
            QCOMPARE(p.execute("INSERT INTO ScenarioUnitsTable (ScenarioID, Axis, Count, FigureID) SELECT rowid, 0, "
                               "1, 100001 FROM ScenarioTable WHERE OpName='" +
                               K::StringToB64("Operation Red Dawn") + "'"),
                     0);
        }
        // --catalog makes the job read the copy; the catalog in the program's data folder doesn't
        // contain unit 100001.
        r = zorv({"export-scenario", db, "Operation Red Dawn", path("homebrew.xml"), "--catalog", catalog});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Could not export scenario.") && r.err.contains("Maps: Units:My Tank"),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(path("homebrew.xml")));

        QFile bad(path("bad.xml"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The tags are never closed, so the file begins like a scenario export but isn't complete
        // XML.
        bad.write("<ZorvMgrScenario><ScenarioData>");
        bad.close();
        // intoCli already holds an imported scenario. Comparing before and after shows that a
        // failed import neither adds rows nor disturbs existing ones.
        const QStringList before = rowsOf(intoCli, tables);
        r = zorv({"import-scenario", intoCli, bad.fileName()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Damaged XML file or not a Scenario Export XML-file."), qPrintable(r.err));
        QCOMPARE(rowsOf(intoCli, tables), before);
    }

    // A battle set, a formation set, a scenario and the stat cards printed to
    // PDF: the same pages as the window prints with the same page setup.
    void printoutsAsTheWindowPrintsThem() {
        const QString db = copyOfPlayer();
        QDir().mkpath(path("print"));
        const auto pdf = [this](const QString &name) { return path("print/" + name + ".pdf"); };
        {
            Window win(dataDir(), path("config/window_prefs"), db);
            QVERIFY(win.w);
            const auto printSet = [&](const char *list, const QString &name, const char *button, const QString &file,
                                      bool reports) {
                win.select(list, name);
                win.click(button);
                // This sheet doesn't block the click that opens it, so it can be looked up
                // straight away without whenShown.
                auto *sheet = win.w->findChild<PrintSetSheet *>();
                QVERIFY(sheet);
                sheet->TacBox->setChecked(true);
                if (reports)
                    sheet->RepBox->setChecked(true);
                // The answer and the file name have to be in place before the click, since the
                // print dialog is answered while the click is being handled.
                win.ui.dialogAnswers << true;
                win.ui.printToFile = file;
                sheet->PrintItButton->click();
                // The file may appear after the click has returned. The macro repeats the whole
                // expression, so each try asks a new QFileInfo and sees the current size.
                QTRY_VERIFY(QFileInfo(file).size() > 0);
            };
            printSet("BattleSetList", "Battle Group 1", "PrintbattlesetButton", pdf("window_battle"), true);
            printSet("FormationSetList", "Spearhead", "PrintFormsetButton", pdf("window_formation"), false);

            win.select("ScenarioList", "Operation Red Dawn");
            // The scenario sheet is modal, so the click on PrintScenarioButton doesn't return
            // until it closes. A timer of 0 ms fires as soon as the sheet's event loop runs, and
            // the sheet is then the active modal widget.
            QTimer::singleShot(0, [] {
                auto *sheet = qobject_cast<PrintScenarioSheet *>(QApplication::activeModalWidget());
                QVERIFY(sheet);
                sheet->TroopListRadio[1]->click();
                sheet->PrintItButton->click();
            });
            win.ui.dialogAnswers << true;
            win.ui.printToFile = pdf("window_scenario");
            win.click("PrintScenarioButton");
            QTRY_VERIFY(QFileInfo(pdf("window_scenario")).size() > 0);

            win.ui.dialogAnswers << true;
            win.ui.printToFile = pdf("window_cards");
            win.click("PrintROZCardsButton");
            // The cards get 30 seconds in place of the macro's default of five.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf("window_cards")).size() > 0, 30000);
            QCOMPARE(win.ui.beeps, 0);
            QVERIFY(win.ui.messages.isEmpty());
        }
        // Must match the page setup made in Window's constructor; with another paper size or
        // resolution the pages could no longer be compared.
        const QStringList page{"--paper", "A4", "--dpi", "300"};
        struct Job {
            QStringList arguments;
            QString window, cli;
        };
        // Each job repeats the choices made in the window above: --tactics stands for TacBox,
        // --reports for RepBox and --per-type for the second troop list button. The two names are
        // the PDF files to compare.
        const QList<Job> jobs{
            {{"print-set", db, "Battle Group 1", "--tactics", "--reports"}, "window_battle", "cli_battle"},
            {{"print-set", db, "Spearhead", "--formation", "--tactics"}, "window_formation", "cli_formation"},
            {{"print-scenario", db, "Operation Red Dawn", "--per-type"}, "window_scenario", "cli_scenario"},
            {{"print-cards", db}, "window_cards", "cli_cards"}};
        for (const Job &job : jobs) {
            const Run r = zorv(job.arguments + page + QStringList{"--pdf", pdf(job.cli)});
            QVERIFY2(r.code == 0, qPrintable(job.cli + ": " + r.err));
            const QStringList expected = pdfPageTexts(pdf(job.window));
            QVERIFY(!expected.isEmpty());
            // The text is compared for every page; the picture below adds the layout and drawings
            // of the first page.
            QCOMPARE(pdfPageTexts(pdf(job.cli)), expected);
            const QImage look = firstPage(pdf(job.window));
            QVERIFY(!look.isNull());
            QCOMPARE(firstPage(pdf(job.cli)), look);
        }
        QVERIFY(pdfPageTexts(pdf("cli_battle")).join('\n').contains("Battle report briefings"));
        // Written beside its name and renamed, the file is still as readable as the window's.
        QCOMPARE(QFileInfo(pdf("cli_battle")).permissions(), QFileInfo(pdf("window_battle")).permissions());
        // Temporary files begin with a dot, so they are listed only with the Hidden flag. None may
        // remain once the jobs are done.
        QVERIFY(QDir(path("print")).entryList({".zorvprint*"}, QDir::Hidden | QDir::Files).isEmpty());

        // Pages as JPEG files, named after the scenario as the window names them.
        QVERIFY(QDir().mkpath(path("print/pages")));
        Run r = zorv(QStringList{"print-scenario", db, "Operation Red Dawn", "--jpeg", path("print/pages")} + page);
        QCOMPARE(r.code, 0);
        // The spaces of the scenario name become underscores, and the page number follows the
        // name.
        QVERIFY(QFileInfo::exists(path("print/pages/Operation_Red_Dawn_1.JPG")));

        // A set name that is not there, and one the two kinds share.
        r = zorv(QStringList{"print-set", db, "Battle Group 9", "--pdf", pdf("none")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("There is no battle set or formation set named \"Battle Group 9\"."),
                 qPrintable(r.err));
        Database d;
        QVERIFY(d.open(db));
        // Gives the formation set the name of the battle set, so the name alone no longer decides
        // which one is meant. This is done last because the jobs above look for Spearhead.
        QCOMPARE(d.execute("UPDATE FormationSetsTable SET Name='" + K::StringToB64("Battle Group 1") + "'"), 0);
        d.close();
        r = zorv(QStringList{"print-set", db, "Battle Group 1", "--pdf", pdf("none")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("2 sets are named \"Battle Group 1\".") && r.err.contains("--battle or --formation"),
                 qPrintable(r.err));
        // Both refused jobs were given this file name, so one check covers them.
        QVERIFY(!QFile::exists(pdf("none")));
        r = zorv(QStringList{"print-set", db, "Battle Group 1", "--battle", "--pdf", pdf("battle")} + page);
        QCOMPARE(r.code, 0);
        QCOMPARE(pdfPageTexts(pdf("battle")).size(), 1);
    }

    // Reads the report check prints for a sound player database, for the catalog and for a damaged
    // database. The patterns allow any number of spaces after a label, so the alignment of the
    // values may change.
    void checkSaysWhatADatabaseIs() {
        const QString db = copyOfPlayer();
        Run r = zorv({"check", db});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QRegularExpression("Kind: +player database\nIntegrity: +ok\nVersion: +1.0.12 "
                                                   "\\(up to date\\)\nSchema: +complete\nUnits: +30\n")),
                 qPrintable(r.out));
        // Includes the scenario that initTestCase saved, so adding or removing one there changes
        // this number.
        QVERIFY(r.out.contains(QRegularExpression("Scenarios: +3\n")));
        r = zorv({"check", QDir(dataDir()).filePath("Figures.mdb")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QRegularExpression("Kind: +catalog\n")));
        QVERIFY(r.out.contains(QRegularExpression("Figures: +60\n")));

        // Damages this test's own copy after the good report has been read; the shared sample
        // stays intact for the other tests.
        QVERIFY(fixture::damageTable(db, "UnitsTable"));
        r = zorv({"check", db});
        QCOMPARE(r.code, 1);
        QVERIFY2(!r.out.contains("Integrity: ok") && r.err.contains("has problems"), qPrintable(r.out + r.err));
    }

    // Progress is shown on standard error when it is a terminal (here the
    // terminal script(1) makes).
    void progressOnlyOnATerminal() {
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("needs script(1) from util-linux for a terminal");
        const QString db = copyOfPlayer();
        // script passes the command to a shell, so the paths are put in single quotes.
        const QString command = QStringLiteral("'%1' export-web '%2' '%3'").arg(m_program, db, path("tty_web"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This run doesn't go through zorv(), so the preferences folder is set here by hand. The
        // display settings stay as they are.
        env.insert("XDG_CONFIG_HOME", path("config"));
        p.setProcessEnvironment(env);
        // The -e option makes script return the exit status of the command, which the check on 0
        // below relies on; -q drops its own messages, and the recording goes to /dev/null.
        p.start("script", {"-qec", command, "/dev/null"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromLocal8Bit(p.readAllStandardOutput());
        // On the terminal both output streams arrive together, so the progress text is read from
        // script's standard output. The carriage return moves back to the start of the line, so
        // each new figure overwrites the last.
        QVERIFY2(shown.contains("\rExporting the web page: 100%"), qPrintable(shown));
        QVERIFY(QFile::exists(path("tty_web/index.html")));
    }
};

// The windows in these tests need a running QApplication, which this macro creates. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
