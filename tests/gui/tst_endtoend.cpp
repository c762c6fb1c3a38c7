// A player's first evening with the program, through its windows: a new player
// database from the start screen, the player sheet, a dozen figures added, one
// ranked, one disbanded, a unit's own stats and abilities, its stat window, and
// everything still there after closing and opening the database again.
#include "AppFixture.h"
#include "SampleCatalog.h"
#include "SamplePlayer.h"
#include "app/CatalogFiles.h"
#include "app/ProgramSetup.h"
#include "app/StartScreen.h"
#include "collection/PlayerDBWindow.h"
#include "collection/PlayerInfoSheet.h"
#include "collection/ScenarioListModel.h"
#include "common/FigureListModel.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "widgets/FigureList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

namespace {

// Plays one long session through the real widgets by clicking, typing and selecting, then checks
// the outcome in the list models and with SQL on the player database. The session is a chain: each
// step works on what the last one left, the ranked unit is found again by its name, and the first
// window must be gone before its file is opened again. A shorter test writes sample files and
// loads the scenario list from them without any window. Controls are found by object name, and an
// unknown name ends the program with that name instead of passing on a null pointer.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Returns the first visible player window, or null when there is none. The order of Qt's top-level
// list is not a rule to build on, so the result is clear only while a single player window is
// showing.
PlayerDBWindow *openWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<PlayerDBWindow *>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// Gives the first column of the first row, or -1 when the query yields no row. A count can't be
// negative, so -1 stands apart from a real answer of 0.
qint64 scalar(store::Database &db, const QString &sql) {
    store::Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

} // namespace

// Each test builds its files and objects as locals, so neither needs the other to have run.
class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void firstEvening() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QCOMPARE(sample::writeSampleCatalog(CatalogFiles::catalogPath(f.paths().dataDir), {{24, 36}}), QString());
        // The preferences are written before the application object is made, so they are in place
        // when it opens.
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.make();
        ProgramSetup::wireWindows(app);
        QVERIFY(app.Open(false));

        // New Player DB, named "untitled" in the dialog.
        const QString chosen = f.dir.filePath("untitled");
        // The answer is queued before the click because the click runs the button's handler before
        // it returns, and the file dialog is answered from this queue.
        f.interaction.fileAnswers.enqueue(chosen);
        QTest::mouseClick(child<QToolButton>(app.startScreen(), "NewPlayerButton"), Qt::LeftButton);
        QPointer<PlayerDBWindow> w = openWindow();
        QVERIFY(w);
        // The queued answer had no suffix; the program adds ".pdb" to it.
        QVERIFY(QFile::exists(chosen + ".pdb"));
        // The preference holds the path in encoded form, so it is decoded before the comparison.
        QCOMPARE(KelvoPictureStuff::B64ToString(app.Prefs().GetValueForKey("LASTOPENEDDB")), chosen + ".pdb");

        // The player sheet of a new database.
        QTRY_VERIFY(w->findChild<PlayerInfoSheet *>() && w->findChild<PlayerInfoSheet *>()->isVisible());
        // Looked up after the wait, since the sheet may appear some time after the window and the
        // search would then return null.
        auto *sheet = w->findChild<PlayerInfoSheet *>();
        child<QLineEdit>(sheet, "NameEdit")->setText("Alex Sample");
        child<QLineEdit>(sheet, "NickEdit")->setText("Sarge");
        QTest::mouseClick(child<QPushButton>(sheet, "Done_Button"), Qt::LeftButton);
        QTRY_VERIFY(!sheet->isVisible());

        // A dozen figures of the first set.
        auto *figList = child<FigureList>(w, "FigList");
        auto *add = child<QPushButton>(w, "AddButton");
        auto *roster = child<QTreeView>(w, "RoosterList");
        for (int i = 0; i < 12; ++i) {
            // Row 0 is right on every pass: an added figure leaves this list, so the next one
            // moves up. Twelve passes take the list from 24 rows to 12.
            figList->selectionModel()->setCurrentIndex(figList->model()->index(0, 0),
                                                       QItemSelectionModel::ClearAndSelect);
            // A click on a disabled button does nothing, so this check fails at the cause and not
            // later at the row count.
            QVERIFY(add->isEnabled());
            QTest::mouseClick(add, Qt::LeftButton);
        }
        QCOMPARE(roster->model()->rowCount(), 12);
        QCOMPARE(figList->model()->rowCount(), 24 - 12);

        auto select = [&](int row) {
            roster->selectionModel()->setCurrentIndex(roster->model()->index(row, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        // Rank the first unit, disband the last (confirming the deletion).
        select(0);
        // The name is kept because the row number may not last: ranking or deleting can reorder
        // the roster.
        const QString rankedName = roster->model()->index(0, 1).data().toString();
        // The value 4 is what the SQL checks look for in the Ranking column after reopening.
        child<QSlider>(w, "RankSlider")->setValue(4);
        select(11);
        f.interaction.messageAnswers.enqueue(0); // "Delete"
        QTest::mouseClick(child<QPushButton>(w, "DisbandUnitButton"), Qt::LeftButton);
        QCOMPARE(f.interaction.messages.last().message, QStringLiteral("Delete this from collection?"));
        QCOMPARE(roster->model()->rowCount(), 11);

        // Own stats and one ability for the ranked unit.
        const int rankedRow = [&] {
            for (int r = 0; r < roster->model()->rowCount(); ++r)
                if (roster->model()->index(r, 1).data().toString() == rankedName)
                    return r;
            return -1;
        }();
        select(rankedRow);
        QTest::mouseClick(child<QPushButton>(w, "UnitInfoEditButton"), Qt::LeftButton);
        child<QPlainTextEdit>(w, "UnitCommentEdit")->setPlainText("Winter camouflage");
        child<QCheckBox>(w, "UseStats")->setChecked(true);
        child<QLineEdit>(w, "SpeedEdit")->setText("5");
        child<QLineEdit>(w, "FDefEdit")->setText("6");
        child<QLineEdit>(w, "RDefEdit")->setText("4");
        // Fills ATStat0 to ATStat5 with 9 down to 4, so no two fields hold the same number.
        for (int i = 0; i < 6; ++i)
            child<QLineEdit>(w, qPrintable(QStringLiteral("ATStat%1").arg(i)))->setText(QString::number(9 - i));
        child<QComboBox>(w, "SANameCombo")->setEditText("Night Raider");
        child<QPlainTextEdit>(w, "SADescEdit")->setPlainText("Moves unseen at night.");
        QTest::mouseClick(child<QPushButton>(w, "SaveSAButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "SaveUnitInfoButton"), Qt::LeftButton);

        // Its stat window.
        select(rankedRow);
        QTest::mouseClick(child<QPushButton>(w, "ViewStatsButton"), Qt::LeftButton);
        QWidget *stats = nullptr;
        // The click returns no pointer to the new window, so it is searched for by object name
        // among the visible top-level widgets.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == "StatShowWindow" && t->isVisible())
                stats = t;
        QVERIFY(stats);
        QTRY_COMPARE(stats->windowTitle(), rankedName); // it loads a moment after opening
        stats->close();

        // Close and open again: everything was stored.
        const QString file = chosen + ".pdb";
        w->close();
        // The wait runs the event loop, which a deferred deletion needs, and the QPointer turns
        // null once the window is gone.
        QTRY_VERIFY(!w); // closing deletes the window and releases its connection
        QVERIFY(!app.isPlayerDatabaseOpen(file));
        QVERIFY(app.openPlayerWindow(file));
        QPointer<PlayerDBWindow> again = openWindow();
        QVERIFY(again);
        // A database that already has its player must not ask again: the sheet is either absent or
        // hidden.
        QVERIFY(!again->findChild<PlayerInfoSheet *>() || !again->findChild<PlayerInfoSheet *>()->isVisible());
        auto *roster2 = child<QTreeView>(again, "RoosterList");
        QCOMPARE(roster2->model()->rowCount(), 11);
        store::Database &db = again->GetDatabase();
        QCOMPARE(scalar(db, "SELECT count(*) FROM PlayerInfoTable"), 1);
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitsTable WHERE Ranking=4"), 1);
        QCOMPARE(scalar(db, "SELECT count(*) FROM UnitStatsTable"), 1);
        // 6 is what was typed into FDefEdit. The check before it proved that the table has one
        // row, so no WHERE is needed.
        QCOMPARE(scalar(db, "SELECT DefFront FROM UnitStatsTable"), 6);
        QCOMPARE(scalar(db, "SELECT count(*) FROM SATable"), 1);
        store::Statement comment = db.prepare("SELECT UnitComment FROM UnitsTable WHERE Ranking=4");
        QVERIFY(comment.next());
        QCOMPARE(KelvoPictureStuff::B64ToString(comment.text(0)), QStringLiteral("Winter camouflage"));
        delete again.data();
    }

    // The sample data read as the program reads its own: the scenarios name their creator.
    void sampleScenariosNameTheirCreator() {
        QTemporaryDir dir;
        const QString catalog = dir.filePath("Figures.mdb"), player = dir.filePath("Sample.pdb");
        QCOMPARE(sample::writeSampleCatalog(catalog, {{12}}), QString());
        sample::PlayerOptions options;
        options.scenarios = 2;
        // The player file is made from the catalog's path, so the catalog has to be written first.
        QCOMPARE(sample::writeSamplePlayer(player, catalog, options), QString());
        store::Database db;
        QVERIFY(db.open(player));
        collection::ScenarioListModel scenarios;
        QVERIFY(scenarios.load(db));
        QCOMPARE(scenarios.rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(scenarios.index(row, collection::ScenarioListModel::CreatedBy).data().toString(),
                     QString("Sample"));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
