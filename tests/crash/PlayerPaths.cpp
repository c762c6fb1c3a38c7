// The write paths of the main window on the player database, each one user
// action through the window's own controls.
#include "CrashFixture.h"
#include "ExchangeFiles.h"
#include "Scenario.h"
#include "app/KelvoPrefHandler.h"
#include "app/StartScreen.h"
#include "battlesets/BattleManagerWindow.h"
#include "collection/PlayerDBWindow.h"
#include "collection/PlayerInfoSheet.h"
#include "common/ListRoles.h"
#include "exchange/ScenarioExportSheet.h"
#include "formations/FormationManagerWindow.h"
#include "scenarios/ScenarioEditorWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace zorv;
using namespace zorv::gui;

namespace crash {

namespace {

QAbstractItemView *list(QWidget *w, const char *name) {
    return child<QAbstractItemView>(w, QLatin1String(name));
}

int rowOfUnit(QAbstractItemView *roster, qint64 unit) {
    for (int row = 0; row < roster->model()->rowCount(); ++row)
        if (roster->model()->index(row, 0).data(CellTagRole).toLongLong() == unit)
            return row;
    die(QStringLiteral("unit %1 is not in the roster").arg(unit));
}

// Selects a unit in the roster, as the user clicks its row.
void selectUnit(PlayerDBWindow *w, qint64 unit) {
    showPage(w, PlayerDBWindow::CollectionPage);
    auto *roster = list(w, "RoosterList");
    clickRow(roster, rowOfUnit(roster, unit));
}

void disbandUnit(Run &r, int n) {
    selectUnit(r.window, FirstDisbandedUnit + n);
    clickButton(r.window, "DisbandUnitButton"); // "Delete this from collection?" -> Delete
}

void saveUnitInfo(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    selectUnit(w, FirstEditedUnit + n);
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

// After a failed save the unit page stays open with what was typed: the user
// saves again.
void saveUnitInfoAgain(Run &r, int n) {
    if (child<QWidget>(r.window, QStringLiteral("SaveUnitInfoButton"))->isVisible())
        clickButton(r.window, "SaveUnitInfoButton");
    else
        saveUnitInfo(r, n);
}

void deleteSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool battle = n % 2 == 0;
    showPage(w, battle ? PlayerDBWindow::BattleSetsPage : PlayerDBWindow::FormationsPage);
    clickRow(list(w, battle ? "BattleSetList" : "FormationSetList"), 0);
    clickButton(w, battle ? "DisbandBattleSetButton" : "DisbandFormSetButton"); // "Are you sure?" -> Disband
}

void deleteScenario(Run &r, int) {
    showPage(r.window, PlayerDBWindow::ScenariosPage);
    clickRow(list(r.window, "ScenarioList"), 0);
    clickButton(r.window, "DeleteScenarioButton"); // "Are you sure?" -> Delete Scenario
}

// Even actions build a new set of one unit, odd ones edit a stored set (a new
// name, one more unit).
void saveBattleSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool edit = n % 2 == 1;
    showPage(w, PlayerDBWindow::BattleSetsPage);
    if (edit)
        clickRow(list(w, "BattleSetList"), n / 2);
    clickButton(w, edit ? "EditBattleSetButton" : "BattleMgrButton");
    auto *builder = shownWindow<BattleManagerWindow>();
    typeInto(builder, "BattleNameEdit", QStringLiteral("Battle set %1").arg(n));
    if (!edit)
        clickButton(builder, "LoadUnitsButton");
    showTab(builder, "tabber", BattleManagerWindow::OrderTab);
    auto *units = list(builder, "UnitList");
    clickRow(units, (3 * n) % units->model()->rowCount());
    clickButton(builder, "addOneUnitToSetButton");
    clickButton(builder, "SaveTheSetButton");
    expectClosed(builder, QStringLiteral("the battle set builder"));
}

// A builder whose save failed stays open with the set as it was made: the
// user saves again.
template <typename Builder> Action saveAgainIn(Action action, const QString &what) {
    return [action, what](Run &r, int n) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *builder = qobject_cast<Builder *>(w); builder && builder->isVisible()) {
                clickButton(builder, "SaveTheSetButton");
                return expectClosed(builder, what);
            }
        action(r, n);
    };
}

// The same with formation sets: a new set of one unit, or a stored set renamed
// with a unit more.
void saveFormationSet(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    const bool edit = n % 2 == 1;
    showPage(w, PlayerDBWindow::FormationsPage);
    if (edit)
        clickRow(list(w, "FormationSetList"), n / 2);
    clickButton(w, edit ? "EditFormSetButton" : "FormMgrButton");
    auto *builder = shownWindow<FormationManagerWindow>();
    typeInto(builder, "BattleNameEdit", QStringLiteral("Formation set %1").arg(n));
    if (!edit)
        clickButton(builder, "LoadUnitsButton");
    showTab(builder, "tabber", FormationManagerWindow::OrderTab);
    auto *units = list(builder, "UnitList");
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
    auto *scenarios = list(w, "ScenarioList");
    if (edit)
        clickRow(scenarios, scenarios->model()->rowCount() - 1 - n / 2);
    clickButton(w, edit ? "EditScenarioButton" : "CreateScenarioButton");
    auto *editor = shownWindow<ScenarioEditorWindow>();
    if (!edit)
        typeInto(editor, "CampainEdit", QStringLiteral("Campaign %1").arg(n));
    typeInto(editor, "OpNameEdit", QStringLiteral("Operation %1").arg(n));
    typeInto(editor, "LocationEdit", QStringLiteral("Hill %1").arg(100 + n));
    clickButton(editor, "SaveScenarioButton");
    expectClosed(editor, QStringLiteral("the scenario editor"));
}

void saveScenarioAgain(Run &r, int n) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<ScenarioEditorWindow *>(w); editor && editor->isVisible()) {
            clickButton(editor, "SaveScenarioButton");
            return expectClosed(editor, QStringLiteral("the scenario editor"));
        }
    saveScenario(r, n);
}

// The import sheet runs modally until its work on a worker thread has ended.
void importScenario(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    showPage(w, PlayerDBWindow::ScenariosPage);
    r.session.interaction.fileToOpen =
        importFile(r.folder, QStringLiteral("scenario-%1.xml").arg(n % ScenarioFiles + 1));
    clickButton(w, "ImportScenarioButton");
    waitUntil(
        [w] {
            const QList<ScenarioExportSheet *> sheets = w->findChildren<ScenarioExportSheet *>();
            return std::none_of(sheets.cbegin(), sheets.cend(), [](QWidget *s) { return s->isVisible(); });
        },
        QStringLiteral("the scenario import"));
}

// "Import ROZ Stats" on the roster (shown when the ROZ stats are in use); the
// import is written before the click returns.
void importStats(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    r.session.interaction.fileToOpen = importFile(r.folder, QStringLiteral("stats-%1.xml").arg(n + 1));
    clickButton(r.window, "ImportHHRSTats");
}

// The ROZ stats are in use (the roster offers their import and export).
QString useROZStats(const QString &folder) {
    KelvoPrefHandler prefs(prefsFile(folder));
    prefs.SetValueForKey(PrefKeys::UseROZ, QStringLiteral("TRUE"));
    return prefs.Flush() ? QString() : QStringLiteral("cannot write the preferences");
}

// "Add Unit(s)": a figure of the last set, not yet in the collection, with a
// count typed in.
void addUnit(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    showPage(w, PlayerDBWindow::CollectionPage);
    auto *sets = child<QComboBox>(w, QStringLiteral("SetPopup"));
    sets->setCurrentIndex(sets->count() - 1);
    auto *figures = list(w, "FigList");
    if (figures->model()->rowCount() == 0)
        die(QStringLiteral("the set offers no figure to add"));
    clickRow(figures, 0);
    typeInto(w, "CountEdit", QString::number(n % 3 + 2));
    clickButton(w, "AddButton");
}

// "Add Figure" and "Remove Figure" on units that hold more than one piece.
void countFigures(Run &r, int n) {
    selectUnit(r.window, CountedUnits[n]);
    clickButton(r.window, n % 2 == 0 ? "AddFigureButon" : "RemoveFigureButton");
}

// The ranking slider moved with the keyboard to its end or its start (one
// change of value, one write).
void rankUnit(Run &r, int n) {
    selectUnit(r.window, RankedUnits[n]);
    auto *slider = child<QSlider>(r.window, QStringLiteral("RankSlider"));
    slider->setFocus();
    QTest::keyClick(slider, n % 2 == 0 ? Qt::Key_End : Qt::Key_Home);
}

void fixCards(Run &r, int) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    clickButton(r.window, "BevelButton2");
}

// The unit page's special abilities: a new one saved, the first one updated,
// the first one deleted, in turns; then back to the roster.
void editAbilities(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    selectUnit(w, FirstDisbandedUnit + n);
    clickButton(w, "UnitInfoEditButton");
    if (n % 3 != 0)
        clickRow(list(w, "SAList"), 0);
    if (n % 3 != 2) {
        child<QComboBox>(w, QStringLiteral("SANameCombo"))->setEditText(QStringLiteral("Ability %1").arg(n));
        child<QPlainTextEdit>(w, QStringLiteral("SADescEdit"))
            ->setPlainText(QStringLiteral("Written by run %1").arg(n));
    }
    clickButton(w, n % 3 == 0 ? "SaveSAButton" : n % 3 == 1 ? "UpdateSAButton" : "DeleteSAButton");
    clickButton(w, "BackToMyInfo");
}

// "Edit Player Info": the sheet runs modally; its fields are typed in and
// "Done" stores them.
void fillPlayerSheet(QWidget *sheet, int n) {
    typeInto(sheet, "NameEdit", QStringLiteral("Player %1").arg(n));
    typeInto(sheet, "AgeEdit", QString::number(20 + n));
    typeInto(sheet, "CountryEdit", QStringLiteral("Country %1").arg(n));
    clickButton(sheet, "Done_Button");
}

void editPlayerInfo(Run &r, int n) {
    showPage(r.window, PlayerDBWindow::CollectionPage);
    whenDialogShows([n](QWidget *sheet) { fillPlayerSheet(sheet, n); });
    clickButton(r.window, "EditPlayerButton");
}

// The trading post: a figure entered on the list (a double click), or one
// more of the first entry.
void trade(Run &r, int n) {
    PlayerDBWindow *w = r.window;
    showPage(w, PlayerDBWindow::TradingPage);
    if (n % 2 == 0) {
        auto *figures = list(w, "MyFigureList");
        const QModelIndex index = figures->model()->index(5 * n, 0);
        figures->scrollTo(index);
        const QPoint at = figures->visualRect(index).center();
        QTest::mouseClick(figures->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(figures->viewport(), Qt::LeftButton, {}, at);
    } else {
        clickRow(list(w, "TradeList"), 0);
        clickButton(w, "Addtotradebutton");
    }
}

// A new player database from the start screen: created and opened (its
// player sheet shows), then the sheet filled in and stored.
void newPlayerDatabase(Run &r, int n) {
    if (n == 0) {
        r.session.interaction.fileToSave = QDir(r.folder).filePath(QStringLiteral("New.pdb"));
        // The database is made and its window opened within the click.
        QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("NewPlayerButton")),
                          Qt::LeftButton);
        if (!faultRun() && !visibleWindowNamed(QStringLiteral("PlayerDBWindow")))
            die(QStringLiteral("the new database did not open"));
        return;
    }
    QWidget *sheet = nullptr;
    waitUntil(
        [&sheet] {
            for (QWidget *w : QApplication::allWidgets())
                if (qobject_cast<PlayerInfoSheet *>(w) && w->isVisible())
                    sheet = w;
            return sheet != nullptr;
        },
        QStringLiteral("the player sheet of the new database"));
    fillPlayerSheet(sheet, n);
}

// After the player sheet could not store, it has closed: the user opens it
// again with "Edit Player Info" and stores it.
void storePlayerSheetAgain(Run &r, int n) {
    if (n == 0)
        return newPlayerDatabase(r, n);
    auto *window = qobject_cast<PlayerDBWindow *>(visibleWindowNamed(QStringLiteral("PlayerDBWindow")));
    if (!window)
        die(QStringLiteral("no main window to store the player information from"));
    whenDialogShows([n](QWidget *sheet) { fillPlayerSheet(sheet, n); });
    clickButton(window, "EditPlayerButton");
}

// An empty file opened as a player database: it gets the schema, then its
// player sheet is stored.
void openEmptyFile(Run &r, int n) {
    if (n == 0) {
        r.session.interaction.fileToOpen = QDir(r.folder).filePath(QStringLiteral("Empty.pdb"));
        QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("OpenPlayerButton")),
                          Qt::LeftButton);
        if (!faultRun() && !visibleWindowNamed(QStringLiteral("PlayerDBWindow")))
            die(QStringLiteral("the empty file did not open"));
        return;
    }
    newPlayerDatabase(r, n);
}

QString emptyFile(const QString &folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("Empty.pdb")));
    return f.open(QIODevice::WriteOnly) ? QString() : f.errorString();
}

} // namespace

QList<Scenario> playerScenarios() {
    const QString player = QStringLiteral("Player.pdb");
    QList<Scenario> all;
    auto add = [&](const QString &name, Action action, int actions) -> Scenario & {
        Scenario s;
        s.name = name;
        s.action = std::move(action);
        s.actions = actions;
        s.written = {player};
        all.append(s);
        return all.last();
    };
    add(QStringLiteral("disband"), disbandUnit, UnitsPerPath);
    add(QStringLiteral("unitinfo"), saveUnitInfo, UnitsPerPath).retry = saveUnitInfoAgain;
    add(QStringLiteral("deleteset"), deleteSet, 8);
    add(QStringLiteral("deletescenario"), deleteScenario, 4);
    add(QStringLiteral("savebattleset"), saveBattleSet, 6).retry =
        saveAgainIn<BattleManagerWindow>(saveBattleSet, QStringLiteral("the battle set builder"));
    add(QStringLiteral("saveformationset"), saveFormationSet, 6).retry =
        saveAgainIn<FormationManagerWindow>(saveFormationSet, QStringLiteral("the formation set builder"));
    add(QStringLiteral("savescenario"), saveScenario, 6).retry = saveScenarioAgain;
    add(QStringLiteral("importscenario"), importScenario, 6).prepareFiles = writeScenarioFiles;
    add(QStringLiteral("importstats"), importStats, StatFiles).prepareFiles = [](const QString &folder) {
        const QString e = useROZStats(folder);
        return e.isEmpty() ? writeStatFiles(folder) : e;
    };
    add(QStringLiteral("addunit"), addUnit, 4);
    add(QStringLiteral("figurecount"), countFigures, CountedUnitCount);
    add(QStringLiteral("ranking"), rankUnit, RankedUnitCount);
    add(QStringLiteral("fixcards"), fixCards, 1).faultActions = 1;
    add(QStringLiteral("unitabilities"), editAbilities, 6).faultActions = 3;
    add(QStringLiteral("playerinfo"), editPlayerInfo, 4).messages = {
        QStringLiteral("The player information could not be saved.")};
    add(QStringLiteral("trading"), trade, 6);
    {
        Scenario &s = add(QStringLiteral("newplayer"), newPlayerDatabase, 2);
        s.written = {QStringLiteral("New.pdb")};
        s.opensPlayer = false;
        s.retry = storePlayerSheetAgain;
    }
    {
        Scenario &s = add(QStringLiteral("emptyfile"), openEmptyFile, 2);
        s.written = {QStringLiteral("Empty.pdb")};
        s.opensPlayer = false;
        s.retry = [](Run &r, int n) { n == 0 ? openEmptyFile(r, n) : storePlayerSheetAgain(r, n); };
        s.prepareFiles = emptyFile;
    }
    {
        Scenario &s = add(QStringLiteral("upgrade"), {}, 1);
        s.kind = Scenario::Kind::Upgrade;
        s.writeFixture = writeUpgradeFixture;
        s.faultActions = 1;
    }
    return all;
}

} // namespace crash
