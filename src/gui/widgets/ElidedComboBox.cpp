/*
 * Keeps a combo box narrow by cutting a long current row with an ellipsis, while the tooltip and
 * the open list show rows whole. The constructor fixes the width by a character count; after
 * fitRowsUpTo() both size hints pass through fitted() and may grow with the widest row up to a
 * cap. paintEvent() and event() both ask shownText(), so the tooltip goes by the same cut as the
 * drawn label.
 */
#include "ElidedComboBox.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

namespace zorv::gui {

ElidedComboBox::ElidedComboBox(QWidget *parent, int widthInCharacters) : QComboBox(parent) {
    // Under this policy the width follows the character count below, not the longest row.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(widthInCharacters);
}

void ElidedComboBox::fitRowsUpTo(int characters) {
    // Zero means no cap was set yet, so later calls with another cap do not connect a second time.
    // The connections go to the model in place now; an owner with its own model must set it first.
    if (mMostCharacters == 0) {
        // QComboBox keeps its size hint when rows change under this size policy.
        QAbstractItemModel *rows = model();
        for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(rows, changed, this, &QWidget::updateGeometry);
        connect(rows, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
        connect(rows, &QAbstractItemModel::dataChanged, this, &QWidget::updateGeometry);
    }
    mMostCharacters = characters;
    updateGeometry();
}

QSize ElidedComboBox::fitted(QSize size) const {
    if (mMostCharacters <= 0)
        return size;
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // With an average character 7 pixels wide and a cap of 20, a row of 200 pixels counts as 140,
    // while one of 90 stays 90.
    widest = std::min(widest, metrics.averageCharWidth() * mMostCharacters);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The label is drawn with a few pixels to spare (see shownText()).
    const QSize rows = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest + 4, size.height()), this);
    // Fitting only widens: the base hint stays the minimum, and the height is left alone.
    return {std::max(size.width(), rows.width()), size.height()};
}

QSize ElidedComboBox::sizeHint() const {
    return fitted(QComboBox::sizeHint());
}

QSize ElidedComboBox::minimumSizeHint() const {
    return fitted(QComboBox::minimumSizeHint());
}

QRect ElidedComboBox::textRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString ElidedComboBox::shownText() const {
    // These 4 pixels are the ones fitted() adds, so a row within the cap is not cut at the hinted
    // width.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect().width() - 4);
}

void ElidedComboBox::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // An editable box has a line edit on top that draws the text itself.
    if (!isEditable()) {
        option.currentText = shownText();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
}

bool ElidedComboBox::event(QEvent *event) {
    // A row drawn cut shows whole in the tooltip, unless the owner set one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != currentText()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(event);
}

void ElidedComboBox::showPopup() {
    // The open menu shows its rows whole, however narrow the pop-up is.
    QAbstractItemView *rows = view();
    const int scrollBar = rows->verticalScrollBar()->sizeHint().width();
    // Must come before the base call, which sizes the pop-up around its view. A box 120 wide whose
    // longest row needs 200 gets 200 plus the scroll bar and both frame edges, so the bar covers
    // no text.
    rows->setMinimumWidth(std::max(width(), rows->sizeHintForColumn(0) + scrollBar + 2 * rows->frameWidth()));
    QComboBox::showPopup();
}

} // namespace zorv::gui
