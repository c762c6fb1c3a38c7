/*
 * Lets the user reorder the rows of a tree view while the model does the moving. A drop and
 * Ctrl+Up or Ctrl+Down both end in moveRow, which asks the model, selects the row at its new place
 * and then emits reordered. The model has to come through setUnitsModel: with plain setModel,
 * m_model stays null and moves are ignored.
 */
#include "ReorderList.h"

#include "battlesets/SelectedUnitsModel.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace zorv::gui {

ReorderList::ReorderList(QWidget *parent) : QTreeView(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    header()->setSectionsClickable(false);
}

void ReorderList::setUnitsModel(battlesets::SelectedUnitsModel *model) {
    m_model = model;
    setModel(model);
}

void ReorderList::moveRow(int from, int to) {
    if (!m_model || from < 0 || from >= m_model->rowCount())
        return;
    // Ctrl+Up on row 0 asks for -1, which becomes 0 and equals from, so nothing moves and no
    // signal is sent.
    to = std::clamp(to, 0, m_model->rowCount() - 1);
    if (from == to)
        return;
    m_model->moveRowTo(from, to);
    const QModelIndex moved = m_model->index(to, 0);
    selectionModel()->setCurrentIndex(moved, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit reordered();
}

int ReorderList::dropRow(const QPoint &pos) const {
    const QModelIndex at = indexAt(pos);
    // Empty space below the rows means the end of the list.
    if (!at.isValid())
        return m_model ? m_model->rowCount() : 0;
    const QRect r = visualRect(at);
    return pos.y() > r.center().y() ? at.row() + 1 : at.row();
}

void ReorderList::dragMoveEvent(QDragMoveEvent *event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
}

void ReorderList::dropEvent(QDropEvent *event) {
    // Only our own rows are dropped here; the model moves the row itself and the
    // drag is not reported as a move, so the view removes nothing afterwards.
    if (event->source() != this || !m_model) {
        event->ignore();
        return;
    }
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        int target = dropRow(event->position().toPoint());
        // Dropping row 0 on the lower half of row 2 gives 3, and 2 after the step down. Moving up
        // needs no correction.
        if (target > current.row())
            --target; // the place the row has once it left its old one
        moveRow(current.row(), target);
    }
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The base dropEvent is not called, so the view's drag state is ended here.
    setState(NoState);
    viewport()->update();
}

void ReorderList::keyPressEvent(QKeyEvent *event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && event->modifiers() & Qt::ControlModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        moveRow(current.row(), current.row() + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zorv::gui
