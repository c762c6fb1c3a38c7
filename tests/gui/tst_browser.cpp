// The database browser on temporary databases: the table list, running
// queries and statements, errors, the history and the windows' connections.
#include "common/ListRoles.h"
#include "devtools/BrowserWindow.h"
#include "devtools/QueryResultModel.h"
#include "devtools/SqlConsole.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zorv;
using gui::BrowserWindow;

namespace {

// Status text colours for a failed and a successful run. statusColour() is compared with them
// exactly, so a change of shade in the window has to be made here too.
const QColor Red(0xFF0000);
const QColor Green(0x288F38);

} // namespace

// Qt Test calls init() before and cleanup() after each test function, so a test starts with
// freshly filled tables and a new window. A test hands m_db to the window, sends SQL through run()
// and reads the outcome back through status(), statusColour() and data(). The directory m_dir is
// shared by all the tests and goes when the test object does.
class TestBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The tests' own connection, used to fill the tables. Members are destroyed in reverse order,
    // so the window goes before this connection and the connection before the directory that holds
    // its file.
    store::Database m_db;
    std::unique_ptr<BrowserWindow> w;

    // Finds a control of the window by type and object name, at any depth. A missing control ends
    // the whole program through qFatal, which is why callers use the result without a null check.
    template <typename T> T *child(const char *name) const {
        T *found = w->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString status() const { return child<QLabel>("StatusText")->text(); }
    QColor statusColour() const { return child<QLabel>("StatusText")->palette().color(QPalette::WindowText); }
    // Asks the view for its model at each call, so a check reads whatever model the view has at
    // that moment.
    QAbstractItemModel *data() const { return child<QTableView>("DataListBox")->model(); }

    // Types the text into SqlField and presses Return, as the developer does.
    void run(const QString &sql) {
        // The field is cleared first, since keyClicks adds to the text already there. The status
        // must read "Waiting..." before Return is pressed; a "Success!" or an error seen
        // afterwards therefore belongs to this run and is not left over from the one before.
        QLineEdit *field = child<QLineEdit>("SqlField");
        field->clear();
        QTest::keyClicks(field, sql);
        QCOMPARE(status(), QString("Waiting..."));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Makes a database file with a single table and returns its path. The connection used here is
    // local and ends with the function, so the caller opens the file itself.
    QString makeDb(const QString &name, const QString &table) {
        const QString path = m_dir.filePath(name);
        store::Database db;
        if (!db.open(path, store::Database::OpenMode::ReadWriteCreate) ||
            db.execute("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, name TEXT)") != 0)
            qFatal("cannot make %s", qPrintable(path));
        return path;
    }

private slots:
    void init() {
        const QString path = m_dir.filePath("browse.pdb");
        // The directory outlives a single test, so the previous test's file would still be here
        // and CREATE TABLE Figures would fail on it. Before the first test there is nothing to
        // remove, and the result is ignored.
        QFile::remove(path);
        QVERIFY(m_db.open(path, store::Database::OpenMode::ReadWriteCreate));
        // Gunner's cost is NULL so that a test can see how a missing value is shown, and NoteIdx
        // gives the table list something it has to leave out.
        QCOMPARE(m_db.execute("CREATE TABLE Figures (id INTEGER PRIMARY KEY, name TEXT, cost INTEGER);"
                              "INSERT INTO Figures VALUES (1, 'Scout', 12), (2, 'Gunner', NULL), (3, 'Medic', 9);"
                              "CREATE TABLE Notes (t TEXT); CREATE INDEX NoteIdx ON Notes (t);"),
                 0);
        w = std::make_unique<BrowserWindow>();
        w->show();
    }
    void cleanup() {
        // The window goes first, so nothing of it is left when the connection it was given is
        // closed.
        w.reset();
        m_db.close();
    }

    void tablesAndSchema() {
        QCOMPARE(w->objectName(), QString("BrowserWindow"));
        QCOMPARE(w->windowTitle(), QString("Untitled"));
        QCOMPARE(w->size(), QSize(500, 400));
        w->setDatabase(m_db);
        QCOMPARE(w->windowTitle(), QString("browse.pdb"));

        auto *tabs = child<QTabWidget>("TabPanel1");
        QCOMPARE(tabs->tabText(0), QString("Tables"));
        QCOMPARE(tabs->tabText(1), QString("SQL"));
        auto *list = child<QTableView>("TablesListBox");
        // The tester checks the model's consistency whenever the model signals a change and
        // reports a breach as a test failure. It lives until the end of the function, so it also
        // watches the reload after Later is made.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->model()->rowCount(), 2); // tables only, not the index
        QCOMPARE(list->model()->columnCount(), 2);
        QVERIFY(list->isColumnHidden(1));
        QCOMPARE(list->model()->index(0, 0).data().toString(), QString("Figures"));
        QCOMPARE(list->model()->index(1, 0).data().toString(), QString("Notes"));

        auto *schema = child<QPlainTextEdit>("SchemaField");
        list->selectRow(0);
        // SQLite keeps the text of a CREATE statement without its closing semicolon, so the
        // expected text is the one from init() less that character.
        QCOMPARE(schema->toPlainText(),
                 QString("CREATE TABLE Figures (id INTEGER PRIMARY KEY, name TEXT, cost INTEGER)"));
        list->selectRow(1);
        QCOMPARE(schema->toPlainText(), QString("CREATE TABLE Notes (t TEXT)"));
        list->clearSelection();
        QCOMPARE(schema->toPlainText(), QString());

        // A table made on the SQL tab shows up when the Tables tab is chosen again.
        tabs->setCurrentIndex(1);
        run("CREATE TABLE Later (x)");
        QCOMPARE(status(), QString("Success!"));
        tabs->setCurrentIndex(0);
        QCOMPARE(list->model()->rowCount(), 3);
        // Later comes after Notes, so the list isn't sorted by name: that would give Figures,
        // Later, Notes and put Notes in row 2.
        QCOMPARE(list->model()->index(2, 0).data().toString(), QString("Later"));
    }

    void queryShowsColumnsAndRows() {
        w->setDatabase(m_db);
        child<QTabWidget>("TabPanel1")->setCurrentIndex(1);
        QAbstractItemModelTester tester(data(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The leading blanks are deliberate: the text must still be taken for a query. ORDER BY id
        // fixes which figure stands in which row for the checks below.
        run("   SELECT name AS Who, cost FROM Figures ORDER BY id");
        QCOMPARE(status(), QString("Success!"));
        QCOMPARE(statusColour(), Green);
        QCOMPARE(data()->columnCount(), 2);
        QCOMPARE(data()->headerData(0, Qt::Horizontal).toString(), QString("Who"));
        QCOMPARE(data()->headerData(1, Qt::Horizontal).toString(), QString("cost"));
        QCOMPARE(data()->rowCount(), 3);
        QCOMPARE(data()->index(0, 0).data().toString(), QString("Scout"));
        QCOMPARE(data()->index(0, 1).data().toString(), QString("12"));
        QCOMPARE(data()->index(1, 1).data().toString(), QString()); // NULL
        QCOMPARE(child<QTableView>("DataListBox")->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

        // Every kind of query word, any case.
        run("pragma table_info(Figures)");
        // table_info returns a row for each column of the table, here id, name and cost. Its own
        // second column is headed "name", which the next check reads.
        QCOMPARE(data()->rowCount(), 3);
        QCOMPARE(data()->headerData(1, Qt::Horizontal).toString(), QString("name"));
        run("Explain Query Plan SELECT * FROM Figures");
        QCOMPARE(status(), QString("Success!"));
        // How many rows a query plan has is up to SQLite, so the check asks for at least one.
        QVERIFY(data()->rowCount() >= 1);

        // No rows: success, and the list is left empty.
        run("SELECT * FROM Figures WHERE id > 100");
        QCOMPARE(status(), QString("Success!"));
        QCOMPARE(data()->rowCount(), 0);
        // The headers go as well: an empty result leaves no columns, although the table has three.
        QCOMPARE(data()->columnCount(), 0);
    }

    void statementIsCommitted() {
        w->setDatabase(m_db);
        // Fills the list with three rows, so that the check after the UPDATE can tell whether they
        // were kept.
        run("SELECT * FROM Figures");
        run("  UPDATE Figures SET cost = 20 WHERE id = 2  ");
        QCOMPARE(status(), QString("Success!"));
        QCOMPARE(statusColour(), Green);
        QCOMPARE(data()->rowCount(), 3); // a statement leaves the last rows alone

        // A second connection sees the change, and a typed BEGIN does not keep the file locked.
        run("BEGIN; DELETE FROM Notes");
        QCOMPARE(status(), QString("Success!"));
        store::Database other;
        QVERIFY(other.open(m_db.path()));
        store::Statement st = other.prepare("SELECT cost FROM Figures WHERE id = 2");
        QVERIFY(st.next());
        QCOMPARE(st.toInt(0), 20);
        // This needs the write lock. If the typed BEGIN had left its transaction open, the insert
        // would return an error code and not 0.
        QCOMPARE(other.execute("INSERT INTO Notes VALUES ('x')"), 0);
    }

    void errorsAreShownInRed() {
        w->setDatabase(m_db);
        run("SELECT * FROM Missing");
        QCOMPARE(status(), QString("Error: no such table: Missing"));
        QCOMPARE(statusColour(), Red);
        QCOMPARE(data()->rowCount(), 0);
        run("DROP TABLE Missing");
        QCOMPARE(status(), QString("Error: no such table: Missing"));
        // Key 1 already belongs to Scout. SQLite names the column after this message, so just its
        // beginning is compared.
        run("INSERT INTO Figures VALUES (1, 'Twin', 1)");
        QVERIFY(status().startsWith("Error: UNIQUE constraint failed"));
        QCOMPARE(statusColour(), Red);

        // Typing turns the status back to black "Waiting...", and the window goes on.
        QTest::keyClick(child<QLineEdit>("SqlField"), Qt::Key_X);
        QCOMPARE(status(), QString("Waiting..."));
        QCOMPARE(statusColour(), QColor(Qt::black));
        run("select count(*) from Figures");
        // Still three rows: the refused insert of 'Twin' added nothing.
        QCOMPARE(data()->index(0, 0).data().toString(), QString("3"));
    }

    // A long error message is cut to the window, not the window widened to it.
    void longErrorsKeepTheWindowsSize() {
        w->setDatabase(m_db);
        const QSize before = w->size();
        // With a table name of 400 letters the status comes to 422 characters, 22 of them for
        // "Error: no such table: ".
        run("SELECT * FROM " + QString(400, 'x'));
        QVERIFY(status().startsWith("Error: no such table: xxxx"));
        QVERIFY(status().size() > 400); // whole, for the tooltip and a screen reader
        QCOMPARE(child<QLabel>("StatusText")->toolTip(), status());
        // Lets the event loop run, so a layout change that is still pending would show in the size
        // compared next.
        QTest::qWait(20);
        QCOMPARE(w->size(), before);
        QVERIFY(w->minimumSizeHint().width() < 500);
        QVERIFY(child<QPushButton>("GoButton")->geometry().right() < w->width());
    }

    // A large table is read in batches with the interface running in between;
    // the rows all arrive, in order, and "Success!" shows when they have.
    void largeQueriesArriveInBatches() {
        // The recursive query counts from 1 to 5000, so in sorted order row r must hold r + 1.
        QCOMPARE(m_db.execute("CREATE TABLE Big (n INTEGER);"
                              "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000) "
                              "INSERT INTO Big SELECT i FROM c;"),
                 0);
        w->setDatabase(m_db);
        int turns = 0;
        QTimer ticker;
        // An interval of 0 fires whenever the event loop is idle. Adding the bool counts just the
        // ticks that come during fetching, so turns above 0 proves that events were handled
        // between batches.
        connect(&ticker, &QTimer::timeout, this, [&] { turns += w->isFetching(); });
        ticker.start(0);
        run("SELECT n FROM Big ORDER BY n");
        QVERIFY(w->isFetching());
        // run() returns after the first batch, with the rest still to come. The test therefore
        // needs RowsPerBatch to stay below 5000.
        QCOMPARE(data()->rowCount(), BrowserWindow::RowsPerBatch);
        QCOMPARE(status(), QString("Waiting..."));
        // Keeps the event loop going until the condition holds or the time limit passes; the
        // remaining batches arrive meanwhile.
        QTRY_VERIFY(!w->isFetching());
        QVERIFY(turns > 0);
        QCOMPARE(data()->rowCount(), 5000);
        QCOMPARE(data()->index(4999, 0).data().toString(), QString("5000"));
        QCOMPARE(status(), QString("Success!"));
        // A new statement while rows still arrive stops the reading.
        run("SELECT n FROM Big");
        run("SELECT count(*) FROM Big");
        QVERIFY(!w->isFetching());
        // Rows still coming from the stopped query would push the count above 1.
        QCOMPARE(data()->rowCount(), 1);
    }

    void historyKeepsEveryStatement() {
        w->setDatabase(m_db);
        auto *pop = child<QComboBox>("SQLPop");
        auto *field = child<QLineEdit>("SqlField");
        QCOMPARE(pop->count(), 0);
        const QString longQuery = "SELECT id, name, cost FROM Figures WHERE cost > 10";
        run(longQuery);
        // A statement that fails goes into the history too.
        run("DELETE FROM Nowhere");
        child<QPushButton>("GoButton")->click(); // the same again, by the button
        QCOMPARE(pop->count(), 3);
        // An entry shows the first 20 characters, here "SELECT id, name, cos", and keeps the whole
        // text under TagRole. "DELETE FROM Nowhere" has 19 and is shown uncut.
        QCOMPARE(pop->itemText(0), longQuery.left(20));
        QCOMPARE(pop->itemText(0).size(), 20);
        QCOMPARE(pop->itemData(0, TagRole).toString(), longQuery);
        QCOMPARE(pop->itemText(1), QString("DELETE FROM Nowhere"));
        QCOMPARE(pop->itemText(2), QString("DELETE FROM Nowhere"));

        child<QPushButton>("PushButton1")->click();
        QCOMPARE(field->text(), QString());
        QCOMPARE(child<QPushButton>("PushButton1")->text(), QString("Clear"));
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test
        // emits the signal itself. The field must get the whole statement, not the shortened
        // entry.
        pop->activated(0); // the user picks the first entry
        QCOMPARE(field->text(), longQuery);
    }

    void eachWindowHasItsOwnConnection() {
        const QString a = makeDb("alpha.pdb", "Alpha");
        const QString b = makeDb("beta.pdb", "Beta");
        store::Database dbA, dbB;
        QVERIFY(dbA.open(a));
        QVERIFY(dbB.open(b));
        // QPointer turns null when its window is deleted, which the end of the test relies on.
        // These windows are separate from w, so child() can't be used on them.
        QPointer<BrowserWindow> onCatalog = BrowserWindow::showFor(m_db);
        QPointer<BrowserWindow> onA = BrowserWindow::showFor(dbA);
        QPointer<BrowserWindow> onB = BrowserWindow::showFor(dbB);
        QCOMPARE(onCatalog->windowTitle(), QString("browse.pdb"));
        QCOMPARE(onA->windowTitle(), QString("alpha.pdb"));
        QCOMPARE(onB->windowTitle(), QString("beta.pdb"));
        QVERIFY(onA->database() != &dbA);
        QVERIFY(onA->database() != onB->database());
        QCOMPARE(onB->findChild<QTableView *>("TablesListBox")->model()->index(0, 0).data().toString(),
                 QString("Beta"));

        // The window goes on working after the connection it came from is closed.
        dbA.close();
        onA->findChild<QLineEdit *>("SqlField")->setText("INSERT INTO Alpha (name) VALUES ('kept')");
        onA->findChild<QPushButton *>("GoButton")->click();
        QCOMPARE(onA->findChild<QLabel *>("StatusText")->text(), QString("Success!"));

        for (BrowserWindow *window : {onCatalog.data(), onA.data(), onB.data()})
            window->close();
        // Closing must also delete the windows. The deletion may wait for the event loop, hence
        // the QTRY form.
        QTRY_VERIFY(!onCatalog && !onA && !onB);
    }

    // Qt Test runs queryWordsAreRecognised() once for each row here, and QFETCH picks the values
    // by column name.
    void queryWordsAreRecognised_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("query");
        QTest::newRow("select") << "select 1" << true;
        QTest::newRow("blanks and capitals") << "  \tSELECT 1" << true;
        QTest::newRow("pragma") << "PRAGMA user_version" << true;
        QTest::newRow("analyze") << "Analyze" << true;
        QTest::newRow("explain") << "explain select 1" << true;
        QTest::newRow("update") << "UPDATE t SET a = 1" << false;
        // The first word decides. WITH doesn't count as a query word, even when the statement ends
        // in a SELECT.
        QTest::newRow("with") << "WITH x AS (SELECT 1) SELECT * FROM x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void queryWordsAreRecognised() {
        QFETCH(QString, text);
        QFETCH(bool, query);
        QCOMPARE(devtools::isQueryText(text), query);
    }
};

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
