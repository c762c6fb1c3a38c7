// The trading post page of the main window.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "app/Version.h"
#include "collection/Collection.h"
#include "collection/PlayerDBWindow.h"
#include "collection/TradeListModel.h"
#include "collection/TradingPost.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "widgets/FigureList.h"
#include "widgets/MilTab.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using collection::TradeListModel;
using store::Database;

// Each test builds its own Env, so every one starts with an empty trading list and one owned
// figure. Results are checked twice where it matters: in the model the page shows and in the table
// behind it.
class TestTradingPost : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // Static, so the nested Env can call it without a test object. A control that is missing
        // stops the run instead of returning null.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // A window on a player who owns catalog figure 12, on the trading post page.
    struct Env {
        // Outlives the window: the destructor body deletes w before the members are destroyed.
        AppFixture f;
        QPointer<PlayerDBWindow> w;
        Env() {
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            const QString file = fixture::makePlayer(QDir(f.dir.path()), "p.pdb", Version::shortVersion());
            {
                // The inner block ends this connection's life before the window opens the same
                // file.
                Database db;
                db.open(file);
                collection::FigureChoice fig;
                fig.figureId = 12;
                fig.armyId = 1;
                fig.setId = 1;
                collection::Collection::AddOneUnit(db, f.app->Figures(), fig, 1, 3);
            }
            w = PlayerDBWindow::OpenWindow(*f.app, file);
            // The null test comes first, so child() is not called on a window that failed to open.
            // Tab 4 is the trading post.
            if (!w || !child<MilTab>(w, "tabasco")->activateTab(4))
                qFatal("no trading post");
        }
        ~Env() { delete w.data(); }
        QTreeView *trades() { return child<QTreeView>(w, "TradeList"); }
        // qobject_cast gives null if the view holds a model of another class, so callers rely on
        // TradeList using a TradeListModel directly, with no proxy between.
        TradeListModel *model() { return qobject_cast<TradeListModel *>(trades()->model()); }
        // Sends the same two events a real drag ends with, to the viewport because item views take
        // drops there. Both are handled before sendEvent() returns, so the local mime data lives
        // long enough.
        void drop(qint64 figureId) {
            QMimeData mime;
            mime.setData("Trad", QByteArray::number(figureId));
            QWidget *target = trades()->viewport();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        }
        // Changes the selection but not the current index, so what a test sees afterwards comes
        // from the selection alone.
        void select(int row) {
            trades()->selectionModel()->select(model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // Returns the first column of the first row, or -1 when there is no row, which keeps a
        // missing entry apart from a stored 0. It reads through the window's own connection.
        qint64 scalar(const QString &sql) {
            store::Statement st = w->GetDatabase().prepare(sql);
            return st.next() ? st.integer(0) : -1;
        }
    };

private slots:
    void tabLoadsEveryCatalogFigure() {
        Env env;
        QCOMPARE(child<QStackedWidget>(env.w, "Pager")->currentIndex(), 4);
        FigureListModel *figures = child<FigureList>(env.w, "MyFigureList")->model();
        Database &catalog = env.f.app->Figures();
        // The expected count joins figures to their sets, so a figure whose set does not exist is
        // not expected in the list.
        store::Statement count =
            catalog.prepare("SELECT count(*) FROM FigureTable t1, SetTable t2 WHERE t2.rowid=t1.SetID");
        QVERIFY(count.next());
        QCOMPARE(figures->rowCount(), int(count.integer(0)));
        QCOMPARE(figures->rowAt(0).tag(1).toInt(), -1);
        // The same format that drop() puts in its mime data, which ties the simulated drops to
        // what the list really offers.
        QCOMPARE(figures->mimeTypes(), QStringList{"Trad"});
    }

    void droppingEntersOwnedAsOfferedAndRefusesDoubles() {
        Env env;
        // Watches the model from here on and reports broken row signals or indexes as test
        // failures, through the drops, the sorting and the check box edit.
        QAbstractItemModelTester tester(env.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        env.drop(12); // owned
        env.drop(13); // not owned
        // Figure 12 is already listed, so this drop is refused with a beep: three drops leave two
        // rows and one beep.
        env.drop(12);
        QCOMPARE(env.f.interaction.beeps, 1);
        QCOMPARE(env.model()->rowCount(), 2);
        QCOMPARE(env.model()->index(0, 0).data().toString(), QString("Pike Tank"));
        QCOMPARE(env.model()->index(0, 0).data(TagRole).toLongLong(), 12);
        QCOMPARE(env.model()->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Ownership decides the box on entry: 12 is in the collection and starts checked, 13 is
        // not and starts unchecked. Both rows are in drop order at this point.
        QCOMPARE(env.model()->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(env.model()->index(1, 2).data().toInt(), 1);
        QCOMPARE(env.scalar("SELECT count(*) FROM TradingTable"), 2);

        // Sorting by "I Have" puts the wanted figures first.
        env.trades()->sortByColumn(1, Qt::AscendingOrder);
        // Ascending order puts unchecked before checked, so 13 moves from row 1 to row 0. The edit
        // that follows addresses row 0 and therefore changes figure 13.
        QCOMPARE(env.model()->entry(0).figureId, 13);
        // Toggling the box is written at once.
        QVERIFY(env.model()->setData(env.model()->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(env.scalar("SELECT Selling FROM TradingTable WHERE FigureID=13"), 1);
    }

    void countsAndRemoval() {
        Env env;
        env.drop(13);
        auto *plus = child<QPushButton>(env.w, "Addtotradebutton");
        auto *minus = child<QPushButton>(env.w, "substractfromTradingList");
        // Dropping an entry does not select it, and without a selection the button has nothing to
        // act on.
        QVERIFY(!plus->isEnabled());
        env.select(0);
        QVERIFY(plus->isEnabled());
        // The count starts at 1 and the minus button does not take it lower; getting rid of an
        // entry is the remove button's job.
        minus->click();
        QCOMPARE(env.model()->entry(0).amount, 1);
        // Two clicks without selecting again take the count from 1 to 3, so the selection has to
        // survive each change.
        plus->click();
        plus->click();
        QCOMPARE(env.model()->index(0, 2).data().toInt(), 3);
        // No WHERE is needed while 13 is the single entry.
        QCOMPARE(env.scalar("SELECT Amount FROM TradingTable"), 3);
        minus->click();
        QCOMPARE(env.scalar("SELECT Amount FROM TradingTable"), 2);
        env.drop(14);
        // Row 0 is still 13, the first one dropped. Removing it moves 14 up to row 0, which the
        // last check relies on.
        env.select(0);
        child<QPushButton>(env.w, "RemovetradingItemButton")->click();
        QCOMPARE(env.scalar("SELECT count(*) FROM TradingTable"), 1);
        QCOMPARE(env.model()->entry(0).figureId, 14);
    }

    // Double clicks as the window system delivers them (press, release, press,
    // release on the window): a plain one keeps the entry; Control with the left
    // button, or the right button, removes the entry under the pointer, whether
    // it was selected before or not.
    void contextualDoubleClickRemovesTheEntry_data() {
        // Buttons and modifiers are stored as int, which needs no metatype of their own, and are
        // cast back at the click.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("selectedFirst");
        QTest::addColumn<bool>("removes");
        QTest::newRow("plain") << int(Qt::LeftButton) << int(Qt::NoModifier) << true << false;
        QTest::newRow("control, selected") << int(Qt::LeftButton) << int(Qt::ControlModifier) << true << true;
        QTest::newRow("control, not selected") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("right button") << int(Qt::RightButton) << int(Qt::NoModifier) << false << true;
    }
    void contextualDoubleClickRemovesTheEntry() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, selectedFirst);
        QFETCH(bool, removes);
        Env env;
        // Row rectangles and the window handle are dependable once the window is on screen and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(env.w));
        env.drop(13);
        env.drop(14);
        // Selects row 1, the entry that will be clicked. In the other cases nothing is selected,
        // so a removal there has to go by the pointer's position.
        if (selectedFirst)
            env.select(1);
        const QRect row = env.trades()->visualRect(env.model()->index(1, 0));
        // visualRect() is in viewport coordinates, but the click is sent to the window, so the
        // centre of the row is translated first.
        const QPoint at = env.trades()->viewport()->mapTo(env.w.data(), row.center());
        QTest::mouseDClick(env.w->windowHandle(), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(env.model()->rowCount(), removes ? 1 : 2);
        QCOMPARE(env.scalar("SELECT count(*) FROM TradingTable WHERE FigureID=14"), removes ? 0 : 1);
        // Figure 13 stays in every case, which shows that a removal hits the clicked row and not
        // the first one.
        QCOMPARE(env.scalar("SELECT count(*) FROM TradingTable WHERE FigureID=13"), 1);
    }

    // The headings are readable at the window's default size.
    void headingsShow() {
        Env env;
        QCOMPARE(child<FigureList>(env.w, "MyFigureList")->heading(), QString("Available Figures"));
        QHeaderView *header = env.trades()->header();
        // A section narrower than its size hint would cut its heading. The column number is the
        // failure message, so the log tells which one was too narrow.
        for (int c : {1, 2})
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(QString::number(c)));
        // pixelSize() returns -1 for a font set in points, so this also requires the size to be
        // given in pixels.
        QCOMPARE(env.trades()->font().pixelSize(), 11);
    }

    void clipboardText() {
        Env env;
        auto *copy = child<QPushButton>(env.w, "ClipListTrader");
        // With an empty list both headings are still written, with no lines under either.
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("\nI have the following figures for trading:\n\n\nI am looking for the following figures:\n"));
        env.drop(12);
        env.drop(13);
        env.drop(14);
        Database &db = env.w->GetDatabase();
        // Written straight to the table, without telling the model. The 3 and 0 pieces expected
        // below therefore require the button to use the stored amounts at the time of the click.
        db.execute("UPDATE TradingTable SET Amount=3 WHERE FigureID=13");
        // An amount of 0 keeps its line and takes the plural, as 3 does; the singular "piece"
        // appears for 1. Figure 12 is owned and lands under the offers, 13 and 14 under the wanted
        // figures.
        db.execute("UPDATE TradingTable SET Amount=0 WHERE FigureID=14");
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("\nI have the following figures for trading:\nRE Pike Tank 1 piece\n\n\n"
                         "I am looking for the following figures:\nUN Rifle Squad 3 pieces\nUN Jay Car 0 pieces\n"));
    }
};

// Creates the QApplication that the widgets and the clipboard depend on, then runs the private
// slots in the order they are declared.
QTEST_MAIN(TestTradingPost)
#include "tst_playerdbwindow_trading.moc"
