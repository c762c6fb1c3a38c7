#include "ElidedComboBox.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStylePainter>
#include <QToolTip>

namespace zorv::gui {

ElidedComboBox::ElidedComboBox(QWidget *parent, int widthInCharacters) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(widthInCharacters);
}

QRect ElidedComboBox::textRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString ElidedComboBox::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect().width() - 4);
}

void ElidedComboBox::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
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
    rows->setMinimumWidth(std::max(width(), rows->sizeHintForColumn(0) + scrollBar + 2 * rows->frameWidth()));
    QComboBox::showPopup();
}

} // namespace zorv::gui
