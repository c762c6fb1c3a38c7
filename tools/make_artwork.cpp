// Draws the program's built-in pictures into resources/art, or with --cards
// the stat card templates and their layouts into resources/cards. Run it again
// after changing a drawing:  zorv_artwork <folder>  /  zorv_artwork --cards <folder>
#include <QDir>
#include <QFile>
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

// Paints pictures with QPainter into QImages in memory and saves them by one of two paths chosen
// in main. Without --cards it collects pairs of name and image, drawn by helpers or lambdas, and
// then writes them as PNG files. With --cards it makes a JPEG template and an XML layout for each
// side from one CardLayout. The drawing helpers leave their pen and brush set on the painter they
// are given, so the order of calls decides how later shapes look.
const QColor Olive(85, 98, 47);
const QColor Khaki(195, 176, 128);
const QColor Sand(234, 223, 190);
const QColor Ink(40, 38, 30);
const QColor Brass(196, 150, 52);
const QColor Signal(170, 40, 30);

// Starts fully transparent: a new QImage holds uninitialised pixels, so without the fill the parts
// that no shape covers would show garbage.
QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The ink pen and the gradient brush stay set on the painter afterwards; logo() relies on that pen
// for the outline of its star.
void plate(QPainter &p, QRectF r, QColor fill) {
    p.setPen(QPen(Ink, 2));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill.darker(115));
    p.setBrush(g);
    // The 2 pixel pen is centred on the outline and reaches 1 pixel beyond it, so the rectangle is
    // drawn in by 1 on each side to keep the border inside r.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
}

// Draws a five-pointed star around c with the painter's current pen. Ten corners alternate between
// the radius r and 0.42 r, so r = 38 gives inner corners at about 16.
void star(QPainter &p, QPointF c, double r, QColor fill) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Steps of pi/5 are 36 degrees. Since y grows downwards, the start at -pi/2 puts corner 0
        // straight above c, at (c.x, c.y - r).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2) ? r * 0.42 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

// Works in fractions of r, so the tank fits rectangles of other sizes. The turret ends at 0.28 +
// 0.38 = 0.66 of the width, just where the barrel starts; moving one means moving the other.
void drawTank(QPainter &p, QRectF r, QColor body) {
    // The outline grows with the picture but stays at least 1 wide: a width of 64 gives 2, a width
    // of 20 gives 1.
    p.setPen(QPen(Ink, std::max(1.0, r.width() / 32)));
    p.setBrush(body);
    const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
    p.drawRoundedRect(QRectF(x + w * 0.08, y + h * 0.55, w * 0.84, h * 0.25), h * 0.1, h * 0.1);
    p.drawRoundedRect(QRectF(x + w * 0.28, y + h * 0.36, w * 0.38, h * 0.2), h * 0.06, h * 0.06);
    p.drawRect(QRectF(x + w * 0.66, y + h * 0.42, w * 0.3, h * 0.06));
    p.setBrush(Ink);
    // Wheels sit at 0.2, 0.4, 0.6 and 0.8 of the width. Both radii come from the width, so they
    // stay round when r is not square.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(x + w * (0.2 + i * 0.2), y + h * 0.78), w * 0.06, w * 0.06);
}

// Builds the figure in fractions of r, with later shapes covering earlier ones, so the helmet has
// to come after the head.
void drawSoldier(QPainter &p, QRectF r, QColor body) {
    p.setPen(QPen(Ink, std::max(1.0, r.width() / 32)));
    p.setBrush(body);
    const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
    p.drawEllipse(QPointF(x + w * 0.5, y + h * 0.2), w * 0.12, w * 0.12);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is half a turn from the right,
    // counter-clockwise: the upper half of the ellipse, closed by a flat lower edge.
    p.drawChord(QRectF(x + w * 0.34, y + h * 0.04, w * 0.32, h * 0.2), 0, 180 * 16); // helmet
    p.drawRoundedRect(QRectF(x + w * 0.36, y + h * 0.33, w * 0.28, h * 0.34), 4, 4);
    p.drawRect(QRectF(x + w * 0.38, y + h * 0.67, w * 0.1, h * 0.28));
    p.drawRect(QRectF(x + w * 0.52, y + h * 0.67, w * 0.1, h * 0.28));
    p.setPen(QPen(Ink, std::max(2.0, w / 20)));
    p.drawLine(QPointF(x + w * 0.62, y + h * 0.45), QPointF(x + w * 0.92, y + h * 0.25));
}

// Makes a 48 x 48 button: the plate first, then the symbol, which gets the inner square from (8,
// 8) to (40, 40). The painter arrives with the plate's pen and brush still set, so a symbol
// chooses its own.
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
    // setFont() copies the font, so these changes to f take effect only through the second
    // setFont() below.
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
    // One needle pointing up is turned by 0, 90, 180 and 270 degrees. Positive angles turn
    // clockwise because y grows downwards, so i = 0 is north, the needle in the signal colour.
    for (int i = 0; i < 4; ++i) {
        // Without save and restore the shifts and turns would add up from needle to needle, and
        // the N would land in the wrong place.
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

// Makes a picture whose fill covers the whole image, corners included, unlike button(). The
// painter reaches inside with no brush set, so a plain drawRect() there draws just a frame.
QImage framed(int w, int h, QColor fill, const std::function<void(QPainter &)> &inside) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    inside(p);
    return img;
}

// The stat card templates: one picture per side and the card layout that says
// where the program writes on it. Both come from the same numbers below, so a
// change of the drawing moves the layout with it.
// The card is drawn on a 640 x 900 plan and scaled to CardScale, so it prints
// 2.5 x 3.5 inches at 340 pixels an inch; positions below are on the plan.
constexpr double CardScale = 850.0 / 640.0;
// 640 * CardScale is 850, and 900 * CardScale is 1195.3, cut to whole pixels. One factor serves
// both directions, so nothing is stretched.
constexpr int CardWidth = 850, CardHeight = 1195;

// cardLayoutXml() scales these plan positions for the XML, and cardTemplate() uses them directly
// under a scaled painter. Some boxes of the drawing are fixed numbers there, such as the picture
// window and the stat table, so moving a field out of its box means changing cardTemplate() too.
struct CardLayout {
    int logoX = 28, logoY = 28;
    int nameX = 88, nameY = 58, nameSize = 30;
    int setX = 612, setY = 58, setSize = 24;
    int typeX = 88, typeY = 122, typeWidth = 520, typeSize = 22;
    // 160 card pixels are about 120.5 plan units. Half of that added to 260 gives 320.2, against
    // the window's centre at 28 + 584 / 2 = 320.
    int picX = 260, picY = 220; // a 160 x 120 figure picture (unscaled) in the middle of the window
    int theatreX = 36, theatreY = 428, theatreSize = 22;
    // The war zone field holds two lines (drawn smaller when they need more room).
    int zonesX = 300, zonesY = 397, zonesWidth = 304, zonesHeight = 47, zonesSize = 20;
    int statS = 140, statM = 220, statL = 300, statN = 400;
    // The three baselines 488, 534 and 580 fall into the table rows 452 to 498, 498 to 544 and 544
    // to 594.
    int statLine1 = 488, statLine2 = 534, statLine3 = 580, statSize = 28;
    int headX = 36, headY = 640, headSize = 24;
    // The list block ends at 654 + 206 = 860 and 36 + 568 = 604, inside the abilities box, which
    // ends at 866 and 612.
    int saX = 36, saY = 654, saWidth = 568, saHeight = 206, saSize = 22;
};

QString cardLayoutXml(const CardLayout &c, const QString &theatre) {
    // The text goes between the tags unescaped, so it must not contain < or &. One arg() call
    // fills in both values, so a % in the text is not taken for a placeholder.
    auto value = [](const char *name, const QString &text) {
        return QStringLiteral("    <%1>%2</%1>\n").arg(QLatin1String(name), text);
    };
    // Plan units become whole template pixels here, font sizes included: nameX 88 gives 116.9 and
    // is written as 117, nameSize 30 gives 39.8 and is written as 40.
    auto num = [&](const char *name, int n) { return value(name, QString::number(qRound(n * CardScale))); };
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!-- Card layout: positions in pixels of the template picture beside this file.\n"
                               "     Single-line texts are placed by their baseline, wrapped blocks (TypeInfo\n"
                               "     ends at ypos; WarZones and SAList start at ypos) by their top. -->\n"
                               "<ROZCardDefinition>\n");
    // Appends to x, so the order of the calls is the order in the file. The values bring their own
    // line breaks, which puts the closing tag on a line of its own.
    auto section = [&](const char *name, const QString &values) {
        x += QStringLiteral("  <%1>\n%2  </%1>\n").arg(QLatin1String(name), values);
    };
    section("ArmyLogo", num("xpos", c.logoX) + num("ypos", c.logoY));
    section("UnitName", num("xpos", c.nameX) + num("ypos", c.nameY) + num("fontsize", c.nameSize) +
                            value("bold", QStringLiteral("true")));
    section("SetID", num("xpos", c.setX) + num("ypos", c.setY) + num("fontsize", c.setSize) +
                         value("bold", QStringLiteral("false")));
    section("TypeInfo", num("xpos", c.typeX) + num("ypos", c.typeY) + num("maxwid", c.typeWidth) +
                            num("fontsize", c.typeSize) + value("bold", QStringLiteral("false")));
    // Only the position is scaled, from 260 and 220 to 345 and 292; no size is written, as the
    // picture is not scaled.
    section("UnitPicture", num("xpos", c.picX) + num("ypos", c.picY));
    section("Theatre", num("xpos", c.theatreX) + num("ypos", c.theatreY) + num("fontsize", c.theatreSize) +
                           value("text", theatre) + value("bold", QStringLiteral("true")));
    section("WarZones", num("xpos", c.zonesX) + num("ypos", c.zonesY) + num("fontsize", c.zonesSize) +
                            num("maxwid", c.zonesWidth) + num("maxheight", c.zonesHeight) +
                            value("bold", QStringLiteral("false")));
    // S, M and L go into the layout as texts, while the row labels AI and AT are painted by
    // cardTemplate(). The fourth column gets a position but no heading.
    section("Stats", num("spos", c.statS) + num("mpos", c.statM) + num("lpos", c.statL) + num("npos", c.statN) +
                         num("line1", c.statLine1) + num("line2", c.statLine2) + num("line3", c.statLine3) +
                         num("fontsize", c.statSize) + value("bold", QStringLiteral("true")) +
                         value("heads", QStringLiteral("S")) + value("headm", QStringLiteral("M")) +
                         value("headl", QStringLiteral("L")));
    section("SAHead", num("xpos", c.headX) + num("ypos", c.headY) + num("fontsize", c.headSize) +
                          value("text", QStringLiteral("SPECIAL ABILITIES")) + value("bold", QStringLiteral("true")));
    section("SAList", num("xpos", c.saX) + num("ypos", c.saY) + num("fontsize", c.saSize) + num("maxwid", c.saWidth) +
                          num("maxheight", c.saHeight));
    x += QStringLiteral("</ROZCardDefinition>\n");
    return x;
}

// A card of 850 x 1195 pixels: a frame in the side's colour, a header band,
// the picture window, the theatre strip, the stat table and the abilities box.
QImage cardTemplate(const CardLayout &c, bool axis) {
    // The side decides the colours here and the badge further down. The geometry is the same for
    // both, so one CardLayout fits both pictures.
    const QColor frame = axis ? QColor(88, 92, 90) : Olive;
    const QColor band = axis ? QColor(150, 154, 148) : Khaki;
    const QColor panel = axis ? QColor(226, 226, 218) : Sand;
    // A format without alpha, as JPEG cannot store transparency. The frame colour stays visible
    // around the panel, which starts 14 units in.
    QImage img(CardWidth, CardHeight, QImage::Format_RGB32);
    img.fill(frame);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates, pen widths and font sizes are plan units. Lengths that must stay
    // card pixels are divided by CardScale to cancel the scaling: 56 / CardScale is about 42.2
    // units and comes out as 56 pixels.
    p.scale(CardScale, CardScale);
    // Inner panel with a thin brass line.
    p.setPen(QPen(Brass, 3));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(14, 14, 612, 858), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(20, 20, 600, 110), 10, 10);
    // Logo box.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(
        QRectF(c.logoX - 4 / CardScale, c.logoY - 4 / CardScale, 56 / CardScale, 56 / CardScale)); // 48-pixel logo
    // Picture window: a framed field with a faint horizon.
    const QRectF window(28, 140, 584, 246);
    QLinearGradient sky(window.topLeft(), window.bottomLeft());
    sky.setColorAt(0, panel.lighter(108));
    sky.setColorAt(1, band.lighter(115));
    p.setBrush(sky);
    p.drawRoundedRect(window, 8, 8);
    p.setPen(QPen(band.darker(110), 1, Qt::DashLine));
    p.drawLine(QPointF(40, 330), QPointF(600, 330));
    // Replaces the horizon's dashed pen; the picture frame, the theatre strip and the table
    // outlines all use this one.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    // The figure picture is drawn unscaled: its frame is 168 x 128 card pixels.
    p.drawRect(QRectF(c.picX - 4 / CardScale, c.picY - 4 / CardScale, 168 / CardScale, 128 / CardScale));
    // Theatre strip and war zone field.
    p.setBrush(band);
    p.drawRect(QRectF(28, 392, 584, 56));
    p.setBrush(panel.lighter(104));
    // The field surrounds the zone text with a small margin: x from 294 to 608, y from 395 to 445,
    // inside the strip. Its right edge depends on the strip's 612 and not on zonesWidth.
    p.drawRect(QRectF(c.zonesX - 6, c.zonesY - 2, 612 - c.zonesX + 2, c.zonesHeight + 3));
    // Stat table: headings row, AI and AT rows, the speed and defence column.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(28, 452, 584, 142));
    p.setBrush(band.lighter(110));
    p.drawRect(QRectF(28, 452, 584, 46));
    p.setPen(QPen(band.darker(120), 1));
    // Parts the AI row from the AT row; the line under the headings comes from the outline of the
    // heading row itself.
    for (int y : {544})
        p.drawLine(QPointF(28, y), QPointF(612, y));
    // Each rule stands 14 before its column: 126, 206, 286 and 386. They move with the layout,
    // while the table's outer frame does not.
    for (int x : {c.statS - 14, c.statM - 14, c.statL - 14, c.statN - 14})
        p.drawLine(QPointF(x, 452), QPointF(x, 594));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(Ink);
    // The XML carries the same statLine2 and statLine3 as line2 and line3, so these labels share a
    // baseline with whatever is placed by those entries.
    p.drawText(QPointF(44, c.statLine2), QStringLiteral("AI"));
    p.drawText(QPointF(44, c.statLine3), QStringLiteral("AT"));
    // Abilities box.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28, 608, 584, 258), 6, 6);
    p.setPen(QPen(band.darker(110), 2));
    // Lies between the heading's baseline at 640 and the top of the ability list at 654.
    p.drawLine(QPointF(36, 648), QPointF(604, 648));
    // Side badge in the picture window and the program's mark at the foot.
    if (axis) {
        p.setPen(QPen(Ink, 2));
        p.setBrush(band);
        p.drawRoundedRect(QRectF(44, 152, 80, 30), 6, 6);
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(QRectF(44, 152, 80, 30), Qt::AlignCenter, QStringLiteral("AXIS"));
    } else {
        // star() uses the current pen, so a thinner outline has to be set before the call.
        p.setPen(QPen(Ink, 1));
        star(p, QPointF(84, 180), 26, Qt::white);
    }
    // f is still bold from the row labels. The mark sits between 874 and 898, below the panel's
    // end at 872, so its light text stands on the bare frame colour.
    f.setPixelSize(14);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(Sand);
    p.drawText(QRectF(14, 874, 612, 24), Qt::AlignCenter, QStringLiteral("ZORV MANAGER"));
    return img;
}

// Writes a .jpg and an .xml of the same base name for each side. The result is main's exit code:
// 0, or 1 at the first failure, which leaves the files written before it in place.
int writeCardTemplates(const QDir &out) {
    const CardLayout layout;
    for (const bool axis : {true, false}) {
        const QString base = axis ? QStringLiteral("hhraxis") : QStringLiteral("hhrallies");
        if (!cardTemplate(layout, axis).save(out.filePath(base + QStringLiteral(".jpg")), "JPEG", 92)) {
            std::fprintf(stderr, "could not write %s.jpg\n", qPrintable(base));
            return 1;
        }
        QFile xml(out.filePath(base + QStringLiteral(".xml")));
        const QString theatre = axis ? QStringLiteral("EUROPE - AXIS") : QStringLiteral("EUROPE - ALLIES");
        if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            xml.write(cardLayoutXml(layout, theatre).toUtf8()) < 0) {
            std::fprintf(stderr, "could not write %s.xml\n", qPrintable(base));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // Has to exist before any text is drawn, as Qt's fonts depend on the application object.
    QGuiApplication app(argc, argv);
    const bool cards = argc == 3 && QByteArray(argv[1]) == "--cards";
    if (argc < 2 || (argc == 3 && !cards)) {
        std::fprintf(stderr, "usage: zorv_artwork [--cards] FOLDER\n");
        return 1;
    }
    // The folder is the last argument in both forms: argv[1] alone, or argv[2] after --cards.
    const QDir out(QString::fromLocal8Bit(argv[argc - 1]));
    // The result is not looked at: if the folder cannot be made, the first save into it fails and
    // ends the run with 1.
    QDir().mkpath(out.path());
    if (cards)
        return writeCardTemplates(out);
    // The first half of each pair becomes the file name without .png. All pictures are drawn
    // before the first one is written.
    QList<QPair<QString, QImage>> art;

    art.append({"Zorv_logo", logo()});
    art.append({"b1", button([](QPainter &p, QRectF r) { // catalog: a card box
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    p.drawRect(r.adjusted(2, 6, -2, -2));
                    p.drawLine(r.topLeft() + QPointF(2, 14), r.topRight() + QPointF(-2, 14));
                    // The box spans y = 14 to 38 with its lid line at 22, so a star of radius 7
                    // around y = 30 stays below the lid.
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
    // The plus has its centre at (34, 33) and arms of 7. It overlaps the sheet, whose right edge
    // is at 32, so it must be drawn after it.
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
                    // The outline runs down the right side and back up the left. The points 2 to
                    // either side of the centre leave a neck 4 wide.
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
                    // The top corners alternate between y = 12 and 8 and the bottom ones between
                    // 40 and 36 in step, so every edge and fold is 28 high. The fold lines below
                    // repeat the corners at x = 19 and 29.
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
                    // Without this the ring would be filled with the envelope's brush and hide the
                    // lines beneath it.
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(r.right() - 7, r.bottom() - 11), 6, 6);
                })});
    art.append({"zorvug", button([](QPainter &p, QRectF r) { // forum: two speech bubbles
                    p.setPen(QPen(Ink, 2));
                    p.setBrush(Sand);
                    p.drawRoundedRect(QRectF(r.left(), r.top() + 2, 22, 15), 5, 5);
                    // The first bubble ends at y = 25 and the second starts at 23, so they overlap
                    // and the drawing order puts the green one in front.
                    p.setBrush(QColor(170, 200, 140));
                    p.drawRoundedRect(QRectF(r.left() + 10, r.top() + 15, 22, 15), 5, 5);
                })});
    // The () after the lambda calls it on the spot, so the list receives an image. There is no
    // plate, so the background stays transparent.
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
                    // Gives lines at 30, 54, 78, 102 and 126; the next would fall on 150, the
                    // picture's lower edge.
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
                    // Drawn after the faint grid, so that the frame covers the ends of its lines.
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
                    // The circle spans 3 to 87 and its pen adds 1 outside, so the outline stays
                    // within the 90 pixels.
                    p.drawEllipse(QRectF(3, 3, 84, 84));
                    QFont f(QStringLiteral("DejaVu Sans"));
                    f.setBold(true);
                    f.setPixelSize(15);
                    p.setFont(f);
                    p.setPen(Sand);
                    p.drawText(QRectF(0, 0, 90, 90), Qt::AlignCenter, QStringLiteral("MADE\nWITH Qt"));
                    return img;
                }()});

    // Stops at the first picture that cannot be saved; those before it are already in the folder.
    for (const auto &[name, image] : art) {
        if (!image.save(out.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
