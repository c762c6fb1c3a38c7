#include "FigureRowDelegate.h"

#include "FigureList.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"

#include <QApplication>
#include <QPainter>

namespace zorv::gui {

namespace {

namespace Tag = tags::FigureList;

QFont rowFont(bool bold) {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

QVariant tag(const QModelIndex &index, int n) {
    return index.data(TagRole + n);
}

} // namespace

FigureRowDelegate::FigureRowDelegate(FigureList *list)
    : QStyledItemDelegate(list), mList(list), mBold(rowFont(true)), mPlain(rowFont(false)) {}

void FigureRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (!index.isValid() || index.column() != 0)
        return;
    if (tag(index, Tag::Finished).toInt() == -1)
        mList->FinalizeRowLoader(index.row());

    const QRect cell = option.rect;
    painter->save();
    // A selected row is marked with the highlight colour behind its texts.
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(cell, option.palette.brush(QPalette::Highlight));
    const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(ink);
    painter->translate(cell.topLeft());

    const QImage logo = index.data(Qt::DecorationRole).value<QImage>();
    if (!logo.isNull())
        painter->drawImage(QPoint(0, std::max(0, (cell.height() - logo.height()) / 2)), logo);

    const QFont &bold = mBold;
    const QFont &plain = mPlain;
    const QFontMetrics boldMetrics(bold);

    painter->setFont(bold);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText((cell.width() + 48) / 2 - boldMetrics.horizontalAdvance(name) / 2, 10, name);

    painter->setFont(plain);
    painter->drawText(54, 24, tag(index, Tag::Number).toString() + "/" + tag(index, Tag::SetCount).toString());
    painter->drawText(54, 38, tag(index, Tag::ArmyName).toString());

    painter->setFont(bold);
    const QString cost = "Cost: " + tag(index, Tag::Cost).toString();
    painter->drawText(cell.width() - 5 - boldMetrics.horizontalAdvance(cost), 24, cost);
    const QString year = tag(index, Tag::Year).toString();
    painter->drawText(cell.width() - 5 - boldMetrics.horizontalAdvance(year), 38, year);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = QRect(QPoint(0, 0), cell.size()).adjusted(1, 1, -1, -1);
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, w);
    }
    painter->restore();
}

QSize FigureRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    // The list stretches rows over its width; only the height matters here.
    Q_UNUSED(option);
    return QSize(1, mList->rowHeight());
}

} // namespace zorv::gui
