// The collection window's outputs as the user makes them: the web page sheets,
// the text export sheet and the ROZ stat file dialogs.
#include "fixtures/FixtureDb.h"
#include "fixtures/UnitRows.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "TemporaryHome.h"
#include "Version.h"
#include "app/FolderNameDialog.h"
#include "app/QtInteraction.h"
#include "collection/PlayerDBWindow.h"
#include "export/TextOutSheet.h"
#include "export/WebExportSheet.h"
#include "widgets/MilTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace zorv;
using namespace zorv::gui;
using fixture::Army;
using fixture::Unit;

namespace {

// Drives the collection window's export and import buttons with simulated clicks and checks the
// files, messages and opened addresses that result. The sheets block in exec(), so a test queues
// its scripted answers and arms a callback with whenShown first, then clicks; the callback works
// the sheet from inside that nested event loop. When the click returns the sheet is finished, and
// the results can be checked at once. Each test builds its own Env, with a temporary folder, a
// catalog and a player database, so no test depends on another's leftovers. A missing control or a
// failed setup ends the whole run through qFatal.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Runs fn on the dialog of type T once it is shown, while the caller waits in its exec().
template <typename T> void whenShown(QWidget *parent, std::function<void(T *)> fn) {
    // Polls because the sheet is created and shown inside the later click, which does not return
    // while the sheet is open. The callback must therefore be armed before that click. parent has
    // to outlive the timer, since the lambda keeps a plain pointer to it.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, parent, fn] {
        T *dialog = parent->findChild<T *>();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before fn runs: fn may process events itself, and a timer still ticking would
        // call it again on the same visible dialog. deleteLater is needed because this lambda, and
        // the fn it holds, belong to the timer's own connection and are still executing.
        poll->stop();
        poll->deleteLater();
        fn(dialog);
    });
    poll->start();
}

// The mouse events are delivered synchronously, so this returns after the button's handler has
// run. For a button that opens a modal sheet, that means after the sheet has closed. A disabled
// button ignores the click.
void click(QWidget *w, const char *name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Lists files, folders and hidden entries below dir as relative paths, so a leftover temporary
// folder shows up too. QDirIterator promises no order, hence the sort; without it two listings of
// the same folder could differ. Contents are not compared, which is why tests also read the page
// itself.
QStringList tree(const QString &dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A file that is missing or cannot be opened reads as empty, the same as a file without content.
QByteArray readAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The checks inside a whenShown lambda return from the lambda and not from the test, so several
// tests set a flag as the lambda's last step and verify it after the click.
class TestExportSheets : public QObject {
    Q_OBJECT

    // A window on "Collection.pdb" owning 60 units with pictures, and catalog
    // figure 12 on its trading list.
    struct Env {
        // Declared first, so it is destroyed last: the window is opened with this fixture's app
        // and must be gone before it.
        AppFixture f;
        // Turns null if the window is deleted elsewhere, which makes the delete in the destructor
        // harmless.
        QPointer<PlayerDBWindow> w;
        QString out; // where the outputs go
        // The order matters: the catalog is written into the data folder before the app opens, and
        // ROZ is switched on before the window is created. The export folder comes last and stays
        // apart from the databases, so tree(out) lists nothing but what a test put there.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
            f.app->SetUseROZ(true);
            const QString file = fixture::makePlayer(QDir(f.dir.path()), "Collection.pdb", Version::shortVersion());
            {
                // The inner block ends this setup connection before the window opens the same
                // file.
                store::Database db;
                db.open(file);
                const Army army{5, "Snowland", "SN", false, true, fixture::pictureString(Qt::blue, 48)};
                for (int i = 1; i <= 60; ++i) {
                    Unit u{army, QString("Unit %1").arg(i), i, 1 + i % 3, i % 3, 0, 2, i};
                    u.picture = fixture::pictureString(QColor::fromHsv(i * 6, 200, 200));
                    // Unit 1 is tied to catalog figure 12, the one on the trading list; the others
                    // get ids 1002 to 1060, so unit 2 has 1002. The ROZ test relies on both
                    // numbers.
                    u.figureId = i == 1 ? 12 : 1000 + i;
                    fixture::addUnit(db, u);
                }
                db.execute("INSERT INTO TradingTable VALUES (12, 1, 2)");
            }
            w = PlayerDBWindow::OpenWindow(*f.app, file);
            if (!w)
                qFatal("no window");
            out = f.dir.filePath("out");
            QDir().mkpath(out);
        }
        // Runs before the members are destroyed, so the window goes while f and its app still
        // exist.
        ~Env() { delete w.data(); }
        QString path(const QString &name) const { return QDir(out).filePath(name); }
    };

private slots:
    // Follows a roster export from the folder answer to the finished page, checking the sheet's
    // opening state, how its boxes depend on each other, and its layout while it runs.
    void webPageFromTheRosterOpensInTheBrowser() {
        Env env;
        // The folder is asked for before the sheet opens, so the answer must be queued before the
        // click.
        env.f.interaction.fileAnswers << env.path("Collection_web");
        // Set at the end of the lambda. If a check in there fails, the lambda returns early and
        // this stays false.
        bool checked = false;
        whenShown<WebExportSheet>(env.w, [&](WebExportSheet *sheet) {
            QCOMPARE(sheet->windowTitle(), QString("Exporting"));
            QCOMPARE(child<QLabel>(sheet, "expstat")->text(), QString("Exporting Webpage"));
            // The string lists the numbers of the ticked boxes. 7 is absent, so the click on
            // WCheck7 further down turns that option on.
            QCOMPARE(sheet->optionString(), QString("0;1;2;6;8;9;"));
            QVERIFY(!child<QProgressBar>(sheet, "ProgBar")->isVisible());
            // The unit count summary is offered only together with the army totals.
            auto *totals = child<QCheckBox>(sheet, "WCheck6");
            // Box 6 starts ticked, so the first click clears it and disables box 8; the second
            // click brings both back to where they were.
            totals->click();
            QVERIFY(!child<QCheckBox>(sheet, "WCheck8")->isEnabled());
            totals->click();
            QVERIFY(child<QCheckBox>(sheet, "WCheck8")->isEnabled());
            child<QCheckBox>(sheet, "WCheck7")->click();
            // The window stays while its sheet is open (also when the program is quit).
            QVERIFY(!env.w->close());
            // The progress bar shows in room kept for it: Cancel stays where it is.
            auto *cancel = child<QPushButton>(sheet, "IchangedMyMindButton");
            // Mapped into the sheet's coordinates, because a widget's own position is relative to
            // its direct parent and would miss a shift of that parent.
            const QRect cancelAt(cancel->mapTo(sheet, QPoint()), cancel->size());
            click(sheet, "StartExportButton");
            // Applies a pending layout change now. Layouts are otherwise redone when the event
            // loop next runs, and the comparison would see the old geometry.
            sheet->layout()->activate();
            QCOMPARE(QRect(cancel->mapTo(sheet, QPoint()), cancel->size()), cancelAt);
            QVERIFY(child<QProgressBar>(sheet, "ProgBar")->isVisible());
            QVERIFY(!child<QPushButton>(sheet, "StartExportButton")->isEnabled());
            checked = true;
        });
        // Blocks until the export is over, so the files and the opened address can be checked
        // without waiting.
        click(env.w, "makeWebpageButton");
        QVERIFY(checked);
        const QString index = env.path("Collection_web/index.html");
        QCOMPARE(env.f.interaction.openedUrls, QList<QUrl>{QUrl::fromLocalFile(index)});
        const QByteArray html = readAll(index);
        QVERIFY(html.contains("Rank:"));
        QVERIFY(html.contains("Unit 60"));
        // One more than the 60 units.
        QCOMPARE(QDir(env.path("Collection_web/img")).entryList(QDir::Files).size(), 61);
        QVERIFY(env.f.interaction.messages.isEmpty());
    }

    // The first export gives the reference; the second one, under the same name, is cancelled
    // while it runs and must leave folder listing and page bytes as they were.
    void cancelLeavesTheEarlierPageUntouched() {
        Env env;
        // An earlier export under the chosen name.
        env.f.interaction.fileAnswers << env.path("Collection_web") << env.path("Collection_web");
        whenShown<WebExportSheet>(env.w, [](WebExportSheet *sheet) { click(sheet, "StartExportButton"); });
        click(env.w, "makeWebpageButton");
        // Taken between the two exports, once the first click has returned and its files are
        // complete.
        const QStringList before = tree(env.out);
        const QByteArray page = readAll(env.path("Collection_web/index.html"));
        QVERIFY(!page.isEmpty());

        bool cancelled = false;
        // The window's own database object, so the lock taken in the lambda is held on that
        // connection.
        store::Database &db = env.w->GetDatabase();
        whenShown<WebExportSheet>(env.w, [&](WebExportSheet *sheet) {
            // A different option from the first run, so a page written in spite of the cancel
            // would not match the saved bytes.
            child<QCheckBox>(sheet, "WCheck7")->click();
            // The worker waits for the database while it is locked here, so
            // the cancel surely comes before it reaches its first unit.
            QCOMPARE(db.execute("BEGIN EXCLUSIVE"), 0);
            click(sheet, "StartExportButton");
            // Shows that the cancel below meets a running export and not one that has already
            // ended.
            QVERIFY(sheet->isRunning());
            click(sheet, "IchangedMyMindButton");
            // Releases the lock after the cancel, never before it, so that the worker can wake,
            // notice the cancel and finish.
            QCOMPARE(db.execute("COMMIT"), 0);
            cancelled = true;
        });
        // No message answer was queued, yet the sheet is expected to open: the scripted dialog's
        // default goes on with the replacement.
        click(env.w, "makeWebpageButton");
        QVERIFY(cancelled);
        QCOMPARE(tree(env.out), before);
        QCOMPARE(readAll(env.path("Collection_web/index.html")), page);
        QCOMPARE(env.f.interaction.openedUrls.size(), 1); // only the first page was opened
        // Only the question whether to replace it; cancelled, not failed.
        QCOMPARE(env.f.interaction.messages.size(), 1);
        QCOMPARE(env.f.interaction.messages[0].buttons.first(), QString("Replace"));
    }

    // The same page exported twice to one place: the dialog asks for a folder
    // name (in Documents, the database's name with "_web"), so the earlier
    // page's name can be given again; the user is asked before it is replaced.
    void exportTwiceIntoTheSamePlace() {
        Env env;
        // Made after Env and so destroyed before it, while the folder it lies in still exists.
        const TemporaryHome home(env.f.dir.path());
        const QString folder = QDir(home.documents).filePath("Collection_web");
        ScriptedInteraction &ui = env.f.interaction;
        // One answer for each of the three clicks on makeWebpageButton below.
        ui.fileAnswers << folder << folder << folder;
        whenShown<WebExportSheet>(env.w, [](WebExportSheet *sheet) { click(sheet, "StartExportButton"); });
        click(env.w, "makeWebpageButton");
        // Box 7 is off by default, so the first page has no rank. The second run turns it on, and
        // "Rank:" then proves that the page was really replaced.
        QVERIFY(!readAll(QDir(folder).filePath("index.html")).contains("Rank:"));

        whenShown<WebExportSheet>(env.w, [](WebExportSheet *sheet) {
            child<QCheckBox>(sheet, "WCheck7")->click();
            click(sheet, "StartExportButton");
        });
        click(env.w, "makeWebpageButton");
        // The path recorded here is the one suggested to the user, not the answer. It is the same
        // both times, so an existing page does not alter the suggestion.
        for (const ScriptedInteraction::FileDialog &asked : ui.fileDialogs) {
            QCOMPARE(asked.kind, ScriptedInteraction::FileDialog::Kind::NewFolder);
            QCOMPARE(asked.title, QString("Webpage Export"));
            QCOMPARE(asked.path, folder);
        }
        // One question for two exports: the first found no folder there and asked nothing.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].message, QString("\"Collection_web\" already holds a web page. Do you want to "
                                                 "replace it?"));
        QCOMPARE(ui.messages[0].buttons, (QStringList{"Replace", "Cancel"}));
        QVERIFY(readAll(QDir(folder).filePath("index.html")).contains("Rank:"));
        // Hidden entries are included, so a working or backup folder left beside the page would
        // fail this.
        QCOMPARE(QDir(home.documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Collection_web"});
        QCOMPARE(ui.openedUrls.size(), 2);

        // Not replacing it leaves it as it is, and no sheet opens.
        const QStringList before = tree(folder);
        // Index 1 is "Cancel" in the button list checked above.
        ui.messageAnswers << 1;
        click(env.w, "makeWebpageButton");
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY(!env.w->findChild<WebExportSheet *>());
        QCOMPARE(tree(folder), before);
    }

    // The real folder dialog takes the name of an existing folder as its
    // answer (a save dialog would go into it), and refuses a name with "/".
    void theFolderDialogChoosesAnEarlierExport() {
        Env env;
        const QString earlier = env.path("Collection_web");
        // The folder must exist beforehand, as the case under test is choosing a name that is
        // already taken.
        QVERIFY(QDir().mkpath(earlier));
        QString name;
        bool slashRefused = false;
        whenShown<FolderNameDialog>(env.w, [&](FolderNameDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Webpage Export"));
            auto *edit = child<QLineEdit>(dialog, "FolderNameEdit");
            QCOMPARE(edit->text(), QString("Collection_web"));
            QCOMPARE(dialog->place(), env.out);
            QCOMPARE(unnamedControls(dialog), QStringList());
            edit->setText("a/b");
            // Stored here and checked after the dialog has closed, so the lambda carries on to the
            // Save click whatever the result.
            slashRefused = !child<QPushButton>(dialog, "SaveFolderButton")->isEnabled();
            edit->setText("Collection_web");
            click(dialog, "SaveFolderButton");
        });
        // Called directly in place of the scripted interaction, so that the real dialog is shown.
        QtInteraction real;
        // Returns place and name joined, here the full path of the earlier export.
        name = real.chooseNewFolder(env.w, "Webpage Export", "Save your webpage export", earlier);
        QCOMPARE(name, earlier);
        QVERIFY(slashRefused);
        // A place that does not exist gives way to the home folder.
        whenShown<FolderNameDialog>(env.w, [&](FolderNameDialog *dialog) {
            QCOMPARE(dialog->place(), QDir::homePath());
            click(dialog, "CancelFolderButton");
        });
        // A cancelled dialog gives an empty string. The folder "gone" is not created, which is
        // what sends the dialog to the home folder.
        QCOMPARE(real.chooseNewFolder(env.w, "Webpage Export", "", env.path("gone/Collection_web")), QString());
    }

    // The refusal comes before any sheet, so no whenShown callback is armed. The listing at the
    // end shows that the user's file is still there alone.
    void aFolderOfOtherFilesIsRefused() {
        Env env;
        QDir(env.out).mkdir("Documents");
        QFile letter(env.path("Documents/letter.txt"));
        QVERIFY(letter.open(QIODevice::WriteOnly) && letter.write("dear") == 4);
        letter.close();
        env.f.interaction.fileAnswers << env.path("Documents");
        click(env.w, "makeWebpageButton");
        QVERIFY(!env.w->findChild<WebExportSheet *>());
        QCOMPARE(env.f.interaction.messages.size(), 1);
        QCOMPARE(env.f.interaction.lastMessage(), QString("\"Documents\" is not a web page made by Zorv Manager."));
        QCOMPARE(tree(env.path("Documents")), QStringList{"letter.txt"});
    }

    void tradingListPageFromTheTradingPost() {
        Env env;
        QVERIFY(child<MilTab>(env.w, "tabasco")->activateTab(4));
        env.f.interaction.fileAnswers << env.path("Collection_trade_web");
        whenShown<WebExportSheet>(env.w, [&](WebExportSheet *sheet) {
            QCOMPARE(child<QLabel>(sheet, "expstat")->text(), QString("Export Tradinglist"));
            // Seven boxes are hidden, and hidden boxes drop out of the option string: the roster's
            // 0;1;2;6;8;9; without 0, 6 and 8 leaves 1;2;9;.
            for (const char *hidden : {"WCheck0", "WCheck3", "WCheck4", "WCheck5", "WCheck6", "WCheck7", "WCheck8"})
                QVERIFY(child<QCheckBox>(sheet, hidden)->isHidden());
            QCOMPARE(sheet->optionString(), QString("1;2;9;"));
            click(sheet, "StartExportButton");
        });
        click(env.w, "TradingWebpageButton");
        QCOMPARE(env.f.interaction.fileDialogs.size(), 1);
        QCOMPARE(env.f.interaction.fileDialogs[0].kind, ScriptedInteraction::FileDialog::Kind::NewFolder);
        // The suggested name has "_trade_web" where the roster export has "_web", so by default
        // the two pages do not land in one folder.
        QCOMPARE(QFileInfo(env.f.interaction.fileDialogs[0].path).fileName(), QString("Collection_trade_web"));
        const QByteArray html = readAll(env.path("Collection_trade_web/index.html"));
        QVERIFY(html.contains("I have the following figures for trading"));
        // The fixture's units are called "Unit 1" to "Unit 60", so this name must come from the
        // catalog entry of figure 12.
        QVERIFY(html.contains("Pike Tank"));
        QCOMPARE(env.f.interaction.openedUrls.size(), 1);
    }

    void textExportWritesTheRosterAndCancelKeepsTheOldFile() {
        Env env;
        const QString file = env.path("my export.txt");
        // The same file for both sheets, so the cancelled one aims at the text already written.
        env.f.interaction.fileAnswers << file << file;
        whenShown<TextOutSheet>(env.w, [](TextOutSheet *sheet) {
            QCOMPARE(sheet->windowTitle(), QString("What field separator do you want?"));
            QCOMPARE(sheet->size(), QSize(504, 221));
            // The temporary string behind qPrintable lives until the statement ends, long enough
            // for the lookup.
            for (int i = 0; i < 8; ++i)
                QVERIFY(!child<QCheckBox>(sheet, qPrintable(QString("CCheck%1").arg(i)))->isChecked());
            child<QCheckBox>(sheet, "CCheck6")->click();
            child<QCheckBox>(sheet, "CCheck2")->click();
            // Entry 2 is the tab, as the expected text below shows.
            child<QComboBox>(sheet, "SepPopup")->setCurrentIndex(2);
            click(sheet, "PrintItButton");
        });
        click(env.w, "BevelButton1");
        const QByteArray written = readAll(file);
        // One line for each of the 60 units and no heading line, which would make it 61.
        QCOMPARE(written.count('\n'), 60);
        // The tab right after the name keeps this from matching "Unit 10" to "Unit 19".
        QVERIFY(written.contains("Unit 1\t1\n"));

        whenShown<TextOutSheet>(env.w, [](TextOutSheet *sheet) {
            // Ticks another column than the first run, so text written in spite of the cancel
            // would differ from the old file.
            child<QCheckBox>(sheet, "CCheck0")->click();
            click(sheet, "IGregret");
        });
        click(env.w, "BevelButton1");
        QCOMPARE(readAll(file), written);
        QVERIFY(env.f.interaction.messages.isEmpty());
    }

    // Four steps on one window that build on each other: an export with no stats, an import of the
    // wrong kind of file, an import with one item skipped, and an export of what was imported. The
    // messages are cleared between steps so that counts and indexes refer to the latest click.
    void rozStatFilesThroughTheirDialogs() {
        Env env;
        auto *exportButton = child<QPushButton>(env.w, "ExporHHRSTats");
        QVERIFY(exportButton->isVisible() && exportButton->isEnabled());
        QVERIFY(child<QPushButton>(env.w, "ImportHHRSTats")->isEnabled());

        // Nothing to export yet.
        env.f.interaction.fileAnswers << env.path("ROZStatExport.xml");
        click(env.w, "ExporHHRSTats");
        QCOMPARE(env.f.interaction.lastMessage(), QString("Error exporting ROZ Stats"));
        QVERIFY(!QFile::exists(env.path("ROZStatExport.xml")));

        // A file of another kind: both messages, nothing changed.
        QFile other(env.path("other.xml"));
        // Well-formed XML with another root element, so it is the kind of document that is
        // refused, not its syntax.
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("<ZorvSetExport/>") > 0);
        // Closing flushes the buffered text to disk, where the import will read it.
        other.close();
        env.f.interaction.fileAnswers << other.fileName();
        env.f.interaction.messages.clear();
        click(env.w, "ImportHHRSTats");
        // The specific cause comes first, then the general failure.
        QCOMPARE(env.f.interaction.messages.size(), 2);
        QCOMPARE(env.f.interaction.messages[0].message, QString("Damaged XML file or not a Stat Export XML-file."));
        QCOMPARE(env.f.interaction.messages[1].message, QString("Error importing ROZ Stats"));

        // Stats for figure 12 (catalog) and 1002 (a user-made id of the sender): the
        // user is asked about the second and declines.
        QFile stats(env.path("stats.xml"));
        QVERIFY(stats.open(QIODevice::WriteOnly));
        stats.write("<ZorvROZStatExport><StatNode>"
                    "<StatItem><Speed>4</Speed><FigureID>12</FigureID><SAList/></StatItem>"
                    "<StatItem><Speed>7</Speed><FigureID>100002</FigureID><SAList/></StatItem>"
                    "</StatNode></ZorvROZStatExport>");
        stats.close();
        store::Database &db = env.w->GetDatabase();
        // Gives unit 2 the id used by the second item. The collection then has a match for both
        // items, and the missing row below is due to the user's answer, not to an unknown figure.
        QCOMPARE(db.execute("UPDATE UnitsTable SET FigureID=100002 WHERE FigureID=1002"), 0);
        env.f.interaction.fileAnswers << stats.fileName();
        env.f.interaction.messages.clear();
        env.f.interaction.messageAnswers << 1; // "Skip Them"
        click(env.w, "ImportHHRSTats");
        QCOMPARE(env.f.interaction.messages.size(), 1);
        QCOMPARE(env.f.interaction.messages[0].buttons, QStringList({"Import Them", "Skip Them"}));
        // UnitStatsTable.FigureID holds the row id of a unit despite its name; the figure number
        // itself has to be fetched from UnitsTable.
        store::Statement st = db.prepare("SELECT t2.FigureID, t1.Speed FROM UnitStatsTable t1, UnitsTable t2 "
                                         "WHERE t2.rowid=t1.FigureID");
        QVERIFY(st.next());
        QCOMPARE(st.integer(0), 12);
        QCOMPARE(st.text(1), QString("4"));
        // Exactly one row: the skipped item left nothing behind.
        QVERIFY(!st.next());

        // Now there is something to export.
        env.f.interaction.fileAnswers << env.path("ROZStatExport.xml");
        env.f.interaction.messages.clear();
        click(env.w, "ExporHHRSTats");
        QVERIFY(env.f.interaction.messages.isEmpty());
        // The same path that did not exist after the first, failed export.
        QVERIFY(readAll(env.path("ROZStatExport.xml")).contains("<FigureID>12</FigureID>"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc output is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestExportSheets)
#include "tst_exportsheets.moc"
