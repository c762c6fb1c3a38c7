#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace zorv::gui {

class FigureList;

// Draws a figure row: army logo at the left, the figure name centred on top, the
// number in the set and the army name below it, cost and year at the right. A row
// not finished yet is finished (through its list) when first drawn.
class FigureRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit FigureRowDelegate(FigureList *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    FigureList *mList;
    // Made once: rows are drawn often while a long list scrolls.
    QFont mBold;
    QFont mPlain;
};

} // namespace zorv::gui
