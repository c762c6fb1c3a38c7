#include "FigureList.h"

#include "FigureRowDelegate.h"
#include "common/FigureListModel.h"

#include <QHeaderView>
#include <QStandardItemModel>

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

void FigureList::setHeading(const QString &heading) {
    if (!mHeader) {
        // A header over a one-column model of its own: it shows the heading the
        // way the other lists show theirs, in the margin above the rows.
        auto *headings = new QStandardItemModel(0, 1, this);
        mHeader = new QHeaderView(Qt::Horizontal, this);
        mHeader->setModel(headings);
        mHeader->setSectionsClickable(false);
        mHeader->setSectionResizeMode(QHeaderView::Stretch);
        mHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    mHeader->model()->setHeaderData(0, Qt::Horizontal, heading);
    mHeader->show();
    updateGeometries();
}

QString FigureList::heading() const {
    return mHeader ? mHeader->model()->headerData(0, Qt::Horizontal).toString() : QString();
}

void FigureList::updateGeometries() {
    QListView::updateGeometries();
    if (!mHeader)
        return;
    const int height = mHeader->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    mHeader->setGeometry(area.left(), area.top() - height, area.width(), height);
}

void FigureList::FinalizeRowLoader(int row) {
    mModel->FinalizeRowLoader(row);
}

} // namespace zorv::gui
