/*
 * Turns a context menu request on the unit list into a menuRequested signal, which SidePage
 * answers with the menu.
 */
#include "UnitListView.h"

#include <QContextMenuEvent>

namespace zorv::gui {

UnitListView::UnitListView(QWidget *parent) : AVList(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void UnitListView::contextMenuEvent(QContextMenuEvent *event) {
    QModelIndex row;
    QPoint at;
    // The menu key points at no row, so the current row and its centre are used.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        row = currentIndex();
        at = viewport()->mapToGlobal(visualRect(row).center());
    } else {
        row = indexAt(event->pos());
        at = event->globalPos();
    }
    event->accept();
    if (row.isValid())
        emit menuRequested(row.siblingAtColumn(0), at);
}

} // namespace zorv::gui
