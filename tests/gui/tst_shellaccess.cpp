// Keyboard and screen-reader access of the start screen and the preferences window.
#include "fixtures/FixtureDb.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "app/PrefsWindow.h"
#include "app/StartScreen.h"
#include "catalog/FigureWindow.h"
#include "collection/PlayerInfoSheet.h"
#include "devtools/BrowserWindow.h"
#include "store/Database.h"
#include "turns/GameTurnWindow.h"
#include "turns/SetupTurnsSheet.h"
#include "widgets/MilTab.h"
#include "widgets/WidgetAccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QtTest>

using namespace zorv::gui;

namespace {

// What a screen reader finds under a menu bar, through the accessibility
// interfaces alone: each menu as "Menu: item, item" (separators are not read).
// items receives every item's interface.
QStringList readMenus(QMenuBar *bar, QList<QAccessibleInterface *> &items) {
    // The result has one entry per menu, in the order of the bar, so a caller can compare it with
    // a plain list of expected strings. The interfaces are appended to items in the same order,
    // across all menus.
    QStringList menus;
    QAccessibleInterface *barIface = QAccessible::queryAccessibleInterface(bar);
    for (int m = 0; m < barIface->childCount(); ++m) {
        QAccessibleInterface *title = barIface->child(m);
        // A title is expected to have its menu as its one child. With any other number the menu
        // stays null, the loop below is skipped and the entry ends after the colon, so the
        // comparison fails with readable text instead of a crash.
        QAccessibleInterface *menu = title->childCount() == 1 ? title->child(0) : nullptr;
        QStringList names;
        for (int i = 0; menu && i < menu->childCount(); ++i) {
            QAccessibleInterface *item = menu->child(i);
            // Left out of both names and items, so a caller can take each interface in items to be
            // a real menu item.
            if (item->role() == QAccessible::Separator)
                continue;
            names << item->text(QAccessible::Name);
            items << item;
        }
        menus << title->text(QAccessible::Name) + ": " + names.join(", ");
        // A menu with the wrong role adds an extra entry. The caller's comparison then fails and
        // shows the role's number, without a separate check here.
        if (menu && menu->role() != QAccessible::PopupMenu)
            menus << "role " + QString::number(menu->role());
    }
    return menus;
}

} // namespace

// The tests ask the accessibility interfaces or send key events, and then compare with what the
// widgets and the program did. Each test has its own AppFixture, so preferences and windows do not
// carry over from one to the next.
class TestShellAccess : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so the project's own accessibility support is
    // installed before a test asks a widget for its interface.
    void initTestCase() { InstallWidgetAccessibility(); }

    void everyControlIsNamed() {
        AppFixture f;
        // Written before f.open(), because the program reads them as it starts. The agreement then
        // counts as accepted, and no earlier database is reopened in the middle of the test.
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.open();
        // unnamedControls() returns the controls that lack a name, so an empty list is the passing
        // result. The failure text joins the list, showing which controls of which window need a
        // name.
        QStringList missing = unnamedControls(app.startScreen());
        QVERIFY2(missing.isEmpty(), qPrintable("start screen: " + missing.join(", ")));
        PrefsWindow prefs(app);
        // Fills the controls from the stored preferences before they are shown and examined.
        prefs.LoadPrefs();
        prefs.show();
        missing = unnamedControls(&prefs);
        QVERIFY2(missing.isEmpty(), qPrintable("preferences: " + missing.join(", ")));
        GameTurnWindow *tracker = GameTurnWindow::showIn(app.childWindows());
        missing = unnamedControls(tracker);
        QVERIFY2(missing.isEmpty(), qPrintable("turn tracker: " + missing.join(", ")));
        tracker->close();
        // add() hands the browser over to the list of child windows and returns it, so it can be
        // used here like the tracker.
        BrowserWindow *browser = app.childWindows().add(BrowserWindow::showFor(app.Figures()));
        missing = unnamedControls(browser);
        QVERIFY2(missing.isEmpty(), qPrintable("browser: " + missing.join(", ")));
        browser->close();
    }

    // The sheets' fields are named by their labels; the plain windows report
    // themselves as windows.
    void sheetsAndWindowsAreNamed() {
        AppFixture f;
        App &app = f.open();
        // The database stays unopened: the sheet is only shown so that its labels and fields can
        // be examined, and nothing is saved.
        zorv::store::Database db;
        PlayerInfoSheet sheet(db, f.interaction);
        sheet.show();
        QStringList missing = unnamedControls(&sheet);
        QVERIFY2(missing.isEmpty(), qPrintable("player sheet: " + missing.join(", ")));
        // The field has no text of its own to be named by, so "Age:", with its colon, must come
        // from the label next to it.
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet.findChild<QWidget *>("AgeEdit"))->text(QAccessible::Name),
                 QStringLiteral("Age:"));
        SetupTurnsSheet setup;
        setup.show();
        missing = unnamedControls(&setup);
        QVERIFY2(missing.isEmpty(), qPrintable("turn set-up: " + missing.join(", ")));

        GameTurnWindow *tracker = GameTurnWindow::showIn(app.childWindows());
        BrowserWindow *browser = app.childWindows().add(BrowserWindow::showFor(app.Figures()));
        // The casts give both elements the same type; a braced list of two different pointer types
        // would not compile in a range for.
        for (QWidget *window : {static_cast<QWidget *>(tracker), static_cast<QWidget *>(browser)}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
            QCOMPARE(iface->role(), QAccessible::Window);
            // The name a screen reader speaks must follow the visible title, whatever that title
            // is.
            QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());
        }
        tracker->close();
        browser->close();
    }

    // Every item of both menu bars is read with its name, and its press action
    // chooses it as a click does (a disabled item is read as disabled and does nothing).
    void menuItemsReachAScreenReader() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        // The figure window further down shows the catalog, so the catalog must be in the data
        // folder before the program is opened.
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        f.writePrefs({{"EULAShown", "1"}, {"AUTOLAUNCH", "FALSE"}});
        App &app = f.open();
        // Both windows share these two menus, and each adds one of its own. The order of the items
        // is part of the comparison.
        const QStringList fileAndEdit = {"File: Close, Print Settings, Quit, Preferences...",
                                         "Edit: Undo, Cut, Copy, Paste, Clear, Select All"};
        const struct {
            QMainWindow *window;
            QStringList menus;
        } bars[] = {{app.startScreen(), fileAndEdit + QStringList{"Debug: BrowseFigures, BrowsePlayerDB"}},
                    {FigureWindow::showShared(app), fileAndEdit + QStringList{"Tools: Restore Figures Database"}}};
        // The menus are read before any item is pressed, since pressing may open windows or change
        // which items are enabled.
        for (const auto &bar : bars) {
            // A new list for each window, because readMenus() appends and does not clear.
            QList<QAccessibleInterface *> items;
            QCOMPARE(readMenus(bar.window->menuBar(), items), bar.menus);
            for (QAccessibleInterface *item : items) {
                // The interface must lead back to the QAction itself. The test needs the action to
                // compare the enabled state and to watch its signal.
                auto *action = qobject_cast<QAction *>(item->object());
                QVERIFY(action && item->actionInterface());
                QCOMPARE(item->state().disabled, !action->isEnabled());
                // The spy must exist before the press, or it would miss the signal.
                QSignalSpy chosen(action, &QAction::triggered);
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                // An enabled item fires exactly once and a disabled one not at all. The action's
                // object name in the failure text tells which of the many items went wrong.
                QVERIFY2(chosen.count() == (action->isEnabled() ? 1 : 0), qPrintable(action->objectName()));
            }
        }
        // Page setup and the preferences were among them.
        QCOMPARE(f.interaction.pageSetups, 2);
        // "Preferences..." was also pressed twice, yet one window is live: the second press does
        // not make another.
        QVERIFY(app.childWindows().live<PrefsWindow>().size() == 1);
    }

    void startScreenWorksFromTheKeyboard() {
        AppFixture f;
        // No preferences are written first, so the program starts on the agreement as it does for
        // a new user.
        App &app = f.open();
        StartScreen *s = app.startScreen();
        s->activateWindow();
        // Focus takes effect only in the active window, so the key presses must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(s));
        // The agreement: tick the box and press Continue by keyboard.
        auto *agree = s->findChild<QCheckBox *>("CheckBox1");
        agree->setFocus();
        QTest::keyClick(agree, Qt::Key_Space);
        // Continue can be pressed only once the box is ticked, so this has to hold before the next
        // step.
        QVERIFY(agree->isChecked());
        auto *go = s->findChild<QAbstractButton *>("Eulabutton");
        go->setFocus();
        QTest::keyClick(go, Qt::Key_Space);
        auto *panel = s->findChild<QStackedWidget *>("ABPanel");
        // Page 0 is where the accepted agreement leads. The later checks count on from here:
        // Ctrl+Tab moves to 1, and the Right key on the tabs to 2.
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
        // The window must be active before the box can take the focus and before Return can reach
        // the default button.
        QVERIFY(QTest::qWaitForWindowActive(&prefs));
        auto *flip = prefs.findChild<QCheckBox *>("PlayPageFlip");
        flip->setFocus();
        QTest::keyClick(flip, Qt::Key_Space);
        // The box starts out ticked, as no preferences were written, so one press of Space clears
        // it.
        QVERIFY(!flip->isChecked());
        // Return presses OK, the default button.
        QTest::keyClick(&prefs, Qt::Key_Return);
        QVERIFY(!prefs.isVisible());
        // OK has stored the cleared box as "FALSE". That is also the starting point for the Escape
        // half of the test.
        QCOMPARE(app.Prefs().GetValueForKey("PLAYFLIPSOUND"), QStringLiteral("FALSE"));
        // Escape cancels.
        prefs.LoadPrefs();
        prefs.show();
        QVERIFY(QTest::qWaitForWindowActive(&prefs));
        // The stored value is "FALSE", so ticking the box makes a real change for Escape to throw
        // away. Without it the last check would pass even if Escape saved.
        prefs.findChild<QCheckBox *>("PlayPageFlip")->setChecked(true);
        QTest::keyClick(&prefs, Qt::Key_Escape);
        QVERIFY(!prefs.isVisible());
        QCOMPARE(app.Prefs().GetValueForKey("PLAYFLIPSOUND"), QStringLiteral("FALSE"));
    }
};

// Supplies main() and creates the application object that the widgets and key events need. The
// .moc file has to follow the class, since its code refers to it.
QTEST_MAIN(TestShellAccess)
#include "tst_shellaccess.moc"
