#include "UrlStat.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zorv::gui {

UrlStat::UrlStat(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor); // the arrow comes back when the mouse leaves
    setFocusPolicy(Qt::TabFocus);      // links are reachable from the keyboard too
}

void UrlStat::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    QLabel::mousePressEvent(event);
}

void UrlStat::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace zorv::gui
