/*
 * Turns mouse drags and arrow keys into proposed tops, which all go through moveTo: it checks the
 * limits, moves the bar and emits Dragged. A left press records the grab point, and moves count
 * until the release. Until Setup is called both limits are 0.
 */
#include "HoDragRect.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

namespace zorv::gui {

HoDragRect::HoDragRect(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Splitter"));
    setMinimumHeight(4);
}

void HoDragRect::Setup(int lowestTop, int bottomMargin) {
    mMinTop = lowestTop;
    mMaxTop = bottomMargin;
    mStartTop = y();
}

void HoDragRect::enterEvent(QEnterEvent *) {
    setCursor(Qt::SplitVCursor);
}

void HoDragRect::leaveEvent(QEvent *) {
    if (!mPressed)
        setCursor(Qt::ArrowCursor);
}

void HoDragRect::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = true;
    mStartY = int(event->position().y());
    mStartTop = y();
    // The toolkit keeps sending the moves here until release, even outside the bar.
    setCursor(Qt::ClosedHandCursor);
}

void HoDragRect::mouseMoveEvent(QMouseEvent *event) {
    // The position is relative to the bar: grabbed at 2 with its top at 100, a pointer at 7 gives
    // 105.
    if (mPressed)
        moveTo(mStartTop + int(event->position().y()) - mStartY);
}

void HoDragRect::mouseReleaseEvent(QMouseEvent *) {
    if (!mPressed)
        return;
    mPressed = false;
    setCursor(Qt::ArrowCursor);
}

void HoDragRect::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Up)
        moveTo(y() - KeyStep);
    else if (event->key() == Qt::Key_Down)
        moveTo(y() + KeyStep);
    else
        QWidget::keyPressEvent(event);
}

void HoDragRect::moveTo(int newTop) {
    // A top out of range is dropped, not clamped: a parent 400 high with margin 50 takes 349 and
    // ignores 350.
    const int limit = parentWidget() ? parentWidget()->height() - mMaxTop : newTop + 1;
    if (newTop == y() || newTop <= mMinTop || newTop >= limit)
        return;
    move(x(), newTop);
    // The next mouse position is measured from the moved bar, so an old base would undo this move.
    mStartTop = newTop;
    emit Dragged(newTop);
}

void HoDragRect::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawControl(QStyle::CE_Splitter, &option, &p, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace zorv::gui
