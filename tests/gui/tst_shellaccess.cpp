// Keyboard and screen-reader access of the start screen and the preferences window.
#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "app/PrefsWindow.h"
#include "app/StartScreen.h"
#include "devtools/BrowserWindow.h"
#include "turns/GameTurnWindow.h"
#include "widgets/MilTab.h"
#include "widgets/WidgetAccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

using namespace zorv::gui;

class TestShellAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallWidgetAccessibility(); }

    void everyControlIsNamed() {
        AppFixture f;
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.open();
        QStringList missing = unnamedControls(app.startScreen());
        QVERIFY2(missing.isEmpty(), qPrintable("start screen: " + missing.join(", ")));
        PrefsWindow prefs(app);
        prefs.LoadPrefs();
        prefs.show();
        missing = unnamedControls(&prefs);
        QVERIFY2(missing.isEmpty(), qPrintable("preferences: " + missing.join(", ")));
        GameTurnWindow *tracker = GameTurnWindow::showIn(app.childWindows());
        missing = unnamedControls(tracker);
        QVERIFY2(missing.isEmpty(), qPrintable("turn tracker: " + missing.join(", ")));
        tracker->close();
        BrowserWindow *browser = app.childWindows().add(BrowserWindow::showFor(app.Figures()));
        missing = unnamedControls(browser);
        QVERIFY2(missing.isEmpty(), qPrintable("browser: " + missing.join(", ")));
        browser->close();
    }

    void startScreenWorksFromTheKeyboard() {
        AppFixture f;
        App &app = f.open();
        StartScreen *s = app.startScreen();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        // The agreement: tick the box and press Continue by keyboard.
        auto *agree = s->findChild<QCheckBox *>("CheckBox1");
        agree->setFocus();
        QTest::keyClick(agree, Qt::Key_Space);
        QVERIFY(agree->isChecked());
        auto *go = s->findChild<QAbstractButton *>("Eulabutton");
        go->setFocus();
        QTest::keyClick(go, Qt::Key_Space);
        auto *panel = s->findChild<QStackedWidget *>("ABPanel");
        QCOMPARE(panel->currentIndex(), 0);
        // Ctrl+Tab moves through the pages from anywhere in the window.
        QTest::keyClick(s, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(panel->currentIndex(), 1);
        auto *tabs = s->findChild<MilTab *>("MilTab1");
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(panel->currentIndex(), 2);
    }

    void preferencesWorkFromTheKeyboard() {
        AppFixture f;
        App &app = f.open();
        PrefsWindow prefs(app);
        prefs.LoadPrefs();
        prefs.show();
        QVERIFY(QTest::qWaitForWindowActive(&prefs));
        auto *flip = prefs.findChild<QCheckBox *>("PlayPageFlip");
        flip->setFocus();
        QTest::keyClick(flip, Qt::Key_Space);
        QVERIFY(!flip->isChecked());
        // Return presses OK, the default button.
        QTest::keyClick(&prefs, Qt::Key_Return);
        QVERIFY(!prefs.isVisible());
        QCOMPARE(app.Prefs().GetValueForKey("PLAYFLIPSOUND"), QStringLiteral("FALSE"));
        // Escape cancels.
        prefs.LoadPrefs();
        prefs.show();
        QVERIFY(QTest::qWaitForWindowActive(&prefs));
        prefs.findChild<QCheckBox *>("PlayPageFlip")->setChecked(true);
        QTest::keyClick(&prefs, Qt::Key_Escape);
        QVERIFY(!prefs.isVisible());
        QCOMPARE(app.Prefs().GetValueForKey("PLAYFLIPSOUND"), QStringLiteral("FALSE"));
    }
};

QTEST_MAIN(TestShellAccess)
#include "tst_shellaccess.moc"
