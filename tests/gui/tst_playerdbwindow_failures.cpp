// The main window's writes while another program holds the player database:
// each failure is told to the player once, with the database's reason, and
// neither the file nor anything on screen changes.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "Version.h"
#include "collection/Collection.h"
#include "collection/PlayerDBWindow.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "widgets/FigureList.h"
#include "widgets/MilTab.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;

namespace {

// Searches the whole widget tree below w for a T with this object name. A missing control ends the
// run through qFatal, so callers use the result without a null check.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Every row of a list as text: its cells and check boxes.
QString contents(const QAbstractItemModel *m) {
    // Reads the model rather than the view, so rows scrolled out of sight or on a hidden page
    // count too. rowCount() without a parent covers top-level rows; children of a row would not
    // appear.
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            // A cell without a check box returns an invalid variant and gets no brackets, so an
            // unchecked box still reads differently from no box at all.
            cells << i.data().toString() + (i.data(Qt::CheckStateRole).isValid()
                                                ? "[" + i.data(Qt::CheckStateRole).toString() + "]"
                                                : "");
        }
        rows << cells.join('|');
    }
    return rows.join('\n');
}

// Sets the current index as well as the selection, so slots listening to either change see the new
// row. The Rows flag widens the selection from column 0 to the full row.
void select(QAbstractItemView *list, int row) {
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The values travel through the data table as int and are matched in two switches: one that
// prepares the page, one that performs the write. A new action needs a data row and a case in the
// second switch; without a case in the first it starts from the selected roster unit.
enum Action {
    AddFigure,
    RemoveFigure,
    DisbandUnit,
    Ranking,
    FixCards,
    AddUnit,
    DisbandBattleSet,
    DeleteScenario,
    SaveAbility,
    DeleteAbility,
    TradingCheckBox,
    TradingCount,
    TradingRemove,
    TradingAdd,
};

} // namespace

// Each data row runs the same test once with an Env of its own, so one action cannot leave
// anything behind for the next. The cases differ in the page they start from, the control they use
// and the text they expect.
class TestWriteFailures : public QObject {
    Q_OBJECT

    // A collection with two units (one with a special ability), a battle set,
    // a scenario and a trading entry, open in its main window.
    struct Env {
        // Declared first and therefore destroyed last: the window is given *f.app and has to be
        // gone before the application fixture is.
        AppFixture f;
        QString file;
        // A QPointer turns null if the window is destroyed elsewhere, which keeps the delete in
        // the destructor from hitting a dead object.
        QPointer<PlayerDBWindow> w;
        // A second connection to the same file, standing in for the other program. It is open
        // between lock() and unlock().
        Database holder;

        Env() {
            // The directory has to exist before the catalog is written into it, and the catalog
            // has to be there before f.open(), because f.app->Figures() is read a few lines
            // further down.
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), "p.pdb", Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player database");
            const auto set1 = collection::readFigList(f.app->Figures(), 1, {});
            // Picks two figures out of set 1: figure 12 is added with 2 and figure 13 with 1,
            // which gives the roster its two rows.
            for (const FigureRow &row : set1.rows) {
                const qint64 id = row.tag(tags::FigureList::FigureId).toLongLong();
                if (id == 12 || id == 13)
                    collection::Collection::AddOneUnit(db, f.app->Figures(), collection::figureFromRow(row),
                                                       id == 12 ? 2 : 1, 3);
            }
            // The Pike Tank (unit 1) has stats of its own, so its abilities can be edited.
            db.execute("INSERT INTO UnitStatsTable (FigureID, Speed, SACount) VALUES (1, '4', 1)");
            // One ability, in line with the SACount of 1 in the stats row. It becomes row 0 of
            // SAList, the row the ability cases select.
            db.execute("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (1, 'QmxpdHo=', NULL, 'Blitz')");
            db.execute("INSERT INTO BattleSetsTable (IsAxis, Name, ArmyValue, ArmyYear) VALUES (1, 'QQ==', 10, 1942)");
            db.execute("INSERT INTO ScenarioTable (OpName, Year, ScenarioDate, AxisSetup, AlliedSetup) "
                       "VALUES ('T3A=', '1944', '1944-06-06', 2, 2)");
            // FigureID here is the catalog figure (12), whereas the two ability inserts use the
            // unit's number (1). Selling starts at 1 so that unchecking the box later is a real
            // change.
            db.execute("INSERT INTO TradingTable (FigureID, Selling, Amount) VALUES (12, 1, 2)");
            // Closed before the window opens, so that during the test the window competes with
            // holder and not with this connection.
            db.close();
            w = PlayerDBWindow::OpenWindow(*f.app, file);
            if (!w)
                qFatal("no window");
            // A failed write gives up at once instead of waiting for the lock.
            w->GetDatabase().setBusyTimeout(20);
        }
        // Closing holder first also covers a QVERIFY that returns between lock() and unlock(): the
        // lock is released before the window is torn down.
        ~Env() {
            holder.close();
            delete w.data();
        }

        // An exclusive transaction keeps other connections from writing until it ends. execute()
        // returning anything but 0 means the lock was not obtained, and the test would then prove
        // nothing, so it stops.
        void lock() {
            if (!holder.open(file) || holder.execute("BEGIN EXCLUSIVE") != 0)
                qFatal("could not lock the database");
        }
        // Closing the connection rolls back the open transaction. Nothing was written in it, so
        // the file's bytes stay as they were.
        void unlock() { holder.close(); }

        QTreeView *list(const char *name) { return child<QTreeView>(w, name); }
        // What the pages show.
        QString screen() {
            // Joins the five lists, the figure list and the ranking controls into one string, so a
            // single comparison covers pages that are not in front as well.
            QStringList parts;
            for (const char *name : {"RoosterList", "BattleSetList", "ScenarioList", "SAList", "TradeList"})
                parts << contents(list(name)->model());
            parts << contents(child<FigureList>(w, "FigList")->model());
            // The slider's position is included because the ranking case moves it itself: after
            // the failed write it must be back where it was for the texts to match.
            parts << child<QLabel>(w, "RankStat")->text() << QString::number(child<QSlider>(w, "RankSlider")->value());
            return parts.join("\n--\n");
        }
        void tab(int index) {
            if (!child<MilTab>(w, "tabasco")->activateTab(index))
                qFatal("no tab %d", index);
        }
        // Plays a drag from the figure list by sending the enter and drop events directly. They go
        // to the viewport, where item views receive drags, and the payload is the id in decimal
        // digits, so 14 travels as "14". sendEvent() returns after delivery, so the mime data on
        // the stack outlives both events.
        void dropOnTradeList(qint64 figureId) {
            QMimeData mime;
            mime.setData("Trad", QByteArray::number(figureId));
            QWidget *target = list("TradeList")->viewport();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        }
    };

private slots:
    void failedWritesAreReportedAndChangeNothing_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Adding and removing a figure both change the same count, so they share one report.
        const QString count = "The count of this unit could not be changed.";
        QTest::newRow("add figure") << int(AddFigure) << count << QString();
        QTest::newRow("remove figure") << int(RemoveFigure) << count << QString();
        QTest::newRow("disband unit") << int(DisbandUnit) << "The unit could not be removed from the collection."
                                      << QString();
        QTest::newRow("ranking") << int(Ranking) << "The ranking of this unit could not be changed." << QString();
        QTest::newRow("fix cards") << int(FixCards) << "The cards could not be brought up to date." << QString();
        QTest::newRow("add unit") << int(AddUnit) << "The figure could not be added to your collection." << QString();
        QTest::newRow("disband battle set")
            << int(DisbandBattleSet) << "The battle set could not be disbanded." << QString();
        QTest::newRow("delete scenario") << int(DeleteScenario) << "The scenario could not be deleted." << QString();
        // The one case whose report carries a title; the other rows expect an empty one.
        QTest::newRow("save ability") << int(SaveAbility) << "The special ability could not be saved."
                                      << "Could not save!";
        QTest::newRow("delete ability") << int(DeleteAbility) << "The special ability could not be deleted."
                                        << QString();
        QTest::newRow("trading check box")
            << int(TradingCheckBox) << "The trading list could not be changed." << QString();
        QTest::newRow("trading count") << int(TradingCount) << "The count could not be changed." << QString();
        QTest::newRow("trading remove") << int(TradingRemove)
                                        << "The figure could not be removed from the trading list." << QString();
        QTest::newRow("trading add") << int(TradingAdd) << "The figure could not be entered on the trading list."
                                     << QString();
    }
    // The order matters: go to the page, take the snapshots, lock, act, unlock, compare.
    // Navigation comes first so that its own reads and screen changes are not mistaken for effects
    // of the failed write.
    void failedWritesAreReportedAndChangeNothing() {
        QFETCH(int, action);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Env env;
        PlayerDBWindow *w = env.w;
        auto &ui = env.f.interaction;

        // Get to where the action starts, as the player would.
        QTreeView *roster = env.list("RoosterList");
        // The roster holds two units and their order is not assumed: if row 0 is not the Pike
        // Tank, row 1 is.
        const int pike = roster->model()->index(0, 1).data().toString() == "Pike Tank" ? 0 : 1;
        switch (action) {
        case DisbandBattleSet:
            env.tab(1);
            select(env.list("BattleSetList"), 0);
            break;
        case DeleteScenario:
            env.tab(3);
            select(env.list("ScenarioList"), 0);
            break;
        // Both cases need the ability editor open on the Pike Tank with its ability selected. The
        // new name gives the save something to write; the combo box is not part of screen(), so
        // the typed text does not affect the comparison.
        case SaveAbility:
        case DeleteAbility:
            select(roster, pike);
            w->EditUnitInfo();
            select(env.list("SAList"), 0);
            child<QComboBox>(w, "SANameCombo")->setEditText("Ambush");
            break;
        case TradingCheckBox:
        case TradingCount:
        case TradingRemove:
        case TradingAdd:
            env.tab(4);
            select(env.list("TradeList"), 0);
            break;
        case AddUnit: {
            FigureList *figures = child<FigureList>(w, "FigList");
            auto *sets = child<QComboBox>(w, "SetPopup");
            sets->setCurrentIndex(sets->findText("Base Set"));
            // Finds the row by card number instead of fixing it, since the list's order is not
            // this test's concern. A negative row means the card is absent, and the test ends
            // before anything is locked.
            const int row = collection::Collection::SeekCard(*figures->model(), "2");
            QVERIFY(row >= 0);
            figures->selectionModel()->setCurrentIndex(figures->model()->index(row, 0),
                                                       QItemSelectionModel::ClearAndSelect);
            break;
        }
        // Serves the five roster actions, from AddFigure to FixCards, which act on the selected
        // unit.
        default: select(roster, pike); break;
        }
        const QString before = env.screen();
        const QByteArray stored = fixture::fileHash(env.file);
        // Remembered as a baseline, so messages shown while opening or navigating do not count as
        // reports.
        const qsizetype messages = ui.messages.size();

        env.lock();
        switch (action) {
        case AddFigure: child<QPushButton>(w, "AddFigureButon")->click(); break;
        case RemoveFigure: child<QPushButton>(w, "RemoveFigureButton")->click(); break;
        case DisbandUnit: child<QPushButton>(w, "DisbandUnitButton")->click(); break;
        // setValue() emits nothing when the value is unchanged, so this case relies on the unit
        // not being ranked 4 already.
        case Ranking: child<QSlider>(w, "RankSlider")->setValue(4); break;
        case FixCards: child<QPushButton>(w, "BevelButton2")->click(); break;
        case AddUnit: child<QPushButton>(w, "AddButton")->click(); break;
        case DisbandBattleSet: child<QPushButton>(w, "DisbandBattleSetButton")->click(); break;
        case DeleteScenario: child<QPushButton>(w, "DeleteScenarioButton")->click(); break;
        case SaveAbility: child<QPushButton>(w, "SaveSAButton")->click(); break;
        case DeleteAbility: child<QPushButton>(w, "DeleteSAButton")->click(); break;
        // Goes through the model, as the view does when a box is clicked. setData() has to return
        // false, which tells the caller that the edit was not accepted.
        case TradingCheckBox: {
            QAbstractItemModel *trades = env.list("TradeList")->model();
            QVERIFY(!trades->setData(trades->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
            break;
        }
        case TradingCount: child<QPushButton>(w, "Addtotradebutton")->click(); break;
        case TradingRemove: child<QPushButton>(w, "RemovetradingItemButton")->click(); break;
        // Figure 14 is not on the trading list, which holds figure 12, so the lock is what makes
        // this drop fail and not a duplicate entry.
        case TradingAdd: env.dropOnTradeList(14); break;
        }
        // Released before the checks, so the hash and the screen are read with no lock in the way.
        env.unlock();

        // Only the confirmation (for the deletes) and the one report.
        const bool confirmed = action == DisbandUnit || action == DisbandBattleSet || action == DeleteScenario;
        // With no earlier messages, disbanding a unit must end at 2 (question and report) and
        // deleting an ability at 1, since that button asks nothing.
        QCOMPARE(ui.messages.size(), messages + (confirmed ? 2 : 1));
        QCOMPARE(ui.messages.last().message, message);
        QCOMPARE(ui.messages.last().title, title);
        // The explanation has to carry the database's own wording; SQLite's text for a busy file
        // contains "locked".
        QVERIFY2(ui.messages.last().explanation.contains("locked"), qPrintable(ui.messages.last().explanation));
        QCOMPARE(ui.beeps, 0);
        QCOMPARE(fixture::fileHash(env.file), stored);
        QCOMPARE(env.screen(), before);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWriteFailures)
#include "tst_playerdbwindow_failures.moc"
