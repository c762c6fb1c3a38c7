// The battle set builder opened from the main window: building a set within
// its limits, saving, editing with its battle history, refusals, the stat card.
#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "ArmyListData.h"
#include "UniqueNames.h"

#include "Version.h"
#include "battlesets/AvailableUnitsModel.h"
#include "battlesets/BattleHistoryPage.h"
#include "battlesets/BattleManagerWindow.h"
#include "battlesets/BattleStatCard.h"
#include "battlesets/BuilderWidgets.h"
#include "battlesets/OrderOfBattlePage.h"
#include "battlesets/ReorderList.h"
#include "battlesets/SetDesignationPage.h"
#include "collection/PlayerDBWindow.h"
#include "collection/StatShowWindow.h"
#include "common/ListRoles.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MilTab.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using armylist::scalar;
using store::Database;
namespace K = zorv::KelvoPictureStuff;

// Each test drives the battle set builder through its own buttons, lists and fields, then checks
// the widgets, the scripted messages and the rows left in the player database. A test builds an
// Env, which writes the files first, and then opens the main window on them. The builder works on
// the main window's connection, so what it saves is read back through env.db(). Saving closes and
// destroys the builder, so tests hold it in a QPointer and wait for that to turn null before
// looking for the next one.
class TestBattleManager : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QObject *w, const char *name) {
        // Aborts the run when the name is not found, so callers can use the result without a null
        // check. A renamed control therefore shows up by name, not as a crash somewhere later.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // An application on the small catalog and a player database owning four units.
    struct Env {
        // Declared first, so it is destroyed last: the application and its temporary folder
        // outlive the other members.
        AppFixture f;
        QString file;
        // The ids addUnit returned. They are what the lists carry under the UnitId role and what
        // BattleUnitsTable stores as UnitID, so one value finds a unit both on screen and in the
        // database.
        qint64 tank = 0, scout = 0, gun = 0, rifles = 0;
        // Turns null by itself when a test closes the main window, which is how the destructor
        // knows there is nothing left to delete.
        QPointer<PlayerDBWindow> window;
        // Uses qFatal because a failing QVERIFY would merely return from the constructor and let
        // the test run on with a half-built environment.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), QStringLiteral("p.pdb"), Version::shortVersion());
            // A connection of its own, gone at the end of the constructor, so the units are in the
            // file before open() lets the main window read it.
            Database db;
            if (!db.open(file))
                qFatal("no player database");
            // Five pieces at 20 points from 1942 in army 1. With the scout (two at 7, 1940, army
            // 1), the gun (one at 11, 1939, army 3) and the rifles (two at 8, 1941, army 2) these
            // are the numbers behind the totals below. The Axis side offers armies 1 and 3, so it
            // sees three of the four units.
            tank = armylist::addUnit(db, {12, "Pike Tank", 1, 20, 1942, 5, true, false, 12});
            scout = armylist::addUnit(db, {198, "Scout", 1, 7, 1940, 2, true, false, 7});
            gun = armylist::addUnit(db, {199, "Mountain Gun", 3, 11, 1939, 1, false, true, 8});
            rifles = armylist::addUnit(db, {13, "Rifle Squad", 2, 8, 1941, 2, false, false, 13});
        }
        // Also runs when a failed check leaves the test early with windows still open. The
        // builders and other main windows beneath go first, since a builder works on the main
        // window's connection. The body runs before the members are destroyed, so the application
        // is still there while the windows go.
        ~Env() {
            if (window) {
                for (QWidget *w : window->findChildren<QMainWindow *>())
                    delete w;
                delete window.data();
            }
        }
        PlayerDBWindow *open() {
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            return window;
        }
        ScriptedInteraction &ui() { return f.interaction; }
        // Borrowed from the main window: it needs open() to have been called, and the reference is
        // dead once that window is gone.
        Database &db() { return window->GetDatabase(); }
    };

    // Gives nullptr when no builder is open. With several, the last in child order is taken, so a
    // builder that is still closing should be waited for first.
    static BattleManagerWindow *builder(PlayerDBWindow *w) {
        const QList<BattleManagerWindow *> open = w->findChildren<BattleManagerWindow *>();
        return open.isEmpty() ? nullptr : open.last();
    }
    // Moves the current row along with the selection, as a click does. ClearAndSelect drops the
    // earlier choice, so exactly one row is chosen afterwards.
    static void selectRow(QTreeView *list, int row) {
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Looks a unit up by its id, since reloading, adding and reordering shift the rows. The result
    // is -1 when the list does not hold the unit, which some tests expect.
    static int rowOf(QTreeView *list, qint64 unitId) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data(TagRole + tags::BattleUnits::UnitId).toLongLong() == unitId)
                return r;
        return -1;
    }
    // Column 0 is the name. Column 3 is the pieces still available in UnitList but the pieces
    // chosen in ActiveList, where column 2 holds the year.
    static QString cell(QTreeView *list, qint64 unitId, int column) {
        return list->model()->index(rowOf(list, unitId), column).data().toString();
    }
    // Loads the units of the checked armies and shows "Order of Battle".
    static OrderOfBattlePage *loadUnits(BattleManagerWindow *b) {
        // Changing armies, year or side does not by itself refill the available units; the button
        // does, so it is pressed before the page is used.
        b->designationPage()->LoadUnitsButton->click();
        b->tabStrip()->activateTab(BattleManagerWindow::OrderTab);
        return b->orderPage();
    }
    // The row has to be chosen first: the add button is disabled while no unit is selected, and
    // click() on a disabled button does nothing.
    static void add(OrderOfBattlePage *page, qint64 unitId, bool all = false) {
        selectRow(page->UnitList, rowOf(page->UnitList, unitId));
        (all ? page->addAll : page->addOne)->click();
    }
    // The year as the user chooses it in the pop-up.
    static void chooseYear(SetDesignationPage *d, int year) {
        // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the
        // signal is sent by hand; without it the builder would not hear of the new year. The year
        // must be one the pop-up offers, because findText() gives -1 otherwise.
        const int index = d->YearPopup->findText(QString::number(year));
        d->YearPopup->setCurrentIndex(index);
        emit d->YearPopup->activated(index);
    }
    static QString accessible(QWidget *w, QAccessible::Text t = QAccessible::Name) {
        return QAccessible::queryAccessibleInterface(w)->text(t);
    }
    // What a screen reader reads of a list cell (of a list on the page shown).
    static QString accessibleCell(QTreeView *list, int row, QAccessible::Text t) {
        // A tree view puts off laying out its rows after a change, and its accessible table finds
        // cells among the rows laid out. Without this call a freshly filled list could give no
        // cell at all.
        list->doItemsLayout();
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(row, 0);
        return cell ? cell->text(t) : QString();
    }
    // Saves through the window's button and edits the set again from the main window's list.
    static BattleManagerWindow *saveAndEdit(PlayerDBWindow *w, QPointer<BattleManagerWindow> b) {
        // Takes the QPointer by value, so it can see the window vanish. If the save is refused the
        // window stays, the wait runs out and nullptr comes back. Without the wait, builder()
        // could return the old window. Row 0 is the right set as long as the database holds just
        // one.
        child<QPushButton>(b, "SaveTheSetButton")->click();
        if (!QTest::qWaitFor([&] { return b.isNull(); }))
            return nullptr;
        auto *list = child<QTreeView>(w, "BattleSetList");
        selectRow(list, 0);
        child<QPushButton>(w, "EditBattleSetButton")->click();
        return builder(w);
    }

private slots:
    // Follows one set through its whole life: built up to a points limit, reordered, saved, edited
    // again, given a battle report and saved a second time into the same row.
    void buildSaveEditAndKeepTheHistory() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        auto *create = child<QPushButton>(w, "BattleMgrButton");
        QVERIFY(create->isEnabled());
        QVERIFY(!child<QPushButton>(w, "EditBattleSetButton")->isEnabled());
        create->click();
        QPointer<BattleManagerWindow> b = builder(w);
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(b->tabStrip()->count(), 3);
        // Compared as joined text rather than as a count, so a failure prints which controls have
        // no name.
        QCOMPARE(unnamedControls(b).join(QLatin1Char(',')), QString());
        // The main window stays open while a builder works on its connection.
        const int beeps = env.ui().beeps;
        // close() returns false when the window refuses, and the refusal is a single beep. The
        // same call succeeds at the end of the test, when no builder is left.
        QVERIFY(!w->close());
        QCOMPARE(env.ui().beeps, beeps + 1);

        SetDesignationPage *d = b->designationPage();
        QCOMPARE(d->ArmyList->model()->rowCount(), 2); // the Axis army and the neutral one
        QCOMPARE(d->YearPopup->currentText(), QStringLiteral("1945"));
        // The spaces around the name are there on purpose: the stored name is expected without
        // them.
        d->BattleNameEdit->setText(QStringLiteral("  Iron Fist "));
        d->PointsLimit->setText(QStringLiteral("50"));
        d->TacticsEdit->setPlainText(QStringLiteral("Hold the ridge."));
        OrderOfBattlePage *page = loadUnits(b);
        QCOMPARE(page->UnitList->model()->rowCount(), 3);
        QVERIFY(page->DraftButton->isEnabled());
        QVERIFY(!page->addOne->isEnabled());

        // Two tanks make 40, and a third would make 60, above the limit of 50. So "++" stops at
        // two and leaves 5 - 2 = 3 available.
        add(page, env.tank, true); // "++": 40 of the 50 points, then the limit
        QCOMPARE(page->TotalsField->text(), QStringLiteral("40"));
        QCOMPARE(page->UnitsStat->text(), QStringLiteral("2"));
        QCOMPARE(cell(page->UnitList, env.tank, 3), QStringLiteral("3"));
        QCOMPARE(BuilderWidgets::boxColour(page->ValueBox), BuilderWidgets::BoxRefused);
        // Both pages show the same lists and totals, so a refusal met on one has to colour the box
        // on the other too.
        QCOMPARE(BuilderWidgets::boxColour(b->statsPage()->ValueBox), BuilderWidgets::BoxRefused);
        // 40 + 7 = 47 still fits, and an add that succeeds takes the refusal colour away.
        add(page, env.scout);
        QCOMPARE(BuilderWidgets::boxColour(page->ValueBox), BuilderWidgets::BoxNormal);
        QCOMPARE(page->TotalsField->text(), QStringLiteral("47"));
        // What is left after the adds: three tanks, one scout and the gun, 60 + 7 + 11 = 78.
        QCOMPARE(page->AvailTotal->text(), QString::number(3 * 20 + 7 + 11));
        // The selected list shows the year under "Cnt" and the pieces under "Total".
        QCOMPARE(cell(page->ActiveList, env.tank, 2), QStringLiteral("1942"));
        QCOMPARE(cell(page->ActiveList, env.tank, 3), QStringLiteral("2"));
        // Ctrl+Down on the first selected unit: the scout is saved first.
        selectRow(page->ActiveList, 0);
        QTest::keyClick(page->ActiveList, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(rowOf(page->ActiveList, env.scout), 0);
        // Saving also closes the builder. Its destruction may need the event loop, which the
        // waiting check keeps running.
        QVERIFY(b->DoSaveBattleSet());
        QTRY_VERIFY(b.isNull());

        // The main window's own connection, so this reference must not be used after w closes at
        // the end of the test.
        Database &db = env.db();
        QCOMPARE(scalar(db, "SELECT count(*) FROM BattleSetsTable"), 1);
        // Kept to show later that editing updates this row. The battle reports refer to the set by
        // this id and would lose it if the set were stored anew.
        const qint64 setId = scalar(db, "SELECT rowid FROM BattleSetsTable");
        store::Statement st = db.prepare("SELECT Name, ArmyValue, ArmyYear, ActiveArmies, IsAxis, Tactics FROM "
                                         "BattleSetsTable");
        QVERIFY(st.next());
        // Name and tactics are stored as Base64, so they are decoded before comparing.
        QCOMPARE(K::B64ToString(st.text(0)), QStringLiteral("Iron Fist"));
        QCOMPARE(st.integer(1), 47);
        QCOMPARE(st.integer(2), 1945);
        // The ids of the checked armies, joined by commas: the Axis army and the neutral one.
        QCOMPARE(st.text(3), QStringLiteral("1,3"));
        QVERIFY(st.boolean(4));
        QCOMPARE(K::B64ToString(st.text(5)), QStringLiteral("Hold the ridge."));
        // The order of the selected list is kept by the order in which the unit rows are inserted,
        // so the lowest rowid must be the scout that was moved to the top.
        QCOMPARE(scalar(db, "SELECT UnitID FROM BattleUnitsTable ORDER BY rowid LIMIT 1"), env.scout);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Count FROM BattleUnitsTable WHERE UnitID=%1").arg(env.tank)), 2);

        // Edit it: the set comes back, with its battle history page.
        auto *list = child<QTreeView>(w, "BattleSetList");
        QCOMPARE(list->model()->rowCount(), 1);
        selectRow(list, 0);
        QVERIFY(child<QPushButton>(w, "PrintbattlesetButton")->isEnabled());
        child<QPushButton>(w, "EditBattleSetButton")->click();
        b = builder(w);
        QVERIFY(b && b->isEditMode());
        QCOMPARE(b->tabStrip()->count(), 4);
        QCOMPARE(b->designationPage()->BattleNameEdit->text(), QStringLiteral("Iron Fist"));
        page = b->orderPage();
        QCOMPARE(page->ActiveList->model()->rowCount(), 2);
        // The two tanks in the reopened set count as taken, so three of the five are offered, as
        // before the save.
        QCOMPARE(cell(page->UnitList, env.tank, 3), QStringLiteral("3"));
        QCOMPARE(page->TotalsField->text(), QStringLiteral("47"));
        BattleHistoryPage *history = b->historyPage();
        history->GameDate->setDate(QDate(2008, 3, 9));
        history->OpName->setText(QStringLiteral("Hans"));
        history->GameComment->setPlainText(QStringLiteral("Lost the bridge."));
        history->SaveBattleReportButton->click();
        // An emptied field and one line in the report list show that the report was accepted and
        // the form is ready for another.
        QVERIFY(history->OpName->text().isEmpty());
        QCOMPARE(history->ReportList->topLevelItemCount(), 1);
        b->designationPage()->PointsLimit->clear(); // no limit: 2000
        add(page, env.tank, true);
        // The three remaining tanks join the set: 47 + 3 * 20 = 107.
        QCOMPARE(page->TotalsField->text(), QStringLiteral("107"));
        QVERIFY(b->DoSaveBattleSet());
        QTRY_VERIFY(b.isNull());
        QCOMPARE(scalar(db, "SELECT rowid FROM BattleSetsTable"), setId);
        QCOMPARE(scalar(db, "SELECT ArmyValue FROM BattleSetsTable"), 107);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM BattleSetsComments WHERE BattleSetID=%1").arg(setId)),
                 1);
        // The date is compared inside the query, which yields 1 on a match, because scalar() is
        // used here for whole numbers.
        QCOMPARE(scalar(db, QStringLiteral("SELECT PlayDate = '2008-03-09' FROM BattleSetsComments")), 1);
        QVERIFY(w->close());
        QTRY_VERIFY(env.window.isNull());
    }

    // Goes through the refusals one by one: no units, no name, a database error, and a set id that
    // does not exist. Each refused save must leave the builder open with its contents.
    void savesAreRefusedWithTheirReasons() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QPointer<BattleManagerWindow> b = BattleManagerWindow::OpenNew(*w);
        const int beeps = env.ui().beeps;
        QVERIFY(!b->DoSaveBattleSet());
        QCOMPARE(env.ui().beeps, beeps + 1);
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("An Error Occured while saving"));
        QCOMPARE(env.ui().messages.last().explanation,
                 QStringLiteral("No Units have been selected for this Battleset."));
        QCOMPARE(env.ui().messages.last().buttons, QStringList{QStringLiteral("OK")});
        OrderOfBattlePage *page = loadUnits(b);
        add(page, env.gun);
        // A name made of spaces alone counts as no name.
        b->designationPage()->BattleNameEdit->setText(QStringLiteral("   "));
        QVERIFY(!b->DoSaveBattleSet());
        QCOMPARE(env.ui().messages.last().explanation, QStringLiteral("No name has been given to the Battleset."));
        // The builder was on the order page; the refusal brings back the page with the name field,
        // where the user can put it right.
        QCOMPARE(b->tabStrip()->GetSelected(), int(BattleManagerWindow::DesignationTab));

        // A save the database refuses is reported, and the builder keeps the list.
        QCOMPARE(env.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON BattleUnitsTable BEGIN "
                                  "SELECT RAISE(ABORT, 'the disk is full'); END"),
                 0);
        b->designationPage()->BattleNameEdit->setText(QStringLiteral("Guns"));
        QVERIFY(!b->DoSaveBattleSet());
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("An Error Occured while saving"));
        QVERIFY(env.ui().messages.last().explanation.contains(QStringLiteral("the disk is full")));
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->lists().selected().size(), 1);
        // The trigger fails the insert of a unit, not of the set. A count of 0 therefore shows
        // that the set's own row was not left behind without its units.
        QCOMPARE(scalar(env.db(), "SELECT count(*) FROM BattleSetsTable"), 0);
        b->close();
        // A set that has gone cannot be edited.
        const int before = env.ui().beeps;
        // No set has id 999, so the result is null, and the user hears one beep.
        QVERIFY(!BattleManagerWindow::OpenForEdit(*w, 999));
        QCOMPARE(env.ui().beeps, before + 1);
    }

    // Checks that the contextual menu offers the right numbers, and that reloading for another
    // year or side changes what is available without touching what is already in the set.
    void menuReloadsAndSides() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        BattleManagerWindow *b = BattleManagerWindow::OpenNew(*w);
        OrderOfBattlePage *page = loadUnits(b);
        // The contextual menu offers each number of available pieces, then removal.
        const int row = rowOf(page->UnitList, env.tank);
        const QRect cellRect = page->UnitList->visualRect(page->UnitList->model()->index(row, 0));
        emit page->UnitList->customContextMenuRequested(cellRect.center());
        QStringList entries;
        for (QAction *a : page->AvCMM->actions())
            entries << a->text();
        // One entry for each available piece: the tank's five give six entries with the removal.
        QCOMPARE(entries, (QStringList{"Add 1 unit", "Add 2 unit", "Add 3 unit", "Add 4 unit", "Add 5 unit",
                                       "Remove from Battleset"}));
        page->AvCMM->close();
        // The menu key opens it on the current row too.
        selectRow(page->UnitList, rowOf(page->UnitList, env.scout));
        // The position in a keyboard event says nothing about the row. Three entries can only mean
        // the scout with its two pieces: the tank would give six and the gun two.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(page->UnitList, &key);
        QCOMPARE(page->AvCMM->actions().size(), 3); // two pieces, then removal
        page->AvCMM->close();
        emit page->UnitList->customContextMenuRequested(cellRect.center());
        // Index 2 is "Add 3 unit", so three tanks enter the set in one step.
        page->AvCMM->actions()[2]->trigger();
        page->AvCMM->close();
        QCOMPARE(cell(page->ActiveList, env.tank, 3), QStringLiteral("3"));
        // Another year drops the tank from the available units, not from the set.
        b->designationPage()->YearPopup->setCurrentIndex(2);
        emit b->designationPage()->YearPopup->activated(2); // 1941
        b->designationPage()->LoadUnitsButton->click();
        // The tank is from 1942 and the chosen year is 1941, hence -1. The set still holds it, and
        // the next step removes one piece even though the unit has no row among the available
        // ones.
        QCOMPARE(rowOf(page->UnitList, env.tank), -1);
        selectRow(page->ActiveList, rowOf(page->ActiveList, env.tank));
        page->removeOne->click();
        QCOMPARE(cell(page->ActiveList, env.tank, 3), QStringLiteral("2"));
        // Back to 1945: only the pieces not in the set are offered.
        b->designationPage()->YearPopup->setCurrentIndex(6);
        emit b->designationPage()->YearPopup->activated(6);
        b->designationPage()->LoadUnitsButton->click();
        // Two of the five tanks are still in the set, so the reload offers three and not five.
        QCOMPARE(cell(page->UnitList, env.tank, 3), QStringLiteral("3"));
        // The Allies side lists its army and the neutral one; the set stays.
        b->designationPage()->Factionradio[1]->click();
        QCOMPARE(b->designationPage()->ArmyList->model()->rowCount(), 2);
        QCOMPARE(b->lists().selected().size(), 1);
        // The stats page shows the same lists with the stat columns.
        b->tabStrip()->activateTab(BattleManagerWindow::StatsTab);
        OrderOfBattlePage *stats = b->statsPage();
        QCOMPARE(stats->ActiveList->model()->rowCount(), 1);
        QCOMPARE(cell(stats->UnitList, env.tank, zorv::battlesets::AvailableUnitsModel::Spd), QStringLiteral("4"));
        // Both pages list the same units, but the stat columns are hidden per view: shown on the
        // stats page, hidden on the order page.
        QVERIFY(!stats->UnitList->isColumnHidden(zorv::battlesets::AvailableUnitsModel::ATL));
        QVERIFY(page->UnitList->isColumnHidden(zorv::battlesets::AvailableUnitsModel::ATL));
        b->close();
    }

    // A set keeps every unit it was given. One from a later year or of the
    // other side (chosen before the user changed the year or the side) comes
    // back when the set is edited, marked, and is saved again.
    void editKeepsUnitsOfAnotherYearOrSide() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        child<QPushButton>(w, "BattleMgrButton")->click();
        QPointer<BattleManagerWindow> b = builder(w);
        SetDesignationPage *d = b->designationPage();
        d->BattleNameEdit->setText(QStringLiteral("Two Years"));
        OrderOfBattlePage *page = loadUnits(b); // 1945
        add(page, env.tank);                    // from 1942
        chooseYear(d, 1941);
        d->LoadUnitsButton->click();
        add(page, env.scout); // from 1940
        // The mark depends on the year: 1942 lies after 1941 and is marked, the scout's 1940 is
        // not.
        QCOMPARE(cell(page->ActiveList, env.tank, 0), QStringLiteral("Pike Tank [after 1941]"));
        QCOMPARE(cell(page->ActiveList, env.scout, 0), QStringLiteral("Scout"));

        // The old window is destroyed in here, so d and page point at nothing afterwards; both are
        // fetched again from the new builder before use.
        b = saveAndEdit(w, b);
        QVERIFY(b && b->isEditMode());
        // No message on reopening: a unit of another year or side is marked, not treated as lost.
        QCOMPARE(env.ui().messages.size(), 0);
        page = b->orderPage();
        QCOMPARE(page->ActiveList->model()->rowCount(), 2);
        QCOMPARE(cell(page->ActiveList, env.tank, 0), QStringLiteral("Pike Tank [after 1941]"));
        b->tabStrip()->activateTab(BattleManagerWindow::OrderTab);
        QVERIFY(accessibleCell(page->ActiveList, rowOf(page->ActiveList, env.tank), QAccessible::Description)
                    .contains(QStringLiteral("after 1941")));
        // One tank and one scout: 20 + 7. Marked units still count towards the total.
        QCOMPARE(page->TotalsField->text(), QStringLiteral("27"));

        // The other side: the Axis units stay, marked, beside an Allied one.
        d = b->designationPage();
        d->Factionradio[1]->click();
        d->LoadUnitsButton->click();
        b->tabStrip()->activateTab(BattleManagerWindow::OrderTab);
        add(page, env.rifles);
        // The scout fits the year and fails only the side; the tank fails both, and its two
        // reasons share one pair of brackets.
        QCOMPARE(cell(page->ActiveList, env.scout, 0), QStringLiteral("Scout [not Allies]"));
        QCOMPARE(cell(page->ActiveList, env.tank, 0), QStringLiteral("Pike Tank [after 1941, not Allies]"));
        b = saveAndEdit(w, b);
        QVERIFY(b);
        QCOMPARE(b->designationPage()->side(), 1);
        QCOMPARE(b->orderPage()->ActiveList->model()->rowCount(), 3);
        QCOMPARE(cell(b->orderPage()->ActiveList, env.rifles, 0), QStringLiteral("Rifle Squad"));
        // Back to the Axis and 1945: nothing is marked any more.
        b->designationPage()->Factionradio[0]->click();
        // The marks follow the side and the year at once, with no reload of the units. The rifles,
        // chosen for the Allies, are now the ones out of place.
        chooseYear(b->designationPage(), 1945);
        QCOMPARE(cell(b->orderPage()->ActiveList, env.tank, 0), QStringLiteral("Pike Tank"));
        QCOMPARE(cell(b->orderPage()->ActiveList, env.rifles, 0), QStringLiteral("Rifle Squad [not Axis]"));
        b->close();
        // The last builder was closed without saving, so the database still holds the three units
        // and the Allied side from the save before, whatever the window showed at the end.
        QCOMPARE(scalar(env.db(), "SELECT count(*) FROM BattleUnitsTable"), 3);
        QCOMPARE(scalar(env.db(), "SELECT IsAxis FROM BattleSetsTable"), 0);
    }

    // A builder prepared from a scenario drafts within the scenario's locked
    // limits, points and units, and leaves their fields as they are.
    void scenarioDraftKeepsTheLockedLimits() {
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            // The Axis side gets a points value of 0 and at most two units, with armies 1 and 3.
            // The rows are written before the main window opens the file.
            QCOMPARE(db.execute("INSERT INTO ScenarioTable (rowid, OpName, Year, AxisPoints, AxisUnitMax, "
                                "AxisSetup) VALUES (4, 'UmlkZ2U=', '1945', 0, 2, 0);"
                                "INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (4, 1, 1), (4, 3, 1)"),
                     0);
        }
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        // Scenario 4 and side 0, the Axis: the same numbering as the faction radio buttons.
        QPointer<BattleManagerWindow> b = BattleManagerWindow::OpenForScenario(*w, 4, 0);
        QVERIFY(b);
        SetDesignationPage *d = b->designationPage();
        QCOMPARE(d->UnitsLimit->text(), QStringLiteral("2"));
        b->tabStrip()->activateTab(BattleManagerWindow::StatsTab);
        b->statsPage()->DraftButton->click();
        QCOMPARE(d->UnitsLimit->text(), QStringLiteral("2"));
        QCOMPARE(d->PointsLimit->text(), QStringLiteral("0"));
        // A points limit of 0 does not keep the draft from adding units; the units limit of 2 is
        // what ends it.
        QCOMPARE(b->statsPage()->UnitsStat->text(), QStringLiteral("2")); // ten pieces would fit 2000 points
        child<QPushButton>(b, "SaveTheSetButton")->click();
        QTRY_VERIFY(b.isNull());
        // Counts pieces, not rows, because the draft may take two pieces of one unit or one each
        // of two.
        QCOMPARE(scalar(env.db(), "SELECT SUM(Count) FROM BattleUnitsTable"), 2);
    }

    // What a screen reader gets: the totals with their values, a refused add
    // said in words, the side chosen by the radio's toggle action, and no name
    // heard twice on a page.
    void totalsRefusalsAndSidesReachAScreenReader() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QPointer<BattleManagerWindow> b = BattleManagerWindow::OpenNew(*w);
        SetDesignationPage *d = b->designationPage();
        // Reads the list anew at each call, since switching sides changes the armies in it.
        const auto armies = [d] {
            QList<qint64> ids;
            for (int r = 0; r < d->ArmyList->model()->rowCount(); ++r)
                ids << d->ArmyList->model()->index(r, 0).data(TagRole).toLongLong();
            return ids;
        };
        QCOMPARE(armies(), (QList<qint64>{1, 3}));
        // The builder starts on the Axis, so the Allies come first: toggling the side already
        // chosen would prove nothing. The second round returns to the Axis for the rest of the
        // test.
        for (int side : {1, 0}) {
            QAccessibleInterface *radio = QAccessible::queryAccessibleInterface(d->Factionradio[side]);
            QVERIFY(radio->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(d->side(), side);
            QCOMPARE(armies(), side == 1 ? (QList<qint64>{2, 3}) : (QList<qint64>{1, 3}));
        }

        d->PointsLimit->setText(QStringLiteral("50"));
        OrderOfBattlePage *page = loadUnits(b);
        add(page, env.tank, true); // "++": two of five, then the points limit
        const QString cut = QStringLiteral("2 added; the points limit (50) stopped the rest.");
        for (OrderOfBattlePage *p : {page, b->statsPage()}) {
            QCOMPARE(accessible(p->TotalsField), QStringLiteral("Army Value: 40"));
            QCOMPARE(accessible(p->UnitsStat), QStringLiteral("Units: 2"));
            // Three tanks, two scouts and the gun are left: 60 + 14 + 11 = 85.
            QCOMPARE(accessible(p->AvailTotal), QStringLiteral("Available Value: %1").arg(3 * 20 + 2 * 7 + 11));
            QCOMPARE(accessible(p->TotalsField, QAccessible::Description), cut);
            // The reason is attached to the total whose limit stopped the add, here the points;
            // the units total stays without a description.
            QCOMPARE(accessible(p->UnitsStat, QAccessible::Description), QString());
            QCOMPARE(accessible(p->RefusalStat), cut);
        }
        add(page, env.tank); // nothing fits
        QCOMPARE(accessible(page->RefusalStat), QStringLiteral("Not added: the points limit (50) would be passed."));
        d->UnitsLimit->setText(QStringLiteral("2"));
        // With the points limit cleared, only the units limit can refuse the scout. The two tanks
        // already fill it, and the old points message has to disappear from the value field.
        d->PointsLimit->clear();
        add(page, env.scout);
        QCOMPARE(accessible(page->UnitsStat, QAccessible::Description),
                 QStringLiteral("Not added: the units limit (2) would be passed."));
        QCOMPARE(accessible(page->TotalsField, QAccessible::Description), QString());
        selectRow(page->ActiveList, 0);
        page->removeOne->click(); // a removal clears the refusal
        QCOMPARE(accessible(page->RefusalStat), QString());
        QCOMPARE(accessible(b->statsPage()->UnitsStat), QStringLiteral("Units: 1"));

        b->show();
        for (int tab :
             {BattleManagerWindow::DesignationTab, BattleManagerWindow::OrderTab, BattleManagerWindow::StatsTab}) {
            // Each tab is brought up before its check, so that every page is examined as it is
            // shown. The joined text names the repeats when the check fails.
            b->tabStrip()->activateTab(tab);
            QCOMPARE(repeatedShownNames(b).join(QLatin1Char('|')), QString());
        }
        QCOMPARE(unnamedControls(b).join(QLatin1Char(',')), QString());
        b->close();
    }

    // Opens a stored set that the controls cannot fully represent: its year lies before the first
    // one in the pop-up, and one of its units is no longer in the collection. It then follows the
    // stat card, which changes with the chosen unit.
    void statCardAndStoredYearOutsideThePopup() {
        Env env;
        {
            Database db;
            QVERIFY(db.open(env.file));
            const qint64 old = armylist::addUnit(db, {14, "Jay Car", 1, 6, 1938, 1, true, false, 2});
            // The second entry refers to unit 9999, which the collection does not have, with two
            // pieces.
            QCOMPARE(db.execute(QStringLiteral("INSERT INTO BattleSetsTable (rowid, IsAxis, Name, ArmyValue, "
                                               "ArmyYear, ActiveArmies) VALUES (3, 1, 'T2xk', 6, 1938, '1');"
                                               "INSERT INTO BattleUnitsTable VALUES (3, %1, 1), (3, 9999, 2);")
                                    .arg(old)),
                     0);
        }
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QPointer<BattleManagerWindow> b = BattleManagerWindow::OpenForEdit(*w, 3);
        QVERIFY(b);
        QCOMPARE(b->designationPage()->YearPopup->currentText(), QStringLiteral("1939"));
        // The pop-up starts at 1939 and can show no earlier year, but the builder keeps the stored
        // 1938 and uses it to filter: the gun from 1939 is already too late.
        QCOMPARE(b->selectedYear(), 1938);
        OrderOfBattlePage *page = b->orderPage();
        QCOMPARE(page->UnitList->model()->rowCount(), 1);   // only the 1938 unit
        QCOMPARE(page->ActiveList->model()->rowCount(), 1); // the unit gone from the collection cannot come back
        // ... and the user is told which it was.
        QCOMPARE(env.ui().messages.size(), 1);
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("Some entries of this set can no longer be shown."));
        QCOMPARE(env.ui().messages.last().explanation,
                 QStringLiteral("No longer in your collection: unit 9999 (2 pieces).\nThey are left out, and saving "
                                "stores the set without them."));
        // Choosing a unit fills the stat card; without ROZ its war zones are hidden.
        selectRow(page->ActiveList, 0);
        QCOMPARE(page->Card->SpeedStat->text(), QStringLiteral("6"));
        QCOMPARE(page->Card->ATStat[4]->text(), QStringLiteral("-"));
        // A screen reader reads each value with its caption.
        QCOMPARE(accessible(page->Card->SpeedStat), QStringLiteral("Speed: 6"));
        QCOMPARE(accessible(page->Card->ATStat[0]), QStringLiteral("Against infantry short range: 3"));
        QCOMPARE(accessible(page->Card->ATStat[4]), QStringLiteral("Against armour medium range: -"));
        // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be
        // false just because its page is not the one on show.
        QVERIFY(page->Card->ROZBox->isHidden());
        env.f.app->mUseROZ = true; // with ROZ on the war zones come back
        // The card is refilled when a unit is chosen, so a row is selected after the setting
        // changes to make it take effect.
        selectRow(page->UnitList, 0);
        QVERIFY(!page->Card->ROZBox->isHidden());
        QVERIFY(!page->Card->HHRWZ->isHidden());
        page->ViewStats->click();
        // The stat window belongs to the main window, not to the builder, so it is looked for
        // there.
        QCOMPARE(w->findChildren<StatShowWindow *>().size(), 1);
        QVERIFY(b->DoSaveBattleSet());
        QTRY_VERIFY(b.isNull());
        // Saving writes back 1938, not the 1939 on display; a save without any change must not
        // move the set to another year.
        QCOMPARE(scalar(env.db(), "SELECT ArmyYear FROM BattleSetsTable WHERE rowid=3"), 1938);
        // Only the unit that still exists is stored again, as the message on opening announced.
        QCOMPARE(scalar(env.db(), "SELECT count(*) FROM BattleUnitsTable WHERE BattleSetID=3"), 1);
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc include after
// it is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestBattleManager)
#include "tst_battlemanager.moc"
