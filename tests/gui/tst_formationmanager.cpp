// The formation set builder opened from the main window: formations and single
// units drawing on one stock, the limits, saving and editing.
#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "ArmyListData.h"
#include "UniqueNames.h"

#include "Version.h"
#include "battlesets/BuilderWidgets.h"
#include "battlesets/SetDesignationPage.h"
#include "collection/PlayerDBWindow.h"
#include "common/ListRoles.h"
#include "formations/BuiltListModel.h"
#include "formations/FormationManagerWindow.h"
#include "formations/FormationOrderPage.h"
#include "formations/FormationTreeModel.h"
#include "formations/UnitStockModel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MilTab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using armylist::scalar;
using store::Database;

// Builds, saves and edits formation sets through the builder window and compares stock, totals and
// database rows. Formations and single units draw on one stock, so the checks follow the pieces
// left, the points and the unit count after each step. Env writes the catalog and the player's
// collection, the main window opens on them, and the static helpers select a row and press the
// matching button. A saved builder window is destroyed later, from the event loop, so tests hold
// it in a QPointer and wait for null before looking at the result or opening the set again.
class TestFormationManager : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QObject *w, const char *name) {
        // Searches all levels below w. A missing control ends the run here instead of handing a
        // null pointer to the caller.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // The small catalog with two Axis formations, and a player owning their figures.
    struct Env {
        // Declared first and destroyed last, because the main window uses this fixture's app.
        AppFixture f;
        QString file;
        // The ids returned when the units were added to the collection; rowOfUnit takes them to
        // find a unit's row in the stock list.
        qint64 tank = 0, scout = 0, gun = 0;
        QPointer<PlayerDBWindow> window;
        // Writes the formations into the catalog before the app opens, and the collection before
        // open() creates a window on it. The window is not opened here, so a test can check for
        // null itself.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            const QString catalog = fixture::makeCatalog(QDir(f.paths().dataDir));
            {
                // The block ends this connection to the catalog before f.open().
                Database db;
                // Stops at the first step that fails. Formation 1 costs 60 points and needs two of
                // figure 12 and one of 198; formation 2 costs 25 and needs one of 199. The fifth
                // value is the side: 0 for Axis, 1 for Allied, 2 for neutral.
                if (catalog.isEmpty() || !db.open(catalog) ||
                    !armylist::addFormations(db,
                                             {{1, "Ostmark", "Spearhead", 60, 0, 1942},
                                              {2, "Alpine", "Guard", 25, 2, 1939},
                                              {3, "Union", "Rifles", 30, 1, 1941}},
                                             {{1, 12, 2}, {1, 198, 1}, {2, 199, 1}, {3, 13, 1}}))
                    qFatal("no catalog");
            }
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), QStringLiteral("p.pdb"), Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player database");
            // Three tanks of 1942 at 20 points, two scouts of 1940 at 7, and one neutral gun. The
            // stock and point figures in the tests are worked out from these numbers, so a change
            // here changes them all.
            tank = armylist::addUnit(db, {12, "Pike Tank", 1, 20, 1942, 3});
            scout = armylist::addUnit(db, {198, "Scout", 1, 7, 1940, 2});
            gun = armylist::addUnit(db, {199, "Mountain Gun", 3, 11, 1939, 1, false, true});
        }
        ~Env() {
            if (window) {
                // Builder windows are children of the main window and were opened with a reference
                // to it. Left to Qt, they would be deleted after the main window's own destructor
                // body and members are gone, so they are removed first. findChildren returns a
                // separate list, which the deletions do not alter.
                for (QWidget *w : window->findChildren<QMainWindow *>())
                    delete w;
                delete window.data();
            }
        }
        PlayerDBWindow *open() {
            // Kept in window so that the destructor can clean up; null if opening failed, which
            // callers check.
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            return window;
        }
        ScriptedInteraction &ui() { return f.interaction; }
    };

    // Makes the row both current and selected, as a user's click would, so the buttons that depend
    // on the selection are updated.
    static void select(QTreeView *list, const QModelIndex &index) {
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The remaining stock as the list displays it, after what the set already holds has been taken
    // off.
    static QString amt(FormationManagerWindow *b, qint64 unit) {
        auto *m = b->unitModel();
        return m->index(m->rowOfUnit(unit), formations::UnitStockModel::Amt).data().toString();
    }
    // Finds the row by id, so it does not depend on the list's sorting. click() does nothing on a
    // disabled button, so an add that was not allowed shows up in the stock and totals checked
    // afterwards.
    static void addUnit(FormationManagerWindow *b, qint64 unit) {
        FormationOrderPage *page = b->orderPage();
        select(page->UnitList, b->unitModel()->index(b->unitModel()->rowOfUnit(unit), 0));
        page->AddFromUnits->click();
    }
    // Selects the formation's top row, not one of its lines: only the top row enables the button,
    // as the first test shows.
    static void addFormation(FormationManagerWindow *b, qint64 id) {
        FormationOrderPage *page = b->orderPage();
        select(page->FormList, b->formationModel()->indexOfFormation(id));
        page->UseFormButton->click();
    }
    // Reads what a screen reader would be given: the name by default, or the description when
    // asked for.
    static QString accessible(QWidget *w, QAccessible::Text t = QAccessible::Name) {
        return QAccessible::queryAccessibleInterface(w)->text(t);
    }
    // The set's entries as the list shows them, in order.
    static QStringList built(FormationManagerWindow *b) {
        QStringList names;
        for (int r = 0; r < b->builtModel()->rowCount(); ++r)
            names << b->builtModel()->index(r, 0).data().toString();
        return names;
    }
    // Saves through the window's button and edits the set again from the main window's list.
    static FormationManagerWindow *saveAndEdit(PlayerDBWindow *w, QPointer<FormationManagerWindow> b) {
        // b is passed as a QPointer by value, so this copy follows the window through its
        // deletion.
        child<QPushButton>(b, "SaveTheSetButton")->click();
        // The wait is essential: while the saved window still exists, the findChild at the end
        // could return it instead of the new one. Null is returned if it does not go away in time.
        if (!QTest::qWaitFor([&] { return b.isNull(); }))
            return nullptr;
        auto *list = child<QTreeView>(w, "FormationSetList");
        // Takes the first row, so it suits a collection with a single saved set.
        select(list, list->model()->index(0, 0));
        child<QPushButton>(w, "EditFormSetButton")->click();
        return w->findChild<FormationManagerWindow *>();
    }

private slots:
    // Takes one set through its whole life: filling it until the stock is empty, saving, reopening
    // it, removing a formation and saving again into the same record.
    void buildAFormationSetSaveAndEditIt() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        child<QPushButton>(w, "FormMgrButton")->click();
        QPointer<FormationManagerWindow> b = w->findChild<FormationManagerWindow *>();
        QVERIFY(b);
        QCOMPARE(b->windowTitle(), QStringLiteral("Formationset Manager Window"));
        QCOMPARE(unnamedControls(b).join(QLatin1Char(',')), QString());
        QCOMPARE(child<QPushButton>(b, "LoadUnitsButton")->text(), QStringLiteral("Load Units and Formations  List"));
        // Named before the save further down, since a set without a name is refused.
        b->designationPage()->BattleNameEdit->setText(QStringLiteral("Mountain Watch"));
        b->designationPage()->LoadUnitsButton->click();
        b->tabStrip()->activateTab(FormationManagerWindow::OrderTab);
        FormationOrderPage *page = b->orderPage();
        QCOMPARE(b->formationModel()->rowCount(), 2); // Axis and neutral, not the Allied one
        QCOMPARE(b->unitModel()->rowCount(), 3);

        // Enabling: a formation row can be added, a line row shown.
        const QModelIndex spearhead = b->formationModel()->indexOfFormation(1);
        select(page->FormList, spearhead);
        QVERIFY(page->UseFormButton->isEnabled());
        QVERIFY(!page->CardShowOne->isEnabled());
        select(page->FormList, b->formationModel()->index(0, 0, spearhead));
        QVERIFY(!page->UseFormButton->isEnabled());
        QVERIFY(page->CardShowOne->isEnabled());
        // This button takes an entry out of the built list, as the edit below does; with nothing
        // built yet it is off.
        QVERIFY(!page->UseFormButton1->isEnabled());

        addFormation(b, 1);
        // Three tanks less the two in Spearhead leave one; two scouts less one leave one.
        QCOMPARE(amt(b, env.tank), QStringLiteral("1"));
        QCOMPARE(amt(b, env.scout), QStringLiteral("1"));
        addUnit(b, env.tank);
        addUnit(b, env.scout);
        QCOMPARE(amt(b, env.tank), QStringLiteral("0"));
        // 60 for Spearhead, 20 for the tank and 7 for the scout.
        QCOMPARE(page->TotalsField->text(), QStringLiteral("87"));
        // Spearhead counts as five units although the catalog lists three figures for it; the two
        // single units make seven.
        QCOMPARE(page->UnitsStat->text(), QStringLiteral("7"));
        // The stock is gone: a second Spearhead is out of figures, and nothing changes.
        addFormation(b, 1);
        // The formation is refused as a whole, so the total stays as it was and no part of it is
        // taken.
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("Out of figures.. Sorry!"));
        QCOMPARE(page->TotalsField->text(), QStringLiteral("87"));
        // Going back to the list keeps what the set holds.
        b->tabStrip()->activateTab(FormationManagerWindow::DesignationTab);
        b->tabStrip()->activateTab(FormationManagerWindow::OrderTab);
        QCOMPARE(amt(b, env.tank), QStringLiteral("0"));
        QVERIFY(b->DoSaveFormation());
        // DoSaveFormation returns before the window is destroyed; this runs the event loop until
        // the pointer is null.
        QTRY_VERIFY(b.isNull());

        Database &db = w->GetDatabase();
        // Kept to show after the second save that editing updates the same row instead of adding a
        // new one.
        const qint64 setId = scalar(db, "SELECT rowid FROM FormationSetsTable");
        QCOMPARE(scalar(db, "SELECT ArmyValue FROM FormationSetsTable"), 87);
        // A formation is stored as one row with its FormationID, not as its figures; single units
        // are rows with IsFormation=0.
        QCOMPARE(scalar(db, "SELECT count(*) FROM FormationUnitsTable WHERE IsFormation=1 AND FormationID=1"), 1);
        QCOMPARE(scalar(db, "SELECT count(*) FROM FormationUnitsTable WHERE IsFormation=0"), 2);
        auto *list = child<QTreeView>(w, "FormationSetList");
        QCOMPARE(list->model()->rowCount(), 1);

        // Edit: the entries come back through the same stock.
        select(list, list->model()->index(0, 0));
        child<QPushButton>(w, "EditFormSetButton")->click();
        b = w->findChild<FormationManagerWindow *>();
        QVERIFY(b && b->isEditMode());
        // The formation and the two single units.
        QCOMPARE(b->builtModel()->rowCount(), 3);
        QCOMPARE(amt(b, env.tank), QStringLiteral("0"));
        // Row 0 is Spearhead, the first entry added. Removing it gives two tanks back to an empty
        // stock and takes its 60 points from 87, leaving 27.
        select(b->orderPage()->BuiltList, b->builtModel()->index(0, 0));
        b->orderPage()->UseFormButton1->click();
        QCOMPARE(amt(b, env.tank), QStringLiteral("2"));
        QCOMPARE(b->orderPage()->TotalsField->text(), QStringLiteral("27"));
        QVERIFY(b->DoSaveFormation());
        QTRY_VERIFY(b.isNull());
        QCOMPARE(scalar(db, "SELECT rowid FROM FormationSetsTable"), setId);
        QCOMPARE(scalar(db, "SELECT count(*) FROM FormationUnitsTable"), 2);
    }

    // A formation set keeps every entry it was given: a unit or a formation of
    // a later year or of the other side comes back when the set is edited,
    // marked, and is saved again, with the pieces it holds still counted. An
    // entry gone from the collection or the catalog is named to the user.
    void editKeepsEntriesOfAnotherYearOrSide() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        // Opens the builder directly, without the main window's button, which the first test
        // already covers.
        QPointer<FormationManagerWindow> b = FormationManagerWindow::OpenNew(*w);
        SetDesignationPage *d = b->designationPage();
        d->BattleNameEdit->setText(QStringLiteral("Two Years"));
        d->LoadUnitsButton->click();
        addFormation(b, 1); // Spearhead, 1942: two tanks and a scout
        addUnit(b, env.tank);
        d->YearPopup->setCurrentIndex(2);
        // setCurrentIndex does not send activated, which Qt emits for a user's choice alone, so
        // the signal is sent by hand.
        emit d->YearPopup->activated(2); // 1941
        // Loads the lists again for 1941 while the set keeps its earlier entries. Spearhead and
        // the tank are of 1942 and get the mark; the scout of 1940 does not.
        d->LoadUnitsButton->click();
        addUnit(b, env.scout);
        // Two scouts, one held by Spearhead and one as a single unit.
        QCOMPARE(amt(b, env.scout), QStringLiteral("0"));
        QCOMPARE(built(b), (QStringList{"Ostmark Spearhead [after 1941]", "Pike Tank [after 1941]", "Scout"}));

        b = saveAndEdit(w, b);
        QVERIFY(b && b->isEditMode());
        // A mark is not a loss: everything could be restored, so the user is told nothing.
        QCOMPARE(env.ui().messages.size(), 0);
        QCOMPARE(built(b), (QStringList{"Ostmark Spearhead [after 1941]", "Pike Tank [after 1941]", "Scout"}));
        QCOMPARE(amt(b, env.scout), QStringLiteral("0")); // the formation and the unit still hold both
        QCOMPARE(b->orderPage()->TotalsField->text(), QStringLiteral("87"));
        QCOMPARE(b->orderPage()->UnitsStat->text(), QStringLiteral("7"));
        // The mark is also given to screen readers, not just shown in the text.
        QVERIFY(b->builtModel()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().contains("after 1941"));

        // The other side: the entries stay, marked.
        b->designationPage()->Factionradio[1]->click();
        // Two reasons are joined in one mark. The scout is early enough for 1941, so for it the
        // side is the one reason.
        QCOMPARE(built(b), (QStringList{"Ostmark Spearhead [after 1941, not Allies]",
                                        "Pike Tank [after 1941, not Allies]", "Scout [not Allies]"}));
        b = saveAndEdit(w, b);
        QVERIFY(b);
        QCOMPARE(b->builtModel()->rowCount(), 3);
        Database &db = w->GetDatabase();
        // The set is stored under the newly chosen side, even though none of its entries belong to
        // it.
        QCOMPARE(scalar(db, "SELECT IsAxis FROM FormationSetsTable"), 0);
        b->close();

        // A unit gone from the collection and a formation gone from the catalog
        // cannot come back: the user is told which.
        const qint64 setId = scalar(db, "SELECT rowid FROM FormationSetsTable");
        // arg replaces all three %1 with the set's id. The two rows for unit 9999 are reported
        // together as 2 pieces, and the third row names formation 77, which the catalog does not
        // have.
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO FormationUnitsTable VALUES (%1, 9999, 0, 0, 1), "
                                           "(%1, 9999, 0, 0, 1), (%1, 0, 77, 1, 1)")
                                .arg(setId)),
                 0);
        b = FormationManagerWindow::OpenForEdit(*w, setId);
        QVERIFY(b);
        // The three genuine entries are still there; the three new rows are left out.
        QCOMPARE(b->builtModel()->rowCount(), 3);
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("Some entries of this set can no longer be shown."));
        QCOMPARE(env.ui().messages.last().explanation,
                 QStringLiteral("No longer in your collection: unit 9999 (2 pieces).\nNo longer in the figures "
                                "database: formation 77.\nThey are left out, and saving stores the set without "
                                "them."));
        b->close();
    }

    // Steps through both limits with small numbers, then checks what a screen reader is told and
    // what a save refuses.
    void limitsAndEmptySetsAreRefused() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QPointer<FormationManagerWindow> b = FormationManagerWindow::OpenNew(*w);
        b->designationPage()->LoadUnitsButton->click();
        b->designationPage()->UnitsLimit->setText(QStringLiteral("6"));
        b->designationPage()->PointsLimit->setText(QStringLiteral("90"));
        FormationOrderPage *page = b->orderPage();
        // Brings the set to 25 points and 5 units.
        addFormation(b, 2);
        // Compared as a difference, so earlier beeps do not matter.
        int beeps = env.ui().beeps;
        addFormation(b, 1); // 85 points, but 10 units
        QCOMPARE(env.ui().beeps, beeps + 1);
        // Spearhead would make 85 points, within 90, but 10 units against a limit of 6. The box of
        // the limit that was passed is marked, and the other stays normal.
        QCOMPARE(BuilderWidgets::boxColour(page->UnitBox), BuilderWidgets::BoxRefused);
        QCOMPARE(BuilderWidgets::boxColour(page->ValueBox), BuilderWidgets::BoxNormal);
        // A screen reader hears the totals with their values, and why the add was refused.
        const QString refusal = QStringLiteral("Not added: the units limit (6) would be passed.");
        QCOMPARE(accessible(page->TotalsField), QStringLiteral("Army Value: 25"));
        QCOMPARE(accessible(page->UnitsStat), QStringLiteral("Units: 5"));
        QCOMPARE(accessible(page->UnitsStat, QAccessible::Description), refusal);
        QCOMPARE(accessible(page->TotalsField, QAccessible::Description), QString());
        QCOMPARE(accessible(page->RefusalStat), refusal);
        // 5 + 1 reaches the limit of 6 exactly and is accepted. A successful add also clears the
        // colour and the text of the earlier refusal.
        addUnit(b, env.tank);
        QCOMPARE(BuilderWidgets::boxColour(page->UnitBox), BuilderWidgets::BoxNormal);
        QCOMPARE(accessible(page->UnitsStat), QStringLiteral("Units: 6"));
        QCOMPARE(accessible(page->UnitsStat, QAccessible::Description), QString());
        QCOMPARE(accessible(page->RefusalStat), QString());
        // An empty field lifts the limit; the check of NoLimit near the end confirms it.
        b->designationPage()->UnitsLimit->clear();
        beeps = env.ui().beeps;
        // 25 and 20 are in the set, and Spearhead's 60 would make 105. With the units limit gone,
        // points alone cause this refusal.
        addFormation(b, 1); // 105 points: the points limit speaks first
        QCOMPARE(env.ui().beeps, beeps + 1);
        QCOMPARE(BuilderWidgets::boxColour(page->ValueBox), BuilderWidgets::BoxRefused);
        QCOMPARE(accessible(page->TotalsField, QAccessible::Description),
                 QStringLiteral("Not added: the points limit (90) would be passed."));
        QCOMPARE(b->mStartPoint, 90);
        // Every name is heard once on each page: the two "Show Card" buttons say whose card.
        b->show();
        for (int tab : {FormationManagerWindow::DesignationTab, FormationManagerWindow::OrderTab}) {
            b->tabStrip()->activateTab(tab);
            QCOMPARE(repeatedShownNames(b).join(QLatin1Char('|')), QString());
        }
        QCOMPARE(accessible(page->CardShowOne), QStringLiteral("Show Card of the formation's figure"));
        QCOMPARE(accessible(page->CardShowTwo), QStringLiteral("Show Card of the unit"));
        // The side radios answer a screen reader's toggle action.
        QAccessible::queryAccessibleInterface(b->designationPage()->Factionradio[1])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        // Shows that the toggle action had the effect of a real click: the army list now follows
        // the Allied side.
        QCOMPARE(b->designationPage()->ArmyList->model()->rowCount(), 1); // only the neutral army is owned
        QCOMPARE(b->mUnitLimit, formations::FormationLimits::NoLimit);

        // Saving asks for a name first, then for entries.
        auto *fresh = FormationManagerWindow::OpenNew(*w);
        // The missing name is reported although the set is empty too, so the name is checked
        // first.
        QVERIFY(!fresh->DoSaveFormation());
        QCOMPARE(env.ui().messages.last().explanation, QStringLiteral("No name has been given to the Formation."));
        fresh->designationPage()->BattleNameEdit->setText(QStringLiteral("Empty"));
        // With a name given, the same call gets as far as the check for entries.
        QVERIFY(!fresh->DoSaveFormation());
        QCOMPARE(env.ui().lastMessage(), QStringLiteral("An Error Occured while saving"));
        QCOMPARE(env.ui().messages.last().explanation,
                 QStringLiteral("No Units have been selected for this Formation."));
        fresh->close();
        b->close();
    }
};

// Creates the QApplication that the windows need and runs the private slots in the order they are
// declared. The moc output follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFormationManager)
#include "tst_formationmanager.moc"
