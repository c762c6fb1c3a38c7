// Printing sets from the main window: the print sheets, the page setup asked
// once per run, the print dialog, and the PDF that comes out.
#include "AppFixture.h"
#include "ArmyListData.h"
#include "PdfText.h"

#include "app/Version.h"
#include "battlesets/BattleSetStore.h"
#include "collection/PlayerDBWindow.h"
#include "print/PrintJobStarter.h"
#include "print/PrintSetSheet.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;

// Prints sets from the main window through to the finished PDF. Env prepares the catalog and the
// player database, and openSheet picks a set and brings up its print sheet. Pressing print there
// starts a timer in PrintJobStarter, and the page setup and print dialog follow once the event
// loop runs. They take their replies in order from dialogAnswers, so the replies and the output
// path are set before the button is pressed, and the outcome is awaited with QTRY_COMPARE.
class TestPrintSets : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QObject *w, const char *name) {
        // Stops the run and names the control, so a renamed widget shows up as such and not as a
        // crash further on.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // A battle set of 50 units with tactics and three reports, and a formation
    // set of one formation and two single units.
    struct Env {
        AppFixture f;
        QString file;
        // Becomes null by itself if the window is deleted elsewhere, which keeps the delete in the
        // destructor harmless.
        QPointer<PlayerDBWindow> window;
        // The order matters: the data folder and the catalog must exist before f.open() starts the
        // application on them, and the player database is filled before any window opens it. Every
        // failure here ends the run, since the tests could not tell bad data from bad printing.
        Env() {
            QDir().mkpath(f.paths().dataDir);
            const QString catalog = fixture::makeCatalog(QDir(f.paths().dataDir));
            {
                // The inner block destroys this database object before the application starts.
                Database db;
                if (catalog.isEmpty() || !db.open(catalog) ||
                    !armylist::addFormations(db, {{1, "Ostmark", "Spearhead", 60, 0, 1942}}, {{1, 12, 2}, {1, 198, 1}}))
                    qFatal("no catalog");
            }
            f.open();
            file = fixture::makePlayer(QDir(f.dir.path()), QStringLiteral("p.pdb"), Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player database");
            QList<QPair<qint64, int>> units;
            // The units differ only in their last value, which runs from 1 to 50.
            for (int i = 0; i < 50; ++i)
                units.append({armylist::addUnit(db, {12, "Pike Tank", 1, 20, 1942, 2, true, false, i + 1}), 1});
            battlesets::SetHeader header;
            header.name = QStringLiteral("Iron Fist");
            header.tactics = QStringLiteral("Hold the ridge, then push left.");
            header.value = 1000;
            header.year = 1943;
            // The id is kept because the reports below are saved under it.
            const qint64 set = battlesets::BattleSetStore::SaveBattleSet(db, header, units, 0).id;
            // r runs from 0 to 2, giving 2008-02-01 to 2008-02-03 and Opponent 1 to 3. The last of
            // them is the line looked for in the PDF.
            for (int r = 0; r < 3; ++r)
                battlesets::BattleSetStore::SaveBattleReport(db, set, QDate(2008, 2, 1 + r),
                                                             QStringLiteral("Opponent %1").arg(r + 1),
                                                             QStringLiteral("Report number %1.").arg(r + 1));
            const QString formationSet = QStringLiteral(
                "INSERT INTO FormationSetsTable (rowid, IsAxis, Name, ArmyValue, ArmyYear, Tactics) VALUES (1, 1, "
                "'R3VhcmQ=', 100, 1942, 'S2VlcCBjbG9zZS4=');"
                "INSERT INTO FormationUnitsTable VALUES (1, 0, 1, 1, 1), (1, 1, 0, 0, 1), (1, 2, 0, 0, 1);");
            if (db.execute(formationSet) != 0)
                qFatal("no formation set");
        }
        // Runs before the members are destroyed, so the window goes while the application in f
        // still exists.
        ~Env() { delete window.data(); }
        // May give null when no window could be opened, which the tests check before going on.
        PlayerDBWindow *open() {
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            return window;
        }
        ScriptedInteraction &ui() { return f.interaction; }
    };

    // Selects the only set of a list and presses its print button; the sheet.
    static PrintSetSheet *openSheet(PlayerDBWindow *w, const char *list, const char *button) {
        auto *view = child<QTreeView>(w, list);
        // The row is made current and selected in one step, as a click on it would do, so that the
        // print button has a set to act on.
        view->selectionModel()->setCurrentIndex(view->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(w, button)->click();
        // Searched for straight after the click with no event loop in between, so the button's
        // handler must create the sheet at once as a descendant of the main window. The result is
        // null if it did not.
        return w->findChild<PrintSetSheet *>();
    }

private slots:
    void printBothKindsToPdf() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QTemporaryDir out;
        PrintSetSheet *sheet = openSheet(w, "BattleSetList", "PrintbattlesetButton");
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Print a BattleSet"));
        QCOMPARE(sheet->TacBox->text(), QStringLiteral("Also print BattleSet Tactics"));
        QCOMPARE(sheet->RepBox->text(), QStringLiteral("Also print BattleSet Combat Reports"));
        sheet->TacBox->setChecked(true);
        sheet->RepBox->setChecked(true);
        env.ui().dialogAnswers = QQueue<bool>({true, true}); // the page setup, then the print dialog
        env.ui().printToFile = out.filePath(QStringLiteral("battle.pdf"));
        sheet->PrintItButton->click();
        PrintJobStarter &printing = w->printing();
        // The click has only recorded the job so far. The mode, the options and the running timer
        // can be checked here because no events have been handled yet.
        QCOMPARE(printing.mPrintMode, int(PrintJobStarter::BattleSet));
        QVERIFY(printing.mPrintComment && printing.mPrintReports);
        QVERIFY(printing.PrintSheetTimer->isActive());
        // Lets the event loop run until the timer has fired and the print dialog has been asked
        // for.
        QTRY_COMPARE(env.ui().printDialogs, 1);
        QCOMPARE(env.ui().pageSetups, 1);
        // Accepting the page setup leaves its settings in the application, and these are what the
        // next print goes by.
        QVERIFY(env.f.app->mPrintSettings.contains(QStringLiteral("\"resolution\":300")));
        const QStringList pages = pdfPageTexts(env.ui().printToFile);
        // The set itself is on the first page; the tactics and the reports are on the second.
        QCOMPARE(pages.size(), 2);
        for (const QString &page : pages)
            QVERIFY(page.contains(QStringLiteral("Printed with Zorv Manager version 1.0.12")));
        QVERIFY(pages[0].contains(QStringLiteral("Axis - Iron Fist 1943 cost:1000")));
        QVERIFY(pages[1].contains(QStringLiteral("Tactics to use")));
        QVERIFY(pages[1].contains(QStringLiteral("Battle report briefings")));
        QVERIFY(pages[1].contains(QStringLiteral("2008-02-03 vs. Opponent 3")));

        // The second print of the run goes straight to the print dialog.
        sheet = openSheet(w, "FormationSetList", "PrintFormsetButton");
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Print a Formation Set"));
        // The sheet for formation sets has no box for combat reports, so the pointer stays null.
        QVERIFY(!sheet->RepBox);
        sheet->TacBox->setChecked(true);
        // One reply is enough, because the page setup is not asked again. The count of page setups
        // below therefore stays at 1 while the print dialogs go up to 2.
        env.ui().dialogAnswers = QQueue<bool>({true});
        env.ui().printToFile = out.filePath(QStringLiteral("formation.pdf"));
        sheet->PrintItButton->click();
        QTRY_COMPARE(env.ui().printDialogs, 2);
        QCOMPARE(env.ui().pageSetups, 1);
        const QStringList formation = pdfPageTexts(env.ui().printToFile);
        QCOMPARE(formation.size(), 1);
        QVERIFY(formation[0].contains(QStringLiteral("Ostmark Spearhead")));
        QVERIFY(formation[0].contains(QStringLiteral("Single bought units")));
        QVERIFY(formation[0].contains(QStringLiteral("Keep close.")));
        QVERIFY(formation[0].contains(QStringLiteral("Printed with Zorv Manager version 1.0.12")));
    }

    void cancellingPrintsNothing() {
        Env env;
        PlayerDBWindow *w = env.open();
        QVERIFY(w);
        QTemporaryDir out;
        // All the cases below share this path, and it must not exist after the print dialog is
        // cancelled.
        env.ui().printToFile = out.filePath(QStringLiteral("never.pdf"));
        // Cancel on the sheet: no job is started.
        PrintSetSheet *sheet = openSheet(w, "BattleSetList", "PrintbattlesetButton");
        sheet->CancelItButton->click();
        QVERIFY(!w->printing().PrintSheetTimer->isActive());
        // Cancel in the first page setup: no print dialog, nothing stored.
        env.ui().dialogAnswers = QQueue<bool>({false});
        openSheet(w, "BattleSetList", "PrintbattlesetButton")->PrintItButton->click();
        QTRY_COMPARE(env.ui().pageSetups, 1);
        // Waiting for a count cannot show that nothing follows, so the event loop gets another 50
        // ms in which an unwanted print dialog would turn up.
        QTest::qWait(50);
        QCOMPARE(env.ui().printDialogs, 0);
        QVERIFY(env.f.app->mPrintSettings.isEmpty());
        // Cancel in the print dialog.
        env.ui().dialogAnswers = QQueue<bool>({true, false});
        openSheet(w, "BattleSetList", "PrintbattlesetButton")->PrintItButton->click();
        QTRY_COMPARE(env.ui().printDialogs, 1);
        QVERIFY(!QFile::exists(env.ui().printToFile));
        // A set disbanded meanwhile: a beep, no print dialog.
        const int beeps = env.ui().beeps;
        // Called directly, since a set that is gone cannot be picked in the list. Env saves a
        // single battle set, and 999 is not its id.
        w->printing().PrintBattleSetsDialogStarter(999, false, false);
        QTRY_COMPARE(env.ui().beeps, beeps + 1);
        // Still the one dialog from the cancelled print above.
        QCOMPARE(env.ui().printDialogs, 1);
    }
};

QTEST_MAIN(TestPrintSets)
#include "tst_printsets.moc"
