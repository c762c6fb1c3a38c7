/*
 * Paints the tracker's pictures with QPainter into new pixmaps and keeps nothing between calls.
 * The three button pictures start from blank() and roundel() and draw their own sign on top,
 * scaled to the side asked for. The sheet is painted back to front, from ground to grid, contours
 * and frame; its grid and frame have fixed pixel sizes, while the contours stretch with it.
 */
#include "TurnArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace zorv::gui::TurnArtwork {

namespace {

// A new QPixmap has undefined content, so it must be filled; the transparent corners let the
// button show around the disc.
QPixmap blank(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A shaded disc with a dark rim, the common ground of the button pictures.
void roundel(QPainter &p, int side, const QColor &colour) {
    // The inset leaves room for the rim: at side 32 the disc runs from 1.5 to 30.5, and the 2
    // pixel pen reaches out to 0.5 and 31.5, still inside the picture.
    const QRectF disc(1.5, 1.5, side - 3.0, side - 3.0);
    QRadialGradient shade(disc.center() - QPointF(side / 6.0, side / 6.0), side * 0.7);
    shade.setColorAt(0, colour.lighter(140));
    shade.setColorAt(1, colour.darker(130));
    p.setBrush(shade);
    p.setPen(QPen(colour.darker(220), side / 16.0));
    p.drawEllipse(disc);
}

} // namespace

QPixmap sheetbg(const QSize &size) {
    // Painting on a null pixmap fails, so an empty size is raised to at least 1 x 1.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, pixmap.height());
    ground.setColorAt(0, QColor(0x4b, 0x53, 0x32));
    ground.setColorAt(1, QColor(0x2e, 0x33, 0x1f));
    p.fillRect(pixmap.rect(), ground);

    // Map squares, as on a battlefield sheet.
    p.setPen(QPen(QColor(255, 255, 220, 28), 1));
    // The lines start one step in, not on the edge: a sheet 420 wide gets 17 upright lines, from
    // 24 to 408.
    const int step = 24;
    for (int x = step; x < pixmap.width(); x += step)
        p.drawLine(x, 0, x, pixmap.height());
    for (int y = step; y < pixmap.height(); y += step)
        p.drawLine(0, y, pixmap.width(), y);

    // A contour line or two for the look of terrain.
    QPainterPath contour;
    const qreal w = pixmap.width(), h = pixmap.height();
    contour.moveTo(0, h * 0.72);
    contour.cubicTo(w * 0.3, h * 0.55, w * 0.55, h * 0.95, w, h * 0.68);
    p.setPen(QPen(QColor(210, 190, 120, 45), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contour);
    // The second line is the first moved down by 8 percent of the height, 24 pixels on a sheet 300
    // high.
    p.drawPath(contour.translated(0, h * 0.08));

    p.setPen(QPen(QColor(0xc8, 0xb8, 0x7a), 3));
    // The half pixels put the pen's edges on whole pixels: 3 wide around 4.5 covers 3 to 6, and
    // the thin inner frame around 9.5 covers 9 to 10.
    p.drawRect(QRectF(4.5, 4.5, w - 9, h - 9));
    p.setPen(QPen(QColor(0xc8, 0xb8, 0x7a, 120), 1));
    p.drawRect(QRectF(9.5, 9.5, w - 19, h - 19));
    return pixmap;
}

QPixmap b1(int side) {
    QPixmap pixmap = blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    roundel(p, side, QColor(0x6b, 0x6e, 0x6a));
    // A plain cross outlined in white.
    const qreal c = side / 2.0, arm = side * 0.30, half = side * 0.08;
    QPainterPath cross;
    cross.addRect(QRectF(c - half, c - arm, 2 * half, 2 * arm));
    cross.addRect(QRectF(c - arm, c - half, 2 * arm, 2 * half));
    // Winding fill keeps the square where the bars overlap filled, and simplified() joins them
    // into one outline; otherwise the white pen would also run through the middle of the cross.
    cross.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::white, side / 20.0));
    p.setBrush(QColor(0x1c, 0x1c, 0x1c));
    p.drawPath(cross.simplified());
    return pixmap;
}

QPixmap b4(int side) {
    QPixmap pixmap = blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    roundel(p, side, QColor(0x9a, 0x7b, 0x2f));
    // Two chevrons pointing forward.
    p.setPen(QPen(Qt::white, side / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal h = side * 0.22;
    for (qreal x : {side * 0.34, side * 0.54}) {
        const QPointF chevron[] = {{x, side / 2.0 - h}, {x + h, side / 2.0}, {x, side / 2.0 + h}};
        p.drawPolyline(chevron, 3);
    }
    return pixmap;
}

QPixmap b5(int side) {
    QPixmap pixmap = blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    roundel(p, side, QColor(0x4f, 0x5d, 0x2f));
    // A five-pointed star, outer and inner points alternating.
    QPolygonF star;
    // The top point reaches the full radius but the lowest points only about 0.81 of it, so the
    // centre sits slightly low to balance the star.
    const QPointF c(side / 2.0, side / 2.0 + side * 0.02);
    const qreal outer = side * 0.34, inner = outer * 0.40;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        // With y growing downwards, -90 degrees is straight up: i = 0 is the top outer point, i =
        // 1 an inner point at -54, and ten steps of 36 close the circle.
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        star << c + QPointF(r * qCos(a), r * qSin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(star);
    return pixmap;
}

} // namespace zorv::gui::TurnArtwork
