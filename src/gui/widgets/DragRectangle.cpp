/*
 * Lets a narrow bar be moved sideways within its parent by mouse or arrow keys. A press records
 * where the bar was grabbed, and mouse moves work out a new left edge from that. Mouse and keys
 * both end in moveTo(), which checks the limits, moves the bar and emits Dragged; laying out the
 * neighbours is left to whoever receives that signal.
 */
#include "DragRectangle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

namespace zorv::gui {

DragRectangle::DragRectangle(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Splitter"));
    setMinimumWidth(4);
}

void DragRectangle::showEvent(QShowEvent *) {
    mStartLeft = x();
}

void DragRectangle::enterEvent(QEnterEvent *) {
    setCursor(Qt::SplitHCursor);
}

void DragRectangle::leaveEvent(QEvent *) {
    if (!mPressed)
        setCursor(Qt::ArrowCursor);
}

void DragRectangle::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = true;
    mStartX = int(event->position().x());
    // The owner may have laid the bar out again since it opened.
    mStartLeft = x();
    // The toolkit keeps sending the moves here until release, even outside the bar.
    setCursor(Qt::ClosedHandCursor);
}

void DragRectangle::mouseMoveEvent(QMouseEvent *event) {
    // The position is relative to the bar, which itself moves. Grabbed 2 pixels in at left 300, a
    // move to 10 gives 308; the next event is measured from 308, so moveTo() has to update
    // mStartLeft as well.
    if (mPressed)
        moveTo(mStartLeft + int(event->position().x()) - mStartX);
}

void DragRectangle::mouseReleaseEvent(QMouseEvent *) {
    if (!mPressed)
        return;
    mPressed = false;
    setCursor(Qt::ArrowCursor);
}

void DragRectangle::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Left)
        moveTo(x() - KeyStep);
    else if (event->key() == Qt::Key_Right)
        moveTo(x() + KeyStep);
    else
        QWidget::keyPressEvent(event);
}

void DragRectangle::moveTo(int newLeft) {
    // In a parent 1000 wide the limit is 670, so 669 is the last left allowed. Without a parent
    // the limit always lies above newLeft and only MinLeft counts.
    const int limit = parentWidget() ? parentWidget()->width() - RightMargin : newLeft + 1;
    // A move past a limit is dropped, not shortened: from 285 the left key asks for 275, and the
    // bar stays at 285.
    if (newLeft == x() || newLeft < MinLeft || newLeft >= limit)
        return;
    move(newLeft, y());
    mStartLeft = newLeft;
    emit Dragged(newLeft);
}

void DragRectangle::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal; // a bar between side-by-side panes
    style()->drawControl(QStyle::CE_Splitter, &option, &p, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace zorv::gui
