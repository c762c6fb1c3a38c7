// The drawn tab strip: spacing, hit testing, clicks, keyboard and accessibility.
#include "widgets/MilTab.h"
#include "widgets/WidgetAccessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace zorv::gui;

namespace {

// Counts the mouse presses that reach it, to see which clicks the strip passes on.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    // Qt hands a mouse press that a child ignores to its parent widget, so a count here means the
    // strip did not accept the click.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

// Checks the strip from four sides: geometry by numbers, mouse, keyboard and the accessibility
// tree. Most tests compare the raised signals and the flip count with the selection, because a
// user's change must produce one of each while SelectTab must produce neither.
class TestMilTab : public QObject {
    Q_OBJECT

    // A window with a strip of three tabs above a text field.
    struct Fixture {
        // The window is a plain member and becomes the parent of strip and field through the
        // layout, so it deletes both. It is declared first and therefore destroyed last, after the
        // spy that watches the strip.
        PressCounter window;
        MilTab *strip = new MilTab;
        QLineEdit *field = new QLineEdit;
        int flips = 0;
        QSignalSpy selected{strip, &MilTab::TabSelected};

        Fixture() {
            auto *layout = new QVBoxLayout(&window);
            layout->addWidget(strip);
            layout->addWidget(field);
            strip->setObjectName("tabasco");
            for (const char *caption : {"Roster", "Battle Sets", "Scenarios"})
                strip->AddTab(caption);
            // The callback keeps the fixture's address, so a fixture has to stay where it was
            // built.
            strip->setFlipPlayer([this] { ++flips; });
            window.resize(800, 200);
        }
        // Flattens the recorded signals into the tab indexes they carried, oldest first, so a
        // whole history can be compared with one list.
        QList<int> raised() const {
            QList<int> out;
            for (const QList<QVariant> &args : selected)
                out << args.at(0).toInt();
            return out;
        }
    };

private slots:
    void initTestCase() { InstallWidgetAccessibility(); }

    void resizeSpreadsTheTabs_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("spacing");
        QTest::newRow("five on 722") << 722 << 5 << 128;
        // The spacing is held between 1 and 160: a wide window does not pull the tabs further
        // apart, and a narrow one never brings it down to zero.
        QTest::newRow("wide window stops at 160") << 2000 << 5 << 160;
        QTest::newRow("one tab") << 100 << 1 << 100;
        QTest::newRow("too narrow keeps a pixel") << 30 << 5 << 1;
    }
    void resizeSpreadsTheTabs() {
        QFETCH(int, width);
        QFETCH(int, tabs);
        QFETCH(int, spacing);
        MilTab strip;
        QCOMPARE(strip.spacing(), 160); // unset means 160
        // Called with a tab count of zero, which has to be harmless.
        strip.Resize();                 // no tabs: nothing to spread
        for (int i = 0; i < tabs; ++i)
            strip.AddTab(QString::number(i));
        // Qt holds back the resize event of a widget that is not shown, so Resize is called by
        // hand after the new width is set.
        strip.resize(width, 48);
        strip.Resize();
        QCOMPARE(strip.spacing(), spacing);
    }

    void hitTestFollowsTheSlantedEnds_data() {
        QTest::addColumn<int>("a"); // x relative to the tab's left edge
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("hit");
        QTest::newRow("flat top") << 100 << 0 << true;
        QTest::newRow("just right of 160 near the top") << 161 << 2 << true;
        // At 199 across, row 5 is outside and row 39 inside, so the right end widens downwards.
        // The left end does the same: at 20 across, row 10 misses and row 25 hits.
        QTest::newRow("right slant, outside") << 199 << 5 << false;
        QTest::newRow("right slant, bottom corner") << 199 << 39 << true;
        QTest::newRow("left slant, inside") << 20 << 25 << true;
        QTest::newRow("left slant, outside") << 20 << 10 << false;
        QTest::newRow("left of the tab") << -1 << 30 << false;
        QTest::newRow("right of the tab") << 201 << 40 << false;
    }
    void hitTestFollowsTheSlantedEnds() {
        QFETCH(int, a);
        QFETCH(int, y);
        QFETCH(bool, hit);
        const TabObjects tab("Roster", 2);
        // Tab 2 at spacing 128 starts at 2 * 128 = 256. With a = 199 the point is x = 455, past
        // the next tab's start at 384, so neighbouring tabs overlap and the hit test alone cannot
        // settle who gets a click there.
        QCOMPARE(tab.GotClicked(2 * 128 + a, y, 128), hit);
    }

    void clicksSelectOnlyOnAChange() {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QCOMPARE(f.strip->GetSelected(), 0);

        // The tabs lie 160 apart, so x = 260 is 100 into tab 1, on its flat part, and beyond the
        // right end of tab 0.
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, QPoint(160 + 100, 20));
        QCOMPARE(f.strip->GetSelected(), 1);
        QCOMPARE(f.raised(), QList<int>{1});
        QCOMPARE(f.flips, 1);
        QVERIFY(f.strip->tab(1).IsOn() && !f.strip->tab(0).IsOn());

        // The selected tab again: consumed, but nothing happens.
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, QPoint(160 + 100, 20));
        QCOMPARE(f.raised(), QList<int>{1});
        QCOMPARE(f.flips, 1);
        // The window saw no press, so the strip accepts a click on the selected tab even though it
        // changes nothing.
        QCOMPARE(f.window.presses, 0);

        // Where two tabs overlap the lower index wins.
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, QPoint(170, 30));
        QCOMPARE(f.strip->GetSelected(), 0);

        // Beside every tab: passed on to the window.
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, QPoint(700, 20));
        QCOMPARE(f.window.presses, 1);
        QCOMPARE(f.raised(), (QList<int>{1, 0}));
    }

    void selectTabIsSilentAndChecked() {
        Fixture f;
        f.strip->SelectTab(2);
        QCOMPARE(f.strip->GetSelected(), 2);
        // With three tabs the valid indexes are 0 to 2. Both 3 and -1 are ignored rather than
        // clamped, so the selection stays at 2.
        f.strip->SelectTab(3);
        f.strip->SelectTab(-1);
        QCOMPARE(f.strip->GetSelected(), 2);
        f.strip->SelectFirstItem();
        QCOMPARE(f.strip->GetSelected(), 0);
        QVERIFY(f.selected.isEmpty());
        QCOMPARE(f.flips, 0);
    }

    void keyboardActsLikeAClick() {
        Fixture f;
        f.window.show();
        f.window.activateWindow();
        // Keys meant for the whole window only work while it is the active one, so the test waits
        // for that before it sends any.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QVERIFY(f.strip->focusPolicy() & Qt::TabFocus);

        f.strip->setFocus();
        QTest::keyClick(f.strip, Qt::Key_Right);
        QTest::keyClick(f.strip, Qt::Key_Right);
        QTest::keyClick(f.strip, Qt::Key_Right); // already the last: no wrap
        QTest::keyClick(f.strip, Qt::Key_Left);
        // From tab 0 the keys go to 1, then 2, then nowhere, then back to 1. The arrow key at the
        // end raises no signal.
        QCOMPARE(f.raised(), (QList<int>{1, 2, 1}));

        // From anywhere in the window, wrapping round.
        f.field->setFocus();
        QTest::keyClick(f.field, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(f.field, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(f.field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        // Starting from 1, Ctrl+Tab goes to 2 and then wraps to 0, and Ctrl+Shift+Tab wraps back
        // to 2. With the three arrow moves that makes six changes, hence six flips.
        QCOMPARE(f.raised(), (QList<int>{1, 2, 1, 2, 0, 2}));
        QCOMPARE(f.flips, 6);

        // A disabled strip must ignore both routes, the window-wide keys and its own arrow keys,
        // so the count stays at six and the selection at 2.
        f.strip->setEnabled(false);
        QTest::keyClick(f.field, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(f.strip, Qt::Key_Left);
        QCOMPARE(f.selected.size(), 6);
        QCOMPARE(f.strip->GetSelected(), 2);
    }

    void aSecondStripCanLeaveTheWindowKeysToTheFirst() {
        Fixture f;
        auto *inner = new MilTab;
        inner->AddTab("A");
        inner->AddTab("B");
        // Both strips sit in the same window and would answer the same keys. With them switched
        // off here, Ctrl+Tab moves the fixture's strip from 0 to 1 and leaves this one at 0.
        inner->setWindowShortcutsEnabled(false);
        f.window.layout()->addWidget(inner);
        f.window.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(f.field, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.raised(), QList<int>{1});
        QCOMPARE(inner->GetSelected(), 0);
    }

    void screenReadersSeeAPageTabList() {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.strip->SelectTab(1);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.strip);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 3);
        const QStringList captions{"Roster", "Battle Sets", "Scenarios"};
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface *tab = list->child(i);
            QVERIFY(tab && tab->isValid());
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), captions.at(i));
            QCOMPARE(bool(tab->state().selected), i == 1);
            // Parent and index must lead back to where the child came from, since a screen reader
            // walks the tree in both directions.
            QCOMPARE(tab->parent(), list);
            QCOMPARE(list->indexOfChild(tab), i);
        }
        QCOMPARE(list->child(0), list->child(0)); // the same object each time
        // Accessible rectangles and childAt both use screen coordinates, so the centre can be
        // passed on without conversion.
        const QRect third = list->child(2)->rect();
        QCOMPARE(list->childAt(third.center().x(), third.center().y()), list->child(2));

        // Pressing a tab is a user's change; the selected one or a disabled strip does nothing.
        QAccessibleActionInterface *press = list->child(2)->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        // The first press moved the selection from 1 to 2, so this second one meets the selected
        // tab. One raised signal and one flip are expected for the pair.
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.raised(), QList<int>{2});
        QCOMPARE(f.flips, 1);
        QVERIFY(list->child(2)->state().selected);
        f.strip->setEnabled(false);
        list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.strip->GetSelected(), 2);
    }
};

QTEST_MAIN(TestMilTab)
#include "tst_widgets_miltab.moc"
