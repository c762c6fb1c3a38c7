// The stat windows of a unit and of a catalog figure.
#include "fixtures/FixtureDb.h"

#include "ScriptedInteraction.h"
#include "cards/InspectorRegistry.h"
#include "collection/Collection.h"
#include "collection/FigListRows.h"
#include "collection/StatShowWindow.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace zorv;
using store::Database;

// Builds a small catalog and a player database once, adds one unit with its own stats to the
// latter, then opens stat windows on them and reads their labels back. The windows fill in after
// they open, so tests that check figures first wait in waitLoaded. A registry local to each test
// records which ids have an open window. An id that is already open gets a null pointer and a beep
// instead of a second window, and closing or deleting the window frees the id. The two flags
// passed to ShowInspector switch the same unit between catalog values and its own.
class TestStatWindows : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so both are destroyed before the folder holding their files is
    // removed.
    Database m_catalog, m_db;
    qint64 m_unit = 0;

    static QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }
    static QString field(QWidget *w) { return w->findChild<QTextEdit *>("SAField")->toPlainText(); }
    static bool waitLoaded(QWidget *w) {
        // An empty SpeedStat means the values have not arrived yet. qWaitFor keeps the event loop
        // running while it polls, for at most two seconds.
        return QTest::qWaitFor([w] { return !w->findChild<QLabel *>("SpeedStat")->text().isEmpty(); }, 2000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path()))));
        QVERIFY(m_db.open(fixture::makePlayer(QDir(m_dir.path()), "p.pdb", "1.0.12")));
        m_unit = collection::Collection::AddOneUnit(
            m_db, m_catalog, collection::figureFromRow(collection::readFigList(m_catalog, 1, {}).rows.at(1)), 1,
            3); // Pike Tank
        // The row is keyed by the unit's id, not by a catalog figure. Its values differ from the
        // catalog's on purpose: speed 9 against 4 and defence 1/2 against 5/3, so a test can tell
        // which source a window has read.
        m_db.execute(QString("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, "
                             "AT3, SACount, ROZWarZones) VALUES (%1, '9', 1, 2, '', '', '', '', '', '7', 1, 'East')")
                         .arg(m_unit));
        m_db.execute(QString("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (%1, 'TWluZQ==', "
                             "'T3du', 'Mine')")
                         .arg(m_unit));
    }

    void oneWindowPerUnit() {
        ScriptedInteraction ui;
        cards::InspectorRegistry registry;
        QPointer<gui::StatShowWindow> w = gui::StatShowWindow::ShowInspector(m_db, m_catalog, m_unit, {}, registry, ui);
        QVERIFY(w);
        QVERIFY(!gui::StatShowWindow::ShowInspector(m_db, m_catalog, m_unit, {}, registry, ui));
        QCOMPARE(ui.beeps, 1);
        QTest::mouseClick(w->findChild<QPushButton *>("BevelButton1"), Qt::LeftButton);
        // The window goes away through the event loop after the click, so the test retries until
        // the QPointer clears rather than checking once.
        QTRY_VERIFY(w.isNull());
        QVERIFY(!registry.isOpen(m_unit));
        QPointer<gui::StatShowWindow> again =
            gui::StatShowWindow::ShowInspector(m_db, m_catalog, m_unit, {}, registry, ui);
        QVERIFY(again);
        // Deleting the window directly, without its close button, has to free the id as well.
        delete again.data();
        QVERIFY(!registry.isOpen(m_unit));
    }

    void catalogValuesWhenOwnStatsAreOff() {
        ScriptedInteraction ui;
        cards::InspectorRegistry registry;
        QPointer<gui::StatShowWindow> w =
            gui::StatShowWindow::ShowInspector(m_db, m_catalog, m_unit, {false, false}, registry, ui);
        QVERIFY(waitLoaded(w));
        QCOMPARE(w->windowTitle(), QString("Pike Tank"));
        QCOMPARE(label(w, "SetStat"), QString("Base Set 12/60"));
        QCOMPARE(label(w, "TypeStat"), QString("Tank"));
        QCOMPARE(label(w, "AvailStat"), QString("Uncommon"));
        QCOMPARE(label(w, "SpeedStat"), QString("4"));
        QCOMPARE(label(w, "DefStat"), QString("5/3"));
        // A missing attack value shows as a dash, not as an empty label.
        QCOMPARE(label(w, "ATStat1"), QString("-"));
        QCOMPARE(label(w, "ATStat3"), QString("10"));
        // Listed 2 before 1: shown in that order.
        QVERIFY(field(w).startsWith("Scout\n \nBlitz 'Fast'\nFast move"));
        QVERIFY(!w->findChild<QFrame *>("ROZBox")->isVisible());
        // "?" shows the Q&A of type 1 and of abilities 2 and 1; "X" goes back.
        auto *qa = w->findChild<QPushButton *>("ShowQAButton");
        QTest::mouseClick(qa, Qt::LeftButton);
        QCOMPARE(qa->text(), QString("X"));
        QCOMPARE(field(w), QString("Q1\nA1\n\nQ2\nA2\n\n"));
        QTest::mouseClick(qa, Qt::LeftButton);
        QCOMPARE(qa->text(), QString("?"));
        QVERIFY(field(w).startsWith("Scout"));
        w->close();
        QTRY_VERIFY(w.isNull()); // deleted before the test's registry goes
    }

    void ownStatsWithWarZones() {
        ScriptedInteraction ui;
        cards::InspectorRegistry registry;
        QPointer<gui::StatShowWindow> w =
            gui::StatShowWindow::ShowInspector(m_db, m_catalog, m_unit, {true, true}, registry, ui);
        QVERIFY(waitLoaded(w));
        QCOMPARE(label(w, "SpeedStat"), QString("9"));
        QCOMPARE(label(w, "DefStat"), QString("1/2"));
        QCOMPARE(label(w, "ATStat0"), QString("-"));
        // AT3 is the one attack value filled in for the unit, and it lands in the last label,
        // ATStat5.
        QCOMPARE(label(w, "ATStat5"), QString("7"));
        QCOMPARE(label(w, "HRRWZ"), QString("East"));
        QVERIFY(w->findChild<QFrame *>("ROZBox")->isVisible());
        // The exact comparison also proves that the catalog's abilities, such as Scout, are not
        // mixed in with the unit's own.
        QCOMPARE(field(w), QString("Mine\nOwn\n\n"));
        w->close();
        QTRY_VERIFY(w.isNull()); // deleted before the test's registry goes
    }

    void missingUnitClosesTheWindow() {
        ScriptedInteraction ui;
        cards::InspectorRegistry registry;
        QPointer<gui::StatShowWindow> w = gui::StatShowWindow::ShowInspector(m_db, m_catalog, 4242, {}, registry, ui);
        // Nothing is clicked here: the window has to go by itself when the id has no unit, and
        // must not leave that id marked as open.
        QTRY_VERIFY(w.isNull());
        QVERIFY(!registry.isOpen(4242));
    }

    void catalogFigureWindow() {
        ScriptedInteraction ui;
        cards::InspectorRegistry registry;
        QPointer<gui::GlobalStatShowWindow> w =
            gui::GlobalStatShowWindow::ShowGlobalInspector(m_catalog, 13, {}, registry, ui);
        QVERIFY(w);
        QVERIFY(!gui::GlobalStatShowWindow::ShowGlobalInspector(m_catalog, 13, {}, registry, ui));
        QCOMPARE(ui.beeps, 1);
        QVERIFY(waitLoaded(w));
        QCOMPARE(w->windowTitle(), QString("Rifle Squad"));
        QCOMPARE(label(w, "SetStat"), QString("Base Set 13/60"));
        QCOMPARE(label(w, "ATStat3"), QString("-"));
        QCOMPARE(label(w, "DefStat"), QString("4/4"));
        // A figure without abilities leaves the field empty, yet its "?" button still finds a
        // question to show.
        QVERIFY(field(w).isEmpty());
        QTest::mouseClick(w->findChild<QPushButton *>("ShowQAButton"), Qt::LeftButton);
        QCOMPARE(field(w), QString("Q3\nA3\n\n"));
        w->close();
        QTRY_VERIFY(w.isNull()); // deleted before the test's registry goes
        QTRY_VERIFY(!registry.isOpen(13));
    }
};

QTEST_MAIN(TestStatWindows)
#include "tst_statwindows.moc"
