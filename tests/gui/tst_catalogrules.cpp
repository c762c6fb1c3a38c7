// The rules pages of the catalog editor ("SA List", "Formations", "Q&A"),
// the stat window showing a new Q&A entry, and the SA-pedia window.
#include "fixtures/FixtureDb.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "app/ProgramSetup.h"
#include "app/StartScreen.h"
#include "catalog/FigureWindow.h"
#include "catalog/FormationsPage.h"
#include "catalog/RulesLists.h"
#include "catalog/SAPediaWindow.h"
#include "catalog/UnitUsesModel.h"
#include "collection/StatShowWindow.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/MilTab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

// Drives the rules pages of the catalog editor, the stat window and the SA-pedia the way a user
// would: find a control by its object name, type, click, then compare the lists, the recorded
// messages and beeps, and the rows in the database. The editor tests run inside an Env, which
// writes a small catalog, opens the application on it and shows the editor on one page; the
// SA-pedia test builds its application itself, because it starts from the start screen. Each test
// makes its own fixture, so changes to the catalog do not carry over to the next. Within a test
// the steps build on each other: row numbers, rowids and the beep count depend on what ran before.
class TestCatalogRules : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // The search covers the whole widget tree below w. A missing name aborts the run through
        // qFatal, since QVERIFY's bare return cannot be used in a function that returns a value;
        // callers can therefore use the result without a null check.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // An application on the small catalog with the editor open on one page.
    struct Env {
        // Declared before the window because the window is built on the application inside f. The
        // destructor body deletes the window first, and f is torn down after it.
        AppFixture f;
        // A QPointer goes null if the window is destroyed earlier, which makes the delete in the
        // destructor harmless in that case.
        QPointer<FigureWindow> window;
        explicit Env(FigureWindow::Page page) {
            // The folder and the catalog in it have to exist before f.open() runs, and the window
            // needs the application that f.open() leaves in f.app.
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            window = new FigureWindow(*f.app);
            window->show();
            (void)QTest::qWaitForWindowExposed(window);
            child<MilTab>(window, "tabby")->activateTab(page);
        }
        ~Env() { delete window.data(); }
        Database &db() { return f.app->Figures(); }
        ScriptedInteraction &ui() { return f.interaction; }
        // Returns the first column of the first row, or -1 when the query gives no row, so a
        // missing row cannot be taken for a count of 0.
        qint64 scalar(const QString &sql) {
            Statement st = db().prepare(sql);
            return st.next() ? st.integer(0) : -1;
        }
        QString text(const QString &sql) {
            Statement st = db().prepare(sql);
            return st.next() ? st.text(0) : QStringLiteral("<none>");
        }
        template <typename T> T *get(const char *name) { return child<T>(window, name); }
        QTreeView *list(const char *name) { return get<QTreeView>(name); }
        void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
        bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
        // A line edit is cleared and then receives real key events, so that it reacts as it does
        // to a user. If no line edit has the name, it must belong to a plain text edit, whose text
        // is replaced in one step.
        void type(const char *name, const QString &text) {
            if (auto *line = window->findChild<QLineEdit *>(QLatin1String(name))) {
                line->clear();
                QTest::keyClicks(line, text);
            } else {
                get<QPlainTextEdit>(name)->setPlainText(text);
            }
        }
        // Selects a whole row through the selection model, without a mouse event. By default the
        // row replaces the selection; with add it joins the rows already selected, as needed for
        // an entry with several types.
        void select(const char *name, int row, bool add = false) {
            QTreeView *view = list(name);
            view->selectionModel()->select(view->model()->index(row, 0),
                                           (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                               QItemSelectionModel::Rows);
        }
        // Gives the first row whose first column equals the text exactly, or -1. With two rows of
        // the same name, such as "Jay Car", it finds the upper one.
        int rowOf(const char *name, const QString &text) {
            QAbstractItemModel *m = list(name)->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == text)
                    return r;
            return -1;
        }
        // Reads one column from top to bottom, so a comparison checks the order of the rows as
        // well as their content.
        QStringList rows(const char *name, int column = 0) {
            QStringList out;
            QAbstractItemModel *m = list(name)->model();
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->index(r, column).data().toString();
            return out;
        }
        // Qt promises no order for selectedRows(), so the row numbers are sorted before they are
        // compared with an ascending list.
        QList<int> selected(const char *name) {
            QList<int> out;
            for (const QModelIndex &i : list(name)->selectionModel()->selectedRows())
                out << i.row();
            std::sort(out.begin(), out.end());
            return out;
        }
    };

private slots:
    // One window is enough: page() hands out all three pages, including the two that were not
    // activated. An empty list means that no control lacks a name.
    void thePagesAreNamedForScreenReaders() {
        Env e(FigureWindow::SAListTab);
        for (auto page : {FigureWindow::SAListTab, FigureWindow::FormationsTab, FigureWindow::QATab})
            QCOMPARE(unnamedControls(e.window->page(page)), QStringList());
    }

    // Takes one ability through refusal, creation, renaming and deletion of another. The list
    // stays sorted throughout, so the row of an ability changes with its name while its rowid
    // stays the same.
    void abilities() {
        Env e(FigureWindow::SAListTab);
        QCOMPARE(e.rows("SALister"), (QStringList{"Blitz 'Fast'", "Scout"}));
        // With nothing selected there is nothing to update or delete, so both buttons start
        // disabled.
        QVERIFY(!e.enabled("BevelButton18") && !e.enabled("BevelButton19"));

        // A name of one letter, blanks around it or not, is refused.
        e.type("SANameEdit", " X ");
        e.click("BevelButton17");
        QCOMPARE(e.ui().messages.last().title, QStringLiteral("Could not save!"));
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("Correct SA name missing"));
        QCOMPARE(e.ui().beeps, 1);
        QVERIFY(e.get<QLineEdit>("SANameEdit")->hasFocus());

        e.type("SANameEdit", "Armor Piercing");
        e.type("SAExplainText", "Ignores cover.");
        e.click("BevelButton17");
        // The new ability has the highest rowid but appears at row 0, because the list is ordered
        // by name.
        QCOMPARE(e.rows("SALister"), (QStringList{"Armor Piercing", "Blitz 'Fast'", "Scout"}));
        QVERIFY(e.get<QLineEdit>("SANameEdit")->text().isEmpty());
        QVERIFY(e.get<QPlainTextEdit>("SAExplainText")->toPlainText().isEmpty());

        e.select("SALister", 0);
        QCOMPARE(e.get<QLineEdit>("SANameEdit")->text(), QStringLiteral("Armor Piercing"));
        QCOMPARE(e.get<QPlainTextEdit>("SAExplainText")->toPlainText(), QStringLiteral("Ignores cover."));
        QVERIFY(e.enabled("BevelButton18") && e.enabled("BevelButton19"));
        e.type("SANameEdit", "Tank Hunter");
        e.click("BevelButton18");
        // Renaming moves the ability from row 0 to row 2, and the selection has to follow it there
        // instead of staying on row 0.
        QCOMPARE(e.rows("SALister"), (QStringList{"Blitz 'Fast'", "Scout", "Tank Hunter"}));
        QCOMPARE(e.selected("SALister"), QList<int>{2});
        // The fixture has two abilities, so the new one got rowid 3. The update must keep that
        // rowid and also renew the sort text, or the list order would still follow the old name.
        QCOMPARE(e.text("SELECT SortText FROM SATable WHERE rowid=3"), "Tank Hunter");

        // Deleting an ability that figures use: at once, without a question.
        e.select("SALister", 0);
        // The earlier refusal already left a message, so the count is compared before and after
        // instead of being tested for zero.
        const int before = int(e.ui().messages.size());
        e.click("BevelButton19");
        QCOMPARE(int(e.ui().messages.size()), before);
        QCOMPARE(e.rows("SALister"), (QStringList{"Scout", "Tank Hunter"}));
        QCOMPARE(e.scalar("SELECT count(*) FROM SATable WHERE rowid=1"), 0);
        // Figure 14 still lists ability 1 although its row in SATable is gone: the deletion leaves
        // the figure's own list as it was.
        QCOMPARE(e.text("SELECT SAList FROM FigureTable WHERE rowid=14"), "1");
    }

    // Follows one formation from refused input to deletion. The lines are edited in a working copy
    // that reaches FormationLineTable when the formation is updated, so the test compares the list
    // on the page and the table separately.
    void formations() {
        Env e(FigureWindow::FormationsTab);
        // The cast gives access to sideID(), which shows the side the page itself holds and not
        // just the state of the radio button.
        auto *page = static_cast<FormationsPage *>(e.window->page(FigureWindow::FormationsTab));
        QVERIFY(e.rows("FormationList").isEmpty()); // the small catalog has no formation tables yet
        auto *armies = e.get<QComboBox>("FormationArmyPopup");
        QCOMPARE(armies->itemText(0), QStringLiteral("Neutral:Alpine Corps"));
        QCOMPARE(e.rows("FormationFigureList"), QStringList{"Mountain Gun"});
        // These controls work on a selected formation, so they stay off until one exists and is
        // selected. The button that creates a formation is not among them.
        for (const char *off : {"FormationArmyPopup", "FormationFigureList", "FormationLineList", "UpdateFigButton1",
                                "DeleteFigButton1", "DeleteFigButton11", "FormPlus", "FormPlus1"})
            QVERIFY2(!e.enabled(off), off);

        // Failed checks beep and move the focus, without a message.
        e.type("FormationNationality", "Union");
        e.type("FormationName", "Rifle Company");
        e.type("FormationCost", "80");
        e.type("FormationYear", "1938");
        // The year 1938 is the refused value here; with 1943 and the other fields unchanged the
        // same click succeeds further down.
        e.click("NewFigButton1");
        QCOMPARE(e.ui().beeps, 1);
        QVERIFY(e.ui().messages.isEmpty());
        QVERIFY(e.get<QLineEdit>("FormationYear")->hasFocus());

        e.type("FormationYear", "1943");
        e.type("FlavorText", "Steady men.");
        // A screen reader chooses the side by its toggle action, without a click.
        QVERIFY(screenReaderToggle(e.get<QRadioButton>("SideRadio1")));
        // The page must learn of the side from the toggle itself. If it listened for clicks alone,
        // the button would look checked while the page kept the old side.
        QCOMPARE(page->sideID(), 1);
        e.click("NewFigButton1");
        QCOMPARE(e.rows("FormationList"), QStringList{"Union: Rifle Company (80)"});
        // Side, year and cost are joined into one text, so a single comparison covers all three
        // columns. A second row in the table would go unnoticed here, but the list above shows one
        // formation.
        QCOMPARE(e.text("SELECT Side || ' ' || year || ' ' || Cost FROM FormationsTable"), "1 1943 80");
        // The new formation is selected, still without lines.
        QCOMPARE(e.selected("FormationList"), QList<int>{0});
        QVERIFY(e.rows("FormationLineList").isEmpty());
        QVERIFY(e.enabled("FormationArmyPopup") && e.enabled("FormationLineList"));

        // Lines: the same figure twice is one line of 2; a double click moves too.
        armies->setCurrentIndex(armies->findText("Allies:Union"));
        // By the encoded names: "U2Fi..." (Sable) comes before "Umlm..." (Rifle).
        QCOMPARE(e.rows("FormationFigureList"), (QStringList{"Jay Car", "Jay Car", "Sable Tank", "Rifle Squad"}));
        QTreeView *figures = e.list("FormationFigureList");
        // Two figures are called "Jay Car", so the name cannot identify the one added later. The
        // id is read from row 0, the row that is selected for adding below.
        const qint64 jayCar =
            figures->model()->index(0, 0).data(TagRole + tags::FormationFigures::FigureId).toLongLong();
        e.select("FormationFigureList", e.rowOf("FormationFigureList", "Rifle Squad"));
        e.click("DeleteFigButton11");
        e.click("DeleteFigButton11");
        // Mouse events for an item view go to its viewport, so the test needs the item's rectangle
        // in viewport coordinates and aims at its centre.
        const QRect sable =
            figures->visualRect(figures->model()->index(e.rowOf("FormationFigureList", "Sable Tank"), 0));
        // The single click has to come first: Qt's item views treat a double click on an item that
        // was not the last one pressed as a plain press, and the figure would not move.
        QTest::mouseClick(figures->viewport(), Qt::LeftButton, {}, sable.center());
        QTest::mouseDClick(figures->viewport(), Qt::LeftButton, {}, sable.center());
        e.select("FormationFigureList", 0);
        e.click("DeleteFigButton11");
        // Before saving, the lines stand in the order in which they were added; column 1 holds the
        // amounts. Two clicks on "Rifle Squad" gave one line of 2.
        QCOMPARE(e.rows("FormationLineList"), (QStringList{"Rifle Squad", "Sable Tank", "Jay Car"}));
        QCOMPARE(e.rows("FormationLineList", 1), (QStringList{"2", "1", "1"}));
        QCOMPARE(e.scalar("SELECT count(*) FROM FormationLineTable"), 0); // nothing written yet
        e.select("FormationLineList", 2);
        QVERIFY(e.enabled("FormPlus") && e.enabled("FormPlus1"));
        e.click("FormPlus");
        e.click("FormPlus");
        e.click("FormPlus1");
        // Jay Car started at 1, so two clicks up and one down leave 1 + 2 - 1 = 2. The other lines
        // keep their amounts.
        QCOMPARE(e.rows("FormationLineList", 1), (QStringList{"2", "1", "2"}));
        e.select("FormationLineList", 1);
        e.click("FormPlus1"); // a line of 1 goes
        QCOMPARE(e.rows("FormationLineList"), (QStringList{"Rifle Squad", "Jay Car"}));
        // Sable Tank is added again so that three lines are stored: Rifle Squad 2, Jay Car 2 and
        // Sable Tank 1. The failing update further down needs a line for this figure.
        e.select("FormationFigureList", e.rowOf("FormationFigureList", "Sable Tank"));
        e.click("DeleteFigButton11");

        // A name check on update only moves the focus.
        e.type("FormationName", "R");
        e.click("UpdateFigButton1");
        // The count is still 1 from the refused year, which shows that this check does not beep,
        // unlike the one for a new formation.
        QCOMPARE(e.ui().beeps, 1);
        QVERIFY(e.get<QLineEdit>("FormationName")->hasFocus());
        e.type("FormationName", "Rifle Company");
        e.click("UpdateFigButton1");
        QVERIFY(e.ui().messages.isEmpty());
        QCOMPARE(e.scalar(QStringLiteral("SELECT Amount FROM FormationLineTable WHERE FigureID=%1").arg(jayCar)), 2);
        // Figure 13 is Rifle Squad and 176 is Sable Tank. The inner query sorts by id so that the
        // joined text has a fixed order, "13x2,176x1".
        QCOMPARE(e.text("SELECT group_concat(FigureID || 'x' || Amount) FROM (SELECT * FROM FormationLineTable WHERE "
                        "FigureID IN (13, 176) ORDER BY FigureID)"),
                 "13x2,176x1");
        QCOMPARE(e.scalar("SELECT count(*) FROM FormationLineTable"), 3);
        // The formation stays selected, with its stored lines by their encoded names.
        QCOMPARE(e.selected("FormationList"), QList<int>{0});
        // After saving, the lines are no longer in the order of adding, so row 0 is now Jay Car.
        // The steps below rely on that.
        QCOMPARE(e.rows("FormationLineList"), (QStringList{"Jay Car", "Sable Tank", "Rifle Squad"}));

        // An update that fails keeps the catalog and the working copy as they were.
        QCOMPARE(e.db().execute("CREATE TRIGGER refuse_line BEFORE INSERT ON FormationLineTable WHEN NEW.FigureID=176 "
                                "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"),
                 0);
        e.select("FormationLineList", 0);
        e.click("FormPlus");
        e.type("FormationCost", "95");
        e.click("UpdateFigButton1");
        QCOMPARE(e.ui().messages.last().title, QStringLiteral("Could not save!"));
        QVERIFY(e.ui().lastMessage().contains("refused by test"));
        // Jay Car shows 3 in the working copy, and the typed cost of 95 also stays, so the user
        // can try again without entering everything anew.
        QCOMPARE(e.rows("FormationLineList", 1), (QStringList{"3", "1", "2"}));
        QCOMPARE(e.get<QLineEdit>("FormationCost")->text(), QStringLiteral("95"));
        QCOMPARE(e.scalar("SELECT Cost FROM FormationsTable"), 80);
        // The stored amounts are still 2 + 1 + 2 = 5 and the cost is still 80. With the change to
        // Jay Car kept, the sum would be 6; with a line lost, it would be smaller.
        QCOMPARE(e.scalar("SELECT sum(Amount) FROM FormationLineTable"), 5);

        // "New" empties the form and deselects; "Delete" asks first.
        e.click("CleanFormButton");
        QVERIFY(e.selected("FormationList").isEmpty());
        QVERIFY(e.rows("FormationLineList").isEmpty());
        QVERIFY(e.get<QLineEdit>("FormationName")->text().isEmpty());
        QVERIFY(!e.enabled("FormationFigureList"));
        // Selecting the formation again must fill the emptied form from the database, including
        // the side.
        e.select("FormationList", 0);
        QCOMPARE(e.get<QLineEdit>("FormationYear")->text(), QStringLiteral("1943"));
        QVERIFY(e.get<QRadioButton>("SideRadio1")->isChecked());
        // The answers are button positions, used up in order: 1 is "Cancel" for the first click on
        // delete, 0 is "Delete formation" for the second.
        e.ui().messageAnswers << 1 << 0;
        e.click("DeleteFigButton1");
        const MessageRequest asked = e.ui().messages.last();
        QCOMPARE(asked.title, QStringLiteral("Deletion Warning!"));
        QCOMPARE(asked.message, QStringLiteral("Are you sure?"));
        QCOMPARE(asked.explanation, QStringLiteral("Deleting this formation cannot be undone."));
        QCOMPARE(asked.buttons, (QStringList{"Delete formation", "Cancel"}));
        // The first answer was "Cancel", so the formation must still be there.
        QCOMPARE(e.scalar("SELECT count(*) FROM FormationsTable"), 1);
        e.click("DeleteFigButton1");
        QVERIFY(e.rows("FormationList").isEmpty());
        QCOMPARE(e.scalar("SELECT count(*) FROM FormationsTable"), 0);
        // The lines go together with their formation; otherwise rows without an owner would be
        // left in the table.
        QCOMPARE(e.scalar("SELECT count(*) FROM FormationLineTable"), 0);
        QVERIFY(!e.enabled("FormationLineList"));
    }

    // Checks how an entry is tied to types and abilities by ids stored between slashes, then looks
    // at a new entry from the side of a figure. List rows are not ids: Infantry is row 0 but type
    // 2, and Tank is row 1 but type 1.
    void questionsAndAnswers() {
        Env e(FigureWindow::QATab);
        QCOMPARE(e.rows("QATypeList"), (QStringList{"Infantry", "Tank"}));
        QCOMPARE(e.rows("QASAList"), (QStringList{"Blitz 'Fast'", "Scout"}));
        QCOMPARE(e.rows("QAList"), (QStringList{"Q1", "Q2", "Q3", "Q4"}));
        QVERIFY(!e.enabled("UpdateQAButton") && !e.enabled("DeleteQAButton"));

        // Selecting an entry selects exactly its types and abilities.
        e.select("QAList", 0); // types /1/
        // Type 1 is Tank, which stands at row 1 because the types are listed by name.
        QCOMPARE(e.selected("QATypeList"), QList<int>{1});
        QVERIFY(e.selected("QASAList").isEmpty());
        QCOMPARE(e.get<QLineEdit>("QAHeaderfield")->text(), QStringLiteral("Q1"));
        e.select("QAList", 1); // abilities /2/
        QVERIFY(e.selected("QATypeList").isEmpty());
        QCOMPARE(e.selected("QASAList"), QList<int>{1});

        // Each row breaks one rule and meets those checked before it: a label of one letter
        // between blanks, a text of nine characters, and an entry with neither type nor ability.
        // The last has no single field to return to, so its focus is null.
        const struct {
            const char *label, *text;
            bool link;
            const char *message, *focus;
        } refused[] = {
            {" Q ", "Long enough text", true, "No QA header entered", "QAHeaderfield"},
            {"Tanks", "123456789", true, "More QA text needs to be entered", "QATextField"},
            {"Tanks", "Long enough text", false, "Neither an SA, nor a Type is selected, try again.", nullptr}};
        for (const auto &r : refused) {
            // Starting afresh each round also has to drop the type picked in the round before.
            // Otherwise the third entry would still have a link and would not be refused for
            // lacking one.
            e.click("NewQAButton");
            e.type("QAHeaderfield", r.label);
            e.type("QATextField", r.text);
            if (r.link)
                e.select("QATypeList", 0);
            e.click("SaveAsNewQAButton");
            QCOMPARE(e.ui().messages.last().title, QStringLiteral("Could not save!"));
            QCOMPARE(e.ui().lastMessage(), QString::fromLatin1(r.message));
            if (r.focus)
                QVERIFY(e.get<QWidget>(r.focus)->hasFocus());
        }
        // The fixture has four entries, so none of the three refused ones was stored.
        QCOMPARE(e.scalar("SELECT count(*) FROM QATable"), 4);

        // "Tank" (type 1) and "Scout" (ability 2) picked.
        e.click("NewQAButton");
        e.type("QAHeaderfield", "Scouting tanks");
        e.type("QATextField", "Q: Does it?\nA: It does.");
        e.select("QATypeList", 1);
        e.select("QASAList", 1);
        e.click("SaveAsNewQAButton");
        QCOMPARE(e.rows("QAList").last(), QStringLiteral("Scouting tanks"));
        QVERIFY(e.selected("QATypeList").isEmpty() && e.get<QLineEdit>("QAHeaderfield")->text().isEmpty());
        QCOMPARE(e.text("SELECT TypeList || ' ' || SAList FROM QATable WHERE rowid=5"), "/1/ /2/");

        e.select("QAList", 4);
        // Adds Infantry to the Tank that selecting the entry has already marked. Without add, Tank
        // would be dropped and the stored list would be "/2/".
        e.select("QATypeList", 0, true);
        e.click("UpdateQAButton");
        // The ids stand in the order of the list rows: Infantry (2) at row 0, then Tank (1) at row
        // 1.
        QCOMPARE(e.text("SELECT TypeList FROM QATable WHERE rowid=5"), "/2/1/");
        e.select("QAList", 4);
        QCOMPARE(e.selected("QATypeList"), (QList<int>{0, 1}));

        // The stat window of a figure of type 2 (Rifle Squad) shows the entry.
        e.f.app->ShowGlobalInspector(13);
        QPointer<GlobalStatShowWindow> stats;
        // The call that opens the stat window is not used for a result here, so the window is
        // looked up among the application's top-level widgets by its type.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GlobalStatShowWindow *>(w))
                stats = g;
        QVERIFY(stats);
        // The figure's data may arrive only after the window is shown. Waiting for a filled field
        // makes sure that the figure is loaded before the Q&A button is pressed.
        QTRY_VERIFY(!child<QLabel>(stats, "SpeedStat")->text().isEmpty());
        QTest::mouseClick(child<QPushButton>(stats, "ShowQAButton"), Qt::LeftButton);
        // The label must stand on its own line directly above the text of the entry.
        QVERIFY(child<QTextEdit>(stats, "SAField")->toPlainText().contains("Scouting tanks\nQ: Does it?"));
        stats->close();

        e.select("QAList", 4);
        e.click("DeleteQAButton");
        QCOMPARE(e.rows("QAList").size(), 4);
        QVERIFY(e.selected("QATypeList").isEmpty());
        QCOMPARE(e.scalar("SELECT count(*) FROM QATable WHERE rowid=5"), 0);
    }

    // Opens the SA-pedia from the start screen and checks the link between its two lists: the
    // selected ability decides the name, the text and the figures shown. It needs the start screen
    // and the program's own window wiring, so it does not use Env.
    void saPedia() {
        AppFixture f;
        // Preferences and catalog are written before the application is made, and the windows are
        // wired before Open().
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        ProgramSetup::wireWindows(f.make());
        f.app->Open(false);
        {
            // Ability 12 holds the digits of 1; a figure that has only 12 is not a user of 1.
            Database &db = f.app->Figures();
            // Both statements run before the SA-pedia is opened, so its list has three abilities:
            // the two of the fixture and "march". The new one has no text (NULL).
            QCOMPARE(db.execute("INSERT INTO SATable (rowid, Header, Text, SortText) VALUES (12, 'bWFyY2g=', NULL, "
                                "'march'); UPDATE FigureTable SET SAList='12' WHERE rowid=13"),
                     0);
        }
        QVERIFY(child<QToolButton>(f.app->startScreen(), "SAPdeiaButton")->isEnabled());
        QTest::mouseClick(child<QToolButton>(f.app->startScreen(), "SAPdeiaButton"), Qt::LeftButton);
        QPointer<SAPediaWindow> w = SAPediaWindow::shared();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("SA-pedia"));
        f.app->windowOpeners.saPedia();
        // Asking for the SA-pedia a second time must bring back the same window, not make another.
        QCOMPARE(SAPediaWindow::shared(), w.data());
        QCOMPARE(unnamedControls(w), QStringList());

        auto *abilities = child<QTreeView>(w, "SAList");
        auto *uses = child<QTreeView>(w, "UnitUsesList");
        QCOMPARE(abilities->model()->rowCount(), 3);
        abilities->setFocus();
        // Typing picks the first ability starting with the letter, in either case.
        QTest::keyClick(abilities, Qt::Key_M);
        QCOMPARE(abilities->currentIndex().data().toString(), QStringLiteral("march"));
        QCOMPARE(child<QLineEdit>(w, "SAName")->text(), QStringLiteral("march"));
        QCOMPARE(uses->model()->rowCount(), 1);
        QCOMPARE(uses->model()->index(0, 0).data().toString(), QStringLiteral("Set:3 (13/60) Rifle Squad"));
        QTest::keyClick(abilities, Qt::Key_B);
        QCOMPARE(child<QPlainTextEdit>(w, "SAText")->toPlainText(), QStringLiteral("Fast move"));
        // Ids in a figure's list must be compared as whole numbers: Rifle Squad has "12", and a
        // plain text search for "1" would count it as a third user.
        QCOMPARE(uses->model()->rowCount(), 2); // Jay Car and Pike Tank, not Rifle Squad
        QCOMPARE(uses->model()->index(1, 0).data(TagRole + tags::UnitUsesList::FigureId).toLongLong(), 12);
        QCOMPARE(uses->model()->index(1, 1).data().toString(), QStringLiteral("20"));
        // A letter no ability starts with leaves nothing selected; the arrows move as usual.
        QTest::keyClick(abilities, Qt::Key_Q);
        // The name field and the list of users must be emptied along with the selection, or they
        // would go on describing the ability picked before.
        QVERIFY(abilities->selectionModel()->selectedRows().isEmpty());
        QVERIFY(child<QLineEdit>(w, "SAName")->text().isEmpty());
        QCOMPARE(uses->model()->rowCount(), 0);
        QTest::keyClick(abilities, Qt::Key_S);
        QTest::keyClick(abilities, Qt::Key_Up);
        // The step up from "Scout" lands on "Blitz 'Fast'", not on "march": the name in small
        // letters comes after the capitalised ones, so the order is Blitz, Scout, march.
        QCOMPARE(abilities->currentIndex().data().toString(), QStringLiteral("Blitz 'Fast'"));
        w->close();
        // Closing also destroys the window, but possibly not until events are processed, so the
        // test waits for the QPointer to become null.
        QTRY_VERIFY(!w);
    }
};

// Supplies main() with an application object and runs each private slot as a test. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestCatalogRules)
#include "tst_catalogrules.moc"
