/*
 * Divides a list's width between its two columns, once at construction and again on each resize of
 * the viewport.
 */
#include "ColumnShare.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

namespace zorv::gui {

ColumnShare::ColumnShare(QTreeView *view, double lastShare)
    : QObject(view), mView(view), mViewport(view->viewport()), mShare(lastShare) {
    mView->header()->setStretchLastSection(false);
    mView->header()->setSectionResizeMode(QHeaderView::Fixed);
    mView->viewport()->installEventFilter(this);
    apply();
}

bool ColumnShare::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && watched == mViewport)
        apply();
    return QObject::eventFilter(watched, event);
}

void ColumnShare::apply() {
    const int width = mView->viewport()->width();
    // Rounded down, with the rest going to the first column, so both fill the width exactly: 301
    // pixels at a share of 0.25 give 75 and 226.
    const int last = int(width * mShare);
    mView->header()->resizeSection(0, width - last);
    mView->header()->resizeSection(1, last);
}

} // namespace zorv::gui
