/*
 * Turns key presses and drops within the list into requests to move or remove a row. It never
 * changes the model itself: whoever receives the signals has to do so.
 */
#include "SAOrderList.h"

#include <QDropEvent>
#include <QKeyEvent>

namespace zorv::gui {

SAOrderList::SAOrderList(QWidget *parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setAccessibleDescription(tr("Alt+Up and Alt+Down move the selected ability, Delete removes it"));
}

void SAOrderList::keyPressEvent(QKeyEvent *event) {
    const int row = currentIndex().row();
    if (event->modifiers() == Qt::AltModifier && row >= 0 &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // With 4 rows, Alt+Down on row 3 gives 4, which is out of range: no move is requested, yet
        // the key is still used up.
        const int to = row + (event->key() == Qt::Key_Up ? -1 : 1);
        if (to >= 0 && to < model()->rowCount())
            emit moveRequested(row, to);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && row >= 0) {
        emit removeRequested();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void SAOrderList::dragMoveEvent(QDragMoveEvent *event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
    // Set after the base class has had the event, so its own verdict on the position does not
    // count.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SAOrderList::dropEvent(QDropEvent *event) {
    const int from = currentIndex().row();
    if (event->source() != this || from < 0) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // A drop on empty space counts as a drop on the last row: with 4 rows, row 1 goes to 3.
    const int to = at.isValid() ? at.row() : model()->rowCount() - 1;
    if (to != from)
        emit moveRequested(from, to);
    // The move is done: the drag must not remove the source row as well.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace zorv::gui
