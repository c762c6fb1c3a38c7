/*
 * Draws one tab and decides whether a point hits it. The id is also the tab's position: its left
 * edge is spacing times id in the hit test, while Render is handed x by its caller.
 */
#include "TabObjects.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace zorv::gui {

namespace {

QPolygon outline() {
    return QPolygon({{0, 40}, {36, 2}, {38, 1}, {40, 0}, {160, 0}, {162, 1}, {164, 2}, {200, 40}});
}

QFont captionFont(bool selected) {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(12);
    f.setBold(selected);
    f.setUnderline(selected);
    return f;
}

} // namespace

TabObjects::TabObjects(const QString &caption, int id)
    : mTitle(caption), mID(id), mOffTab(outline()), mOnTab(outline()) {}

void TabObjects::Render(QPainter &surface, int x) const {
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing);
    surface.translate(x, Top);
    surface.setBrush(QColor(mState ? 0xF4FFDE : 0xABAAA9));
    surface.setPen(Qt::NoPen);
    const QPolygon &shape = mState ? mOnTab : mOffTab;
    surface.drawPolygon(shape);
    // The border is half transparent over the fill.
    QColor border(0x333333);
    border.setAlphaF(0.5);
    surface.setBrush(Qt::NoBrush);
    surface.setPen(QPen(border, 2));
    surface.drawPolygon(shape);
    // Undoes the shift by x and Top, so the caption below is placed in the strip's own
    // coordinates.
    surface.restore();

    surface.save();
    const QFont font = captionFont(mState);
    surface.setFont(font);
    surface.setPen(Qt::black);
    // Measured with the font it is drawn in, since the bold caption may be wider. At x 160 and a
    // width of 60 the text starts at 160 + 100 - 30 = 230.
    const int textWidth = QFontMetrics(font).horizontalAdvance(mTitle);
    surface.drawText(x + Width / 2 - textWidth / 2, 20, mTitle);
    surface.restore();
}

bool TabObjects::GotClicked(int x, int y, int spacing) const {
    // Distance from the tab's left edge: with spacing 160 and id 1, x 170 gives 10, on the left
    // slant, which is hit from y 30 down.
    const int a = x - spacing * mID;
    if (a < 0 || a > Width)
        return false;
    if (a >= 40 && a <= 160)
        return true;
    if (a < 40)
        return y + a >= 40; // inside the left slant
    return y >= a - 160;    // inside the right slant
}

} // namespace zorv::gui
