// The scenario editor opened from the main window: a new scenario through every
// page, saving, reopening and saving again unchanged; the set-up modes of the
// side pages; the battlefield's drops, moves and compass.
#include "fixtures/FixtureDb.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "Version.h"
#include "collection/PlayerDBWindow.h"
#include "common/ListRoles.h"
#include "scenarios/ArmyListModel.h"
#include "scenarios/AvailListModel.h"
#include "scenarios/BattlefieldPage.h"
#include "scenarios/CGList.h"
#include "scenarios/CombatGroupModel.h"
#include "scenarios/CompassControl.h"
#include "scenarios/MapGrid.h"
#include "scenarios/MapPreviewWindow.h"
#include "scenarios/MapsBaseList.h"
#include "scenarios/OperationPage.h"
#include "scenarios/ScenarioEditorWindow.h"
#include "scenarios/ScenarioStore.h"
#include "scenarios/SidePage.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"
#include "widgets/MilTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using namespace zorv::scenarios;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;
namespace G = zorv::scenarios::MapGridGeometry;

namespace {

// Finds a descendant by object name and type, and ends the program through qFatal if there is
// none, so callers use the pointer without a null check. A control of that name but another type
// counts as not found.
template <typename T> T *child(QObject *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Returns the first column of the first row. A query without rows gives -1, so an empty result
// can't pass for a count of 0.
qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

// Every scenario row and detail row, for comparing two saves.
QStringList allRows(Database &db) {
    // Each row becomes one string, "table|cell|cell...". The table name in front keeps rows of
    // different tables apart, and the rowid order makes the order of the detail rows part of the
    // comparison.
    QStringList out;
    for (const char *table :
         {"ScenarioTable", "ScenarioArmyList", "ScenarioUnitsTable", "ScenarioMapBuildTable", "ScenarioOpListTable"}) {
        // Detail rows are written anew on every save: compare their values in order.
        const QString columns = qstrcmp(table, "ScenarioTable") == 0 ? "rowid, *" : "*";
        // Only ScenarioTable shows its rowid. Two equal lists therefore also prove that the second
        // save kept the scenario's id, while detail rows may get new ids.
        Statement st = db.prepare(QString("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table));
        while (st.next()) {
            QStringList cells{table};
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.text(c);
            out << cells.join('|');
        }
    }
    return out;
}

// The 300 x 168 size is what the composed pictures are measured by: a block of 3 columns and 2
// rows comes out as 900 x 336, the whole 8 x 8 battlefield as 2400 x 1344.
QImage tilePicture(QColor colour) {
    QImage t(300, 168, QImage::Format_RGB32);
    t.fill(colour);
    return t;
}

// Sets the check box through the model, without a click in the view. QVERIFY returns from this
// helper alone: after a failure the calling test runs on until it asks currentTestFailed() or
// ends.
void check(QAbstractItemModel *model, int row, bool on) {
    QVERIFY(model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

int rowOf(AvailListModel *m, qint64 figure) {
    return m->rowOfFigure(figure);
}

// Looks an army up by the id under TagRole, so tests don't depend on the order of the rows.
// Returns -1 when the side's list doesn't have the army.
int armyRow(QAbstractItemModel *m, qint64 army) {
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(TagRole).toLongLong() == army)
            return r;
    return -1;
}

// Runs the first entry whose text matches exactly, then closes the menu, which is still open when
// the show...Menu methods return it. A null menu or an unknown text is recorded as a test failure.
void trigger(QMenu *menu, const QString &text) {
    QVERIFY(menu);
    for (QAction *a : menu->actions())
        if (a->text() == text) {
            a->trigger();
            menu->close();
            return;
        }
    QFAIL(qPrintable("no menu entry " + text));
}

// Plays a drag from the map list by sending the three events a drop target gets, in Qt's order:
// enter, move, drop. row counts from 0, but the "Maps" data carries the number from 1 as text: row
// 1 is sent as "2" and lands as "Farmstead".
void dropTile(MapGrid *grid, int row, QPoint at) {
    QMimeData mime;
    mime.setData("Maps", QByteArray::number(row + 1));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
}

// Cells are numbered from 0 along the rows, eight to a row, so cell 28 is row 3, column 4. The
// centre lies well clear of the ruling lines, where a drop finds no cell.
QPoint centre(int cell) {
    return G::CellRect(cell).center();
}

// Follows Qt's convention for the two button arguments: a move names no button as its cause but
// lists the held one, and a release names its button while none is held any longer. A MouseMove
// sent here is therefore a drag with the button down.
void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The private slots are the tests. Except for the key test of the map preview, which needs no
// application, they each build their own Env, so no scenario, beep or message carries over from
// one to the next.
class TestScenarioEditor : public QObject {
    Q_OBJECT

    // An application on the small catalog with three map tiles, and a player
    // nicknamed "Kes".
    struct Env {
        // Declared first and so destroyed last: the body of ~Env deletes the windows while the
        // application still exists.
        AppFixture f;
        QString file;
        // A QPointer turns null when the window is deleted elsewhere, so ~Env can't delete it a
        // second time.
        QPointer<PlayerDBWindow> window;
        // The order matters: the catalog gets its map tiles through a connection of its own, which
        // ends with the inner block before f.open() starts the application; the player file
        // follows. A failed step stops the program with qFatal, as no test could run without this
        // data.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            const QString catalog = fixture::makeCatalog(QDir(f.paths().dataDir));
            {
                Database db;
                if (catalog.isEmpty() || !db.open(catalog))
                    qFatal("no catalog");
                Statement ins = db.prepare("INSERT INTO MapsTable (rowid, MapName, MapThumbnail, MarkedCorner, "
                                           "MapSort) VALUES (?1, ?2, ?3, ?4, ?5)");
                // The ids 5, 6 and 7 differ from the list rows 0, 1 and 2, so a test notices when
                // a row number is stored in place of a catalog id.
                const struct {
                    int id;
                    const char *name;
                    QColor colour;
                } maps[] = {{5, "Crossroads", QColor(170, 60, 40)},
                            {6, "Farmstead", QColor(60, 140, 60)},
                            {7, "River Bend", QColor(40, 80, 170)}};
                for (const auto &m : maps) {
                    // The name is stored encoded, while the sort column takes it plain. The corner
                    // values come out as 1, 2 and 3 for the ids 5, 6 and 7.
                    ins.bind(1, m.id)
                        .bind(2, K::StringToB64(m.name))
                        .bind(3, K::PictureToString(tilePicture(m.colour)))
                        .bind(4, m.id % 4)
                        .bind(5, QString(m.name));
                    if (ins.exec() != 0)
                        qFatal("no maps");
                    // The one prepared statement serves the three inserts; SQLite accepts new
                    // bindings only after a reset.
                    ins.reset();
                }
            }
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), "p.pdb", Version::shortVersion());
            Database db;
            if (!db.open(file) ||
                db.execute(QString("UPDATE PlayerInfoTable SET PlayerNick='%1'").arg(K::StringToB64("Kes"))) != 0)
                qFatal("no player");
        }
        // Child windows go first, because an editor works on the database that belongs to the main
        // window. If the main window is already gone, the loop is skipped and deleting null does
        // nothing.
        ~Env() {
            if (window)
                for (QWidget *w : window->childWindows().live())
                    delete w;
            delete window.data();
        }
        // Tests that prepare rows in the player file do so before this call, through a connection
        // of their own. The result can be null, which the callers check. A window that isn't
        // exposed in time is not a failure here.
        PlayerDBWindow *open() {
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            if (window)
                (void)QTest::qWaitForWindowExposed(window);
            return window;
        }
        // Returns the newest live editor, or null if there is none. The tests also use it to see
        // that an editor has closed. It dereferences window, so open() must have succeeded before.
        ScenarioEditorWindow *editor() const {
            const auto live = window->childWindows().live<ScenarioEditorWindow>();
            return live.isEmpty() ? nullptr : live.last();
        }
        // The main window's own connection, the one the editor borrows, so tests look at the rows
        // where the editor saved them.
        Database &db() { return window->GetDatabase(); }
    };

    // The scenario of the issue: both sides, the Axis predefined with three
    // groups, the Allies from a list, a 2 x 3 battlefield with a flipped tile and
    // north at 45 degrees.
    static void fillScenario(Env &env, ScenarioEditorWindow *e) {
        // Expects a new scenario in e and a beep count of 0. The checks in here return only from
        // this function, so the caller has to ask currentTestFailed() afterwards.
        child<QLineEdit>(e, "CampainEdit")->setText("Autumn Thaw");
        child<QLineEdit>(e, "OpNameEdit")->setText("Operation Kestrel");
        child<QLineEdit>(e, "LocationEdit")->setText("Varna Crossing");
        // Set before any unit is checked, because the year decides which units are offered. A new
        // scenario starts in 1939, when figure 12, a tank of 1942, would not be in the list.
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1943, 6, 1));
        child<QSlider>(e, "TurnSlide")->setValue(11);
        child<QComboBox>(e, "InitativePopup")->setCurrentIndex(2);
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 40));
        child<DropImageWell>(e, "ScenImageWell")->SetImage(picture);

        SidePage *axis = e->sidePage(AxisSide);
        // Rostland (figures 12 and 198) and the neutral Alpine Corps (199).
        check(axis->armies(), armyRow(axis->armies(), 1), true);
        check(axis->armies(), armyRow(axis->armies(), 3), true);
        // This mode brings the unit counts and the combat groups; the groups can't be used in the
        // other two modes.
        child<QComboBox>(e, "UnitSetupPopup0")->setCurrentIndex(PredefinedUnits);
        // The three groups must exist before the units are checked, since a newly checked unit
        // goes into the group selected at that moment.
        for (int k = 0; k < 3; ++k)
            axis->UcgCMM_Action("Add Group");
        auto *cg = child<CGList>(e, "CGList0");
        // Each unit goes into the selected group.
        const qint64 figures[] = {199, 12, 198};
        for (int g = 0; g < 3; ++g) {
            cg->selectionModel()->setCurrentIndex(axis->groups()->groupIndex(g), QItemSelectionModel::ClearAndSelect);
            check(axis->units(), rowOf(axis->units(), figures[g]), true);
        }
        // The last loop step left the third group selected. Selecting the second again, index 1,
        // puts the two extra units beside the first figure 12, which raises its count from 1 to 3.
        cg->selectionModel()->setCurrentIndex(axis->groups()->groupIndex(1), QItemSelectionModel::ClearAndSelect);
        trigger(axis->showUnitMenu(rowOf(axis->units(), 12), QPoint()), "Add 2 units.");
        QCOMPARE(child<QLineEdit>(e, "PointEdit0")->text(), QString("78")); // 3 x 20 + 7 + 11
        // The limit counts single units, not list rows: 3 of figure 12 and one each of 198 and 199
        // make 5.
        QCOMPARE(child<QLineEdit>(e, "UnitLimitEdit0")->text(), QString("5"));

        SidePage *allies = e->sidePage(AlliedSide);
        check(allies->armies(), armyRow(allies->armies(), 2), true);
        // Choosing from a list keeps the points field open for typing, so the 350 below is entered
        // by hand and not summed from units.
        child<QComboBox>(e, "UnitSetupPopup1")->setCurrentIndex(SelectFromList);
        check(allies->units(), rowOf(allies->units(), 13), true);
        check(allies->units(), rowOf(allies->units(), 177), true);
        child<QLineEdit>(e, "PointEdit1")->setText("350");

        QVERIFY(e->tabs()->activateTab(ScenarioEditorWindow::BattlefieldTab));
        auto *grid = child<MapGrid>(e, "MapDesigner");
        // Cells 19 to 21 are columns 3 to 5 of row 2, and 27 to 29 the same columns of row 3. The
        // tile is cell % 3: cell 28 gives 1, the second tile, "Farmstead".
        for (int cell : {19, 20, 21, 27, 28, 29})
            dropTile(grid, cell % 3, centre(cell));
        // The flip button works on the selected cell, and a drop selects its own cell. After the
        // loop that is 29, so 28 has to be selected first.
        grid->selectCell(28);
        child<QPushButton>(e, "FlipMapButton")->click();
        child<QRadioButton>(e, "CRa1")->click();
        // A drop that finds no cell beeps, so a count of 0 shows that the six tiles landed.
        QCOMPARE(env.f.interaction.beeps, 0);
    }

private slots:
    // Follows one scenario through its whole life: create, fill in, save, compare the stored
    // record, reopen, compare the controls, save again and compare the raw rows.
    void newScenarioIsSavedAndReopensUnchanged() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QVERIFY(w->findChild<MilTab *>("tabasco")->activateTab(PlayerDBWindow::ScenariosPage));
        auto *edit = child<QPushButton>(w, "EditScenarioButton");
        // With no scenario selected there is nothing to edit; the button comes alive once a row is
        // selected further down.
        QVERIFY(!edit->isEnabled());
        child<QPushButton>(w, "CreateScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        QVERIFY(e);
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QCOMPARE(e->windowTitle(), QString("Scenario Editor"));
        QCOMPARE(unnamedControls(e), QStringList());
        // The main window stays open while the editor borrows its database.
        QVERIFY(!w->close());
        QCOMPARE(env.f.interaction.beeps, 1);
        // The refused close has beeped once. The count goes back to 0 because fillScenario ends by
        // checking that nothing beeped.
        env.f.interaction.beeps = 0;

        fillScenario(env, e);
        // A failed check inside fillScenario left only that function, so the test has to stop here
        // itself and not save a half-filled scenario.
        if (QTest::currentTestFailed())
            return;
        // The save is made from a page other than the battlefield, and the layout picture checked
        // below must be stored all the same.
        QVERIFY(e->tabs()->activateTab(ScenarioEditorWindow::AxisTab));
        child<QPushButton>(e, "SaveScenarioButton")->click();
        // The check is repeated while the event loop runs, which gives the editor time to close
        // and be deleted after the click.
        QTRY_VERIFY(!env.editor());
        QCOMPARE(env.f.interaction.messages.size(), 0);

        // The rows: the creator is the player's nickname; the layout preview is a JPEG of the 2 x 3 block.
        Database &db = env.db();
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioTable"), 1);
        const qint64 id = scalar(db, "SELECT rowid FROM ScenarioTable");
        const std::optional<ScenarioRecord> saved = ScenarioStore::LoadScenario(db, id);
        QVERIFY(saved);
        QCOMPARE(saved->creator, K::StringToB64("Kes"));
        QCOMPARE(saved->turns, 11);
        QCOMPARE(saved->initiativeFirst, 2);
        QCOMPARE(saved->northDegrees, 45);
        // Rows follow the unit list, not the order of checking. The Allied rows below carry a
        // count of 0, because units chosen from a list have no counts.
        QCOMPARE(saved->sides[AxisSide].units, (QList<ScenarioUnitRow>{{12, 3}, {198, 1}, {199, 1}}));
        QCOMPARE(saved->sides[AlliedSide].units, (QList<ScenarioUnitRow>{{13, 0}, {177, 0}}));
        QCOMPARE(saved->sides[AlliedSide].points, 350);
        // Groups are stored with one row per unit, so figure 12 with its count of 3 appears three
        // times under group 2.
        QCOMPARE(saved->sides[AxisSide].groups, (QList<ScenarioGroupRow>{{1, "Combat group 1", 199},
                                                                         {2, "Combat group 2", 12},
                                                                         {2, "Combat group 2", 12},
                                                                         {2, "Combat group 2", 12},
                                                                         {3, "Combat group 3", 198}}));
        // The Allies are not in predefined mode, so no group list is stored for them.
        QVERIFY(!saved->sides[AlliedSide].opList);
        QCOMPARE(saved->map.size(), 6);
        // The rows come back in cell order, 19, 20, 21, 27, 28, 29, so index 4 is cell 28. It
        // holds the catalog id 6, not the list row 1, and the flip.
        QCOMPARE(saved->map[4], (ScenarioMapRow{28, 6, true, "Farmstead"}));
        // Only the used block is drawn: 3 columns x 300 and 2 rows x 168, not the whole
        // battlefield.
        QCOMPARE(K::StringToPicture(saved->mapPicture).size(), QSize(900, 336));
        QCOMPARE(K::StringToPicture(saved->scenarioPicture).size(), QSize(300, 300));
        auto *list = child<QTreeView>(w, "ScenarioList");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QString("Operation Kestrel"));

        // Reopened, it shows what was saved; saved again, every row is the same.
        const QStringList rows = allRows(db);
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(edit->isEnabled());
        edit->click();
        e = env.editor();
        // wasLoaded() tells an editor opened on a stored scenario from one opened for a new
        // scenario.
        QVERIFY(e && e->wasLoaded());
        QCOMPARE(e->rowId(), id);
        QCOMPARE(child<QLineEdit>(e, "OpNameEdit")->text(), QString("Operation Kestrel"));
        QCOMPARE(child<QComboBox>(e, "UnitSetupPopup0")->currentIndex(), int(PredefinedUnits));
        // With predefined units the points are the sum of the units, so the field can't be typed
        // in.
        QVERIFY(!child<QLineEdit>(e, "PointEdit0")->isEnabled());
        QCOMPARE(e->sidePage(AxisSide)->groups()->groupCount(), 3);
        QCOMPARE(e->sidePage(AxisSide)->units()->rowAt(rowOf(e->sidePage(AxisSide)->units(), 12)).count, QString("3"));
        QVERIFY(child<QRadioButton>(e, "CRa1")->isChecked());
        QCOMPARE(child<CompassControl>(e, "Compass")->drawOffset(), QPoint(-21, -21));
        QVERIFY(child<MapGrid>(e, "MapDesigner")->mapLayout().cell(28).flipped);
        // The record is read back from the controls, so the comparison below covers what the pages
        // hold after loading. The creator is copied over first, which leaves that field out of the
        // comparison.
        ScenarioRecord shown = e->currentScenario();
        shown.creator = saved->creator;
        // Armies are stored in list order (by name) and read back by id.
        std::sort(shown.sides[AxisSide].armies.begin(), shown.sides[AxisSide].armies.end());
        QCOMPARE(shown, *saved);
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QTRY_VERIFY(!env.editor());
        // Equal lists mean the save replaced the rows: a second scenario, doubled detail rows or a
        // changed order would all show here.
        QCOMPARE(allRows(db), rows);
        // With the editor gone, the close that was refused at the start now succeeds.
        QVERIFY(w->close());
    }

    void missingNamesAreRefusedOnTheOperationPage() {
        Env env;
        QVERIFY(env.open());
        env.window->findChild<QPushButton *>("CreateScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        // Starts on another page, so the check below can see that the refused save switches back
        // to the page with the empty field.
        QVERIFY(e->tabs()->activateTab(ScenarioEditorWindow::DescriptionTab));
        // The text is not empty, yet " A " is refused just as an empty field would be. "Winter"
        // further down is accepted.
        child<QLineEdit>(e, "CampainEdit")->setText(" A ");
        child<QPushButton>(e, "SaveScenarioButton")->click();
        auto &ui = env.f.interaction;
        QCOMPARE(ui.beeps, 1);
        // Both names are unusable at this point, but one save reports one field: Campain first,
        // and Operation Name only once Campain is filled in.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.last().title, QString("Missing Data"));
        QCOMPARE(ui.messages.last().message, QString("No data for field 'Campain' was entered."));
        QCOMPARE(ui.messages.last().explanation,
                 QString("Please fill in the missing information and try to save again."));
        QCOMPARE(e->tabs()->GetSelected(), int(ScenarioEditorWindow::OperationTab));
        QCOMPARE(child<QStackedWidget>(e, "PanelView")->currentIndex(), 0);
        QCOMPARE(e->focusWidget(), child<QLineEdit>(e, "CampainEdit"));
        child<QLineEdit>(e, "CampainEdit")->setText("Winter");
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QCOMPARE(ui.messages.last().message, QString("No data for field 'Operation Name' was entered."));
        QCOMPARE(e->focusWidget(), child<QLineEdit>(e, "OpNameEdit"));
        // Two refused saves must not have left a row behind.
        QCOMPARE(scalar(env.db(), "SELECT COUNT(*) FROM ScenarioTable"), 0);
    }

    // A save the database refuses is reported; the editor stays open with
    // everything entered, and a later save stores one scenario.
    void failedSaveKeepsTheEditorOpen() {
        // Makes a detail table refuse its rows, to show that a save is stored as a whole or not at
        // all.
        Env env;
        QVERIFY(env.open());
        env.window->findChild<QPushButton *>("CreateScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        child<QLineEdit>(e, "CampainEdit")->setText("Winter");
        child<QLineEdit>(e, "OpNameEdit")->setText("Operation Wren");
        // The trigger refuses every insert into the army table, and SQLite hands the RAISE text on
        // as the error message, which must reach the user as the explanation.
        QCOMPARE(env.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON ScenarioArmyList BEGIN SELECT "
                                  "RAISE(ABORT, 'armies refused'); END"),
                 0);
        // At least one army has to be checked, otherwise the save inserts nothing into the table
        // with the trigger and would succeed.
        check(e->sidePage(AxisSide)->armies(), 0, true);
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QCOMPARE(env.f.interaction.messages.size(), 1);
        QCOMPARE(env.f.interaction.messages.last().explanation, QString("armies refused"));
        // The editor must still count as one for a new scenario, since nothing was stored that a
        // later save could replace.
        QVERIFY(env.editor() == e && !e->wasLoaded());
        // The scenario row itself must be gone too, although only the army table refused its row.
        QCOMPARE(scalar(env.db(), "SELECT COUNT(*) FROM ScenarioTable"), 0);
        QCOMPARE(env.db().execute("DROP TRIGGER refuse"), 0);
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QTRY_VERIFY(!env.editor());
        // One army row, not two: nothing of the first attempt was kept.
        QCOMPARE(scalar(env.db(), "SELECT COUNT(*) FROM ScenarioArmyList"), 1);
    }

    void setupModesShapeTheSidePage() {
        // Walks the Allied page through the three set-up modes and then through changes of date
        // and army. Later steps build on the units checked in earlier ones, so their order can't
        // be changed freely.
        Env env;
        QVERIFY(env.open());
        env.window->findChild<QPushButton *>("CreateScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        SidePage *allies = e->sidePage(AlliedSide);
        auto *units = child<QTreeView>(e, "AvailList1");
        auto *popup = child<QComboBox>(e, "UnitSetupPopup1");
        auto *points = child<QLineEdit>(e, "PointEdit1");
        auto *groups = child<CGList>(e, "CGList1");
        QCOMPARE(allies->armies()->headerData(0, Qt::Horizontal).toString(), QString("Allied Armies"));
        QCOMPARE(allies->armies()->rowCount(), 2); // Union and the neutral Alpine Corps
        // The mode a new scenario starts in: points can be typed, while units and groups are
        // switched off.
        QVERIFY(!units->isEnabled() && points->isEnabled() && !groups->isEnabled());
        QCOMPARE(units->model()->rowCount(), 0);
        check(allies->armies(), armyRow(allies->armies(), 2), true);
        QCOMPARE(units->model()->rowCount(), 0); // 1 January 1939: no Union figure yet
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1945, 1, 1));
        QCOMPARE(units->model()->rowCount(), 4);
        popup->setCurrentIndex(SelectFromList);
        QVERIFY(units->isEnabled() && points->isEnabled() && !groups->isEnabled());
        QCOMPARE(units->model()->columnCount(), 1);
        // This check mark outlives the switch to predefined units, where the unit gets the count
        // 1, and is still there in the date checks near the end.
        check(allies->units(), 0, true);
        QCOMPARE(allies->units()->rowAt(0).count, QString()); // no counts outside predefined units
        QVERIFY(!allies->showUnitMenu(0, QPoint()));

        popup->setCurrentIndex(PredefinedUnits);
        QVERIFY(units->isEnabled() && !points->isEnabled() && groups->isEnabled());
        QCOMPARE(units->model()->columnCount(), 2);
        QCOMPARE(units->model()->headerData(1, Qt::Horizontal).toString(), QString("Count"));
        QCOMPARE(units->header()->sectionSize(1), 60);
        QCOMPARE(allies->units()->rowAt(0).count, QString("1"));
        // The unit menu: an unchecked row only beeps.
        QVERIFY(!allies->showUnitMenu(1, QPoint()));
        QCOMPARE(env.f.interaction.beeps, 1);
        // The keyboard's way of moving a unit: the group menu's "Move to".
        allies->UcgCMM_Action("Add Group");
        allies->UcgCMM_Action("Add Group");
        // The pool takes in the unit that was checked before any group existed. It is added after
        // the two empty groups, hence index 2.
        allies->UcgCMM_Action("Create Unit Pool");
        QCOMPARE(allies->groups()->group(2).name, QString("Unit Pool"));
        QCOMPARE(allies->groups()->group(2).units.size(), 1);
        QMenu *menu = allies->showGroupMenu(allies->groups()->unitIndex(2, 0), QPoint());
        // The groups to move to are in a submenu. trigger() closes only that one, so the outer
        // menu is closed separately.
        trigger(menu->findChild<QMenu *>("MoveToGroupMenu"), "Combat group 1");
        menu->close();
        QCOMPARE(allies->groups()->group(0).units.size(), 1);
        // The moved unit becomes the current entry at its new place, so a keyboard user can go on
        // from there.
        QCOMPARE(groups->currentIndex(), allies->groups()->unitIndex(0, 0));
        // Delete All Groups asks first; with the question cancelled nothing goes.
        env.f.interaction.messageAnswers.enqueue(1);
        allies->UcgCMM_Action("Delete All Groups");
        QCOMPARE(env.f.interaction.messages.last().explanation,
                 QString("Deleting this Combat Group setup cannot be undone."));
        QCOMPARE(allies->groups()->groupCount(), 3);
        allies->UcgCMM_Action("Delete All Groups");
        QCOMPARE(allies->groups()->groupCount(), 0);

        // An earlier year takes later units off the list; a checked one stays,
        // marked, until the user unchecks it.
        popup->setCurrentIndex(SelectFromList);
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1943, 1, 1));
        const int r13 = rowOf(allies->units(), 13);
        check(allies->units(), r13, true);
        // The last day of 1941: figure 13 is still offered, figure 14 no longer is, yet both are
        // checked and both stay.
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1941, 12, 31));
        QCOMPARE(allies->units()->rowCount(), 2);
        QVERIFY(allies->units()->rowAt(0).checked && !allies->units()->rowAt(0).outside);
        // Offered units come first and the marked ones after them, so figure 14 is now in row 1.
        QCOMPARE(allies->units()->rowAt(1).figureId, 14); // from 1943, checked above
        QVERIFY(allies->units()->rowAt(1).checked && allies->units()->rowAt(1).outside);
        QCOMPARE(units->model()->index(1, 0).data().toString(), QString("(2/60) Jay Car [not offered]"));
        // Once unchecked, a unit that isn't offered has no reason to stay: after the next change
        // of date only figure 13 is left.
        check(allies->units(), 1, false);
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1936, 3, 1));
        QCOMPARE(allies->units()->rowCount(), 1); // figure 13, marked
        QVERIFY(allies->units()->rowAt(0).outside);
        // Figure 13 is already marked because of the year, so it stays when its army goes as well.
        // It takes the uncheck on the next line to remove it.
        check(allies->armies(), armyRow(allies->armies(), 2), false);
        check(allies->units(), 0, false);
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1945, 3, 1));
        QCOMPARE(allies->units()->rowCount(), 0); // no army, no units
    }

    // A stored scenario keeps every unit and group member on edit: those its
    // side's armies and year do not offer come back marked and are saved
    // again; only a figure the catalog no longer has is left out, and named.
    void editKeepsUnitsTheArmiesAndYearDoNotOffer() {
        // Writes a stored scenario by hand, with units its side doesn't offer, and takes it
        // through loading, saving and a change of date.
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            // Axis, predefined, 1941, only Rostland checked: the tank (1942) and the
            // neutral gun are not offered, figure 100777 is in no catalog. Allies from
            // a list with the Sable Tank of 1944.
            QCOMPARE(db.execute("INSERT INTO ScenarioTable (rowid, Campain, OpName, Year, ScenarioDate, Turns, "
                                "AxisSetup, AlliedSetup, AxisPoints, AxisUnitMax, AxOpList) VALUES (5, 'V2ludGVy', "
                                "'S2VlcA==', '1941', '1941-05-01', 8, 2, 1, 36, 4, 1);"
                                "INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (5, 1, 1), (5, 2, 0);"
                                "INSERT INTO ScenarioUnitsTable (ScenarioID, Axis, FigureID, Count) VALUES "
                                "(5, 1, 198, 2), (5, 1, 12, 1), (5, 1, 199, 1), (5, 1, 100777, 1), (5, 0, 13, 0), "
                                "(5, 0, 176, 0);"
                                "INSERT INTO ScenarioOpListTable (ScenarioID, GroupID, FigureID, Axis, GrpName, "
                                "IndexOrder) VALUES (5, 1, 198, 1, 'VmFu', 0), (5, 1, 12, 1, 'VmFu', 1), "
                                "(5, 2, 199, 1, 'UmVhcg==', 0), (5, 2, 100777, 1, 'UmVhcg==', 1), "
                                "(5, 2, 198, 1, 'UmVhcg==', 2)"),
                     0);
        }
        QVERIFY(env.open());
        QVERIFY(env.window->findChild<MilTab *>("tabasco")->activateTab(PlayerDBWindow::ScenariosPage));
        auto *list = child<QTreeView>(env.window, "ScenarioList");
        // Selects the first scenario and opens it. The selection is made anew each time, so the
        // lambda works again after a save. The result is null if no editor opened.
        const auto edit = [&] {
            list->selectionModel()->select(list->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            child<QPushButton>(env.window, "EditScenarioButton")->click();
            return env.editor();
        };
        ScenarioEditorWindow *e = edit();
        QVERIFY(e);
        SidePage *axis = e->sidePage(AxisSide);
        // Turns each unit row into "name on/off count", so that one comparison covers order,
        // marks, check state and counts.
        const auto shown = [](SidePage *side) {
            QStringList rows;
            for (int r = 0; r < side->units()->rowCount(); ++r) {
                const QModelIndex i = side->units()->index(r, 0);
                rows << QString("%1 %2 %3")
                            .arg(i.data().toString(), i.data(Qt::CheckStateRole).toInt() ? "on" : "off",
                                 side->units()->rowAt(r).count);
            }
            return rows;
        };
        // Scout is offered and comes first; the two marked units follow. Figure 100777 has no row
        // at all.
        QCOMPARE(shown(axis), (QStringList{"(7/40) Scout on 2", "(12/60) Pike Tank [not offered] on 1",
                                           "(8/40) Mountain Gun [not offered] on 1"}));
        QVERIFY(axis->units()->index(1, 0).data(Qt::AccessibleDescriptionRole).toString().contains("do not offer"));
        QCOMPARE(axis->groups()->groupCount(), 2);
        QCOMPARE(axis->groups()->group(0).units.size(), 2);
        // Three members are stored for this group; without figure 100777 two are left.
        QCOMPARE(axis->groups()->group(1).units.size(), 2);
        QCOMPARE(shown(e->sidePage(AlliedSide)),
                 (QStringList{"(13/60) Rifle Squad on 0", "(5/40) Sable Tank [not offered] on 0"}));
        // The figure the catalog lacks is named, once the editor shows.
        auto &ui = env.f.interaction;
        // The message doesn't come while the editor is being opened but shortly after, so the test
        // waits for it.
        QTRY_COMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.lastMessage(), QString("Some units of this scenario can no longer be shown."));
        QCOMPARE(ui.messages.last().explanation,
                 QString("The figures database no longer has these figures:\nAxis units: figure 100777.\nAxis "
                         "combat groups: figure 100777.\nThey are left out, and saving stores the scenario without "
                         "them."));

        child<QPushButton>(e, "SaveScenarioButton")->click();
        QTRY_VERIFY(!env.editor());
        Database &db = env.db();
        const std::optional<ScenarioRecord> saved = ScenarioStore::LoadScenario(db, 5);
        QVERIFY(saved);
        QCOMPARE(saved->sides[AxisSide].units, (QList<ScenarioUnitRow>{{198, 2}, {12, 1}, {199, 1}}));
        QCOMPARE(saved->sides[AlliedSide].units, (QList<ScenarioUnitRow>{{13, 0}, {176, 0}}));
        // Dropping figure 100777 from the middle of the second group leaves the others in their
        // order: 199, then 198.
        QCOMPARE(saved->sides[AxisSide].groups,
                 (QList<ScenarioGroupRow>{{1, "Van", 198}, {1, "Van", 12}, {2, "Rear", 199}, {2, "Rear", 198}}));

        // A later date offers the tank: it is no longer marked, and stays checked.
        e = edit();
        QVERIFY(e);
        child<QDateEdit>(e, "ScenarioDater")->setDate(QDate(1942, 6, 1));
        axis = e->sidePage(AxisSide);
        // The tank moves from the marked units up to the offered ones, which are in order of name,
        // and keeps its check mark and count. The gun stays marked, because its army is still not
        // checked.
        QCOMPARE(shown(axis), (QStringList{"(12/60) Pike Tank on 1", "(7/40) Scout on 2",
                                           "(8/40) Mountain Gun [not offered] on 1"}));
        QCOMPARE(axis->groups()->group(0).units.size(), 2);
        // Closes the editor without saving, so the new date is not stored.
        delete e;
    }

    void editKeepsArmiesTheSideDoesNotOffer() {
        // An exchange file may give the Axis side an Allied army (2) and an army
        // this catalog lacks (100555): both stay with the scenario through a save.
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            QCOMPARE(db.execute("INSERT INTO ScenarioTable (rowid, Campain, OpName, Year, ScenarioDate, Turns, "
                                "AxisSetup, AlliedSetup) VALUES (6, 'V2ludGVy', 'S2VlcA==', '1944', '1944-05-01', 8, "
                                "0, 0);"
                                "INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (6, 1, 1), (6, 2, 1), "
                                "(6, 100555, 1), (6, 2, 0)"),
                     0);
        }
        QVERIFY(env.open());
        QVERIFY(env.window->findChild<MilTab *>("tabasco")->activateTab(PlayerDBWindow::ScenariosPage));
        auto *list = child<QTreeView>(env.window, "ScenarioList");
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(env.window, "EditScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        QVERIFY(e);
        // Searched from the Axis page, not from the whole editor, so the list found is certain to
        // be that side's.
        QAbstractItemModel *armies = child<QTreeView>(e->sidePage(AxisSide), "ArmList0")->model();
        QStringList rows;
        for (int r = 0; r < armies->rowCount(); ++r)
            rows << armies->index(r, 0).data().toString() +
                        (armies->index(r, 0).data(Qt::CheckStateRole).toInt() ? " on" : " off");
        // The side's own armies come first, by name. The stored extras follow, checked and marked,
        // and an army without a catalog entry is shown by its id.
        QCOMPARE(rows, (QStringList{"Alpine Corps off", "Rostland on", "Union [not offered] on",
                                    "Army 100555 [not offered] on"}));
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QTRY_VERIFY(!env.editor());
        const std::optional<ScenarioRecord> saved = ScenarioStore::LoadScenario(env.db(), 6);
        QVERIFY(saved);
        // The extra armies stay with the Axis side, and army 2 is stored once for each side
        // without one replacing the other.
        QCOMPARE(saved->sides[AxisSide].armies, (QList<qint64>{1, 2, 100555}));
        QCOMPARE(saved->sides[AlliedSide].armies, (QList<qint64>{2}));
    }

    void battlefieldDropsMovesAndPreview() {
        // Goes through the ways of placing, moving and removing a tile, then the preview and the
        // compass. Beeps are counted from the start, so a new step that beeps changes the later
        // numbers.
        Env env;
        QVERIFY(env.open());
        env.window->findChild<QPushButton *>("CreateScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        auto &ui = env.f.interaction;
        QVERIFY(e->tabs()->activateTab(ScenarioEditorWindow::BattlefieldTab));
        auto *maps = child<MapsBaseList>(e, "MapList");
        QCOMPARE(maps->model()->rowCount(), 3);
        QCOMPARE(maps->model()->index(0, 0).data(TagRole + tags::MapsBaseList::ListPicture).value<QImage>().size(),
                 QSize(80, 46));
        auto *grid = child<MapGrid>(e, "MapDesigner");
        // Eight columns and eight rows share this size, 480 / 8 = 60 and 248 / 8 = 31 pixels, so x
        // = 60 and x = 120 below lie on ruling lines.
        QCOMPARE(grid->size(), QSize(480, 248));
        auto *name = child<QLabel>(e, "MapElementNameStat");

        // "Preview" of an empty layout beeps.
        child<QPushButton>(e, "PreviewMapButton")->click();
        QCOMPARE(ui.beeps, 1);
        // A drop on a ruling line finds no cell: beep.
        dropTile(grid, 0, QPoint(60, 10));
        QCOMPARE(ui.beeps, 2);
        dropTile(grid, 1, centre(9));
        QCOMPARE(grid->mapLayout().cell(9).name, QString("Farmstead"));
        QCOMPARE(name->text(), QString("Farmstead"));
        // No cell is selected by hand: the drop has selected cell 9, whose name the label shows.
        child<QPushButton>(e, "FlipMapButton")->click();

        // Moving with the mouse: up to 2 pixels is a click; beyond, the tile follows and lands, still flipped.
        mouse(grid, QEvent::MouseButtonPress, centre(9));
        // Exactly at the limit of 2 pixels, so the tile must still be in its cell.
        mouse(grid, QEvent::MouseMove, centre(9) + QPoint(2, 2));
        QVERIFY(grid->mapLayout().hasMap(9));
        // Once the drag begins the tile is lifted out of the layout, so cell 9 is empty before the
        // button is released.
        mouse(grid, QEvent::MouseMove, centre(10));
        QVERIFY(!grid->mapLayout().hasMap(9));
        mouse(grid, QEvent::MouseButtonRelease, centre(10));
        // The cell keeps the list row, 1, where the saved map row holds the catalog id. The flip
        // made in cell 9 has moved along.
        QCOMPARE(grid->mapLayout().cell(10), (MapCell{1, "Farmstead", true}));
        QCOMPARE(grid->selectedCell(), 10);
        // Released on a border line, it is dropped.
        mouse(grid, QEvent::MouseButtonPress, centre(10));
        mouse(grid, QEvent::MouseMove, QPoint(120, 40));
        mouse(grid, QEvent::MouseButtonRelease, QPoint(120, 40));
        QVERIFY(grid->mapLayout().isEmpty());

        // The keyboard: a double click or Return in the list fills the selected cell;
        // Ctrl+arrow moves the tile; the right button empties a cell.
        grid->selectCell(0);
        maps->setCurrentIndex(maps->model()->index(2, 0));
        QTest::keyClick(maps, Qt::Key_Return);
        QCOMPARE(grid->mapLayout().cell(0).name, QString("River Bend"));
        // One step right leads from cell 0 to 1, one step down adds a row of eight: 1 + 8 = 9. The
        // selection goes with the tile, otherwise the second key would find nothing to move.
        QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(grid->mapLayout().cell(9).name, QString("River Bend"));
        QCOMPARE(grid->selectedCell(), 9);
        QVERIFY(grid->accessibleDescription().contains("River Bend"));
        mouse(grid, QEvent::MouseButtonPress, centre(9), Qt::RightButton);
        mouse(grid, QEvent::MouseButtonRelease, centre(9), Qt::RightButton);
        QVERIFY(grid->mapLayout().isEmpty());

        // The preview: two corners make the whole 2400 x 1344 picture in its window.
        dropTile(grid, 0, centre(0));
        dropTile(grid, 2, centre(63));
        child<QPushButton>(e, "PreviewMapButton")->click();
        // value(0) gives null when no preview opened, so the next check fails cleanly instead of
        // reading past an empty list.
        auto *preview = e->childWindows().live<MapPreviewWindow>().value(0);
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QString("Preview of scenario map layout"));
        QCOMPARE(preview->image().size(), QSize(2400, 1344));
        // The window may grow 20 pixels past the picture in each direction, and no further.
        QCOMPARE(preview->maximumSize(), QSize(2420, 1364));

        // The compass: each button turns north by its 45 degrees.
        child<QRadioButton>(e, "CRa2")->click();
        QCOMPARE(child<CompassControl>(e, "Compass")->GetDegrees(), 90);
        // At a right angle the picture needs no shift, unlike the -21, -21 it has at 45 degrees.
        QCOMPARE(child<CompassControl>(e, "Compass")->drawOffset(), QPoint(0, 0));
        QCOMPARE(ui.messages.size(), 0);
        delete e;
    }

    // A screen reader chooses a compass button by its toggle action, not by a
    // click: the compass turns with it and the scenario is saved with it.
    void compassFollowsAScreenReadersToggle() {
        // Covers the route by which a radio button changes without clicked() being the cause; a
        // compass tied to clicks alone would keep its old direction.
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            // 135 is 3 x 45, so the scenario opens with CRa3 chosen and the toggle to CRa6 is a
            // real change.
            QCOMPARE(db.execute("INSERT INTO ScenarioTable (Campain, OpName, NorthDegrees) VALUES ('V2ludGVy', "
                                "'T3AgQmx1ZQ==', 135)"),
                     0);
        }
        QVERIFY(env.open());
        QVERIFY(env.window->findChild<MilTab *>("tabasco")->activateTab(PlayerDBWindow::ScenariosPage));
        auto *list = child<QTreeView>(env.window, "ScenarioList");
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(env.window, "EditScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        QVERIFY(e);
        QVERIFY(e->tabs()->activateTab(ScenarioEditorWindow::BattlefieldTab));
        QVERIFY(child<QRadioButton>(e, "CRa3")->isChecked());
        QVERIFY(screenReaderToggle(child<QRadioButton>(e, "CRa6")));
        QVERIFY(child<QRadioButton>(e, "CRa6")->isChecked());
        // 6 x 45 = 270. The same value must reach the database through the save below.
        QCOMPARE(child<CompassControl>(e, "Compass")->GetDegrees(), 270);
        child<QPushButton>(e, "SaveScenarioButton")->click();
        QTRY_VERIFY(!env.editor());
        QCOMPARE(scalar(env.db(), "SELECT NorthDegrees FROM ScenarioTable"), 270);
    }

    // The map preview closes from the keyboard: Escape, and Ctrl+W as every window.
    void mapPreviewClosesWithEscapeAndCtrlW() {
        QImage picture(600, 336, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // A new window is made for each key sequence, since the first one closes its window.
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            MapPreviewWindow preview(picture);
            preview.show();
            // Keys belong to the active window, so the test waits for that before it sends them.
            QVERIFY(QTest::qWaitForWindowActive(&preview));
            QTest::keySequence(&preview, keys);
            // Names the key sequence that failed, which the loop would otherwise hide.
            QVERIFY2(!preview.isVisible(), qPrintable(keys.toString()));
        }
    }

    // A stored row with values out of range opens with the nearest choices; the
    // north direction keeps its value and picks the button for it.
    void storedValuesAreClampedInTheControls() {
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            // Apart from the date, the numbers lie outside what the controls offer: 99 turns,
            // set-up modes 7 and -3, order 5 and a direction of 405 degrees.
            QCOMPARE(db.execute("INSERT INTO ScenarioTable (Campain, OpName, ScenarioDate, Turns, AxisSetup, "
                                "AlliedSetup, SetupFirst, NorthDegrees, AxOpList) VALUES ('V2ludGVy', 'T3A=', "
                                "'1944-02-02', 99, 7, -3, 5, 405, 1)"),
                     0);
        }
        QVERIFY(env.open());
        QVERIFY(env.window->findChild<MilTab *>("tabasco")->activateTab(PlayerDBWindow::ScenariosPage));
        auto *list = child<QTreeView>(env.window, "ScenarioList");
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(env.window, "EditScenarioButton")->click();
        ScenarioEditorWindow *e = env.editor();
        QVERIFY(e);
        // Values too high end at the last choice and values too low at the first: 99 turns become
        // 16, mode 7 becomes 2, mode -3 becomes 0 and order 5 becomes 2.
        QCOMPARE(child<QSlider>(e, "TurnSlide")->value(), 16);
        QCOMPARE(child<QComboBox>(e, "UnitSetupPopup0")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(e, "UnitSetupPopup1")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(e, "SetupOrderPopup")->currentIndex(), 2);
        // 405 - 360 = 45, which is the first button. The record still has to give back 405, so
        // opening and saving doesn't rewrite the stored direction.
        QVERIFY(child<QRadioButton>(e, "CRa1")->isChecked());
        QCOMPARE(e->currentScenario().northDegrees, 405);
        delete e;

        // A scenario deleted meanwhile: the editor beeps and closes.
        QCOMPARE(env.db().execute("DELETE FROM ScenarioTable"), 0);
        child<QPushButton>(env.window, "EditScenarioButton")->click();
        QCOMPARE(env.f.interaction.beeps, 1);
        // The editor may exist for a moment before it closes itself, hence the wait.
        QTRY_VERIFY(!env.editor());
    }
};

// Supplies main() with the application object the widgets need and runs the private slots in the
// order of their declaration. As the class is declared in a .cpp file, its moc output has to be
// included after it.
QTEST_MAIN(TestScenarioEditor)
#include "tst_scenarioeditor.moc"
