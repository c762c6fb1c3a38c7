// The preferences window: switches, notes and the consent step.
#include "AppFixture.h"
#include "app/PrefsWindow.h"
#include "store/KelvoPictureStuff.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

// Checks the preferences window against an application made afresh by AppFixture for each test.
// Values travel from the stored keys through LoadPrefs into the controls, and back through the
// save button or StorePrefs into the keys and the application's own members. Every test therefore
// calls LoadPrefs before it reads or changes a control, and the later checks look at the controls,
// the members or the stored text.
class TestPrefsWindow : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // A missing control ends the run with its name in the output, so callers can use the
        // result without a null check.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

private slots:
    void defaultsAreShown() {
        // No preferences are written before open(), so the controls show what the window falls
        // back on when nothing is stored.
        AppFixture f;
        f.open();
        PrefsWindow w(*f.app);
        w.LoadPrefs();
        QVERIFY(child<QCheckBox>(&w, "PlayPageFlip")->isChecked());
        QVERIFY(child<QCheckBox>(&w, "AutoOpenCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&w, "OwnStatsCheckbox")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "ROZCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "AutocheckCheckbox")->isChecked());
        QCOMPARE(child<QSpinBox>(&w, "BackupsKeptSpin")->value(), 10);
        QCOMPARE(w.windowTitle(), QStringLiteral("Preferences"));
    }

    void versionCheckNeedsConsent_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ticked");
        // The answers are object names and matched exactly, so the different casing of the two
        // must stay as the window has it. The second column is the state the box should end in.
        QTest::newRow("accept") << "IAcceptActionbutton" << true;
        QTest::newRow("deny") << "idenyactionbutton" << false;
    }
    void versionCheckNeedsConsent() {
        QFETCH(QString, answer);
        QFETCH(bool, ticked);
        AppFixture f;
        f.open();
        PrefsWindow w(*f.app);
        w.LoadPrefs();
        w.show();
        auto *box = child<QCheckBox>(&w, "AutocheckCheckbox");
        auto *pager = child<QStackedWidget>(&w, "pager");
        // A click on the unticked box leads to page 2 of the pager and leaves the box unticked;
        // the tick comes only with the accepting answer, which also returns to page 0.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(pager->currentIndex(), 2);
        QVERIFY(!box->isChecked());
        QTest::mouseClick(w.findChild<QPushButton *>(answer), Qt::LeftButton);
        QCOMPARE(pager->currentIndex(), 0);
        QCOMPARE(box->isChecked(), ticked);
        // Unticking needs no consent.
        if (ticked) {
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(!box->isChecked());
            QCOMPARE(pager->currentIndex(), 0);
        }
    }

    void ownStatsGovernTheStatCardBox() {
        AppFixture f;
        // Written before open(), so that the application finds the value when it starts.
        f.writePrefs({{"USE_ROZ", "TRUE"}});
        f.open();
        PrefsWindow w(*f.app);
        w.LoadPrefs();
        auto *roz = child<QCheckBox>(&w, "ROZCheck");
        QVERIFY(roz->isChecked() && roz->isEnabled());
        child<QCheckBox>(&w, "OwnStatsCheckbox")->setChecked(false);
        // Turning own statistics off both clears and locks the dependent box. Turning them on
        // again is checked only for unlocking it.
        QVERIFY(!roz->isChecked());
        QVERIFY(!roz->isEnabled());
        child<QCheckBox>(&w, "OwnStatsCheckbox")->setChecked(true);
        QVERIFY(roz->isEnabled());
    }

    void okStoresAndApplies() {
        AppFixture f;
        App &app = f.open();
        PrefsWindow w(app);
        w.LoadPrefs();
        w.show();
        child<QCheckBox>(&w, "PlayPageFlip")->setChecked(false);
        child<QCheckBox>(&w, "ROZCheck")->setChecked(true);
        // The spaces at both ends are there to be lost: the stored notes are compared with the
        // trimmed text.
        child<QPlainTextEdit>(&w, "NotesField")->setPlainText("  Bring the hex mats  ");
        // Typed as a user does: the field selected, the number typed over it.
        auto *kept = child<QSpinBox>(&w, "BackupsKeptSpin");
        // The spin box must carry its label as accessible name, so that a screen reader can
        // announce what the number means.
        QCOMPARE(QAccessible::queryAccessibleInterface(kept)->text(QAccessible::Name),
                 QStringLiteral("Newest backups kept of each database:"));
        kept->setFocus();
        // With the old 10 selected, the typed 3 replaces it instead of being inserted beside it.
        kept->selectAll();
        QTest::keyClicks(kept, "3");
        QTest::mouseClick(child<QPushButton>(&w, "SavePrefsButton"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Saving has to reach two places: the members the running application uses, and the stored
        // text, where switches read "TRUE" or "FALSE".
        QVERIFY(!app.mPlayFlip);
        QVERIFY(app.mUseROZ);
        QCOMPARE(app.Prefs().GetValueForKey("PLAYFLIPSOUND"), QStringLiteral("FALSE"));
        QCOMPARE(app.Prefs().GetValueForKey("USE_ROZ"), QStringLiteral("TRUE"));
        QCOMPARE(KelvoPictureStuff::B64ToString(app.Prefs().GetValueForKey("PREFNOTES")),
                 QStringLiteral("Bring the hex mats"));
        QCOMPARE(app.Prefs().GetValueForKey("BACKUPSKEPT"), QStringLiteral("3"));
        QCOMPARE(app.backupsKept(), 3);
        // A value another hand wrote out of range reads within it.
        app.Prefs().SetValueForKey("BACKUPSKEPT", "0");
        // backupsKept() judges the stored text at each call: 0 is raised to 1, and text that is no
        // number gives the default of 10.
        QCOMPARE(app.backupsKept(), 1);
        app.Prefs().SetValueForKey("BACKUPSKEPT", "many");
        QCOMPARE(app.backupsKept(), 10);
    }

    void cancelAndReloadDiscardChanges() {
        AppFixture f;
        App &app = f.open();
        PrefsWindow w(app);
        w.LoadPrefs();
        w.show();
        child<QCheckBox>(&w, "AutoOpenCheck")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(&w, "DontSavePrefs"), Qt::LeftButton);
        // An empty value means the key was not written at all, so the reload below finds the
        // default again and ticks the box.
        QVERIFY(app.Prefs().GetValueForKey("AUTOLAUNCH").isEmpty());
        w.LoadPrefs();
        QVERIFY(child<QCheckBox>(&w, "AutoOpenCheck")->isChecked());
    }

    void emptyNotesReadBackEmpty() {
        AppFixture f;
        App &app = f.open();
        PrefsWindow w(app);
        w.LoadPrefs();
        w.StorePrefs();
        app.Close();
        // A second handler reads the file after Close(), so the check is on what was written to
        // disk and not on values still held in memory. Empty notes leave no key behind.
        KelvoPrefHandler reread(f.paths().prefsFile);
        QVERIFY(!reread.GetDictionary().contains("PREFNOTES"));
    }
};

QTEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
