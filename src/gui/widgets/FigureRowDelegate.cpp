#include "FigureRowDelegate.h"

#include "FigureList.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace zorv::gui {

namespace {

namespace Tag = tags::FigureList;

// The medium army logo at the left of each row (KelvoPictureStuff).
constexpr int LogoWidth = 48;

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

    // The texts stand right of the logo and stop short of the row's right edge;
    // a name too long for that room is cut with "…" rather than drawn over the logo.
    const int textLeft = LogoWidth + 6, textRight = cell.width() - 5;
    painter->setFont(bold);
    const QString name =
        boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRight - textLeft);
    const int nameWidth = boldMetrics.horizontalAdvance(name);
    const int centred = (cell.width() + LogoWidth) / 2 - nameWidth / 2;
    painter->drawText(std::clamp(centred, textLeft, std::max(textLeft, textRight - nameWidth)), 10, name);

    painter->setFont(bold);
    const QString cost = "Cost: " + tag(index, Tag::Cost).toString();
    const int costLeft = textRight - boldMetrics.horizontalAdvance(cost);
    painter->drawText(costLeft, 24, cost);
    const QString year = tag(index, Tag::Year).toString();
    const int yearLeft = textRight - boldMetrics.horizontalAdvance(year);
    painter->drawText(yearLeft, 38, year);

    // The number and the army name stop short of the cost and the year beside them.
    painter->setFont(plain);
    const QFontMetrics plainMetrics(plain);
    const QString number = tag(index, Tag::Number).toString() + "/" + tag(index, Tag::SetCount).toString();
    painter->drawText(textLeft, 24, plainMetrics.elidedText(number, Qt::ElideRight, costLeft - 6 - textLeft));
    painter->drawText(
        textLeft, 38,
        plainMetrics.elidedText(tag(index, Tag::ArmyName).toString(), Qt::ElideRight, yearLeft - 6 - textLeft));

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
