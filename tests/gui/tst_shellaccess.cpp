// Keyboard and screen-reader access of the start screen and the preferences window.
#include "AppFixture.h"
#include "app/PrefsWindow.h"
#include "app/StartScreen.h"
#include "widgets/MilTab.h"
#include "widgets/WidgetAccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

using namespace zorv::gui;

namespace {

// Every control a user can reach by keyboard or mouse, that has no visible
// text of its own, must still be named for a screen reader.
QStringList unnamedControls(QWidget *root) {
    QStringList missing;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool interactive = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        if (!interactive || qobject_cast<QStackedWidget *>(w) || w->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            missing << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return missing;
}

} // namespace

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
