// The write paths of files other than databases: every export of the
// collection, the catalog and the scenarios, the scenario pages as pictures,
// and the preferences (the agreement accepted, the program quit). Each export
// goes where an earlier one of the program lies, so that a write that fails
// must leave that one as it was.
#include "CrashFixture.h"
#include "Scenario.h"
#include "app/CatalogFiles.h"
#include "app/KelvoPrefHandler.h"
#include "app/StartScreen.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "collection/PlayerDBWindow.h"
#include "common/BackgroundJob.h"
#include "export/WebExport.h"
#include "export/WebExportOptions.h"
#include "store/Database.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSaveFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zorv;
using namespace zorv::gui;

namespace crash {

namespace {

QString exportPath(const QString &folder, const QString &name) {
    return QDir(folder).filePath(QStringLiteral("export/") + name);
}

QString writeEarlier(const QString &file, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("%1: %2").arg(file, out.errorString());
    return {};
}

// Both dialogs a web page export may ask with (a file name or a folder) answer
// with the same place.
void answerPlace(Run &r, const QString &path) {
    r.session.interaction.fileToSave = path;
    r.session.interaction.folderToChoose = path;
}

// Starts the export in its sheet and waits until the sheet has closed.
void runWebExportSheet(QWidget *sheet) {
    clickButton(sheet, "StartExportButton");
}

void webExport(Run &r, bool trading) {
    PlayerDBWindow *w = r.window;
    showPage(w, trading ? PlayerDBWindow::TradingPage : PlayerDBWindow::CollectionPage);
    answerPlace(r, exportPath(r.folder, trading ? QStringLiteral("Player_trade_web") : QStringLiteral("Player_web")));
    whenDialogShows(runWebExportSheet);
    clickButton(w, trading ? "TradingWebpageButton" : "makeWebpageButton");
}

// An earlier web page of the program in the export folder, made from the
// collection before its last unit and its last trading entry went.
QString earlierWebPages(const QString &folder) {
    const QString catalog = CatalogFiles::catalogPath(dataDir(folder));
    for (bool trading : {false, true}) {
        DirectJobControl control;
        const webexport::WebExportRequest request{
            playerFile(folder), catalog,
            exportPath(folder, trading ? QStringLiteral("Player_trade_web") : QStringLiteral("Player_web")),
            WebExportOptions::defaults()};
        QDir().mkpath(exportPath(folder, {}));
        const webexport::WebExportResult done =
            trading ? webexport::TradeExportThread(request, control) : webexport::FullExportThread(request, control);
        if (done.status != webexport::WebExportResult::Status::Done)
            return QStringLiteral("the earlier web page was not made: %1").arg(done.error);
    }
    store::Database db;
    if (!db.open(playerFile(folder)) ||
        db.execute(QStringLiteral("DELETE FROM UnitsTable WHERE rowid = (SELECT max(rowid) FROM UnitsTable); "
                                  "DELETE FROM TradingTable WHERE rowid = (SELECT max(rowid) FROM TradingTable)")) != 0)
        return db.lastError().message;
    return {};
}

// "Export To Text": the file chosen, then in the sheet the first four columns
// ticked, the separator (the pop-up's first, then its second) and "Print".
void textExport(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    answerPlace(r, exportPath(r.folder, QStringLiteral("collection.txt")));
    whenDialogShows([n](QWidget *sheet) {
        for (int column = 0; column < 4; ++column) {
            auto *box = child<QCheckBox>(sheet, QStringLiteral("CCheck%1").arg(column));
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        child<QComboBox>(sheet, QStringLiteral("SepPopup"))->setCurrentIndex(n);
        clickButton(sheet, "PrintItButton");
    });
    clickButton(r.window, "BevelButton1");
}

void statExport(Run &r, int) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    answerPlace(r, exportPath(r.folder, QStringLiteral("stats.xml")));
    clickButton(r.window, "ExporHHRSTats");
}

// The scenario list's "Export Scenario" of scenario n into one file.
void scenarioExport(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::ScenariosPage);
    clickRow(child<QAbstractItemView>(r.window, QStringLiteral("ScenarioList")), n);
    answerPlace(r, exportPath(r.folder, QStringLiteral("scenario.xml")));
    clickButton(r.window, "ExportScenarioButton");
}

// "Print Scenario" as picture files: the sheet's "Print To JPEG-file" ticked,
// then the folder.
void scenarioPages(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::ScenariosPage);
    clickRow(child<QAbstractItemView>(r.window, QStringLiteral("ScenarioList")), n);
    answerPlace(r, exportPath(r.folder, QStringLiteral("pages")));
    whenDialogShows([](QWidget *sheet) {
        auto *jpeg = child<QCheckBox>(sheet, QStringLiteral("PrintJPEG"));
        if (!jpeg->isChecked())
            QTest::mouseClick(jpeg, Qt::LeftButton, {}, QPoint(4, jpeg->height() / 2));
        clickButton(sheet, "PrintItButton");
    });
    clickButton(r.window, "PrintScenarioButton");
    // The printout starts a moment later, from a timer of the window.
    auto *starter = r.window->findChild<QTimer *>(QStringLiteral("PrintSheetTimer"));
    if (!starter)
        die(QStringLiteral("no PrintSheetTimer"));
    waitUntil([starter] { return !starter->isActive(); }, QStringLiteral("the printout"));
}

// The catalog editor's "Export Set" of set n + 1, on a worker thread.
void setExport(Run &r, int n) {
    auto *editor = shownWindow<FigureWindow>();
    auto *sets = child<QComboBox>(editor, QStringLiteral("SetPopup"));
    sets->setCurrentIndex(n);
    answerPlace(r, exportPath(r.folder, QStringLiteral("set.xml")));
    clickButton(editor, "BevelButton11");
    FiguresPage *figures = editor->figuresPage();
    waitUntil([figures] { return !figures->isBusy(); }, QStringLiteral("the set export"));
}

void openCatalogEditor(Run &r) {
    QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("EditFiguresButton")),
                      Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(shownWindow<FigureWindow>()))
        die(QStringLiteral("the catalog editor was not shown"));
}

// The agreement on the start screen: ticked, then "Continue".
void acceptAgreement(Run &r, int) {
    StartScreen *screen = r.session.app.startScreen();
    auto *agree = child<QCheckBox>(screen, QStringLiteral("CheckBox1"));
    QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(4, agree->height() / 2));
    clickButton(screen, "Eulabutton");
}

QString withoutAgreement(const QString &folder) {
    KelvoPrefHandler prefs(prefsFile(folder));
    prefs.SetValueForKey(PrefKeys::EULAShown, QString());
    return prefs.Flush() ? QString() : QStringLiteral("cannot write the preferences");
}

// "Print Settings" from the start screen's File menu (the page setup taken as
// it is), then its "Quit": the preferences written at the end keep the setup.
void setUpPagesAndQuit(Run &r, int) {
    StartScreen *screen = r.session.app.startScreen();
    auto *pageSetup = screen->findChild<QAction *>(QStringLiteral("PrintSetter"));
    if (!pageSetup)
        die(QStringLiteral("no Print Settings item"));
    pageSetup->trigger();
    QTest::mouseClick(child<QToolButton>(screen, QStringLiteral("QuitButton")), Qt::LeftButton);
}

// Quit at once, as the real program is quit by the crash test (Ctrl+Q): the
// preferences are written as they stand.
void justQuit(Run &r, int) {
    QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("QuitButton")), Qt::LeftButton);
}

QString useROZStats(const QString &folder) {
    KelvoPrefHandler prefs(prefsFile(folder));
    prefs.SetValueForKey(PrefKeys::UseROZ, QStringLiteral("TRUE"));
    return prefs.Flush() ? QString() : QStringLiteral("cannot write the preferences");
}

} // namespace

QList<Scenario> fileScenarios() {
    QList<Scenario> all;
    auto add = [&](const QString &name, Action action, int actions, const QString &written) -> Scenario & {
        Scenario s;
        s.name = name;
        s.action = std::move(action);
        s.actions = actions;
        s.written = {written};
        s.faultActions = actions;
        all.append(s);
        return all.last();
    };
    add(
        QStringLiteral("webexport"), [](Run &r, int) { webExport(r, false); }, 1, QStringLiteral("export/Player_web/"))
        .prepareFiles = earlierWebPages;
    add(
        QStringLiteral("tradeexport"), [](Run &r, int) { webExport(r, true); }, 1,
        QStringLiteral("export/Player_trade_web/"))
        .prepareFiles = earlierWebPages;
    add(QStringLiteral("textexport"), textExport, 2, QStringLiteral("export/collection.txt")).prepareFiles =
        [](const QString &folder) {
            return writeEarlier(exportPath(folder, QStringLiteral("collection.txt")), "An earlier export\n");
        };
    add(QStringLiteral("statexport"), statExport, 1, QStringLiteral("export/stats.xml")).prepareFiles =
        [](const QString &folder) {
            const QString e = useROZStats(folder);
            return e.isEmpty() ? writeEarlier(exportPath(folder, QStringLiteral("stats.xml")), "<earlier/>\n") : e;
        };
    add(QStringLiteral("scenarioexport"), scenarioExport, 2, QStringLiteral("export/scenario.xml")).prepareFiles =
        [](const QString &folder) {
            return writeEarlier(exportPath(folder, QStringLiteral("scenario.xml")), "<earlier/>\n");
        };
    {
        Scenario &s = add(QStringLiteral("scenariopages"), scenarioPages, 2, QStringLiteral("export/pages/"));
        s.perFile = true;
        // The folder the pages go to holds a file of the user's, which stays as it is.
        s.prepareFiles = [](const QString &folder) {
            return writeEarlier(exportPath(folder, QStringLiteral("pages/notes.txt")), "Scenarios to print\n");
        };
    }
    {
        Scenario &s = add(QStringLiteral("setexport"), setExport, 2, QStringLiteral("export/set.xml"));
        s.opensPlayer = false;
        s.setUp = openCatalogEditor;
        s.prepareFiles = [](const QString &folder) {
            return writeEarlier(exportPath(folder, QStringLiteral("set.xml")), "<earlier/>\n");
        };
    }
    {
        Scenario &s = add(QStringLiteral("prefsagree"), acceptAgreement, 1, QStringLiteral("config/Zorv_Prefs"));
        s.opensPlayer = false;
        s.retryAfterRestart = true; // the agreement comes again at the next start
        s.prepareFiles = withoutAgreement;
    }
    {
        Scenario &s = add(QStringLiteral("prefsquit"), setUpPagesAndQuit, 1, QStringLiteral("config/Zorv_Prefs"));
        s.opensPlayer = false;
        s.retryAfterRestart = true;
    }
    {
        Scenario &s = add(QStringLiteral("quit"), justQuit, 1, QStringLiteral("config/Zorv_Prefs"));
        s.opensPlayer = false;
        s.retryAfterRestart = true;
    }
    return all;
}

} // namespace crash
