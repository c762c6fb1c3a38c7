// The scenario page's exchange and battle set buttons: export and import
// through the progress sheet, the refusals and their messages, and a battle set
// prepared for one side of a scenario and drafted.
#include "ArmyListData.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "TemporaryHome.h"
#include "Version.h"
#include "battlesets/BattleManagerWindow.h"
#include "battlesets/OrderOfBattlePage.h"
#include "battlesets/ScenarioBSSheet.h"
#include "battlesets/SetDesignationPage.h"
#include "collection/PlayerDBWindow.h"
#include "exchange/ScenarioExchange.h"
#include "print/PrintJobStarter.h"
#include "print/PrintScenarioSheet.h"
#include "scenarios/ScenarioStore.h"
#include "store/SnapshotFolder.h"
#include "widgets/MilTab.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using namespace zorv::scenarios;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Finds a control by object name and type, and stops the whole test program through qFatal if
// there is none. Callers can therefore use the result without a null check, and a renamed control
// is reported by its name rather than as a crash.
template <typename T> T *child(QObject *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Gives the first column of the first row, or -1 when the query returns no row. A COUNT(*) query
// returns one row even for an empty table, so a count of 0 and a missing row stay distinct.
qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

// Builds the scenario the tests share, differing only in name and in how each side is set up. Each
// side has its own numbers (Axis 60 points and 3 units, Allies 30 and 5), so a test can tell from
// a limit which side was read. One record gives three unit rows, figure 12 for the Axis and 13 and
// 14 for the Allies, and one map block; the row counts checked after an import rest on that.
ScenarioRecord scenario(const QString &name, int axisSetup, int alliedSetup) {
    ScenarioRecord s;
    s.campaign = "Spring";
    s.opName = name;
    s.date = QDate(1942, 6, 1);
    s.sides[AxisSide] = {axisSetup, 60, 3, {1}, {{12, 1}}, {}, false};
    s.sides[AlliedSide] = {alliedSetup, 30, 5, {2}, {{13, 0}, {14, 0}}, {}, false};
    s.map = {{3, 5, true, "Crossroads"}};
    return s;
}

} // namespace

// Each test builds its own Env, opens the player window and works through the page's buttons.
// Dialogs are answered ahead of time: file and message dialogs from the queues of the scripted
// interaction, modal sheets by a zero timer armed just before the click that opens them.
class TestScenarioExchange : public QObject {
    Q_OBJECT

    struct Env {
        // Members are destroyed after the destructor's body has run, so the application in f still
        // exists while ~Env deletes the windows that use it.
        AppFixture f;
        QString file;
        QPointer<PlayerDBWindow> window;
        // The order matters: the catalog is made before f.open() starts the program on that data
        // folder, and the player file is filled before open() shows a window on it. The database
        // handle is local and ends with the constructor, so the window later opens the file on its
        // own.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), "p.pdb", Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player");
            // Allied units owned: two of figure 13 (8 points), one of 14 (6 points, 1943).
            armylist::addUnit(db, {13, "Rifle Squad", 2, 8, 1941, 2, false});
            armylist::addUnit(db, {14, "Jay Car", 2, 6, 1943, 1, false});
            armylist::addUnit(db, {176, "Sable Tank", 2, 18, 1942, 1, false});
        }
        // Child windows go first, then the main window that keeps track of them. The QPointer
        // turns null if the window is already gone; the loop is then skipped and deleting null
        // does nothing.
        ~Env() {
            if (window)
                for (QWidget *w : window->childWindows().live())
                    delete w;
            delete window.data();
        }
        // Returns null when the window could not be opened, which is why the tests wrap the call
        // in QVERIFY. save(), list(), select() and button() go through the window and need this
        // call to have succeeded.
        PlayerDBWindow *open() {
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            if (window)
                (void)QTest::qWaitForWindowExposed(window);
            return window;
        }
        // Writes through the store and not through the page, so the page does not learn of the new
        // scenario by itself; list() reloads it. A failed save ends the program, because the
        // checks after it would have nothing to work on.
        qint64 save(const ScenarioRecord &s) {
            qint64 id = 0;
            if (!ScenarioStore::SaveScenario(window->GetDatabase(), s, id).ok())
                qFatal("not saved");
            return id;
        }
        // Reloads on each call, so the model reflects what the database holds now, including rows
        // written by save() or by plain SQL.
        QTreeView *list() {
            window->ReloadScenarioList();
            return child<QTreeView>(window, "ScenarioList");
        }
        // Goes through list(), so the row is counted in the freshly loaded list. ClearAndSelect
        // with Rows drops the earlier selection and takes the whole row, leaving one scenario
        // selected for the buttons to act on.
        void select(int row) {
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        QPushButton *button(const char *name) { return child<QPushButton>(window, name); }
        ScriptedInteraction &ui() { return f.interaction; }
    };

private slots:
    void exportAndImportThroughTheSheet() {
        Env env;
        QVERIFY(env.open());
        env.save(scenario("Operation Red Dawn", SelectFromList, PredefinedUnits));
        env.select(0);
        QVERIFY(env.button("ExportScenarioButton")->isEnabled());
        QVERIFY(env.button("ImportScenarioButton")->isEnabled());

        const QString file = env.f.dir.filePath("Operation_Red_Dawn.xml");
        // An answer is used up by the next file dialog. With the queue empty a dialog counts as
        // cancelled, which the end of this test uses.
        env.ui().fileAnswers << file;
        env.button("ExportScenarioButton")->click();
        QVERIFY2(QFileInfo::exists(file), qPrintable(env.ui().lastMessage()));
        // lastMessage() above is only there to explain a failure; a successful export must show no
        // message at all.
        QVERIFY(env.ui().messages.isEmpty());

        env.ui().fileAnswers << file;
        env.button("ImportScenarioButton")->click();
        // The import adds a second scenario beside the one of the same name and does not replace
        // it.
        QCOMPARE(env.list()->model()->rowCount(), 2);
        Database &db = env.window->GetDatabase();
        // Three unit rows in the original and three in the imported copy make 6. If the file lost
        // one side's units, the count would fall short.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioUnitsTable"), 6);
        // Block 3 is the scenario's one map entry and is stored flipped, so original and copy give
        // 2. This shows that the flipped state survives the trip through the file.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioMapBuildTable WHERE BlockID=3 AND Flipped=1"), 2);
        // What the collection held before the import is kept as a snapshot.
        {
            const QList<store::Snapshot> snapshots = store::SnapshotFolder(env.window->file()).list();
            QVERIFY(!snapshots.isEmpty());
            QCOMPARE(snapshots.first().reason, QStringLiteral("before-import"));
            Database before;
            // Opened read-only, so the check itself cannot change the snapshot.
            QVERIFY(before.open(snapshots.first().file, Database::OpenMode::ReadOnly));
            // One scenario here against two in the live database proves that the snapshot was
            // taken before the import wrote its rows.
            QCOMPARE(scalar(before, "SELECT COUNT(*) FROM ScenarioTable"), 1);
        }

        // A damaged file: the message, and no third scenario.
        QFile bad(env.f.dir.filePath("bad.xml"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Both elements are opened and never closed, so the text is not well-formed XML.
        bad.write("<ZorvMgrScenario><ScenarioData>");
        // Closing flushes the text to disk; the import opens the file by name and would otherwise
        // find it empty.
        bad.close();
        env.ui().fileAnswers << bad.fileName();
        env.button("ImportScenarioButton")->click();
        QCOMPARE(env.ui().lastMessage(), exchange::ScenarioExchange::DamagedFileMessage);
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioTable"), 2);

        // Cancelled dialogs do nothing.
        env.button("ImportScenarioButton")->click();
        env.button("ExportScenarioButton")->click();
        // The one message is still that of the damaged file, so neither cancelled dialog added
        // another.
        QCOMPARE(env.ui().messages.size(), 1);
    }

    // The export suggests a name a file can have, in the documents folder:
    // characters a file name cannot hold are replaced, and it ends in ".xml".
    void exportSuggestsASafeFileNameInDocuments() {
        Env env;
        // Set up before the window opens, and kept alive to the end of the test because the
        // suggested path is worked out at each export.
        const TemporaryHome home(env.f.dir.path());
        const QString documents = home.documents;
        QVERIFY(env.open());
        // Each unusable character becomes one underscore and runs are not merged. In the first
        // name the space and the opening quote give two underscores and the closing quote one; in
        // the third, "?<" and ">|" give two each, while the backslash and the tab give one each.
        const struct {
            QString opName, suggested;
        } cases[] = {{"Battle for \"Notes\"", "Battle_for__Notes_.xml"},
                     {"Red/Blue Front", "Red_Blue_Front.xml"},
                     {"a:b*c?<d>|e\\f\tg", "a_b_c__d__e_f_g.xml"}};
        for (const auto &c : cases)
            env.save(scenario(c.opName, SelectFromList, SelectFromList));
        for (const auto &c : cases) {
            QAbstractItemModel *model = env.list()->model();
            int row = 0;
            // Looks the scenario up by its name, so the test does not depend on the order in which
            // the list sorts its rows.
            while (row < model->rowCount() && model->index(row, 0).data().toString() != c.opName)
                ++row;
            env.select(row);
            env.button("ExportScenarioButton")->click(); // the dialog is cancelled
            QCOMPARE(env.ui().fileDialogs.size(), 1);
            // Taking the record out leaves the list empty again, so the size check above expects 1
            // on each pass of the loop.
            const ScriptedInteraction::FileDialog asked = env.ui().fileDialogs.takeLast();
            QCOMPARE(asked.kind, ScriptedInteraction::FileDialog::Kind::Save);
            QCOMPARE(asked.path, QDir(documents).filePath(c.suggested));
        }
        QVERIFY(env.ui().messages.isEmpty());
    }

    // A screen reader chooses the kind of troop list by the radio button's
    // toggle action, not by a click: the printout follows it.
    void printOptionFollowsAScreenReadersToggle() {
        Env env;
        QVERIFY(env.open());
        env.save(scenario("Operation Red Dawn", PredefinedUnits, SelectFromList));
        env.select(0);
        // A failed QVERIFY inside the lambda returns from the lambda alone, and the timer might
        // not find a sheet to answer. The flag is set as its last step, so the check after the
        // click proves that the sheet was answered to the end.
        bool answered = false;
        // Armed before the click, because the click does not return while the modal sheet is open.
        // The timer fires inside the sheet's own event loop.
        QTimer::singleShot(0, [&answered] {
            auto *sheet = qobject_cast<PrintScenarioSheet *>(QApplication::activeModalWidget());
            QVERIFY(sheet);
            QVERIFY(screenReaderToggle(sheet->TroopListRadio[1]));
            QVERIFY(sheet->TroopListRadio[1]->isChecked());
            sheet->PrintItButton->click();
            answered = true;
        });
        env.button("PrintScenarioButton")->click(); // the page setup is then cancelled
        QVERIFY(answered);
        // The second radio button, index 1, corresponds to unit mode 2. The mode is kept although
        // the page setup that follows is cancelled.
        QCOMPARE(env.window->printing().mUnitMode, 2);
    }

    void userMadeUnitsStopTheExport() {
        Env env;
        QVERIFY(env.open());
        // Adds the figure straight to the open catalog; execute() returns 0 on success. The
        // scenario refers to it by the rowid 100001 given here.
        QCOMPARE(env.f.app->Figures().execute("INSERT INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex) "
                                              "VALUES (100001, 'TXkgVGFuaw==', 1, 70)"),
                 0);
        ScenarioRecord s = scenario("Homebrew", SelectFromList, SelectFromList);
        // Appended to the Allied units, so the scenario mixes figures 13 and 14 with the added
        // one.
        s.sides[AlliedSide].units << ScenarioUnitRow{100001, 0};
        env.save(s);
        env.select(0);
        env.button("ExportScenarioButton")->click();
        QCOMPARE(env.ui().beeps, 1);
        QCOMPARE(env.ui().messages.size(), 1);
        QCOMPARE(env.ui().messages.last().title, QString("Could not export scenario."));
        // Only the added figure is named. Figures 12, 13 and 14 do not appear, and nothing stands
        // between "Maps:" and "Units:" because the map block raises no objection.
        QCOMPARE(env.ui().messages.last().explanation, QString("Maps: Units:My Tank"));
    }

    // Both sides from a list: the side is asked; the builder is locked to the
    // scenario and offers only the listed units; a draft stays in the limit.
    void battleSetForAScenarioSide() {
        Env env;
        QVERIFY(env.open());
        // With predefined units on both sides there is no list to choose from, so the button
        // starts disabled.
        env.save(scenario("Red Dawn", PredefinedUnits, PredefinedUnits));
        env.select(0);
        QVERIFY(!env.button("ScenarioBattleSetButton")->isEnabled());
        // Changes the saved scenario behind the page's back; the following select() reloads the
        // list and with it the state of the button.
        QCOMPARE(env.window->GetDatabase().execute("UPDATE ScenarioTable SET AxisSetup=1, AlliedSetup=1"), 0);
        env.select(0);
        QVERIFY(env.button("ScenarioBattleSetButton")->isEnabled());

        // Cancel opens nothing; then Allies and OK.
        const auto answer = [](int side, bool ok) {
            QTimer::singleShot(0, [side, ok] {
                auto *sheet = qobject_cast<ScenarioBSSheet *>(QApplication::activeModalWidget());
                QVERIFY(sheet);
                QCOMPARE(sheet->windowTitle(), QString("Make Scenario Battleset"));
                // The side as a screen reader chooses it: the radio's toggle action.
                QAccessible::queryAccessibleInterface(sheet->TeamRadioButt[side])
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::toggleAction());
                (ok ? sheet->PlayitButton : sheet->CancelBSMake)->click();
            });
        };
        answer(1, false);
        env.button("ScenarioBattleSetButton")->click();
        QVERIFY(env.window->childWindows().live<BattleManagerWindow>().isEmpty());
        answer(1, true);
        env.button("ScenarioBattleSetButton")->click();
        const auto builders = env.window->childWindows().live<BattleManagerWindow>();
        // Exactly one, so the cancelled sheet left no builder behind.
        QCOMPARE(builders.size(), 1);
        BattleManagerWindow *b = builders.first();
        SetDesignationPage *d = b->designationPage();
        QCOMPARE(d->BattleNameEdit->text(), QString("Scenario: Red Dawn"));
        QCOMPARE(d->side(), 1);
        // 30 points and 5 units are the Allied values from scenario(); the Axis side would show 60
        // and 3.
        QCOMPARE(d->PointsLimit->text(), QString("30"));
        QCOMPARE(d->UnitsLimit->text(), QString("5"));
        // These controls carry what the scenario fixes. Their disabled state is what keeps a user
        // from changing the side, year, limits or armies afterwards.
        for (QWidget *locked : std::initializer_list<QWidget *>{d->Factionradio[0], d->Factionradio[1], d->YearPopup,
                                                                d->PointsLimit, d->UnitsLimit, d->ArmyList})
            QVERIFY(!locked->isEnabled());
        QVERIFY(d->LoadUnitsButton->isHidden());
        // Listed and up to 1942: figure 13 only (14 is from 1943, 176 is not listed).
        QCOMPARE(b->lists().available().size(), 1);
        QCOMPARE(b->lists().available().first().mFigID, 13);

        QPushButton *draft = b->orderPage()->DraftButton;
        QVERIFY(draft->isEnabled());
        draft->click();
        QCOMPARE(d->UnitsLimit->text(), QString("5")); // the scenario's limit stays
        // Two pieces at 8 points make 16. The remaining 14 points go unused, since no other unit
        // is available.
        QCOMPARE(b->lists().mCurrentCost, 16);         // both pieces of figure 13, within 30
        // Both pieces share one entry in the selected list, so its size is 1 and not 2.
        QCOMPARE(b->lists().selected().size(), 1);
    }

    // "Print Scenario": the options sheet, then JPEG page files in a chosen
    // folder, or the printer (here a PDF file).
    void printScenarioToPagesAndToPdf() {
        Env env;
        QVERIFY(env.open());
        env.save(scenario("Operation Red Dawn", PredefinedUnits, SelectFromList));
        env.select(0);
        QPushButton *print = env.button("PrintScenarioButton");
        QVERIFY(print->isEnabled());
        // Answers the next options sheet and must be armed before the print button is clicked, as
        // the sheet blocks until it closes. The troop list choice is made in each case, while jpeg
        // and cancel decide where the run goes.
        const auto answer = [](bool jpeg, bool cancel) {
            QTimer::singleShot(0, [jpeg, cancel] {
                auto *sheet = qobject_cast<PrintScenarioSheet *>(QApplication::activeModalWidget());
                QVERIFY(sheet);
                QCOMPARE(sheet->windowTitle(), QString("Print Scenario Options"));
                sheet->TroopListRadio[1]->click();
                sheet->PrintJPEG->setChecked(jpeg);
                (cancel ? sheet->DontPrintButton : sheet->PrintItButton)->click();
            });
        };
        answer(true, true);
        print->click();
        // Pages are produced by a timer after the sheet closes, so an idle timer shows that the
        // cancelled sheet started no job.
        QVERIFY(!env.window->printing().PrintSheetTimer->isActive());

        const QString folder = env.f.dir.filePath("pages");
        QVERIFY(QDir().mkpath(folder));
        env.ui().dialogAnswers << true; // the first page setup
        env.ui().fileAnswers << folder;
        answer(true, false);
        print->click();
        QCOMPARE(env.window->printing().mUnitMode, 2);
        // The click returns before the page is written, so the check keeps running the event loop
        // until the file appears. The name is the scenario's with underscores for spaces, then the
        // page number.
        QTRY_VERIFY(QFileInfo::exists(QDir(folder).filePath("Operation_Red_Dawn_1.JPG")));
        // Page files need no printer, so the print dialog must not have been shown.
        QCOMPARE(env.ui().printDialogs, 0);

        const QString pdf = env.f.dir.filePath("red.pdf");
        // Sends the printer output to a file, so the printing path can be checked without a
        // printer.
        env.ui().printToFile = pdf;
        env.ui().dialogAnswers << true;
        answer(false, false);
        print->click();
        // A new QFileInfo is made on each try, so the size is read afresh while the file is being
        // written.
        QTRY_VERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(env.ui().printDialogs, 1);
        QCOMPARE(env.ui().beeps, 0);
    }

    // A builder opened without a scenario drafts from every unit of its armies.
    void draftInAPlainBuilder() {
        Env env;
        QVERIFY(env.open());
        BattleManagerWindow *b = BattleManagerWindow::OpenNew(*env.window);
        // Index 1 is the Allied side, the one whose units the fixture's player owns.
        b->designationPage()->Factionradio[1]->click();
        b->designationPage()->PointsLimit->setText("20");
        b->orderPage()->DraftButton->click();
        // The draft may choose differently, so the test checks the rule and not a fixed list: the
        // cost stays within 20 and no remaining piece would still fit. Two of figure 13 cost 16
        // and leave 4, too little for the unit at 6 or the one at 18.
        QVERIFY(b->lists().mCurrentCost <= 20);
        for (const battlesets::BSUnitObject &a : b->lists().available()) // what is left does not fit
            QVERIFY(a.mCurrCount == 0 || a.mCost > 20 - b->lists().mCurrentCost);
        // The draft leaves the unit limit at 0 and does not write the number of drafted units into
        // it.
        QCOMPARE(b->designationPage()->UnitsLimit->text(), QString("0"));
    }
};

// Supplies main() and runs the private slots in the order of their declaration. The .moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestScenarioExchange)
#include "tst_scenarioexchange.moc"
