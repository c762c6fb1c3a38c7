/*
 * Draws the sample pictures with QPainter and synthesises one short sound, working from the
 * arguments and constants alone. A logo and its mask are painted from one shared outline, so the
 * two line up. The map tile and the sound take their randomness from generators with fixed seeds,
 * while the logo and figure pictures use none. The functions keep no state between calls and can
 * run in any order, but drawFigure writes text, so a QGuiApplication has to exist before it is
 * called.
 */
#include "SampleArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>

namespace sample {

namespace {

// Builds the outline in the coordinates of box. The radius is half the width, so the star and the
// cross's arm thickness come out in proportion only for a square box.
QPainterPath emblemPath(Emblem emblem, QRectF box) {
    QPainterPath path;
    const QPointF c = box.center();
    const double r = box.width() / 2;
    switch (emblem) {
    case Emblem::Star:
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting at
        // the top. For the 40-wide logo box the radii are 20 and 8.4, and the first corner is (24,
        // 4).
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = (i % 2) ? r * 0.42 : r;
            const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        path.closeSubpath();
        break;
    case Emblem::Cross:
        path.addRect(c.x() - r * 0.25, box.top(), r * 0.5, box.height());
        path.addRect(box.left(), c.y() - r * 0.25, box.width(), r * 0.5);
        // The two beams overlap in the middle. With the default odd-even rule that square would
        // count as outside and stay a hole.
        path.setFillRule(Qt::WindingFill);
        break;
    case Emblem::Circle: path.addEllipse(box); break;
    case Emblem::Diamond:
        path.moveTo(c.x(), box.top());
        path.lineTo(box.right(), c.y());
        path.lineTo(c.x(), box.bottom());
        path.lineTo(box.left(), c.y());
        path.closeSubpath();
        break;
    case Emblem::Bars:
        // Each bar gives up 2 pixels above and below within its third of the box: a height of 40
        // makes bars about 9.3 high with gaps of 4.
        for (int i = 0; i < 3; ++i)
            path.addRect(box.left(), box.top() + i * box.height() / 3 + 2, box.width(), box.height() / 3 - 4);
        break;
    case Emblem::Triangle:
        path.moveTo(c.x(), box.top());
        path.lineTo(box.right(), box.bottom());
        path.lineTo(box.left(), box.bottom());
        path.closeSubpath();
        break;
    }
    return path;
}

} // namespace

LogoPair drawArmyLogo(Emblem emblem, QColor main, QColor accent) {
    const QRectF box(4, 4, 40, 40);
    const QPainterPath shape = emblemPath(emblem, box);
    LogoPair pair{QImage(48, 48, QImage::Format_RGB32), QImage(48, 48, QImage::Format_RGB32)};
    pair.logo.fill(Qt::white);
    {
        QPainter p(&pair.logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(accent, 3));
        p.setBrush(main);
        p.drawPath(shape);
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        // The dot's radius of 5 fits inside all six emblems at this box size, so the mask below
        // needs no dot of its own.
        p.drawEllipse(box.center(), 5, 5);
    }
    pair.mask.fill(Qt::white);
    {
        QPainter p(&pair.mask);
        p.setRenderHint(QPainter::Antialiasing);
        // Same pen width as in the logo. A thinner one would leave the outer edge of the accent
        // outline outside the mask.
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(Qt::black);
        p.drawPath(shape);
    }
    return pair;
}

// variant must not be negative: its remainders choose the shade, gun length and rifle angle.
// Variant 7, for example, darkens the body by 185 and draws a gun 45 long. The longest gun, 50,
// ends at x = 155, still inside the 160-wide picture.
QImage drawFigure(const QString &label, bool vehicle, QColor tint, int variant) {
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(tint.lighter(170));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = tint.darker(140 + (variant % 4) * 15);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(body);
    if (vehicle) {
        p.drawRoundedRect(QRectF(20, 60, 120, 30), 8, 8);       // hull and tracks
        p.drawRoundedRect(QRectF(50, 40, 55, 24), 6, 6);        // turret
        p.drawRect(QRectF(105, 48, 40 + (variant % 3) * 5, 6)); // gun
        p.setBrush(Qt::darkGray);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(34 + i * 23, 88), 8, 8);
    } else {
        p.drawEllipse(QPointF(80, 30), 12, 12);          // head
        p.drawRoundedRect(QRectF(64, 44, 32, 40), 6, 6); // body
        p.drawRect(QRectF(66, 84, 10, 28));
        p.drawRect(QRectF(84, 84, 10, 28));
        p.drawLine(QPointF(96, 52), QPointF(128 + variant % 10, 40)); // rifle
    }
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(4, 2, 152, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
    return img;
}

// variant indexes the ground colours by remainder, so it must not be negative. Later layers cover
// earlier ones: grid, road, water, trees, buildings. Variant 9 gets both a road and water, with
// the water on top.
QImage drawMapTile(int variant) {
    static const QColor grounds[] = {{118, 150, 80}, {170, 160, 110}, {96, 130, 70}, {190, 180, 150}};
    QImage img(300, 168, QImage::Format_RGB32);
    img.fill(grounds[variant % 4]);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Seeded from variant alone, so a tile does not depend on which tiles were drawn before it.
    QRandomGenerator rng(quint32(variant * 7919 + 17));
    // Hex grid lines, so the tile reads as a game board.
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    // Odd rows shift by 14, half the column step. The ellipses are 28 wide and 24 high, so
    // neighbours in a row just touch.
    for (int y = 0; y < 168; y += 24)
        for (int x = (y / 24) % 2 ? 14 : 0; x < 300; x += 28)
            p.drawEllipse(QPointF(x, y), 14, 12);
    if (variant % 3 == 0) { // road
        p.setPen(QPen(QColor(140, 110, 70), 12, Qt::SolidLine, Qt::RoundCap));
        // The remainders keep the left end between 40 and 119 and the right end between 61 and
        // 120. Variant 9 runs from y = 85 to y = 93.
        p.drawLine(0, 40 + variant * 5 % 80, 300, 120 - variant * 3 % 60);
    }
    if (variant % 4 == 1) { // water
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 170));
        // The offsets reach at most 59 and 39, so the pond ends by x = 299 and y = 129, inside the
        // tile.
        p.drawEllipse(QRectF(150 + rng.bounded(60), 40 + rng.bounded(40), 90, 50));
    }
    // Set again because the water step may not have run. The trees would otherwise get the grid's
    // or the road's pen as an outline.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8 + variant; ++i) { // trees
        p.setBrush(QColor(40, 90 + rng.bounded(40), 40));
        p.drawEllipse(QPointF(rng.bounded(300), rng.bounded(168)), 9, 9);
    }
    if (variant % 2 == 0) { // buildings
        p.setBrush(QColor(150, 80, 60));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(30 + i * 70 + rng.bounded(20), 100 + rng.bounded(30), 24, 18));
    }
    return img;
}

QByteArray makeFlipSound() {
    constexpr int rate = 22050;
    // Comes to 3969 samples, so 7938 bytes of PCM. The size is even, and the data chunk needs no
    // padding byte.
    constexpr int samples = rate * 18 / 100; // 0.18 s
    QByteArray pcm(samples * 2, '\0');
    QRandomGenerator rng(4242);
    double low = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / samples;
        // Two soft bursts: the page lifting and the page landing.
        const double envelope = std::exp(-t * 9) * 0.6 + (t > 0.55 ? std::exp(-(t - 0.55) * 25) * 0.8 : 0);
        const double noise = rng.generateDouble() * 2 - 1;
        // A one-pole low-pass filter: each step moves 35% of the way to the new noise value, which
        // takes off the harsh high end. low stays within -1 to 1, so the peak is near 20900 and
        // well inside the clamp.
        low += (noise - low) * 0.35;
        const auto value = qint16(std::clamp(low * envelope * 26000, -32767.0, 32767.0));
        qToLittleEndian(value, pcm.data() + i * 2);
    }
    QByteArray wav;
    // WAV numbers are little-endian whatever the host. The explicit length matters, because the
    // bytes have no terminator and may be zero.
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // block align
    u16(16);       // bits per sample
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

} // namespace sample
