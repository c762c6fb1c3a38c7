/*
 * Leaves the full text in QLabel and cuts only what is painted, at each paint and to the room the
 * label then has.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace zorv::gui {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// QLabel::setText is not virtual, so a call through a QLabel pointer would leave the old tooltip.
void ElidedLabel::setText(const QString &text) {
    QLabel::setText(text);
    setToolTip(text);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    // A 350 pixel text asks for 200, a 120 pixel one for 120.
    return {qMin(QLabel::sizeHint().width(), 200), QLabel::sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace zorv::gui
