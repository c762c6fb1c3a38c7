// Draws the program's built-in pictures into resources/art. Run it again after
// changing a drawing:  zorv_artwork <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor Olive(85, 98, 47);
const QColor Khaki(195, 176, 128);
const QColor Sand(234, 223, 190);
const QColor Ink(40, 38, 30);
const QColor Brass(196, 150, 52);
const QColor Signal(170, 40, 30);

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void plate(QPainter &p, QRectF r, QColor fill) {
    p.setPen(QPen(Ink, 2));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill.darker(115));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
}

void star(QPainter &p, QPointF c, double r, QColor fill) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2) ? r * 0.42 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

void drawTank(QPainter &p, QRectF r, QColor body) {
    p.setPen(QPen(Ink, std::max(1.0, r.width() / 32)));
    p.setBrush(body);
    const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
    p.drawRoundedRect(QRectF(x + w * 0.08, y + h * 0.55, w * 0.84, h * 0.25), h * 0.1, h * 0.1);
    p.drawRoundedRect(QRectF(x + w * 0.28, y + h * 0.36, w * 0.38, h * 0.2), h * 0.06, h * 0.06);
    p.drawRect(QRectF(x + w * 0.66, y + h * 0.42, w * 0.3, h * 0.06));
    p.setBrush(Ink);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(x + w * (0.2 + i * 0.2), y + h * 0.78), w * 0.06, w * 0.06);
}

void drawSoldier(QPainter &p, QRectF r, QColor body) {
    p.setPen(QPen(Ink, std::max(1.0, r.width() / 32)));
    p.setBrush(body);
    const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
    p.drawEllipse(QPointF(x + w * 0.5, y + h * 0.2), w * 0.12, w * 0.12);
    p.drawChord(QRectF(x + w * 0.34, y + h * 0.04, w * 0.32, h * 0.2), 0, 180 * 16); // helmet
    p.drawRoundedRect(QRectF(x + w * 0.36, y + h * 0.33, w * 0.28, h * 0.34), 4, 4);
    p.drawRect(QRectF(x + w * 0.38, y + h * 0.67, w * 0.1, h * 0.28));
    p.drawRect(QRectF(x + w * 0.52, y + h * 0.67, w * 0.1, h * 0.28));
    p.setPen(QPen(Ink, std::max(2.0, w / 20)));
    p.drawLine(QPointF(x + w * 0.62, y + h * 0.45), QPointF(x + w * 0.92, y + h * 0.25));
}

QImage button(const std::function<void(QPainter &, QRectF)> &symbol, QColor fill = Khaki) {
    QImage img = canvas(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    plate(p, QRectF(0, 0, 48, 48), fill);
    symbol(p, QRectF(8, 8, 32, 32));
    return img;
}

QImage logo() {
    QImage img = canvas(360, 110);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    plate(p, QRectF(0, 0, 360, 110), Olive);
    star(p, QPointF(55, 55), 38, Brass);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(46);
    p.setFont(f);
    p.setPen(Sand);
    p.drawText(QRectF(100, 8, 250, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZORV"));
    f.setPixelSize(22);
    f.setBold(false);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.drawText(QRectF(102, 62, 250, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MANAGER"));
    return img;
}

QImage compass() {
    QImage img = canvas(120, 120);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 2));
    p.setBrush(Sand);
    p.drawEllipse(QRectF(4, 4, 112, 112));
    const QPointF c(60, 60);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 90);
        QPainterPath needle;
        needle.moveTo(0, -50);
        needle.lineTo(9, 0);
        needle.lineTo(-9, 0);
        needle.closeSubpath();
        p.setBrush(i == 0 ? Signal : Olive);
        p.drawPath(needle);
        p.restore();
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Sand);
    p.drawText(QRectF(50, 18, 20, 20), Qt::AlignCenter, QStringLiteral("N"));
    return img;
}

QImage framed(int w, int h, QColor fill, const std::function<void(QPainter &)> &inside) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    inside(p);
    return img;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorv_artwork FOLDER\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QList<QPair<QString, QImage>> art;

    art.append({"Zorv_logo", logo()});
    art.append({"b1", button([](QPainter &p, QRectF r) { // catalog: a card box
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    p.drawRect(r.adjusted(2, 6, -2, -2));
                    p.drawLine(r.topLeft() + QPointF(2, 14), r.topRight() + QPointF(-2, 14));
                    star(p, r.center() + QPointF(0, 6), 7, Signal);
                })});
    art.append({"b2", button(
                          [](QPainter &p, QRectF r) { // quit: a door
                              p.setPen(QPen(Ink, 2));
                              p.setBrush(Olive);
                              p.drawRect(r.adjusted(6, 0, -6, 0));
                              p.setBrush(Brass);
                              p.drawEllipse(QPointF(r.right() - 10, r.center().y()), 2.5, 2.5);
                          },
                          QColor(205, 140, 120))});
    art.append({"b3", button([](QPainter &p, QRectF r) { // new: a document with a plus
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Qt::white);
                    p.drawRect(r.adjusted(4, 0, -8, 0));
                    p.setPen(QPen(Signal, 4));
                    p.drawLine(QPointF(r.right() - 6, r.bottom() - 14), QPointF(r.right() - 6, r.bottom()));
                    p.drawLine(QPointF(r.right() - 13, r.bottom() - 7), QPointF(r.right() + 1, r.bottom() - 7));
                })});
    art.append({"b4", button([](QPainter &p, QRectF r) { // open: a folder
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Brass);
                    QPainterPath folder;
                    folder.moveTo(r.left(), r.top() + 6);
                    folder.lineTo(r.left() + 12, r.top() + 6);
                    folder.lineTo(r.left() + 15, r.top() + 10);
                    folder.lineTo(r.right(), r.top() + 10);
                    folder.lineTo(r.right(), r.bottom() - 2);
                    folder.lineTo(r.left(), r.bottom() - 2);
                    folder.closeSubpath();
                    p.drawPath(folder);
                })});
    art.append({"b5", button([](QPainter &p, QRectF r) { // turns: an hourglass
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    QPainterPath glass;
                    glass.moveTo(r.left() + 4, r.top());
                    glass.lineTo(r.right() - 4, r.top());
                    glass.lineTo(r.center().x() + 2, r.center().y());
                    glass.lineTo(r.right() - 4, r.bottom());
                    glass.lineTo(r.left() + 4, r.bottom());
                    glass.lineTo(r.center().x() - 2, r.center().y());
                    glass.closeSubpath();
                    p.drawPath(glass);
                    p.setBrush(Brass);
                    p.setPen(Qt::NoPen);
                    p.drawPolygon(
                        QPolygonF({QPointF(r.left() + 9, r.bottom() - 1), QPointF(r.right() - 9, r.bottom() - 1),
                                   QPointF(r.center().x(), r.center().y() + 6)}));
                })});
    art.append({"b7", button([](QPainter &p, QRectF r) { // map editor: a folded map
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(QColor(150, 180, 110));
                    p.drawPolygon(QPolygonF({r.topLeft() + QPointF(0, 4), QPointF(r.left() + 11, r.top()),
                                             QPointF(r.left() + 21, r.top() + 4), QPointF(r.right(), r.top()),
                                             QPointF(r.right(), r.bottom() - 4), QPointF(r.left() + 21, r.bottom()),
                                             QPointF(r.left() + 11, r.bottom() - 4), QPointF(r.left(), r.bottom())}));
                    p.drawLine(QPointF(r.left() + 11, r.top()), QPointF(r.left() + 11, r.bottom() - 4));
                    p.drawLine(QPointF(r.left() + 21, r.top() + 4), QPointF(r.left() + 21, r.bottom()));
                })});
    art.append({"sensur", button([](QPainter &p, QRectF r) { // field post: an envelope with a stamp
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    p.drawRect(r.adjusted(0, 6, 0, -4));
                    p.drawLine(r.topLeft() + QPointF(0, 6), r.center() + QPointF(0, 4));
                    p.drawLine(r.topRight() + QPointF(0, 6), r.center() + QPointF(0, 4));
                    p.setPen(QPen(Signal, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(r.right() - 7, r.bottom() - 11), 6, 6);
                })});
    art.append({"zorvug", button([](QPainter &p, QRectF r) { // forum: two speech bubbles
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    p.drawRoundedRect(QRectF(r.left(), r.top() + 2, 22, 15), 5, 5);
                    p.setBrush(QColor(170, 200, 140));
                    p.drawRoundedRect(QRectF(r.left() + 10, r.top() + 15, 22, 15), 5, 5);
                })});
    art.append({"tank", [] {
                    QImage img = canvas(64, 64);
                    QPainter p(&img);
                    p.setRenderHint(QPainter::Antialiasing);
                    drawTank(p, QRectF(0, 4, 64, 56), Olive);
                    return img;
                }()});
    art.append({"soldier", [] {
                    QImage img = canvas(64, 64);
                    QPainter p(&img);
                    p.setRenderHint(QPainter::Antialiasing);
                    drawSoldier(p, QRectF(4, 2, 56, 60), Olive);
                    return img;
                }()});
    art.append({"compass", compass()});
    art.append({"noimage", framed(160, 120, QColor(238, 238, 232), [](QPainter &p) {
                    p.setPen(QPen(QColor(150, 150, 140), 2, Qt::DashLine));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRectF(6, 6, 148, 108));
                    QFont f(QStringLiteral("DejaVu Sans"));
                    f.setPixelSize(14);
                    p.setFont(f);
                    p.setPen(QColor(120, 120, 110));
                    p.drawText(QRectF(0, 0, 160, 120), Qt::AlignCenter, QStringLiteral("No image"));
                })});
    art.append({"statp1", framed(220, 150, Sand, [](QPainter &p) {
                    p.setPen(QPen(Olive, 3));
                    p.drawRect(QRectF(2, 2, 216, 146));
                    p.setPen(QPen(Khaki, 1));
                    for (int y = 30; y < 150; y += 24)
                        p.drawLine(8, y, 212, y);
                })});
    art.append({"statp2", framed(220, 150, QColor(222, 214, 186), [](QPainter &p) {
                    p.setPen(QPen(Signal, 3));
                    p.drawRect(QRectF(2, 2, 216, 146));
                    p.setPen(QPen(Khaki, 1));
                    for (int y = 30; y < 150; y += 24)
                        p.drawLine(8, y, 212, y);
                })});
    art.append({"sheetbg", framed(420, 300, QColor(72, 84, 48), [](QPainter &p) {
                    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
                    for (int x = 0; x < 420; x += 20)
                        p.drawLine(x, 0, x, 300);
                    for (int y = 0; y < 300; y += 20)
                        p.drawLine(0, y, 420, y);
                    p.setPen(QPen(Brass, 4));
                    p.drawRect(QRectF(2, 2, 416, 296));
                })});
    art.append({"paypal", [] {
                    QImage img = canvas(150, 44);
                    QPainter p(&img);
                    p.setRenderHint(QPainter::Antialiasing);
                    plate(p, QRectF(0, 0, 150, 44), Brass);
                    QFont f(QStringLiteral("DejaVu Sans"));
                    f.setBold(true);
                    f.setPixelSize(18);
                    p.setFont(f);
                    p.setPen(Ink);
                    p.drawText(QRectF(0, 0, 150, 44), Qt::AlignCenter, QStringLiteral("Donate"));
                    return img;
                }()});
    art.append({"toolbadge", [] { // a badge with its mask already applied as transparency
                    QImage img = canvas(90, 90);
                    QPainter p(&img);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Olive);
                    p.drawEllipse(QRectF(3, 3, 84, 84));
                    QFont f(QStringLiteral("DejaVu Sans"));
                    f.setBold(true);
                    f.setPixelSize(15);
                    p.setFont(f);
                    p.setPen(Sand);
                    p.drawText(QRectF(0, 0, 90, 90), Qt::AlignCenter, QStringLiteral("MADE\nWITH Qt"));
                    return img;
                }()});

    for (const auto &[name, image] : art) {
        if (!image.save(out.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
