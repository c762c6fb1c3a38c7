/*
 * Sets up the font, the column widths and the cutting of long texts for lists.
 */
#include "ListColumns.h"

#include <QHeaderView>
#include <QTreeView>

namespace zorv::gui::ListColumns {

QFont courier(int pixelSize) {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(pixelSize);
    return f;
}

void fit(QTreeView *view, std::initializer_list<Column> columns) {
    QHeaderView *header = view->header();
    for (const Column &c : columns) {
        // A designed width of 60 with a heading of 75 and values of 90 gives 90, or 75 without
        // fitValues.
        int width = qMax(c.width, header->sectionSizeHint(c.index));
        // QTreeView makes this method protected; it is public in the base class.
        if (c.fitValues)
            width = qMax(width, static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c.index));
        header->resizeSection(c.index, width);
    }
}

void ElideMiddleDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideMiddle;
}

} // namespace zorv::gui::ListColumns
