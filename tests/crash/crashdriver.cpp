// Drives the program's own windows through one write path at a time, so that
// scripts/crashtest.sh can kill it (SIGKILL) in the middle of a write and check
// what the database it writes holds afterwards (the player database, or the
// catalog for the catalog editor's paths).
//
//   zorv_crashdriver prepare SCENARIO DIR
//       DIR/template: catalog, preferences and player database to start from,
//       and the exchange files the imports read (template/import);
//       DIR/expected: the written database's state before and after each
//       action, from uninterrupted runs.
//   zorv_crashdriver run SCENARIO RUNDIR
//       Performs the scenario's actions through the windows, announcing each on
//       stdout: "ready", "begin N", "end N", "done". Writes are slowed (see
//       slowWrites) so that a kill at a random moment often lands inside one.
//   zorv_crashdriver check SCENARIO DIR RUNDIR LOG
//       After a kill: PRAGMA integrity_check, and the state must be the one
//       before or after the action the log shows under way, never a mix, never
//       an action applied twice. The upgrade is then resumed by opening the
//       database again, and must end in the state of an uninterrupted upgrade.
//       Prints "ok ..." or "FAIL ..."; the exit status says the same.
//
// Scenarios: disband, unitinfo, deleteset, deletescenario, savebattleset,
// saveformationset, savescenario, importscenario, importstats (the player
// database); importset, catalogedit (the catalog); upgrade.
#include "CrashFixture.h"
#include "ExchangeFiles.h"
#include "StateDigest.h"
#include "app/App.h"
#include "app/CatalogFiles.h"
#include "app/Interaction.h"
#include "app/KelvoPrefHandler.h"
#include "app/ProgramSetup.h"
#include "app/StartScreen.h"
#include "battlesets/BattleManagerWindow.h"
#include "catalog/CatalogLists.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "collection/PlayerDBWindow.h"
#include "collection/UpdateDBSheet.h"
#include "common/ListRoles.h"
#include "exchange/ScenarioExportSheet.h"
#include "formations/FormationManagerWindow.h"
#include "scenarios/ScenarioEditorWindow.h"
#include "store/Database.h"
#include "store/upgrade/PlayerDBUpgrade.h"
#include "widgets/MilTab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <thread>

using namespace zorv;
using namespace zorv::gui;

namespace {

constexpr int ActionsPerRun = crash::UnitsPerPath;

QElapsedTimer g_clock;

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void die(const QString &why) {
    std::fprintf(stderr, "zorv_crashdriver: %s\n", qPrintable(why));
    std::exit(2);
}

// Makes every connection pause briefly, every few steps of SQLite's virtual
// machine, while a transaction is open. Only the timing changes: the kill then
// lands inside a write far more often than at full speed.
int pauseInsideTransactions(void *db) {
    if (!sqlite3_get_autocommit(static_cast<sqlite3 *>(db)))
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    return 0;
}
int slowWrites(sqlite3 *db, char **, const sqlite3_api_routines *) {
    sqlite3_progress_handler(db, 25, pauseInsideTransactions, db);
    return SQLITE_OK;
}

template <typename T> T *child(QWidget *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        die(QStringLiteral("no control %1").arg(name));
    return c;
}

// A click in the middle of a list row, as the user selects it.
void clickRow(QAbstractItemView *view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    if (!view->selectionModel()->isRowSelected(row, {}))
        die(QStringLiteral("row %1 of %2 could not be selected").arg(row).arg(view->objectName()));
}

void clickButton(QWidget *w, const char *name) {
    auto *button = child<QPushButton>(w, QLatin1String(name));
    if (!button->isEnabled())
        die(QStringLiteral("%1 is disabled").arg(QLatin1String(name)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void showTab(QWidget *w, const char *strip, int page) {
    auto *tabs = child<MilTab>(w, QLatin1String(strip));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    if (tabs->GetSelected() != page)
        die(QStringLiteral("tab %1 of %2 could not be selected").arg(page).arg(QLatin1String(strip)));
}

void showPage(QWidget *w, int page) {
    showTab(w, "tabasco", page);
}

// Replaces a field's text by typing, as the user does.
void typeInto(QWidget *w, const char *name, const QString &text) {
    auto *field = child<QLineEdit>(w, QLatin1String(name));
    field->selectAll();
    QTest::keyClicks(field, text);
    if (field->text() != text)
        die(QStringLiteral("%1 did not take \"%2\"").arg(QLatin1String(name), text));
}

// The visible window of type T (a builder, an editor) that the last click opened.
template <typename T> T *shownWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    die(QStringLiteral("no %1 is open").arg(QLatin1String(T::staticMetaObject.className())));
}

// Lets the event loop run until the window's own state says its work ended.
void waitUntil(const std::function<bool()> &ended, const QString &what) {
    if (!QTest::qWaitFor(ended, 120000))
        die(QStringLiteral("%1 did not end").arg(what));
}

int rowOfUnit(QAbstractItemView *roster, qint64 unit) {
    for (int row = 0; row < roster->model()->rowCount(); ++row)
        if (roster->model()->index(row, 0).data(CellTagRole).toLongLong() == unit)
            return row;
    die(QStringLiteral("unit %1 is not in the roster").arg(unit));
}

// Answers every question with its default button (the one that goes ahead) and
// writes every message to the log, where the check looks for complaints. A file
// dialog for opening answers with the file the action put in fileToOpen.
class LoggingInteraction final : public Interaction {
public:
    int message(QWidget *, const MessageRequest &r) override {
        say(QStringLiteral("message: %1").arg(r.message));
        messages << r.message;
        return r.defaultButton;
    }
    void beep() override { say(QStringLiteral("beep")); }
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override {
        say(QStringLiteral("open file: %1").arg(fileToOpen));
        return std::exchange(fileToOpen, QString());
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    QString chooseNewFolder(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool pageSetup(QWidget *, QPrinter &) override { return false; }
    bool printDialog(QWidget *, QPrinter &) override { return false; }
    bool openUrl(const QUrl &) override { return true; }

    QString fileToOpen;
    QStringList messages;
};

// The upgrade sheet waits a second before its first step and after its last;
// the driver starts it at once so that the upgrade is what the run measures.
class SheetHurrier : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *sheet = qobject_cast<UpdateDBSheet *>(watched))
                sheet->setDelays(0, 0);
        return false;
    }
};

struct Session {
    LoggingInteraction interaction;
    App app;
    SheetHurrier hurrier;

    explicit Session(const QString &folder)
        : app(interaction, {crash::dataDir(folder), crash::prefsFile(folder), QString()}) {
        qApp->installEventFilter(&hurrier);
        ProgramSetup::wireWindows(app);
        if (!app.Open(false))
            die(QStringLiteral("the program did not start"));
    }
    PlayerDBWindow *open(const QString &folder) {
        return qobject_cast<PlayerDBWindow *>(app.openPlayerWindow(crash::playerFile(folder)));
    }
};

// What the actions of a run work with: the main window on the player database,
// and the run folder where the files to import are.
struct Run {
    Session &session;
    PlayerDBWindow *window;
    QString folder;
};

// The actions of a scenario, each one user action through the windows.
using Action = std::function<void(Run &, int)>;

void disbandUnit(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    auto *roster = child<QAbstractItemView>(w, QStringLiteral("RoosterList"));
    clickRow(roster, rowOfUnit(roster, crash::FirstDisbandedUnit + n));
    clickButton(w, "DisbandUnitButton"); // "Delete this from collection?" -> Delete
}

void saveUnitInfo(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    auto *roster = child<QAbstractItemView>(w, QStringLiteral("RoosterList"));
    clickRow(roster, rowOfUnit(roster, crash::FirstEditedUnit + n));
    clickButton(w, "UnitInfoEditButton");
    child<QPlainTextEdit>(w, QStringLiteral("UnitCommentEdit"))->setPlainText(QStringLiteral("Saved by run %1").arg(n));
    auto *forSale = child<QCheckBox>(w, QStringLiteral("ForSaleCheck"));
    if (!forSale->isChecked())
        QTest::mouseClick(forSale, Qt::LeftButton, {}, QPoint(4, forSale->height() / 2));
    child<QLineEdit>(w, QStringLiteral("PriceEdit"))->setText(QStringLiteral("%1.50").arg(n + 2));
    child<QLineEdit>(w, QStringLiteral("SpeedEdit"))->setText(QString::number(n % 10));
    child<QLineEdit>(w, QStringLiteral("WarZones"))->setText(QStringLiteral("Front %1").arg(n));
    for (int i = 0; i < 6; ++i)
        child<QLineEdit>(w, QStringLiteral("ATStat%1").arg(i))->setText(QString::number((n + i) % 10));
    clickButton(w, "SaveUnitInfoButton");
}

void deleteSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool battle = n % 2 == 0;
    showPage(w, battle ? PlayerDBWindow::BattleSetsPage : PlayerDBWindow::FormationsPage);
    clickRow(child<QAbstractItemView>(w, battle ? QStringLiteral("BattleSetList") : QStringLiteral("FormationSetList")),
             0);
    clickButton(w, battle ? "DisbandBattleSetButton" : "DisbandFormSetButton"); // "Are you sure?" -> Disband
}

void deleteScenario(Run &r, int) {
    showPage(r.window, PlayerDBWindow::ScenariosPage);
    clickRow(child<QAbstractItemView>(r.window, QStringLiteral("ScenarioList")), 0);
    clickButton(r.window, "DeleteScenarioButton"); // "Are you sure?" -> Delete Scenario
}

// A builder or editor saves and closes itself; one still open did not save.
void expectClosed(QWidget *w, const QString &what) {
    if (w->isVisible())
        die(QStringLiteral("%1 stayed open: it did not save").arg(what));
}

// Even actions build a new set of one unit, odd ones edit a stored set (a new
// name, one more unit).
void saveBattleSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool edit = n % 2 == 1;
    showPage(w, PlayerDBWindow::BattleSetsPage);
    if (edit)
        clickRow(child<QAbstractItemView>(w, QStringLiteral("BattleSetList")), n / 2);
    clickButton(w, edit ? "EditBattleSetButton" : "BattleMgrButton");
    auto *builder = shownWindow<BattleManagerWindow>();
    typeInto(builder, "BattleNameEdit", QStringLiteral("Battle set %1").arg(n));
    if (!edit)
        clickButton(builder, "LoadUnitsButton");
    showTab(builder, "tabber", BattleManagerWindow::OrderTab);
    auto *units = child<QAbstractItemView>(builder, QStringLiteral("UnitList"));
    clickRow(units, (3 * n) % units->model()->rowCount());
    clickButton(builder, "addOneUnitToSetButton");
    clickButton(builder, "SaveTheSetButton");
    expectClosed(builder, QStringLiteral("the battle set builder"));
}

// The same with formation sets: a new set of one unit, or a stored set renamed
// with a unit more.
void saveFormationSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool edit = n % 2 == 1;
    showPage(w, PlayerDBWindow::FormationsPage);
    if (edit)
        clickRow(child<QAbstractItemView>(w, QStringLiteral("FormationSetList")), n / 2);
    clickButton(w, edit ? "EditFormSetButton" : "FormMgrButton");
    auto *builder = shownWindow<FormationManagerWindow>();
    typeInto(builder, "BattleNameEdit", QStringLiteral("Formation set %1").arg(n));
    if (!edit)
        clickButton(builder, "LoadUnitsButton");
    showTab(builder, "tabber", FormationManagerWindow::OrderTab);
    auto *units = child<QAbstractItemView>(builder, QStringLiteral("UnitList"));
    clickRow(units, (3 * n) % units->model()->rowCount());
    clickButton(builder, "AddFromUnits");
    clickButton(builder, "SaveTheSetButton");
    expectClosed(builder, QStringLiteral("the formation set builder"));
}

// Even actions create a scenario, odd ones edit one of the fixture's (with its
// armies, units, map and combat groups, all written again). The list is in
// date order: the new ones, dated 1939, come first.
void saveScenario(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool edit = n % 2 == 1;
    showPage(w, PlayerDBWindow::ScenariosPage);
    auto *list = child<QAbstractItemView>(w, QStringLiteral("ScenarioList"));
    if (edit)
        clickRow(list, list->model()->rowCount() - 1 - n / 2);
    clickButton(w, edit ? "EditScenarioButton" : "CreateScenarioButton");
    auto *editor = shownWindow<ScenarioEditorWindow>();
    if (!edit)
        typeInto(editor, "CampainEdit", QStringLiteral("Campaign %1").arg(n));
    typeInto(editor, "OpNameEdit", QStringLiteral("Operation %1").arg(n));
    typeInto(editor, "LocationEdit", QStringLiteral("Hill %1").arg(100 + n));
    clickButton(editor, "SaveScenarioButton");
    expectClosed(editor, QStringLiteral("the scenario editor"));
}

// The import sheet runs modally until its work on a worker thread has ended;
// the new scenario is then in the list.
void importScenario(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    showPage(w, PlayerDBWindow::ScenariosPage);
    auto *list = child<QAbstractItemView>(w, QStringLiteral("ScenarioList"));
    const int before = list->model()->rowCount();
    r.session.interaction.fileToOpen =
        crash::importFile(r.folder, QStringLiteral("scenario-%1.xml").arg(n % crash::ScenarioFiles + 1));
    clickButton(w, "ImportScenarioButton");
    waitUntil(
        [w] {
            const QList<ScenarioExportSheet *> sheets = w->findChildren<ScenarioExportSheet *>();
            return std::none_of(sheets.cbegin(), sheets.cend(), [](QWidget *s) { return s->isVisible(); });
        },
        QStringLiteral("the scenario import"));
    if (list->model()->rowCount() != before + 1)
        die(QStringLiteral("the imported scenario is not in the list"));
}

// "Import ROZ Stats" on the roster (shown when the ROZ stats are in use); the
// import is written before the click returns.
void importStats(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    r.session.interaction.fileToOpen = crash::importFile(r.folder, QStringLiteral("stats-%1.xml").arg(n + 1));
    clickButton(r.window, "ImportHHRSTats");
}

// The catalog editor, opened from the start screen ("Go ahead" to its warning).
void openCatalogEditor(Run &r) {
    QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("EditFiguresButton")),
                      Qt::LeftButton);
    auto *editor = shownWindow<FigureWindow>();
    if (!QTest::qWaitForWindowExposed(editor))
        die(QStringLiteral("the catalog editor was not shown"));
}

// "Import Set" reads the file on a worker thread and shows what it holds;
// "Do Import" adds it on a worker thread. The figure page is busy until each
// has ended.
void importSet(Run &r, int n) {
    auto *editor = shownWindow<FigureWindow>();
    FiguresPage *figures = editor->figuresPage();
    const auto idle = [figures] { return !figures->isBusy(); };
    r.session.interaction.fileToOpen = crash::importFile(r.folder, QStringLiteral("set-%1.xml").arg(n + 1));
    clickButton(editor, "ImportSetButton");
    waitUntil(idle, QStringLiteral("reading the set file"));
    if (editor->currentPage() != FigureWindow::SetImport)
        die(QStringLiteral("the set file was not read"));
    clickButton(editor, "DoSetImpButton");
    waitUntil(idle, QStringLiteral("the set import"));
    if (editor->currentPage() != FigureWindow::FiguresTab)
        die(QStringLiteral("the set was not imported"));
}

// Figures of the first set, in turns: one updated (name and cost), one
// deleted ("Are you sure?" -> Delete figure), and a new one saved with the
// number the deleted one left free.
void editCatalog(Run &, int n) {
    auto *editor = shownWindow<FigureWindow>();
    auto *figures = child<QAbstractItemView>(editor, QStringLiteral("FigList"));
    const int rows = figures->model()->rowCount();
    switch (n % 3) {
    case 0:
        clickRow(figures, n % rows);
        typeInto(editor, "FigureName", QStringLiteral("Edited figure %1").arg(n));
        typeInto(editor, "FigureCost", QString::number(10 + n));
        clickButton(editor, "UpdateFigButton");
        break;
    case 1:
        clickRow(figures, n % rows);
        clickButton(editor, "DeleteFigButton");
        if (figures->model()->rowCount() != rows - 1)
            die(QStringLiteral("the figure was not deleted"));
        break;
    default: {
        // The number the deleted figure left free, chosen in the pop-up.
        auto *numbers = child<QComboBox>(editor, QStringLiteral("SetItemPopup"));
        QSet<int> taken;
        for (int row = 0; row < rows; ++row)
            taken << figures->model()->index(row, 0).data(TagRole + tags::CatalogFigList::Number).toInt();
        int free = 0;
        while (free < numbers->count() && taken.contains(numbers->itemData(free).toInt()))
            ++free;
        if (free == numbers->count())
            die(QStringLiteral("the set has no free number"));
        numbers->setCurrentIndex(free);
        typeInto(editor, "FigureName", QStringLiteral("New figure %1").arg(n));
        clickButton(editor, "NewFigButton");
        if (figures->model()->rowCount() != rows + 1)
            die(QStringLiteral("the new figure is not in the list"));
        break;
    }
    }
}

// The database a scenario's actions write, whose state the check follows.
enum class Written { Player, Catalog };

QString writtenFile(Written written, const QString &folder) {
    return written == Written::Player ? crash::playerFile(folder) : CatalogFiles::catalogPath(crash::dataDir(folder));
}

// The ROZ stats are in use (the roster offers their import and export).
QString useROZStats(const QString &folder) {
    KelvoPrefHandler prefs(crash::prefsFile(folder));
    prefs.SetValueForKey(PrefKeys::UseROZ, QStringLiteral("TRUE"));
    return prefs.Flush() ? QString() : QStringLiteral("cannot write the preferences");
}

struct Scenario {
    QString name;
    Action action; // empty for the upgrade, which happens as the window opens
    int actions;
    Written written = Written::Player;
    // Adds to the template what the runs read (files to import, preferences).
    std::function<QString(const QString &folder)> prepareFiles = {};
    // Opens what the actions work in, before the first state is taken.
    std::function<void(Run &)> setUp = {};
    // What the program may say besides the questions of deleteMessages.
    QStringList messages = {};
};

// The questions before a deletion, answered with going ahead.
const QStringList deleteMessages = {QStringLiteral("Delete this from collection?"), QStringLiteral("Are you sure?")};
const QString editorWarning = QStringLiteral("You are about to edit the system database.");

const Scenario &scenario(const QString &name) {
    static const QList<Scenario> all = {
        {QStringLiteral("disband"), disbandUnit, ActionsPerRun},
        {QStringLiteral("unitinfo"), saveUnitInfo, ActionsPerRun},
        {QStringLiteral("deleteset"), deleteSet, 8},
        {QStringLiteral("deletescenario"), deleteScenario, 4},
        {QStringLiteral("savebattleset"), saveBattleSet, 6},
        {QStringLiteral("saveformationset"), saveFormationSet, 6},
        {QStringLiteral("savescenario"), saveScenario, 6},
        {QStringLiteral("importscenario"), importScenario, 6, Written::Player, crash::writeScenarioFiles},
        {QStringLiteral("importstats"), importStats, crash::StatFiles, Written::Player,
         [](const QString &folder) {
             const QString e = useROZStats(folder);
             return e.isEmpty() ? crash::writeStatFiles(folder) : e;
         }},
        {QStringLiteral("importset"),
         importSet,
         crash::SetFiles,
         Written::Catalog,
         crash::writeSetFiles,
         openCatalogEditor,
         {editorWarning}},
        {QStringLiteral("catalogedit"), editCatalog, 6, Written::Catalog, {}, openCatalogEditor, {editorWarning}},
        {QStringLiteral("upgrade"), {}, 1},
    };
    for (const Scenario &s : all)
        if (s.name == name)
            return s;
    die(QStringLiteral("unknown scenario %1").arg(name));
}

// What the program said that the scenario does not expect.
QStringList complaints(const Scenario &s, const QStringList &messages) {
    QStringList out;
    for (const QString &m : messages)
        if (!deleteMessages.contains(m) && !s.messages.contains(m))
            out << m;
    return out;
}

// Runs the scenario in folder. afterAction(n) is called with the number of
// actions done, from 0 (the window open, nothing done yet). Returns what the
// program said.
QStringList runScenario(const Scenario &s, const QString &folder, const std::function<void(int)> &afterAction) {
    Session session(folder);
    say(QStringLiteral("ready %1").arg(g_clock.elapsed()));
    if (!s.action) {
        say(QStringLiteral("begin 1"));
        if (!session.open(folder))
            die(QStringLiteral("the database did not open"));
        say(QStringLiteral("end 1"));
        afterAction(1);
    } else {
        Run run{session, session.open(folder), folder};
        if (!run.window)
            die(QStringLiteral("the database did not open"));
        if (s.setUp)
            s.setUp(run);
        afterAction(0);
        for (int n = 0; n < s.actions; ++n) {
            say(QStringLiteral("begin %1").arg(n + 1));
            s.action(run, n);
            say(QStringLiteral("end %1").arg(n + 1));
            afterAction(n + 1);
        }
    }
    say(QStringLiteral("done %1").arg(g_clock.elapsed()));
    QApplication::closeAllWindows();
    return session.interaction.messages;
}

QByteArray digestOrDie(const QString &file) {
    QString error;
    const QByteArray d = crash::stateDigestOfFile(file, &error);
    if (d.isEmpty())
        die(QStringLiteral("cannot read %1: %2").arg(file, error));
    return d;
}

// The states an uninterrupted run passes through, by action count.
QList<QByteArray> referenceStates(const Scenario &s, const QString &dir, const QString &name) {
    const QString folder = QDir(dir).filePath(name);
    if (!crash::copyFolder(QDir(dir).filePath(QStringLiteral("template")), folder))
        die(QStringLiteral("cannot copy the template"));
    const QString file = writtenFile(s.written, folder);
    QList<QByteArray> states;
    if (!s.action)
        states << digestOrDie(file);
    const QStringList said = runScenario(s, folder, [&](int) { states << digestOrDie(file); });
    if (const QStringList unexpected = complaints(s, said); !unexpected.isEmpty())
        die(QStringLiteral("an uninterrupted run of %1 was told: %2")
                .arg(s.name, unexpected.join(QStringLiteral(" / "))));
    return states;
}

// The states the upgrade passes through step by step, as the upgrade sheet runs it.
QList<QByteArray> upgradeStates(const QString &dir) {
    const QString folder = QDir(dir).filePath(QStringLiteral("steps"));
    if (!crash::copyFolder(QDir(dir).filePath(QStringLiteral("template")), folder))
        die(QStringLiteral("cannot copy the template"));
    store::Database db, catalog;
    if (!db.open(crash::playerFile(folder)) || !catalog.open(CatalogFiles::catalogPath(crash::dataDir(folder))))
        die(QStringLiteral("cannot open the upgrade copy"));
    const auto check = store::PlayerDBUpgrade::CheckVersion(db);
    if (check.outcome != store::PlayerDBUpgrade::Check::NeedsUpgrade)
        die(QStringLiteral("the template needs no upgrade"));
    QList<QByteArray> states{crash::stateDigest(db)};
    store::PlayerDBUpgrade upgrade(db, catalog, check.entry);
    while (!upgrade.atEnd()) {
        if (!upgrade.runNextStep())
            die(QStringLiteral("upgrade step failed: %1").arg(upgrade.lastError().message));
        states << crash::stateDigest(db);
    }
    return states;
}

int prepare(const Scenario &s, const QString &dir) {
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/Figures.mdb"));
    const QString catalog = QFile::exists(shipped) ? shipped : QString();
    const QString folder = QDir(dir).filePath(QStringLiteral("template"));
    const QString e = s.action ? crash::writeFixture(folder, catalog) : crash::writeUpgradeFixture(folder, catalog);
    if (!e.isEmpty())
        die(e);
    if (s.prepareFiles)
        if (const QString more = s.prepareFiles(folder); !more.isEmpty())
            die(more);
    QList<QByteArray> states;
    if (s.action) {
        states = referenceStates(s, dir, QStringLiteral("reference"));
        // The check compares states exactly: a second run must pass through the same ones.
        if (referenceStates(s, dir, QStringLiteral("reference2")) != states)
            die(QStringLiteral("two uninterrupted runs of %1 differ").arg(s.name));
    } else {
        states = upgradeStates(dir);
        const QList<QByteArray> window = referenceStates(s, dir, QStringLiteral("reference"));
        if (window.last() != states.last() || window.first() != states.first())
            die(QStringLiteral("the window's upgrade differs from the step-by-step upgrade"));
    }
    // Each action changes the data, so that the check can tell the states apart. (Some
    // upgrade steps have nothing to do on a given database; their states repeat.)
    if (s.action && states.size() != QSet<QByteArray>(states.cbegin(), states.cend()).size())
        die(QStringLiteral("two states of %1 are alike: the check could not tell them apart").arg(s.name));
    QFile out(QDir(dir).filePath(QStringLiteral("expected")));
    if (!out.open(QIODevice::WriteOnly))
        die(out.errorString());
    for (const QByteArray &state : std::as_const(states))
        out.write(state + '\n');
    say(QStringLiteral("prepared %1: %2 states").arg(s.name).arg(states.size()));
    return 0;
}

int run(const Scenario &s, const QString &folder) {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(slowWrites));
    runScenario(s, folder, [](int) {});
    return 0;
}

int fail(const QString &why) {
    say(QStringLiteral("FAIL %1").arg(why));
    return 1;
}

int check(const Scenario &s, const QString &dir, const QString &folder, const QString &logFile) {
    QFile expectedFile(QDir(dir).filePath(QStringLiteral("expected")));
    QFile logIn(logFile);
    if (!expectedFile.open(QIODevice::ReadOnly) || !logIn.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read the expected states or the log"));
    const QStringList expectedStates =
        QString::fromLatin1(expectedFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int begun = 0, ended = 0;
    QStringList said;
    for (const QString &line : QString::fromUtf8(logIn.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("begin ")))
            begun = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("end ")))
            ended = line.mid(4).toInt();
        else if (line.startsWith(QLatin1String("message: ")))
            said << line.mid(9);
    }
    if (const QStringList unexpected = complaints(s, said); !unexpected.isEmpty())
        return fail(QStringLiteral("the program said: %1").arg(unexpected.join(QStringLiteral(" / "))));

    const QString file = writtenFile(s.written, folder);
    const QString integrity = crash::integrityCheck(file);
    if (integrity != QLatin1String("ok"))
        return fail(QStringLiteral("integrity check: %1").arg(integrity));
    const QString now = QString::fromLatin1(digestOrDie(file));
    const qsizetype at = expectedStates.indexOf(now);

    if (s.action) {
        // State n follows n actions; the one under way may or may not have happened.
        if (at == ended || (begun > ended && at == ended + 1)) {
            say(QStringLiteral("ok after %1 of %2 actions").arg(at).arg(s.actions));
            return 0;
        }
        if (at >= 0)
            return fail(QStringLiteral("the data is as after %1 actions, but %2 had ended and %3 begun")
                            .arg(at)
                            .arg(ended)
                            .arg(begun));
        return fail(QStringLiteral("the data matches no state of an uninterrupted run (%1 actions ended, %2 begun): "
                                   "a half-done action")
                        .arg(ended)
                        .arg(begun));
    }

    // The upgrade: each step commits on its own, so any step boundary may be left.
    if (at < 0)
        return fail(QStringLiteral("after the kill the data is at no step boundary of the upgrade: a half-done step"));
    if (ended && at != expectedStates.size() - 1)
        return fail(QStringLiteral("the upgrade had ended but the data is at step %1").arg(at));
    const QString backup = store::PlayerDBUpgrade::backupFileName(file, QString::fromLatin1(crash::OldVersion));
    if (QFile::exists(backup) && QString::fromLatin1(digestOrDie(backup)) != expectedStates.first())
        return fail(QStringLiteral("the backup does not hold the database as it was before the upgrade"));
    // Opening it again resumes the upgrade; it must end as an uninterrupted one.
    {
        Session session(folder);
        if (!session.open(folder))
            return fail(QStringLiteral("the database did not open again after the kill (at step %1)").arg(at));
        QApplication::closeAllWindows();
    }
    const QString resumed = QString::fromLatin1(digestOrDie(file));
    if (resumed != expectedStates.last()) {
        const qsizetype where = expectedStates.indexOf(resumed);
        return fail(QStringLiteral("killed at step %1 of %2, the reopened upgrade ends in %3")
                        .arg(at)
                        .arg(expectedStates.size() - 2)
                        .arg(where >= 0 ? QStringLiteral("the state of step %1").arg(where)
                                        : QStringLiteral("a state an uninterrupted upgrade never has (a step ran "
                                                         "twice)")));
    }
    say(QStringLiteral("ok killed at step %1, resumed to the end").arg(at));
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    g_clock.start();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = qapp.arguments();
    const QString command = args.value(1);
    if (args.size() < 4)
        die(QStringLiteral("usage: zorv_crashdriver prepare|run|check SCENARIO DIR [RUNDIR LOG]"));
    const Scenario &s = scenario(args[2]);
    if (command == QLatin1String("prepare"))
        return prepare(s, args[3]);
    if (command == QLatin1String("run"))
        return run(s, args[3]);
    if (command == QLatin1String("check") && args.size() == 6)
        return check(s, args[3], args[4], args[5]);
    die(QStringLiteral("unknown command %1").arg(command));
}
