// Stat cards from the main window: "Show ROZ Card" enabled by the unit's own
// stats, the card window's size and copy, printing all cards to PDF, and the
// catalog editor's "Print Set" and "Print Maps".
#include "AppFixture.h"
#include "ArmyListData.h"
#include "PdfText.h"

#include "Version.h"
#include "cards/ROZCardWindow.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "collection/PlayerDBWindow.h"
#include "print/PrintJobStarter.h"
#include "store/KelvoPictureStuff.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;

namespace {

// Finds a control by type and object name below the given object. qFatal ends the program when
// there is none, so the result can be used unchecked.
template <typename T> T *child(QObject *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The folder of card templates, two levels above the fixtures. ZORV_FIXTURES_DIR must be a string
// literal from the build, because it is joined to the rest of the path at compile time.
const QString CardsSource = QStringLiteral(ZORV_FIXTURES_DIR "/../../resources/cards");

} // namespace

// The tests drive real windows, while a ScriptedInteraction stands in for the user: it hands out
// dialog answers from a queue, names the file to print to and records messages, beeps and dialogs.
// Most checks compare those records or the text of the finished PDF. Answers and file name must be
// set before the printing starts.
class TestCardWindow : public QObject {
    Q_OBJECT

    // A collection of `units` units (every other one Axis); the first two have
    // their own stats and abilities. The card templates of the program in extras.
    struct Env {
        // Declared first and so destroyed last: the application in it outlives the other members.
        AppFixture f;
        QString file;
        // Becomes null if the window is deleted elsewhere, so the delete in the destructor can't
        // hit it twice.
        QPointer<PlayerDBWindow> window;
        QList<qint64> units;
        // The order matters: templates, catalog and preferences are on disk before f.open() starts
        // the application, and the units are in the player file before open() shows it. With
        // templates false the extras folder is there but empty.
        explicit Env(int count = 3, bool templates = true) {
            const QString extras = f.paths().dataDir + QStringLiteral("/extras");
            QDir().mkpath(extras);
            if (templates)
                for (const char *name : {"hhraxis.jpg", "hhraxis.xml", "hhrallies.jpg", "hhrallies.xml"})
                    QFile::copy(CardsSource + QLatin1Char('/') + QLatin1String(name),
                                extras + QLatin1Char('/') + QLatin1String(name));
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.writePrefs({{QStringLiteral("USE_ROZ"), QStringLiteral("TRUE")}});
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), QStringLiteral("p.pdb"), Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player database");
            // Units 0, 2, 4 and so on are Axis. With a count of 5 that makes three Axis units and
            // two others, so both kinds of template are wanted.
            for (int i = 0; i < count; ++i)
                units << armylist::addUnit(db, {12, "Pike Tank", 1, 20, 1942, 1, i % 2 == 0, false, i + 1});
            namespace K = KelvoPictureStuff;
            // The smaller of 2 and count, so an empty collection gets no stats and units[i] stays
            // in range.
            for (int i = 0; i < std::min<int>(2, count); ++i) {
                // The first arg() fills both places marked %1 with the unit's id, and the second
                // fills %2 and %3 in one pass. SACount is 1 to agree with the single SATable row
                // added for the unit.
                const QString sql =
                    QStringLiteral(
                        "INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, "
                        "SACount, ROZWarZones) VALUES (%1, '4', 5, 3, '6', '5', '4', '9', '8', '7', 1, 'Europe');"
                        "INSERT INTO SATable (FigureID, Header, Text) VALUES (%1, '%2', '%3');")
                        .arg(units[i])
                        .arg(K::StringToB64(QStringLiteral("Blitz")),
                             K::StringToB64(QStringLiteral("Moves again after attacking.")));
                if (db.execute(sql) != 0)
                    qFatal("no stats");
            }
        }
        // The destructor's body runs before the members are destroyed, so the window is deleted
        // while its application still exists. Deleting null does nothing.
        ~Env() { delete window.data(); }
        PlayerDBWindow *open() {
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            return window;
        }
        ScriptedInteraction &ui() { return f.interaction; }
        // Makes the row current and selects it whole, dropping the earlier selection. Call open()
        // first. The tests count on rows in the order the units were made: 0 and 1 have stats of
        // their own, 2 has none.
        void select(int row) {
            auto *list = child<QTreeView>(window, "RoosterList");
            list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    };

private slots:
    void windowShowsTheCardHalfSizeAndCopiesItWhole() {
        QImage card(900, 600, QImage::Format_RGB32);
        card.fill(Qt::darkGreen);
        ROZCardWindow w(card);
        QCOMPARE(w.windowTitle(), QStringLiteral("ROZ Card"));
        QCOMPARE(w.size(), QSize(450, 300));
        QCOMPARE(child<QWidget>(&w, "PicCanvas")->size(), QSize(450, 300));
        // value(0) gives null for an empty menu, so the next line fails the test where an index
        // operator would go out of range.
        QAction *copy = child<QMenu>(&w, "CopyCMM")->actions().value(0);
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Copy Card to Clipbaord"));
        copy->trigger();
        // The clipboard holds the full 900 by 600 image, not the 450 by 300 shown in the window.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(900, 600));

        // The braces matter: with round brackets this line would declare a function and make no
        // window.
        ROZCardWindow blank{QImage()}; // a card without width opens, blank
        QCOMPARE(blank.width(), 450);
    }

    void showROZCardFollowsTheUnitsOwnStats() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        auto *show = child<QPushButton>(w, "ShowROZCard");
        QVERIFY(!show->isHidden()); // the ROZ preference is on
        env.select(2);              // no stats of its own
        QVERIFY(!show->isEnabled());
        env.select(0);
        QVERIFY(show->isEnabled());
        show->click();
        const QList<ROZCardWindow *> cards = w->childWindows().live<ROZCardWindow>();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->card().size(), QSize(850, 1195));
        // The width is set to 450 and the height follows the card's shape: 1195 * 450 / 850 is
        // 632.6, with the fraction dropped.
        QCOMPARE(cards[0]->size(), QSize(450, 632));
        QVERIFY(env.ui().messages.isEmpty());

        env.f.app->SetUseOwnStats(false); // the rule wants own stats switched on
        // Row 1 has stats of its own, so here it is the switched-off setting that disables the
        // button.
        env.select(1);
        QVERIFY(!show->isEnabled());
    }

    void printsEveryCardToPdf() {
        Env env(5);
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QTemporaryDir out;
        // One answer for the page setup and one for the print dialog, both accepted.
        env.ui().dialogAnswers = QQueue<bool>({true, true});
        env.ui().printToFile = out.filePath(QStringLiteral("cards.pdf"));
        child<QPushButton>(w, "PrintROZCardsButton")->click();
        QCOMPARE(w->printing().mPrintMode, int(PrintJobStarter::StatCards));
        QTRY_COMPARE(env.ui().printDialogs, 1);
        const QStringList pages = pdfPageTexts(env.ui().printToFile);
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.last().contains(QStringLiteral("Printed with Zorv Manager version")));
        QVERIFY(env.ui().messages.isEmpty());
        QCOMPARE(env.ui().beeps, 0);
    }

    void printWithoutTemplatesSaysSoOnce() {
        Env env(6, false);
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QTemporaryDir out;
        env.ui().dialogAnswers = QQueue<bool>({true, true});
        env.ui().printToFile = out.filePath(QStringLiteral("none.pdf"));
        w->DoPrintROZCards();
        QTRY_COMPARE(env.ui().printDialogs, 1);
        // One message for six units: the missing templates are reported for the run, not for each
        // card.
        QCOMPARE(env.ui().messages.size(), 1);
        QCOMPARE(env.ui().messages[0].message, QStringLiteral("No ROZ picture found in data."));
        QVERIFY(!QFile::exists(env.ui().printToFile));

        // Showing a card without templates: the message, then the beep.
        env.select(0);
        child<QPushButton>(w, "ShowROZCard")->click();
        QCOMPARE(env.ui().beeps, 1);
        // The second message comes from the button; the first is still there from the printing.
        // The single beep is the button's as well, or the printing's would make it two.
        QCOMPARE(env.ui().messages.size(), 2);
        QVERIFY(w->childWindows().live<ROZCardWindow>().isEmpty());
    }

    void printingAnEmptyCollectionBeeps() {
        Env env(0);
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        env.ui().dialogAnswers = QQueue<bool>({true, true});
        QTemporaryDir out;
        env.ui().printToFile = out.filePath(QStringLiteral("empty.pdf"));
        w->DoPrintROZCards();
        // With no units the run ends in a beep, and no file is left behind.
        QTRY_COMPARE(env.ui().beeps, 1);
        QVERIFY(!QFile::exists(env.ui().printToFile));
    }

    void catalogEditorPrintsTheSetAndTheMaps() {
        // No player collection is needed here, so the fixture is used directly and not through
        // Env. As there, the catalog must exist before open().
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        f.open();
        {
            namespace K = KelvoPictureStuff;
            QImage tile(300, 168, QImage::Format_RGB32);
            tile.fill(QColor(110, 140, 80));
            // The 2 stored as MarkedCorner is what the printed page must show as "lower left". The
            // block around the statement ends it before the editor window is made.
            store::Statement st = f.app->Figures().prepare(QStringLiteral(
                "INSERT INTO MapsTable (MapName, MapThumbnail, MarkedCorner, MapSort) VALUES (?, ?, 2, 'a')"));
            st.bind(1, K::StringToB64(QStringLiteral("Village"))).bind(2, K::PictureToString(tile));
            QCOMPARE(st.exec(), 0);
        }
        QPointer<FigureWindow> window = new FigureWindow(*f.app);
        window->show();
        QTemporaryDir out;
        // Three answers for two print runs: one page setup, then a print dialog for each run.
        f.interaction.dialogAnswers = QQueue<bool>({true, true, true});
        f.interaction.printToFile = out.filePath(QStringLiteral("set.pdf"));
        auto *sets = child<QComboBox>(window, "SetPopup");
        sets->setCurrentIndex(sets->findText(QStringLiteral("Base Set"), Qt::MatchContains));
        child<QPushButton>(window, "PrintSetButton")->click();
        QCOMPARE(window->mPrintMode, int(FigureWindow::PrintSetMode));
        // Read directly after the click, without QTRY: the dialogs must have been answered by the
        // time click() returns.
        QCOMPARE(f.interaction.pageSetups, 1);
        QCOMPARE(f.interaction.printDialogs, 1);
        const QStringList set = pdfPageTexts(f.interaction.printToFile);
        QCOMPARE(set.size(), 1);
        QVERIFY(set[0].contains(QStringLiteral("Pike Tank")));

        // A new file name, so that the maps are read from their own PDF and not from the set's.
        f.interaction.printToFile = out.filePath(QStringLiteral("maps.pdf"));
        child<QPushButton>(window, "PrinMapsButton")->click();
        QCOMPARE(f.interaction.pageSetups, 1); // the page setup is kept for the run
        QCOMPARE(f.interaction.printDialogs, 2);
        const QStringList maps = pdfPageTexts(f.interaction.printToFile);
        QCOMPARE(maps.size(), 1);
        QVERIFY(maps[0].contains(QStringLiteral("Available maps")));
        QVERIFY(maps[0].contains(QStringLiteral("lower left")));
        // The window was given the application inside f, so it has to go before f leaves scope.
        delete window.data();
    }
};

QTEST_MAIN(TestCardWindow)
#include "tst_cardwindow.moc"
