#include "FigureList.h"

#include "FigureRowDelegate.h"
#include "common/FigureListModel.h"

namespace zorv::gui {

FigureList::FigureList(QWidget *parent) : QListView(parent), mModel(new FigureListModel(this)) {
    QListView::setModel(mModel);
    setItemDelegate(new FigureRowDelegate(this));
    // Every row has the same height, so the view never measures rows it does not show.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void FigureList::setCatalog(store::Database *catalog) {
    mModel->setCatalog(catalog);
}

void FigureList::setLogoCache(ArmyLogoCache *cache) {
    mModel->setLogoCache(cache);
}

void FigureList::setRowHeight(int height) {
    mRowHeight = height;
    // Uniform sizes are cached by the view: ask it to measure again.
    scheduleDelayedItemsLayout();
}

void FigureList::setDragType(const QString &mimeType) {
    mModel->setDragType(mimeType);
    setDragEnabled(!mimeType.isEmpty());
    setDragDropMode(mimeType.isEmpty() ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragOnly);
}

void FigureList::FinalizeRowLoader(int row) {
    mModel->FinalizeRowLoader(row);
}

} // namespace zorv::gui
