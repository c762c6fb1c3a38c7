// Splitter bars and the scrolled picture view.
#include "widgets/DragRectangle.h"
#include "widgets/HoDragRect.h"
#include "widgets/ImageView.h"
#include "widgets/WidgetAccessibility.h"

#include <QAccessible>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace zorv::gui;

// Both bars are driven by synthetic mouse and key events, and the list of Dragged positions is
// compared whole, so a surplus signal fails as surely as a missing one.
class TestBars : public QObject {
    Q_OBJECT

    static QList<int> values(const QSignalSpy &spy) {
        // Takes the first argument of each emission, in order.
        QList<int> out;
        for (const QList<QVariant> &args : spy)
            out << args.at(0).toInt();
        return out;
    }

private slots:
    void initTestCase() { InstallWidgetAccessibility(); }

    void verticalBarStaysWithinItsLimits() {
        QWidget window;
        window.resize(400, 600);
        auto *bar = new HoDragRect(&window);
        bar->setObjectName("HoDragster");
        bar->setGeometry(0, 100, 400, 6);
        // In a window 600 high the lower limit is 600 - 150 = 450, and the upper one is the
        // starting top of 100.
        bar->Setup(bar->y(), 150); // never above where it starts, 150 from the bottom
        QSignalSpy dragged(bar, &HoDragRect::Dragged);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Drag to a top of t: the pointer moves to t - top + the grab offset.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 3));
        // Mouse positions are relative to the bar, which moves along, so y() is read anew for each
        // step: for 449 the bar stands at 250 and the pointer goes to 449 - 250 + 3 = 202. Tops of
        // 60 and 460 are refused, not clamped, and 100 is where the bar already stands.
        for (int top : {60, 100, 250, 460, 449})
            QTest::mouseMove(bar, QPoint(5, top - bar->y() + 3));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 3));
        QCOMPARE(values(dragged), (QList<int>{250, 449}));
        QCOMPARE(bar->y(), 449);

        bar->setFocus();
        // An arrow key moves the bar by 10, from 449 to 439.
        QTest::keyClick(bar, Qt::Key_Up);
        QCOMPARE(bar->y(), 439);
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::Splitter);
    }

    void horizontalBarStaysWithinItsLimits() {
        QWidget window;
        window.resize(1000, 400);
        auto *bar = new DragRectangle(&window);
        bar->setGeometry(300, 0, 6, 400);
        QSignalSpy dragged(bar, &DragRectangle::Dragged);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 5));
        // No Setup() here, so the bar's own limits apply: in a window 1000 wide, 281 and 669 are
        // the outermost positions taken, while 280 and 670 are dropped without a signal.
        for (int left : {280, 281, 670, 669})
            QTest::mouseMove(bar, QPoint(left - bar->x() + 2, 5));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 5));
        QCOMPARE(values(dragged), (QList<int>{281, 669}));

        bar->setFocus();
        // Right would lead from 669 to 679, past the limit, and sends nothing; Left gives 659.
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(values(dragged), (QList<int>{281, 669, 659}));
    }

    void viewScrollsWithTheOwnersBars() {
        QWidget window;
        auto *view = new ImageView(&window);
        view->setGeometry(0, 0, 200, 100);
        QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
        view->SetScrollBars(&h, &v);
        QImage picture(500, 400, QImage::Format_RGB32);
        picture.fill(Qt::green);
        view->SetImage(picture);
        // Comes to 300, the picture's 500 less the 200 the view shows; the height gives 400 - 100
        // = 300 likewise.
        QCOMPARE(h.maximum(), 504 - 200 - 4);
        QCOMPARE(v.maximum(), 404 - 100 - 4);
        h.setValue(40);
        v.setValue(7);
        QCOMPARE(view->scrollOffset(), QPoint(40, 7));

        // The range must shrink to 0 and not go negative or keep the old picture's 300.
        view->SetImage(QImage(10, 10, QImage::Format_RGB32)); // smaller than the view
        QCOMPARE(h.maximum(), 0);
    }
};

QTEST_MAIN(TestBars)
#include "tst_widgets_bars.moc"
