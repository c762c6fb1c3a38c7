// The main window of a player database: opening, closing, the roster page.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "app/Version.h"
#include "collection/Collection.h"
#include "collection/PlayerDBWindow.h"
#include "collection/PlayerInfoSheet.h"
#include "collection/RosterPage.h"
#include "collection/StatShowWindow.h"
#include "collection/UnitInfoPage.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/FigureList.h"
#include "widgets/HoDragRect.h"
#include "widgets/MilTab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;
using store::Statement;

// Drives a player database window through its own controls and compares the outcome with the list
// models, the SQL tables and the beeps and messages recorded by the fixture. Each test builds its
// own Env, which puts a catalog on disk and opens the application. It then makes a file, often
// fills it through a separate connection, and opens the window last so that the lists load
// finished rows. Window pointers are declared after Env, so a window still open at the end goes
// before the application does.
class TestPlayerDBWindow : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // The search covers the whole tree below w, so a control is found on whichever page it
        // sits. Object names must match exactly, odd spellings such as "RoosterList" and
        // "AddFigureButon" included.
        T *c = w->findChild<T *>(QLatin1String(name));
        // A missing control ends the whole run instead of failing one test, which is why callers
        // use the result without a null check.
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // An application on the small catalog.
    struct Env {
        AppFixture f;
        Env() {
            QDir().mkpath(f.paths().dataDir);
            // A QVERIFY in a constructor would by default only leave the constructor and let the
            // test run on without a catalog, so the run is ended instead.
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
        }
        App &app() { return *f.app; }
        // A player database that is not new (stamped with this version).
        QString player(const QString &name = QStringLiteral("p.pdb")) {
            return fixture::makePlayer(QDir(f.dir.path()), name, Version::shortVersion());
        }
        // Returns null when OpenWindow refuses the file, which several tests expect. Otherwise it
        // waits for the window to be exposed, because clicks and size checks need a shown window;
        // the result of that wait is dropped. The caller has to get rid of the window, usually by
        // handing it to a Closer.
        PlayerDBWindow *open(const QString &file) {
            PlayerDBWindow *w = PlayerDBWindow::OpenWindow(app(), file);
            if (w)
                (void)QTest::qWaitForWindowExposed(w);
            return w;
        }
    };

    // Deletes the window when the test function is left, also when a failed QVERIFY or QCOMPARE
    // returns early. The QPointer turns null if the window has already been deleted, and deleting
    // null does nothing, so a refused open needs no special case.
    struct Closer {
        QPointer<PlayerDBWindow> w;
        ~Closer() { delete w.data(); }
    };

    // Gives the first column of the first row, or -1 when there is no row. A lookup of Pieces for
    // a figure that was not stored therefore yields -1 and cannot pass for a real count, while a
    // count(*) query gives 0 for an empty table.
    static qint64 scalar(Database &db, const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.integer(0) : -1;
    }
    static QTreeView *roster(QWidget *w) { return child<QTreeView>(w, "RoosterList"); }
    static FigureList *figList(QWidget *w) { return child<FigureList>(w, "FigList"); }
    // Reads the text as displayed, in the current sort order, so a row number is only good until
    // the next sort. In the tests below column 1 is the unit's name, 3 its cost, 5 its pieces and
    // 6 its ranking.
    static QString cell(QWidget *w, int row, int column) {
        return roster(w)->model()->index(row, column).data().toString();
    }
    // The list holds only the set chosen in SetPopup, less the figures already owned. False can
    // thus mean either "owned" or "in another set", so a test must choose the right set before it
    // asks.
    static bool figListHas(QWidget *w, qint64 figureId) {
        FigureListModel *m = figList(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->rowAt(r).tag(0).toLongLong() == figureId)
                return true;
        return false;
    }
    // Gives -1 for a figure that is not listed. The row shifts as figures are added to the
    // collection, so it is looked up afresh each time.
    static int figRow(QWidget *w, qint64 figureId) {
        FigureListModel *m = figList(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->rowAt(r).tag(0).toLongLong() == figureId)
                return r;
        return -1;
    }
    // The figure must be listed under the set now shown, since figRow has no valid row to offer
    // otherwise. Moving the current index also selects the item, as a click would.
    static void chooseFigure(QWidget *w, qint64 figureId) {
        FigureList *list = figList(w);
        list->selectionModel()->setCurrentIndex(list->model()->index(figRow(w, figureId), 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
    // The Rows flag extends the selection over all columns, so the unit counts as one selected row
    // although only column 0 is addressed.
    static void selectUnit(QWidget *w, int row) {
        roster(w)->selectionModel()->setCurrentIndex(roster(w)->model()->index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Adds catalog figure 12 (set 1, "Base Set") owned `pieces` times; its rowid.
    static qint64 ownFigure12(Env &env, const QString &file, int pieces) {
        // This connection is local, so it is gone before the test opens the window on the same
        // file. A return of 0 means the file could not be opened, hence the callers' checks for a
        // value above 0.
        Database db;
        if (!db.open(file))
            return 0;
        collection::FigureChoice f;
        f.figureId = 12;
        f.armyId = 1;
        f.setId = 1;
        f.typeId = 1;
        f.name = QStringLiteral("Pike Tank");
        f.setBase = 12;
        f.setCount = 60;
        return collection::Collection::AddOneUnit(db, env.app().Figures(), f, pieces, 3);
    }

private slots:
    void newDatabaseShowsThePlayerSheetOnce() {
        Env env;
        // Called without a version stamp, unlike Env::player, which makes the window treat the
        // file as new and ask for the player's details.
        const QString file = fixture::makePlayer(QDir(env.f.dir.path()), "fresh.pdb");
        Closer c{env.open(file)};
        QVERIFY(c.w);
        QCOMPARE(c.w->windowTitle(), QString("fresh.pdb"));
        QCOMPARE(c.w->minimumSize(), QSize(763, 460));
        QCOMPARE(c.w->palette().color(QPalette::Window), QColor("#F4FFDE"));
        QCOMPARE(child<MilTab>(c.w, "tabasco")->count(), 5);
        // There is one page more than there are tabs: pages 0 to 4 match the tabs, and page 5 is
        // the unit information page, reached from the roster by its edit button.
        QCOMPARE(child<QStackedWidget>(c.w, "Pager")->count(), 6);
        // The timer may already have fired while the window was being exposed, so only its
        // interval and single-shot setting are checked, not whether it is running. Single-shot is
        // what keeps the sheet from coming up again.
        QCOMPARE(c.w->firstRunTimer()->interval(), 50);
        QVERIFY(c.w->firstRunTimer()->isSingleShot());
        // The sheet arrives through the event loop after the window is open, so its creation and
        // then its visibility are polled for.
        QTRY_VERIFY(c.w->findChild<PlayerInfoSheet *>());
        auto *sheet = c.w->findChild<PlayerInfoSheet *>();
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // Empty database: empty roster, every figure of the first set (by number) listed.
        QCOMPARE(roster(c.w)->model()->rowCount(), 0);
        // The popup is ordered by set number and not by id. "Second Set" has id 2 but set number
        // 1, so it comes before "Base Set", whose id is 1.
        QCOMPARE(child<QComboBox>(c.w, "SetPopup")->currentText(), QString("Second Set"));
        QVERIFY(figListHas(c.w, 176) && figListHas(c.w, 177));
        QTest::mouseClick(child<QPushButton>(sheet, "Done_Button"), Qt::LeftButton);
        QVERIFY(env.f.interaction.beeps == 0);
    }

    void existingDatabaseListsTheRosterAndSkipsOwnedFigures() {
        Env env;
        const QString file = env.player();
        // The unit is stored before the window opens, because this test checks what loading finds
        // in the file.
        QVERIFY(ownFigure12(env, file, 2) > 0);
        Closer c{env.open(file)};
        QVERIFY(c.w);
        // The version stamp marks the file as already set up, so the player sheet must not be on
        // its way.
        QVERIFY(!c.w->firstRunTimer()->isActive());
        QCOMPARE(roster(c.w)->model()->rowCount(), 1);
        QCOMPARE(cell(c.w, 0, 1), QString("Pike Tank"));
        QCOMPARE(cell(c.w, 0, 5), QString("2"));
        QCOMPARE(cell(c.w, 0, 6), QString("0"));
        // Debug item off without the developer switch; the close item is there.
        QVERIFY(!c.w->menuBar()->findChild<QAction *>("DebugCurrent")->isEnabled());
        QVERIFY(c.w->menuBar()->findChild<QAction *>("CloseMenuItem")->isEnabled());
        auto *sets = child<QComboBox>(c.w, "SetPopup");
        // Figure 12 belongs to Base Set while the window starts on Second Set. Without this switch
        // the next check would pass simply because another set is shown.
        sets->setCurrentIndex(sets->findText("Base Set"));
        QVERIFY(!figListHas(c.w, 12));
        QVERIFY(figListHas(c.w, 13) && figListHas(c.w, 14));
        QVERIFY(env.app().isPlayerDatabaseOpen(file));
    }

    // Three routes to the same result. The test body runs once for each row, with a new Env, and
    // the checks after the branch are common to all of them.
    void addingAFigure_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("button") << 0;
        QTest::newRow("return") << 1;
        QTest::newRow("context menu") << 2;
    }
    void addingAFigure() {
        QFETCH(int, way);
        Env env;
        Closer c{env.open(env.player())};
        QVERIFY(c.w);
        auto *count = child<QLineEdit>(c.w, "CountEdit");
        auto *add = child<QPushButton>(c.w, "AddButton");
        // No figure is chosen yet, so there is nothing to add whatever the count says.
        QVERIFY(!add->isEnabled());
        chooseFigure(c.w, 177);
        QVERIFY(add->isEnabled());
        // A figure is chosen by now, so the count alone decides: empty text and zero must both
        // switch the button off.
        for (const char *text : {"", "0"}) {
            count->setText(text);
            QVERIFY2(!add->isEnabled(), text);
        }
        count->setText("3");
        if (way == 0) {
            QTest::mouseClick(add, Qt::LeftButton);
        } else if (way == 1) {
            QTest::keyClick(count, Qt::Key_Return);
        } else {
            auto *menu = child<QMenu>(c.w, "FigCMM");
            // The item at index n - 1 adds n figures, up to 30. Index 2 therefore adds 3, the same
            // number as the other two routes.
            QCOMPARE(menu->actions().size(), 30);
            QCOMPARE(menu->actions().at(0)->text(), QString("Add 1 Figure"));
            QCOMPARE(menu->actions().at(2)->text(), QString("Add 3 Figures"));
            menu->actions().at(2)->trigger();
        }
        QCOMPARE(roster(c.w)->model()->rowCount(), 1);
        QCOMPARE(cell(c.w, 0, 5), QString("3"));
        // The new unit is selected at once, which is also what enables the disband button checked
        // further down.
        QCOMPARE(c.w->rosterPage()->selectedRow(), 0);
        QVERIFY(!figListHas(c.w, 177));
        // The count falls back to 1 after an add, so the 3 is not carried over to the next figure.
        QCOMPARE(count->text(), QString("1"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT Pieces FROM UnitsTable WHERE FigureID=177"), 3);
        // The unit stores the set number, which is 1 for Second Set, and not the set's id, which
        // is 2.
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT SetNumber FROM UnitsTable WHERE FigureID=177"), 1);
        // The selected unit's buttons follow the roster selection.
        QVERIFY(child<QPushButton>(c.w, "DisbandUnitButton")->isEnabled());
        QCOMPARE(env.f.interaction.beeps, 0);
    }

    void battleSetsGuardRemovingAndDisbanding() {
        Env env;
        const QString file = env.player();
        const qint64 unit = ownFigure12(env, file, 3);
        {
            // The block ends this connection before the window opens the file, so the window finds
            // the battle sets complete.
            Database db;
            QVERIFY(db.open(file));
            // Names are stored as Base64 text. The two inserts give the sets rowids 1 and 2, in
            // this order, and the BattleUnitsTable rows below refer to those numbers.
            db.execute("INSERT INTO BattleSetsTable (IsAxis, Name) VALUES (0, 'WmVicmE=')"); // Zebra
            db.execute("INSERT INTO BattleSetsTable (IsAxis, Name) VALUES (1, 'QWxwaGE=')"); // Alpha
            // The unit is identified by its rowid in UnitsTable, not by its catalog figure number.
            // Set 1 uses two of its pieces and set 2 uses one.
            db.execute(QString("INSERT INTO BattleUnitsTable VALUES (1, %1, 2)").arg(unit));
            db.execute(QString("INSERT INTO BattleUnitsTable VALUES (2, %1, 1)").arg(unit));
        }
        Closer c{env.open(file)};
        selectUnit(c.w, 0);
        auto &ui = env.f.interaction;
        auto *remove = child<QPushButton>(c.w, "RemoveFigureButton");
        // The limit is the largest number used in any one set, here 2, and not the sum of 3. With
        // the sum as limit this first removal from 3 pieces would already be refused.
        QTest::mouseClick(remove, Qt::LeftButton); // 3 -> 2: held twice at most
        QCOMPARE(cell(c.w, 0, 5), QString("2"));
        QVERIFY(ui.messages.isEmpty());
        QTest::mouseClick(remove, Qt::LeftButton); // 2 -> 1 refused
        QCOMPARE(cell(c.w, 0, 5), QString("2"));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.lastMessage(), QString("Cannot remove this figure from collection."));
        // One remaining piece would still do for Alpha, which uses 1, but not for Zebra, which
        // uses 2. Only the set that would fall short is named.
        QCOMPARE(ui.messages.last().explanation, QString("This figuren is a member of BattleSet 'Zebra'"));
        QTest::mouseClick(child<QPushButton>(c.w, "DisbandUnitButton"), Qt::LeftButton);
        QCOMPARE(ui.messages.size(), 2);
        // Disbanding would leave no pieces at all, so both sets object. They are listed by name,
        // although Zebra was inserted first.
        QCOMPARE(ui.messages.last().explanation, QString("This figuren is a member of BattleSet 'Alpha, Zebra'"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT count(*) FROM UnitsTable"), 1);
        // Add Figure has no limit.
        QTest::mouseClick(child<QPushButton>(c.w, "AddFigureButon"), Qt::LeftButton);
        QCOMPARE(cell(c.w, 0, 5), QString("3"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT Pieces FROM UnitsTable"), 3);
    }

    void removingTheLastFigureBeeps() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 1));
        Closer c{env.open(file)};
        selectUnit(c.w, 0);
        child<QMenu>(c.w, "UnitCMM")->actions().at(1)->trigger(); // "Remove Figure"
        // Going from 1 to 0 is refused with a beep and the row stays at 1. A unit leaves the
        // collection by being disbanded, which asks first.
        QCOMPARE(env.f.interaction.beeps, 1);
        QCOMPARE(cell(c.w, 0, 5), QString("1"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT Pieces FROM UnitsTable"), 1);
    }

    void disbandingAsksThenDeletesTheUnitWithItsStats() {
        Env env;
        const QString file = env.player();
        const qint64 unit = ownFigure12(env, file, 2);
        {
            Database db;
            QVERIFY(db.open(file));
            // Despite its name, FigureID here holds the unit's rowid in UnitsTable. The same goes
            // for SATable, and a row written with catalog number 12 would not belong to this unit.
            db.execute(QString("INSERT INTO UnitStatsTable (FigureID, Speed) VALUES (%1, '4')").arg(unit));
            db.execute(QString("INSERT INTO SATable (FigureID, Header) VALUES (%1, 'QQ==')").arg(unit));
        }
        Closer c{env.open(file)};
        auto *sets = child<QComboBox>(c.w, "SetPopup");
        // Base Set is shown from the start so that the last check can see figure 12 come back into
        // the list.
        sets->setCurrentIndex(sets->findText("Base Set"));
        selectUnit(c.w, 0);
        auto &ui = env.f.interaction;
        // An answer is the index of the button to press, 0 for Delete and 1 for Cancel. It has to
        // be queued before the click, because the question is asked and answered while the click
        // is handled.
        ui.messageAnswers.enqueue(1); // Cancel
        QTest::mouseClick(child<QPushButton>(c.w, "DisbandUnitButton"), Qt::LeftButton);
        QCOMPARE(ui.messages.last().title, QString("Deletion Warning"));
        QCOMPARE(ui.messages.last().message, QString("Delete this from collection?"));
        QCOMPARE(ui.messages.last().explanation, QString("The unit will removed from you collection."));
        QCOMPARE(ui.messages.last().buttons, QStringList({"Delete", "Cancel"}));
        QCOMPARE(roster(c.w)->model()->rowCount(), 1);
        ui.messageAnswers.enqueue(0); // Delete
        QTest::mouseClick(child<QPushButton>(c.w, "DisbandUnitButton"), Qt::LeftButton);
        Database &db = c.w->GetDatabase();
        QCOMPARE(roster(c.w)->model()->rowCount(), 0);
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitsTable"), 0);
        // The unit's statistics and special abilities must go together with the unit, or their
        // rows would point to a rowid that no longer exists.
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitStatsTable"), 0);
        QCOMPARE(scalar(db, "SELECT count(*) FROM SATable"), 0);
        QVERIFY(figListHas(c.w, 12)); // back among the figures to add
    }

    void rankingWritesTheDatabase() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 1));
        Closer c{env.open(file)};
        auto *slider = child<QSlider>(c.w, "RankSlider");
        // The slider acts on the selected unit, so it stays off until there is one.
        QVERIFY(!slider->isEnabled());
        selectUnit(c.w, 0);
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->value(), 0);
        QCOMPARE(child<QLabel>(c.w, "RankStat")->text(), QString("x"));
        // Changing the value by code takes the same path as dragging: label, roster cell and table
        // all follow at once, with no save step. Rank 3 shows as three stars and rank 0 as "x".
        slider->setValue(3);
        QCOMPARE(child<QLabel>(c.w, "RankStat")->text(), QString("***"));
        QCOMPARE(cell(c.w, 0, 6), QString("3"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT Ranking FROM UnitsTable"), 3);
        // Selecting it again shows the stored ranking without writing.
        roster(c.w)->clearSelection();
        selectUnit(c.w, 0);
        QCOMPARE(slider->value(), 3);
    }

    void seekCardFindsAListedFigureAndBeepsForAnOwnedOne() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 1));
        Closer c{env.open(file)};
        auto *sets = child<QComboBox>(c.w, "SetPopup");
        // The search goes through the figures now listed, so the set that holds 12 and 13 must be
        // chosen first.
        sets->setCurrentIndex(sets->findText("Base Set"));
        auto *seek = child<QLineEdit>(c.w, "SeekCard");
        seek->setText("13");
        QTest::keyClick(seek, Qt::Key_Return);
        QCOMPARE(figList(c.w)->currentIndex().row(), figRow(c.w, 13));
        // The field is emptied after a hit, ready for the next number.
        QVERIFY(seek->text().isEmpty());
        seek->setText("12");
        QTest::keyClick(seek, Qt::Key_Return);
        // Figure 12 is owned and so is not in the list to be found. A total of exactly one beep
        // also shows that the successful search for 13 made none.
        QCOMPARE(env.f.interaction.beeps, 1);
    }

    void aFileThatIsNotADatabaseClosesWithOneBeep() {
        Env env;
        const QString file = env.f.dir.filePath("junk.pdb");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has content but no database header. That sets it apart from a file of no bytes,
        // which is accepted as a new database.
        f.write(QByteArray(4096, 'x'));
        // Closing flushes the bytes to disk before the window tries to read them.
        f.close();
        QVERIFY(!PlayerDBWindow::OpenWindow(env.app(), file));
        QCOMPARE(env.f.interaction.beeps, 1);
        QVERIFY(!env.app().isPlayerDatabaseOpen(file));
        // A refused file must not leave a half-built window behind, hidden or not, so all
        // top-level widgets are looked through.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<PlayerDBWindow *>(w));
    }

    // A file of no bytes becomes a new player database before the player sheet
    // stores into it; another program's database (here a catalog) is refused
    // with a message and left alone.
    void emptyAndForeignFiles() {
        Env env;
        const QString empty = env.f.dir.filePath("empty.pdb");
        // The temporary QFile creates the file and closes it again at the end of the statement,
        // leaving zero bytes on disk.
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        Closer c{env.open(empty)};
        QVERIFY(c.w);
        // The table must exist before the sheet appears, since its Done button stores the player
        // there.
        QVERIFY(c.w->GetDatabase().tableExists("PlayerInfoTable"));
        // The sheet is created some time after the window, so the condition tests for its
        // existence first; the && keeps isVisible from being called on null.
        QTRY_VERIFY(c.w->findChild<PlayerInfoSheet *>() && c.w->findChild<PlayerInfoSheet *>()->isVisible());
        auto *sheet = c.w->findChild<PlayerInfoSheet *>();
        child<QLineEdit>(sheet, "NameEdit")->setText("Sarge");
        QTest::mouseClick(child<QPushButton>(sheet, "Done_Button"), Qt::LeftButton);
        QVERIFY(env.f.interaction.messages.isEmpty());
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT count(*) FROM PlayerInfoTable"), 1);

        const QString foreign = fixture::makeCatalog(QDir(env.f.dir.path()), "catalog.pdb");
        // The hash is taken before the attempt and compared after it, which proves that the
        // refusal came before anything was written to the file.
        const QByteArray before = fixture::fileHash(foreign);
        QVERIFY(!env.open(foreign));
        QCOMPARE(env.f.interaction.lastMessage(), QString("This file is not a player database."));
        QCOMPARE(fixture::fileHash(foreign), before);
        QVERIFY(!env.app().isPlayerDatabaseOpen(foreign));
    }

    // Removing one figure with the contextual double click, as the window system
    // delivers it: Control held with the left button on the unit's row. A plain
    // double click does nothing.
    void contextualDoubleClickRemovesOneFigure() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 3));
        Closer c{env.open(file)};
        // The event goes to the native window and not to the list, so the centre of the name cell
        // is translated from viewport to window coordinates.
        const QPoint at = roster(c.w)->viewport()->mapTo(
            c.w.data(), roster(c.w)->visualRect(roster(c.w)->model()->index(0, 1)).center());
        QTest::mouseDClick(c.w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(cell(c.w, 0, 5), QString("3"));
        QTest::mouseDClick(c.w->windowHandle(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(cell(c.w, 0, 5), QString("2"));
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT Pieces FROM UnitsTable"), 2);
        // In a Qt item view a Control click can also toggle a row's selection, so the unit is
        // checked to be still selected after the removal.
        QCOMPARE(c.w->rosterPage()->selectedRowCount(), 1);
    }

    // At the window's default size the roster's headings and values are not cut
    // (the fonts are pixel sizes), and the figure list shows its heading.
    void rosterColumnsShowTheirValues() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 3));
        Closer c{env.open(file)};
        QCOMPARE(c.w->size(), QSize(763, 460));
        QTreeView *list = roster(c.w);
        QCOMPARE(list->font().pixelSize(), 11);
        // Column 1, the name, is left out because it takes the width the others leave; further
        // down it only has to be wider than zero.
        for (int column : {0, 2, 3, 4, 5, 6}) {
            QVERIFY2(list->header()->sectionSize(column) >= list->header()->sectionSizeHint(column),
                     qPrintable(list->model()->headerData(column, Qt::Horizontal).toString()));
            // Column 2 is held to its heading only, not to its values. The cast is needed because
            // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView.
            if (column != 2)
                QVERIFY(list->header()->sectionSize(column) >=
                        static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column));
        }
        QVERIFY(list->header()->sectionSize(0) >= 70);
        QVERIFY(list->header()->sectionSize(1) > 0); // the unit name keeps room
        QCOMPARE(figList(c.w)->heading(), QString("Available figures not in collection"));
    }

    void aFileWithoutTheExtensionIsRenamed() {
        Env env;
        const QString file = env.player("Collection");
        Closer c{env.open(file)};
        QVERIFY(c.w);
        // The file is moved, not copied. The path the test started with is stale from here on, and
        // the window's own file() gives the current one.
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(file + ".pdb"));
        QCOMPARE(c.w->windowTitle(), QString("Collection.pdb"));
        QCOMPARE(c.w->file(), file + ".pdb");
    }

    void closingIsRefusedWhileABuilderIsOpen() {
        Env env;
        // A QPointer is used in place of a Closer because this window is expected to delete itself
        // when it closes.
        QPointer<PlayerDBWindow> w = env.open(env.player());
        QVERIFY(w);
        // The lease stands for an open builder window. While it is held, close() returns false,
        // beeps and leaves the window visible; releasing it lifts the block.
        WindowLease lease = w->OpenedBattleManager();
        QVERIFY(!w->close());
        QCOMPARE(env.f.interaction.beeps, 1);
        QVERIFY(w->isVisible());
        lease.release();
        QVERIFY(w->close());
        // close() reports success at once, but the deletion comes later through the event loop, so
        // the pointer is polled.
        QTRY_VERIFY(w.isNull()); // deleted on close
    }

    void debugItemBrowsesThisDatabase() {
        Env env;
        // The switch is set before the window is built. Without it the same menu item is off, as
        // the test of an existing database checks.
        env.app().mDebugMenu = true;
        Closer c{env.open(env.player())};
        QVERIFY(c.w->menuBar()->findChild<QAction *>("DebugCurrent")->isEnabled());
    }
    void unitInformationIsSavedWithOwnStats() {
        Env env;
        const QString file = env.player();
        const qint64 unit = ownFigure12(env, file, 1);
        Closer c{env.open(file)};
        auto &ui = env.f.interaction;
        auto *pager = child<QStackedWidget>(c.w, "Pager");
        // With no unit selected the page must not open: there is a beep and the roster, page 0,
        // stays in front.
        c.w->EditUnitInfo(); // nothing selected
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(pager->currentIndex(), 0);
        selectUnit(c.w, 0);
        QTest::mouseClick(child<QPushButton>(c.w, "UnitInfoEditButton"), Qt::LeftButton);
        QCOMPARE(pager->currentIndex(), 5);
        QCOMPARE(child<QLabel>(c.w, "unitnamestat")->text(), QString("Pike Tank"));
        auto *useStats = child<QCheckBox>(c.w, "UseStats");
        // The unit has no row of its own in UnitStatsTable yet, so the box is off and the fields
        // that depend on it are locked. The price waits for the sale box in the same way.
        QVERIFY(!useStats->isChecked());
        QVERIFY(!child<QLineEdit>(c.w, "SpeedEdit")->isEnabled());
        QVERIFY(!child<QLineEdit>(c.w, "PriceEdit")->isEnabled());

        child<QPlainTextEdit>(c.w, "UnitCommentEdit")->setPlainText("Needs paint");
        child<QCheckBox>(c.w, "ForSaleCheck")->setChecked(true);
        QVERIFY(child<QLineEdit>(c.w, "PriceEdit")->isEnabled());
        child<QLineEdit>(c.w, "PriceEdit")->setText("$9.95");
        useStats->setChecked(true);
        QVERIFY(child<QLineEdit>(c.w, "SpeedEdit")->isEnabled());
        child<QLineEdit>(c.w, "SpeedEdit")->setText("4");
        child<QLineEdit>(c.w, "FDefEdit")->setText("5");
        child<QLineEdit>(c.w, "RDefEdit")->setText("3");
        // Field i receives i + 1, so the six fields hold 1 to 6. That is why ATStat4 must read "5"
        // when the page is opened again.
        for (int i = 0; i < 6; ++i)
            child<QLineEdit>(c.w, qPrintable(QString("ATStat%1").arg(i)))->setText(QString::number(i + 1));
        auto *name = child<QComboBox>(c.w, "SANameCombo");
        // "X" is an ability name that the page refuses; the longer "Blitz" further down is
        // accepted.
        name->setEditText("X");
        QTest::mouseClick(child<QPushButton>(c.w, "SaveSAButton"), Qt::LeftButton);
        // One beep came from the attempt without a selection, and this refusal adds two, which
        // makes 3.
        QCOMPARE(ui.beeps, 3); // the refusal beeps, then the dialog beeps
        QCOMPARE(ui.messages.last().title, QString("Could not save!"));
        QCOMPARE(ui.messages.last().message, QString("Special Ability Name not OK"));
        QCOMPARE(ui.messages.last().explanation, QString("Please correct and try to save again."));
        name->setEditText("Blitz");
        child<QPlainTextEdit>(c.w, "SADescEdit")->setPlainText("Moves twice");
        QTest::mouseClick(child<QPushButton>(c.w, "SaveSAButton"), Qt::LeftButton);
        // Saving an ability puts it in the page's list and empties nothing else; the tables are
        // checked only after the whole page has been saved.
        QCOMPARE(child<QTreeView>(c.w, "SAList")->model()->rowCount(), 1);
        QTest::mouseClick(child<QPushButton>(c.w, "SaveUnitInfoButton"), Qt::LeftButton);
        QCOMPARE(pager->currentIndex(), 0);

        Database &db = c.w->GetDatabase();
        Statement st = db.prepare("SELECT UnitComment, IsForSale, UnitPrice FROM UnitsTable WHERE rowid=?1");
        st.bind(1, unit);
        QVERIFY(st.next());
        // Comment and price are stored as Base64 text, so they have to be decoded before they are
        // compared.
        QCOMPARE(KelvoPictureStuff::B64ToString(st.text(0)), QString("Needs paint"));
        QCOMPARE(st.integer(1), 1);
        QCOMPARE(KelvoPictureStuff::B64ToString(st.text(2)), QString("$9.95"));
        QCOMPARE(scalar(db, "SELECT SACount FROM UnitStatsTable"), 1);
        // The value typed into RDefEdit ends up in DefRear. Front and rear were given different
        // numbers, 5 and 3, so a mix-up of the two would show.
        QCOMPARE(scalar(db, "SELECT DefRear FROM UnitStatsTable"), 3);
        QCOMPARE(scalar(db, "SELECT count(*) FROM SATable"), 1);

        // Back on the page: the stored stats; switching them off and the sale
        // flag off removes the stats, the abilities and the price.
        c.w->EditUnitInfo();
        QVERIFY(useStats->isChecked());
        QCOMPARE(child<QLineEdit>(c.w, "RDefEdit")->text(), QString("3"));
        QCOMPARE(child<QLineEdit>(c.w, "ATStat4")->text(), QString("5"));
        useStats->setChecked(false);
        child<QCheckBox>(c.w, "ForSaleCheck")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(c.w, "SaveUnitInfoButton"), Qt::LeftButton);
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitStatsTable"), 0);
        QCOMPARE(scalar(db, "SELECT count(*) FROM SATable"), 0);
        // A cleared price may be stored as NULL or as empty text; the query accepts both.
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitsTable WHERE UnitPrice IS NOT NULL AND UnitPrice<>''"), 0);
    }

    void setListsDeleteAfterConfirmation() {
        Env env;
        const QString file = env.player();
        {
            Database db;
            QVERIFY(db.open(file));
            // The Axis set is inserted first and gets rowid 1, the Allied set gets 2. The unit row
            // added next belongs to set 1.
            db.execute("INSERT INTO BattleSetsTable (IsAxis, Name, ArmyValue, ArmyYear) VALUES "
                       "(1, 'YmV0YQ==', 300, 1943), (0, 'QWxwaGE=', 200, 1942)");
            db.execute("INSERT INTO BattleUnitsTable VALUES (1, 7, 1)");
            db.execute("INSERT INTO ScenarioTable (OpName, Year, ScenarioDate, Creator, AxisSetup, AlliedSetup) "
                       "VALUES ('T3AgT25l', '1944', '1944-06-06', 'TWU=', 2, 2)");
            db.execute("INSERT INTO ScenarioUnitsTable (ScenarioID) VALUES (1)");
        }
        Closer c{env.open(file)};
        auto &ui = env.f.interaction;
        auto *battleSets = child<QTreeView>(c.w, "BattleSetList");
        QCOMPARE(battleSets->model()->rowCount(), 2);
        // The list puts the Allied set first although it was inserted second. Row 1 is therefore
        // the Axis set with rowid 1, the one that has a unit row to lose.
        QCOMPARE(battleSets->model()->index(0, 0).data().toString(), QString("Allies"));
        auto *disband = child<QPushButton>(c.w, "DisbandBattleSetButton");
        QVERIFY(!disband->isEnabled());
        battleSets->selectionModel()->select(battleSets->model()->index(1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(disband->isEnabled());
        // Button 1 is the one that keeps the set, so the first click must leave both rows in
        // place.
        ui.messageAnswers.enqueue(1);
        disband->click();
        QCOMPARE(ui.messages.last().title, QString("Deletion Warning!"));
        QCOMPARE(ui.messages.last().buttons.first(), QString("Disband BattleSet"));
        QCOMPARE(battleSets->model()->rowCount(), 2);
        // No answer is queued this time. The deletion still goes through, so the fixture then
        // answers with the confirming button.
        disband->click();
        QCOMPARE(battleSets->model()->rowCount(), 1);
        // The set's unit rows must be deleted along with it.
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT count(*) FROM BattleUnitsTable"), 0);

        // Scenarios load when their tab is chosen.
        auto *scenarios = child<QTreeView>(c.w, "ScenarioList");
        QCOMPARE(scenarios->model()->rowCount(), 0);
        // Tab numbers and page numbers agree here: tab 3 brings up page 3. The list was empty
        // before, although the table already held a scenario.
        QVERIFY(child<MilTab>(c.w, "tabasco")->activateTab(3));
        QCOMPARE(child<QStackedWidget>(c.w, "Pager")->currentIndex(), 3);
        QCOMPARE(scenarios->model()->rowCount(), 1);
        scenarios->selectionModel()->select(scenarios->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(c.w, "DeleteScenarioButton")->click();
        QCOMPARE(ui.messages.last().explanation, QString("Deleting this Scenario cannot be undone."));
        QCOMPARE(scenarios->model()->rowCount(), 0);
        // As with battle sets, the dependent rows go with their parent: the row with ScenarioID 1
        // belonged to the deleted scenario.
        QCOMPARE(scalar(c.w->GetDatabase(), "SELECT count(*) FROM ScenarioUnitsTable"), 0);
    }
    void fixCardsAndSortingBySetInformation() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 1));
        Closer c{env.open(file)};
        // Two more units: figure 13 (set 1, number 13) and 176 (set 2, number 5).
        chooseFigure(c.w, 176);
        // Figure 176 is added while the window still shows Second Set; the popup must be changed
        // before figure 13 can be chosen.
        child<QPushButton>(c.w, "AddButton")->click();
        auto *sets = child<QComboBox>(c.w, "SetPopup");
        sets->setCurrentIndex(sets->findText("Base Set"));
        chooseFigure(c.w, 13);
        child<QPushButton>(c.w, "AddButton")->click();
        QCOMPARE(roster(c.w)->model()->rowCount(), 3);
        // "Set Information" sorts by set number, then number in the set.
        roster(c.w)->sortByColumn(2, Qt::AscendingOrder);
        // Second Set has set number 1 and so leads, which puts figure 176 on top. Figures 12 and
        // 13 of Base Set follow in the order of their numbers in the set.
        QCOMPARE(cell(c.w, 0, 1), QString("Sable Tank"));
        QCOMPARE(cell(c.w, 1, 1), QString("Pike Tank"));
        QCOMPARE(cell(c.w, 2, 1), QString("Rifle Squad"));
        // The catalog changes behind the window's back. The roster keeps its own copy of name and
        // cost until the button copies them over, and the row stays second because neither is a
        // sort key here.
        env.app().Figures().execute(
            "UPDATE FigureTable SET FigureName='VGVzc2EgVGFuaw==', FigureCost=33 WHERE rowid=12");
        child<QPushButton>(c.w, "BevelButton2")->click();
        QCOMPARE(cell(c.w, 1, 1), QString("Tessa Tank"));
        QCOMPARE(cell(c.w, 1, 3), QString("33"));
    }

    void splitterMovesTheLowerHalf() {
        Env env;
        Closer c{env.open(env.player())};
        c.w->resize(900, 700);
        QWidget *page = c.w->rosterPage();
        // The resize reaches the page through the event loop. The page has to be higher than 500
        // before the drags, so that positions 300 and 320 both leave room for the lower half.
        QTRY_COMPARE(page->height() > 500, true);
        auto *splitter = child<HoDragRect>(c.w, "HoDragster");
        const int top = roster(c.w)->y();
        // The signal is emitted directly, without a mouse. Its argument is a position on the page
        // and not a distance: the second drag, to 320, moves things down by 20.
        emit splitter->Dragged(300);
        // The roster keeps its top edge and ends 5 pixels above the bar. With a top of 40, for
        // example, its height would be 300 - 40 - 5 = 255.
        QCOMPARE(roster(c.w)->height(), 300 - top - 5);
        QCOMPARE(child<QComboBox>(c.w, "SetPopup")->y(), 314);
        QCOMPARE(child<QLabel>(c.w, "setstat")->y(), 314);
        const int figBottom = figList(c.w)->geometry().bottom();
        // The lower controls keep fixed distances from the bar: 14 pixels for the popup and its
        // label (300 + 14 = 314) and 36 for the figure list (300 + 36 = 336).
        QCOMPARE(figList(c.w)->y(), 336);
        emit splitter->Dragged(320);
        // The list's bottom edge stays where it was, so moving its top down makes it shorter
        // instead of pushing it off the page.
        QCOMPARE(figList(c.w)->geometry().bottom(), figBottom);
        QCOMPARE(child<QWidget>(c.w, "Inforect")->y(), 334);
    }

    void rozControlsFollowThePreference() {
        Env env;
        Closer c{env.open(env.player())};
        // This local array hides the static roster() helper for the rest of the function.
        const char *roster[] = {"ShowROZCard", "ExporHHRSTats", "ImportHHRSTats", "PrintROZCardsButton"};
        const char *info[] = {"ROZStat0", "ROZStat3", "ROZButton1", "ROZButton2", "WarZones", "ROZImageWell"};
        // isHidden tells whether the control itself was hidden. isVisible would not do, because it
        // is also false for a control on a page that is not in front.
        for (const char *name : roster)
            QVERIFY2(child<QWidget>(c.w, name)->isHidden(), name);
        // The preference is changed with the window already open, so the controls have to follow
        // at once, on the unit information page as well as on the roster.
        env.app().SetUseROZ(true);
        for (const char *name : roster)
            QVERIFY2(!child<QWidget>(c.w, name)->isHidden(), name);
        for (const char *name : info)
            QVERIFY2(!child<QWidget>(c.w, name)->isHidden(), name);
        // Their windows are not there yet: present, but not usable.
        QVERIFY(!child<QPushButton>(c.w, "ShowROZCard")->isEnabled());
        QCOMPARE(child<QPushButton>(c.w, "ExporHHRSTats")->text(), QString("Export ROZ Stats"));
    }

    void anEarlyTestVersionIsRefused() {
        Env env;
        // The stamp "1.0a1" is what leads to the refusal; the file is otherwise made by the same
        // fixture as the accepted ones.
        const QString file = fixture::makePlayer(QDir(env.f.dir.path()), "old.pdb", "1.0a1");
        const QByteArray before = fixture::fileHash(file);
        QVERIFY(!env.open(file));
        QCOMPARE(env.f.interaction.lastMessage(), QString("Too old alpha database to update."));
        // The application may let go of the path a little after OpenWindow has returned, so this
        // is polled.
        QTRY_VERIFY(!env.app().isPlayerDatabaseOpen(file));
        QCOMPARE(fixture::fileHash(file), before);
    }
    void statCardOpensOncePerUnit() {
        Env env;
        const QString file = env.player();
        QVERIFY(ownFigure12(env, file, 1));
        Closer c{env.open(file)};
        auto *show = child<QPushButton>(c.w, "ViewStatsButton");
        show->click(); // nothing selected
        QCOMPARE(env.f.interaction.beeps, 1);
        selectUnit(c.w, 0);
        show->click();
        // The card window is a child of the main window, which is how it is found and counted
        // here.
        QCOMPARE(c.w->findChildren<StatShowWindow *>().size(), 1);
        show->click();
        // The second click for the same unit opens nothing new and beeps instead. With the beep
        // for the missing selection that makes 2.
        QCOMPARE(c.w->findChildren<StatShowWindow *>().size(), 1);
        QCOMPARE(env.f.interaction.beeps, 2);
    }
    void anOlderDatabaseIsUpgradedBeforeItsListsLoad() {
        Env env;
        const QString file = fixture::makeOldPlayer(QDir(env.f.dir.path()), "Coll.pdb", "player_1.0.2.sql", "1.0.3");
        QVERIFY(!file.isEmpty());
        // While the upgrade runs the window keeps to its close rule: a quit is refused.
        bool quitDuringUpgrade = true;
        // Opening blocks this function until the upgrade is done, but the sheet keeps the event
        // loop turning. The timer is set beforehand and fires at half a second, well inside the
        // two seconds that follow.
        QTimer::singleShot(500, &env.app(), [&] { quitDuringUpgrade = env.app().Quit(); });
        Closer c{env.open(file)}; // the upgrade sheet runs (about two seconds) inside
        QVERIFY(c.w);
        QVERIFY(!quitDuringUpgrade);
        // The single beep is that of the refused quit; the upgrade itself makes no sound.
        QCOMPARE(env.f.interaction.beeps, 1);
        // The old file is kept as a backup named after the version it was stamped with, so
        // "Coll.pdb" at 1.0.3 gives "Coll_1.0.3.pdb".
        QVERIFY(QFile::exists(env.f.dir.filePath("Coll_1.0.3.pdb")));
        Statement st = c.w->GetDatabase().prepare("SELECT ProgramVersion FROM PlayerInfoTable");
        QVERIFY(st.next());
        QCOMPARE(st.text(0), Version::shortVersion());
        QVERIFY(c.w->GetDatabase().tableExists("FormationSetsTable"));
        QVERIFY(!c.w->firstRunTimer()->isActive());
    }

    // An upgrade whose backup cannot be made ends the program (status 1)
    // without touching the file.
    void aFailedUpgradeBackupEndsTheProgram() {
        Env env;
        const QString file = fixture::makeOldPlayer(QDir(env.f.dir.path()), "NoCopy.pdb", "player_1.0.2.sql", "1.0.3");
        // The copy is written to a ".part" name first. A directory of that name blocks it, and the
        // entry x inside keeps the directory from being removed as an empty one.
        QVERIFY(QDir(env.f.dir.path()).mkpath("NoCopy_1.0.3.pdb.part/x")); // in the way of the copy
        const QByteArray before = fixture::fileHash(file);
        // A non-null marker that is never dereferenced. It turns null only if OpenWindow really
        // returned and returned null.
        PlayerDBWindow *opened = reinterpret_cast<PlayerDBWindow *>(1);
        // Ending a Qt program with a status only works while its event loop runs, so the window is
        // opened from a timer inside exec().
        QTimer::singleShot(0, &env.app(), [&] { opened = PlayerDBWindow::OpenWindow(env.app(), file); });
        QCOMPARE(QCoreApplication::exec(), 1);
        QVERIFY(!opened);
        QCOMPARE(env.f.interaction.lastMessage(), QString("Error backing up database, Quitting"));
        QCOMPARE(fixture::fileHash(file), before);
    }
};

QTEST_MAIN(TestPlayerDBWindow)
#include "tst_playerdbwindow.moc"
