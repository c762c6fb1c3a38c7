/*
 * Prints one scenario: title, picture, map, texts, and the Axis and Allied troops in two columns.
 * PrintScenario reads the scenario's row, and the drawing functions pass y down the pages from one
 * block to the next, breaking the page before a block that does not fit. BuildScenarioColumn turns
 * a side's stored choice into a list of ScenarioOutLine; GetRequiredData then fills in names and
 * pictures from the catalog just before a row is drawn. Heights are measured with the same fonts
 * and widths that are used for drawing, and the two must be changed together.
 */
#include "ScenarioPrintout.h"

#include "PrintSurface.h"
#include "PrintingModule.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/PictureOps.h"
#include "store/Statement.h"

#include <QCoreApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace zorv::print {

namespace K = KelvoPictureStuff;
namespace P = PrintingModule;
using store::Database;
using store::Statement;

namespace {

// Longest group name kept, in characters; BuildScenarioColumn cuts the rest off before the heading
// is measured or drawn.
constexpr int GroupHeaderLength = 80;
const QColor FrameGrey(0x78, 0x78, 0x78);
const QColor TurnGrey(0x99, 0x99, 0x99);

// Measures with the painter's current font on its own device, so the font for the text must be set
// before the call. The same holds for drawRightAligned.
int textWidth(QPainter &p, const QString &text) {
    return QFontMetrics(p.font(), p.device()).horizontalAdvance(text);
}

void drawRightAligned(QPainter &p, const QString &text, int right, int y) {
    p.drawText(QPoint(right - textWidth(p, text), y), text);
}

// The pen is 2 pixels wide and centred on the rectangle's edge, so it reaches slightly outside r;
// callers that reserve room add 2 for it. The pen is black again afterwards, whatever colour was
// asked for.
void frame(QPainter &p, const QColor &colour, const QRect &r) {
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Qt::black);
}

// The scenario picture without its white border, at 200 pixels an inch.
QImage ReScenLogoImage(const tRect &rect, const QImage &picture) {
    const QImage trimmed = PictureOps::TrimPicture(picture, Qt::white, 0);
    if (trimmed.isNull())
        return {};
    // A picture 400 pixels wide is 2 inches at 200 pixels an inch, so on a 600 dpi page it becomes
    // 400 * 600 / 200 = 1200 pixels. Both sides use mHRes, which keeps the proportions.
    const int w = int(trimmed.width() * double(rect.mHRes) / 200);
    const int h = int(trimmed.height() * double(rect.mHRes) / 200);
    // A very small picture can round down to nothing on a coarse device; a null image is then
    // returned in place of a scaling to size zero.
    if (w <= 0 || h <= 0)
        return {};
    return trimmed.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

// The map layout at 200 pixels an inch, no wider than the page less 80
// points; a layout taller than wide is turned by -90 degrees, and made
// smaller again when it is then wider than that.
QImage ReScenMapImage(const tRect &rect, const QImage &picture, bool &turned) {
    turned = false;
    const QImage trimmed = PictureOps::TrimPicture(picture, Qt::white, 0);
    if (trimmed.isNull())
        return {};
    double w = int(trimmed.width() * double(rect.mHRes) / 200);
    double h = int(trimmed.height() * double(rect.mHRes) / 200);
    const int room = rect.mWidth - rect.HScale(80);
    if (w > room && w > 0) {
        // The height must be worked out before w is overwritten. With room for 1000, a map of 2000
        // by 500 gets the height 500 * 1000 / 2000 = 250 and then the width 1000.
        h = h * room / w;
        w = room;
    }
    if (int(w) <= 0 || int(h) <= 0)
        return {};
    QImage out = trimmed.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    // The first limit held the width before the turn. Turning makes the old height the new width:
    // a map of 600 by 1500 becomes 1500 by 600 and has to be limited again. turned tells
    // DrawMapBlock to turn the compass as well.
    if (out.width() < out.height()) {
        out = PictureOps::RotatePicture(out, -90, Qt::white);
        turned = true;
        if (out.width() > room && room > 0)
            out = out.scaledToWidth(room, Qt::SmoothTransformation);
    }
    return out;
}

// A stored value outside 0 to 2 gives an empty text, so the line in the turn track stays blank.
// initiativeText works the same way.
QString setupOrderText(int order) {
    switch (order) {
    case 0: return QStringLiteral("Roll for setup");
    case 1: return QStringLiteral("Axis setup first");
    case 2: return QStringLiteral("Allied setup first");
    }
    return {};
}

QString initiativeText(int order) {
    switch (order) {
    case 0: return QStringLiteral("Roll for initiative");
    case 1: return QStringLiteral("Axis player go first");
    case 2: return QStringLiteral("Allied player go first");
    }
    return {};
}

// The scenario's decoded values for the first part of the printout, filled once by PrintScenario.
// The texts that follow the map and the troop setup are not kept here.
struct ScenarioHead {
    QString title, dateText, background, creator, location, campaign;
    int turns = 0, setupFirst = 0, initiativeFirst = 0, northDegrees = 0;
    QImage scenarioPicture, mapPicture;
};

// A text centred on the page, wrapped within the side margins; the first
// baseline at y. Returns the last line's baseline.
int drawCentredLines(tRect &rect, QPainter &p, const QString &text, const QFont &font, int y) {
    const P::TextBlock block(text, font, rect.mWidth - 2 * rect.HScale(10), p.device());
    p.setFont(font);
    int baseline = y;
    for (qsizetype i = 0; i < block.lines().size(); ++i) {
        const P::TextBlock::Line &line = block.lines()[i];
        // Moves on by the height of the line before, not of the current one, so that after the
        // loop baseline is that of the last line drawn. The caller adds its own gap to it.
        if (i > 0)
            baseline += block.lines()[i - 1].height;
        p.drawText(QPoint(int(rect.mWidth / 2.0 - line.width / 2.0), baseline), line.text);
    }
    return baseline;
}

// The label column's values: wrapped to the width left of the label column,
// like the background.
int valueWidth(const tRect &rect) {
    // The values start 220 points from the left and stop 40 short of the right edge, so at one
    // pixel per point a page 600 wide leaves 340 for them.
    return rect.mWidth - rect.FontScale(40) - rect.FontScale(220);
}

// The turn track: a square per turn, the even ones grey, in one frame that
// also holds the set-up and initiative lines.
void DrawTurnTrack(tRect &rect, QPainter &p, int y, const ScenarioHead &h) {
    p.setPen(Qt::black);
    p.setFont(P::CourierFont(rect.HScale(10), false));
    p.drawText(QPoint(rect.HScale(15), y + rect.HScale(10)), setupOrderText(h.setupFirst));
    p.drawText(QPoint(rect.HScale(15), y + rect.HScale(20)), initiativeText(h.initiativeFirst));
    const int square = rect.HScale(25);
    // Turns count from 1, so the first square starts at 125 + 25 = 150 points and the room to its
    // left holds the two text lines. With 6 turns the last square ends at 300, and so does the
    // frame: 10 + 25 * 6 + 140. The grey is filled first, so that the frame and the numbers lie on
    // top of it.
    for (int t = 1; t <= h.turns; ++t)
        if (t % 2 == 0)
            p.fillRect(QRect(rect.HScale(125) + square * t, y, square, rect.VScale(25)), TurnGrey);
    frame(p, Qt::black, QRect(rect.HScale(10), y, rect.HScale(25 * h.turns + 140), rect.VScale(25)));
    p.setFont(P::CourierFont(rect.HScale(12), true));
    for (int t = 1; t <= h.turns; ++t) {
        const QString n = QString::number(t);
        const int left = rect.HScale(125) + square * t;
        p.drawText(QPoint(int(left + square / 2.0 - textWidth(p, n) / 2.0), y + rect.VScale(15)), n);
    }
}

// "Scenario map layout", the map in its frame and the compass, on one page:
// the block starts a new page when it does not fit in the room left, and a
// map taller than a page is made smaller to fit one. Returns the y below the map.
int DrawMapBlock(tRect &rect, QPainter &p, int y, const ScenarioHead &h, const QImage &compass) {
    bool turned = false;
    QImage map = h.mapPicture.isNull() ? QImage() : ReScenMapImage(rect, h.mapPicture, turned);
    const int headingHeight = rect.VScale(12);
    const int frameExtra = rect.HScale(10) + 2; // the frame's padding below the map and its pen
    const int top = rect.VScale(10);
    if (!map.isNull()) {
        // The largest map height that still fits on an empty page. At one pixel per point and a
        // page height of 842, PageFoot is 822 and the room 822 - 10 - 12 - 12 = 788. A map cut to
        // 788 gives a block of 812, which started at 10 ends exactly at 822, so KeepOnPage accepts
        // it.
        const int room = P::PageFoot(rect) - top - headingHeight - frameExtra;
        if (map.height() > room && room > 0)
            map = map.scaledToHeight(room, Qt::SmoothTransformation);
    }
    // Without a map the block is only its heading, and 14 points hold that line.
    const int blockHeight = map.isNull() ? rect.VScale(14) : headingHeight + map.height() + frameExtra;
    y = P::KeepOnPage(rect, p, y, blockHeight, top);

    p.setPen(Qt::black);
    p.setFont(P::CourierFont(rect.FontScale(11), true));
    p.drawText(QPoint(rect.HScale(10), y + rect.FontScale(10)), QStringLiteral("Scenario map layout"));
    y += headingHeight;
    if (map.isNull())
        return y;
    // The image sits 5 points below the frame's top, and the frame is 10 points higher than the
    // image, which leaves a similar gap below it.
    p.drawImage(QPoint(int(rect.mWidth / 2.0 - map.width() / 2.0), y + rect.FontScale(5)), map);
    frame(p, FrameGrey, QRect(rect.HScale(10), y, rect.mWidth - rect.HScale(10), map.height() + rect.HScale(10)));
    if (!compass.isNull()) {
        const QImage trimmed = PictureOps::TrimPicture(PictureOps::EnsurePictureCompatible(compass), Qt::white, 1);
        // When the map was turned by -90 degrees, north on the paper turned with it. A scenario
        // with northDegrees 30 then shows the compass at -60. If trimming yields no image, the
        // untrimmed compass is used.
        const QImage rotated = PictureOps::RotatePicture(trimmed.isNull() ? compass : trimmed,
                                                         h.northDegrees - (turned ? 90 : 0), Qt::white);
        const QImage scaled = rect.ScaleImage(rotated, 600);
        p.drawImage(QPoint(rect.mWidth - rect.HScale(2) - scaled.width(), y + rect.HScale(2)), scaled);
    }
    // The frame reaches 10 points below this y. DrawScenarioPageStart adds 15, so the next block
    // starts about 5 points clear of it.
    return y + map.height();
}

// Lays out the first part from top to bottom. y is first the baseline of the last line drawn,
// through the title, creator and label rows, and becomes the top of the next block once the
// background is done. The picture box stands to the left of the label rows, so its bottom is
// remembered in boxBottom and compared at the end.
int DrawScenarioPageStart(tRect &rect, QPainter &p, const ScenarioHead &h, const QImage &compass) {
    p.setPen(Qt::black);
    // Title and creator, each centred and wrapped within the margins.
    int y = drawCentredLines(rect, p, h.title, P::CourierFont(rect.FontScale(18), true), rect.VScale(20));
    y = drawCentredLines(rect, p, QStringLiteral("By: ") + h.creator, P::CourierFont(rect.FontScale(10), false),
                         y + rect.FontScale(15));

    if (!h.scenarioPicture.isNull())
        p.drawImage(QPoint(rect.HScale(10), y + rect.VScale(10)), ReScenLogoImage(rect, h.scenarioPicture));
    // The empty frame is drawn even when there is no picture. It ends 119 points below y;
    // boxBottom at 115 plus the 5 added after the background brings the next block to 120, just
    // below it.
    frame(p, FrameGrey, QRect(rect.HScale(9), y + rect.VScale(9), rect.HScale(110), rect.VScale(110)));
    const int boxBottom = y + rect.VScale(115);

    // Label lines; a long value wraps and the next line goes below its last line.
    const QFont label = P::CourierFont(rect.FontScale(11), true);
    const QFont value = P::CourierFont(rect.FontScale(11), false);
    const std::pair<QString, QString> rows[] = {{QStringLiteral("Campaign"), h.campaign},
                                                {QStringLiteral("Date:"), h.dateText},
                                                {QStringLiteral("Location:"), h.location}};
    for (const auto &[caption, text] : rows) {
        p.setFont(label);
        p.drawText(QPoint(rect.HScale(130), y + rect.FontScale(12)), caption);
        const P::TextBlock block(text, value, valueWidth(rect), p.device());
        // draw() returns the baseline for a further line, so taking off the last line's height
        // gives that of the last line drawn. Two lines of 14 from baseline 112 return 140, and y
        // becomes 126. TextBlock has at least one line even for an empty text, so last() is valid
        // here and an empty value still takes up its row.
        y = block.draw(rect, p, rect.HScale(220), y + rect.FontScale(12)) - block.lines().last().height;
    }
    p.setFont(label);
    p.drawText(QPoint(rect.HScale(130), y + rect.FontScale(12)), QStringLiteral("Background:"));
    const P::TextBlock background(h.background, P::CourierFont(rect.FontScale(10), false), valueWidth(rect),
                                  p.device());
    const int start = y + rect.VScale(12);
    // BreakPage raises this count for devices and page files alike. If it is unchanged after the
    // draw, y and boxBottom still refer to the current page and can be compared; otherwise only
    // the value returned by draw() means anything on the new page.
    const int pagesBefore = rect.mPagesEnded;
    const int end = background.draw(rect, p, rect.HScale(220), start);
    // A background that went on over another page leaves the picture box behind.
    y = rect.mPagesEnded == pagesBefore ? std::max(y + background.height() + rect.FontScale(5), boxBottom)
                                        : end + rect.FontScale(5);
    y += rect.FontScale(5);

    // The set-up lines and the turn track are one block, as is the map with its heading.
    y = P::KeepOnPage(rect, p, y, rect.VScale(25) + 2, rect.VScale(10));
    DrawTurnTrack(rect, p, y, h);
    y += rect.VScale(28);
    y = DrawMapBlock(rect, p, y, h, compass);
    return y + rect.HScale(15);
}

// Two texts side by side under their labels. A pair that does not fit in the
// room left starts on a new page; one taller than a page goes on over the next
// pages line by line, both columns together.
int DrawTwoTexts(tRect &rect, QPainter &p, int y, const QString &leftLabel, const QString &leftText,
                 const QString &rightLabel, const QString &rightText) {
    const int leftX = rect.HScale(10);
    const int column = int(rect.mWidth / 2.0 - rect.HScale(40));
    const int rightX = leftX + column + rect.HScale(20);
    const int bottom = rect.mHeight - rect.HScale(40);
    const QFont font = P::CourierFont(rect.FontScale(10), false);
    const P::TextBlock left(leftText, font, column, p.device());
    const P::TextBlock right(rightText, font, column, p.device());
    // Both columns are tested, as the longer one decides. At the top of a page the block stays
    // even if it is too long, since a break would only give out an empty page; the loop below then
    // splits it.
    if ((bottom < y + left.height() || bottom < y + right.height()) && y > rect.VScale(10)) {
        P::BreakPage(rect, p);
        y = rect.VScale(10);
    }
    p.setPen(Qt::black);
    p.setFont(P::CourierFont(rect.FontScale(11), true));
    p.drawText(QPoint(leftX, y + rect.FontScale(12)), leftLabel);
    p.drawText(QPoint(rightX, y + rect.FontScale(12)), rightLabel);
    y += rect.FontScale(12);
    int baseline = y + rect.FontScale(12);
    const qsizetype lines = std::max(left.lines().size(), right.lines().size());
    // Line i of both texts shares one baseline, and the taller of the two lines sets the step, so
    // the columns stay level and break at the same place. When the shorter text has run out its
    // pointer is null and the other column goes on alone.
    for (qsizetype i = 0; i < lines; ++i) {
        const P::TextBlock::Line *l = i < left.lines().size() ? &left.lines()[i] : nullptr;
        const P::TextBlock::Line *r = i < right.lines().size() ? &right.lines()[i] : nullptr;
        const int ascent = std::max(l ? l->ascent : 0, r ? r->ascent : 0);
        if (baseline > P::TextBottom(rect)) {
            P::BreakPage(rect, p);
            baseline = rect.VScale(10) + ascent;
        }
        // Set for every line, because the footer drawn in BreakPage leaves its own font on the
        // painter.
        p.setFont(font);
        if (l)
            p.drawText(QPoint(leftX, baseline), l->text);
        if (r)
            p.drawText(QPoint(rightX, baseline), r->text);
        baseline += std::max(l ? l->height : 0, r ? r->height : 0);
    }
    // Turns the next baseline back into the top of the next block by taking off the 12 points
    // added before the loop, then adds a gap of 5. Three lines of 12 starting at 124 leave
    // baseline at 160, and 160 - 12 + 5 = 153 is returned.
    return baseline - rect.FontScale(12) + rect.FontScale(5);
}

// One side's troop limits, with points and unitMax printed as stored. mode selects the kind of
// list: 0 armies to choose from, 1 units to choose from, 2 a fixed set of units, for which points
// are shown as n/a.
struct SideSetup {
    QString points, unitMax;
    int mode = 0;
};

// The troop rows' page rule: a row starts a new page when it begins below
// mHeight - VScale(50) or would reach below the page foot.
bool rowFits(const tRect &rect, int y, int rowHeight) {
    // At one pixel per point and a page height of 842, a row may begin at 792 at the lowest and
    // must end by 822. A row 25 high fits at 792, as it ends at 817; one 40 high does not.
    return rect.mHeight - rect.VScale(50) >= y && y + rowHeight <= P::PageFoot(rect);
}

// The year is used in mode 0 only. A mode outside 0 to 2 gives an empty instruction, and
// BuildScenarioColumn gives no lines for it.
QString setupInstruction(bool isAxis, int mode, int year) {
    const QString yearText = QString::number(year);
    switch (mode) {
    case 0:
        return isAxis ? QStringLiteral("Select axis units with year ") + yearText +
                            QStringLiteral(" or earlier from the axis armies listed below.")
                      : QStringLiteral("Select alied units with year ") + yearText +
                            QStringLiteral(" or earlier from the alled armies listed below.");
    case 1:
        return isAxis ? QStringLiteral("Select axis units from the units listed below.")
                      : QStringLiteral("Select allied units from the units listed below.");
    case 2:
        return isAxis ? QStringLiteral("The list below specifies axis units used in this scenario.")
                      : QStringLiteral("The list below specifies allied units used in this scenario.");
    }
    return {};
}

// Each side's points, unit limit and instruction. The block starts a new page
// unless it fits together with the first troop row (firstRowHeight), so that
// its headings never stand alone at the foot of a page.
int DrawScenarioUnitSetup(tRect &rect, QPainter &p, int y, const SideSetup &axis, const SideSetup &allies, int year,
                          int firstRowHeight) {
    const int leftX = rect.HScale(10);
    const int column = int(rect.mWidth / 2.0 - rect.HScale(40));
    const int rightX = leftX + column + rect.HScale(20);
    const QFont bold = P::CourierFont(rect.FontScale(10), true);
    const QFont plain = P::CourierFont(rect.FontScale(10), false);
    const P::TextBlock axisText(setupInstruction(true, axis.mode, year), plain, column, p.device());
    const P::TextBlock alliedText(setupInstruction(false, allies.mode, year), plain, column, p.device());
    // The sum repeats the steps by which y moves below: 14 for the headings, 11 and 15 for the two
    // value lines, then the longer instruction and a gap of 5. If a step changes, this must change
    // with it, or the test for the first troop row looks at the wrong place.
    const int height = rect.FontScale(14) + rect.FontScale(11) + rect.FontScale(15) +
                       std::max(axisText.height(), alliedText.height()) + rect.FontScale(5);
    // The room is tested at y + height, where the first row will begin. DrawScenarioListRow
    // applies the same rowFits to that row.
    if (y > rect.VScale(10) && !rowFits(rect, y + height, firstRowHeight)) {
        P::BreakPage(rect, p);
        y = rect.VScale(10);
    }
    p.setPen(Qt::black);
    p.setFont(P::CourierFont(rect.FontScale(12), true));
    p.drawText(QPoint(leftX, y + rect.FontScale(12)), QStringLiteral("Axis units"));
    p.drawText(QPoint(rightX, y + rect.FontScale(12)), QStringLiteral("Allied units"));
    y += rect.FontScale(14);
    const std::pair<int, const SideSetup *> sides[] = {{leftX, &axis}, {rightX, &allies}};
    for (const auto &[x, side] : sides) {
        p.setFont(bold);
        p.drawText(QPoint(x, y + rect.FontScale(12)), QStringLiteral("Points:"));
        p.setFont(plain);
        p.drawText(QPoint(x + rect.HScale(100), y + rect.FontScale(12)),
                   side->mode == 2 ? QStringLiteral("n/a") : side->points);
    }
    y += rect.FontScale(11);
    for (const auto &[x, side] : sides) {
        p.setFont(bold);
        p.drawText(QPoint(x, y + rect.FontScale(12)),
                   side->mode == 2 ? QStringLiteral("Units:") : QStringLiteral("Max units:"));
        p.setFont(plain);
        p.drawText(QPoint(x + rect.HScale(100), y + rect.FontScale(12)), side->unitMax);
    }
    y += rect.FontScale(15);
    axisText.draw(rect, p, leftX, y + rect.FontScale(12));
    alliedText.draw(rect, p, rightX, y + rect.FontScale(12));
    // The values returned by the two draws are next baselines of separate columns. The next top is
    // worked out from the taller text instead, in step with the height above.
    return y + std::max(axisText.height(), alliedText.height()) + rect.FontScale(5);
}

void drawPicture(QPainter &p, const tRect &rect, const QImage &picture, int divisor, QPoint at) {
    if (!picture.isNull())
        p.drawImage(at, rect.ScaleImage(picture, divisor));
}

void DrawScenarioArmyLine(tRect &rect, QPainter &p, int y, int x, const ScenarioOutLine &line) {
    drawPicture(p, rect, line.mArmyImage, 200, QPoint(x, y + rect.VScale(10)));
    p.setFont(P::CourierFont(rect.HScale(11), true));
    p.drawText(QPoint(x + rect.HScale(30), y + rect.VScale(20)), line.mArmyName);
}

// Types 1 and 2: picture, name, reference, and the cost or the count.
void DrawScenarioUnit(tRect &rect, QPainter &p, int y, int x, int column, const ScenarioOutLine &line) {
    drawPicture(p, rect, line.mUnitImage, 400, QPoint(x, y));
    p.setFont(P::CourierFont(rect.FontScale(10), true));
    p.drawText(QPoint(x + rect.HScale(30), y + rect.FontScale(12)), line.mUnitName);
    p.setFont(P::CourierFont(rect.FontScale(9), false));
    p.drawText(QPoint(x + rect.HScale(30), y + rect.FontScale(24)), line.mUnitRef);
    const int right = x + column - rect.HScale(5);
    // A unit to choose shows its cost in the plain font set above; a predefined one shows its
    // count in bold. The bold font has to be set before drawRightAligned, which measures the text
    // with it.
    if (line.mDataType == ScenarioOutLine::UnitToChoose) {
        drawRightAligned(p, QStringLiteral("cost: ") + QString::number(line.mUnitCost), right, y + rect.FontScale(24));
    } else {
        p.setFont(P::CourierFont(rect.FontScale(9), true));
        drawRightAligned(p, QStringLiteral("( %1 )").arg(line.mCount), right, y + rect.FontScale(24));
    }
}

// Accepts null, which stands for a column that has already ended.
bool isGroupHeading(const ScenarioOutLine *line) {
    return line && line->mDataType == ScenarioOutLine::GroupLine && line->mHeadLine;
}

P::TextBlock groupHeading(const tRect &rect, QPainter &p, const ScenarioOutLine &line, int column) {
    return P::TextBlock(line.mGroupHeader, P::CourierFont(rect.FontScale(10), true), column, p.device());
}

// A heading sits in the middle of 40 points below y, or at y when it is taller.
int groupHeadingTop(const tRect &rect, const P::TextBlock &header) {
    // A heading 12 high starts (40 - 12) / 2 = 14 points below y; one 50 high starts at y, as the
    // negative result is cut to 0.
    return std::max(0, (rect.VScale(40) - header.height()) / 2);
}

// The height of a troop row: 25 points, or more where a group heading wraps
// onto more lines than that holds.
int rowHeight(const tRect &rect, QPainter &p, int column, const ScenarioOutLine *axis, const ScenarioOutLine *allies) {
    // Both columns share the row, so the taller side decides. At one pixel per point, a heading of
    // three lines of 12 starts at 2 and ends at 38, which raises the row from 25 to 38. Only the
    // heading's text is needed, so the height is known before any catalog data is read.
    int height = rect.HScale(25);
    for (const ScenarioOutLine *line : {axis, allies})
        if (isGroupHeading(line)) {
            const P::TextBlock header = groupHeading(rect, p, *line, column);
            height = std::max(height, groupHeadingTop(rect, header) + header.height());
        }
    return height;
}

// Draws either a group's heading or one of its members, depending on mHeadLine. The heading is
// laid out by the same two helpers that rowHeight uses, so it stays inside the height reserved for
// it.
void DrawScenarioCGUnit(tRect &rect, QPainter &p, int y, int x, int column, const ScenarioOutLine &line) {
    if (line.mHeadLine) {
        const P::TextBlock header = groupHeading(rect, p, line, column);
        const int top = y + groupHeadingTop(rect, header);
        p.setFont(header.font());
        int baseline = top;
        // baseline holds the top of the line here; the ascent is added when drawing.
        for (const P::TextBlock::Line &l : header.lines()) {
            p.drawText(QPoint(x, baseline + l.ascent), l.text);
            baseline += l.height;
        }
        return;
    }
    drawPicture(p, rect, line.mUnitImage, 400, QPoint(x + rect.FontScale(4), y));
    p.setFont(P::CourierFont(rect.FontScale(10), true));
    p.drawText(QPoint(x + rect.HScale(34), y + rect.FontScale(12)), line.mUnitName);
    p.setFont(P::CourierFont(rect.FontScale(9), false));
    p.drawText(QPoint(x + rect.HScale(34), y + rect.FontScale(24)), line.mUnitRef);
    // A single unit goes without a count; from two on it is shown as "( 2 )".
    if (line.mCount >= 2) {
        p.setFont(P::CourierFont(rect.FontScale(9), true));
        drawRightAligned(p, QStringLiteral("( %1 )").arg(line.mCount), x + column - rect.HScale(5),
                         y + rect.FontScale(24));
    }
}

void drawLine(tRect &rect, QPainter &p, int y, int x, int column, const ScenarioOutLine &line) {
    p.setPen(Qt::black);
    // Picks the drawing routine by the line's type. None of them breaks the page:
    // DrawScenarioListRow has already made sure of the room.
    switch (line.mDataType) {
    case ScenarioOutLine::ArmyLine: DrawScenarioArmyLine(rect, p, y, x, line); break;
    case ScenarioOutLine::UnitToChoose:
    case ScenarioOutLine::PredefinedUnit: DrawScenarioUnit(rect, p, y, x, column, line); break;
    case ScenarioOutLine::GroupLine: DrawScenarioCGUnit(rect, p, y, x, column, line); break;
    default: break;
    }
}

int troopColumnWidth(const tRect &rect) {
    return int(rect.mWidth / 2.0 - rect.HScale(40));
}

// One row of the two troop columns. A row holding a group heading stays on
// one page with the row after it (nextAxis, nextAllies: the group's first
// member), so a heading never ends a page.
int DrawScenarioListRow(tRect &rect, QPainter &p, int y, const ScenarioOutLine *axis, const ScenarioOutLine *allies,
                        const ScenarioOutLine *nextAxis, const ScenarioOutLine *nextAllies) {
    const int leftX = rect.HScale(5);
    const int column = troopColumnWidth(rect);
    const int height = rowHeight(rect, p, column, axis, allies);
    bool fits = rowFits(rect, y, height);
    // The row after a heading must fit as well. With a page height of 842, a heading row 26 high
    // at 770 ends at 796 and fits, but the next row could not begin at 796, below the limit of
    // 792, so both move to the next page. If no row follows, both pointers are null and the plain
    // row height is tested.
    if (fits && (isGroupHeading(axis) || isGroupHeading(allies)))
        fits = rowFits(rect, y + height, rowHeight(rect, p, column, nextAxis, nextAllies));
    // A row already at the top of a page is drawn there even if it does not fit, since a new page
    // would offer no more room.
    if (!fits && y > rect.VScale(10)) {
        P::BreakPage(rect, p);
        y = rect.VScale(10);
    }
    if (axis)
        drawLine(rect, p, y, leftX, column, *axis);
    if (allies)
        drawLine(rect, p, y, leftX + column + rect.HScale(20), column, *allies);
    return y + height;
}

} // namespace

// Fills in the names, cost and pictures that this line's type needs, looked up by mID. When the
// catalog has no matching row, the fields keep the values they had and the line is still printed.
void ScenarioOutLine::GetRequiredData(Database &catalog) {
    if (mDataType == ArmyLine) {
        Statement st = catalog.prepare(QStringLiteral("SELECT ArmyName, ArmyPicture FROM ArmyTable WHERE rowid=?1"));
        st.bind(1, mID);
        if (st.next()) {
            mArmyName = K::B64ToString(st.text(0));
            mArmyImage = K::StringToPicture(st.text(1));
        }
        return;
    }
    // Group headings stop here. They carry the figure id of their first member, but their text
    // comes from the scenario and needs no catalog data.
    if (mDataType != UnitToChoose && mDataType != PredefinedUnit && !(mDataType == GroupLine && !mHeadLine))
        return;
    Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.FigureCost, t1.ItemTypeIndex, t1.FigurePicture, t2.SetName, "
                       "t2.SetCount FROM FigureTable t1, SetTable t2 WHERE t1.rowid=?1 AND t2.rowid=t1.SetID"));
    st.bind(1, mID);
    if (st.next()) {
        mUnitName = K::B64ToString(st.text(0));
        mUnitCost = st.toInt(1);
        // Builds the reference from set name, number and set size: number 12 in a set of 50 named
        // "Base" reads "Base 12/50". A figure whose set is not in SetTable gives no row at all,
        // because of the join.
        mUnitRef = K::B64ToString(st.text(4)) + QLatin1Char(' ') + st.text(2) + QLatin1Char('/') + st.text(5);
        mUnitImage = K::StringToPicture(st.text(3));
    }
}

// Makes the printed lines of one side in print order. Modes 0 and 1 give one line per stored army
// or unit; mode 2 gives the fixed units, either in groups with headings or as a plain list, and
// unitMode decides whether equal units share a line with a count. The lines hold ids, counts and
// headings only, so the list stays small until GetRequiredData is called for a line.
QList<ScenarioOutLine> BuildScenarioColumn(Database &player, qint64 scenarioId, bool axis, int setupMode, bool groups,
                                           int unitMode) {
    QList<ScenarioOutLine> out;
    // Put into the SQL text through %1, which arg() replaces; ?1 is left alone and is bound to the
    // scenario id afterwards.
    const QString side = axis ? QStringLiteral("1") : QStringLiteral("0");
    if (setupMode == 0 || setupMode == 1) {
        Statement st = player.prepare((setupMode == 0 ? QStringLiteral("SELECT ArmyID FROM ScenarioArmyList")
                                                      : QStringLiteral("SELECT FigureID FROM ScenarioUnitsTable")) +
                                      QStringLiteral(" WHERE ScenarioID=?1 AND Axis=%1 ORDER BY rowid").arg(side));
        st.bind(1, scenarioId);
        while (st.next())
            out.append(ScenarioOutLine(st.integer(0),
                                       setupMode == 0 ? ScenarioOutLine::ArmyLine : ScenarioOutLine::UnitToChoose));
        return out;
    }
    if (setupMode != 2)
        return out;
    if (groups) {
        // Groups are told apart by their number: two groups of the same name stay two.
        Statement st = player.prepare(
            unitMode == OneEntryPerUnitType
                ? QStringLiteral("SELECT GrpName, GroupID, FigureID, COUNT(FigureID) FROM ScenarioOpListTable WHERE "
                                 "ScenarioID=?1 AND Axis=%1 GROUP BY GroupID, FigureID ORDER BY GroupID, "
                                 "MIN(IndexOrder)")
                      .arg(side)
                : QStringLiteral("SELECT GrpName, GroupID, FigureID, 1 FROM ScenarioOpListTable WHERE ScenarioID=?1 "
                                 "AND Axis=%1 ORDER BY GroupID, IndexOrder")
                      .arg(side));
        st.bind(1, scenarioId);
        // The flag is needed because previous starts at 0 and the first group may have that number
        // too; without it such a group would lose its heading.
        bool first = true;
        int previous = 0;
        while (st.next()) {
            const int groupId = st.toInt(1);
            const QString header = K::B64ToString(st.text(0)).left(GroupHeaderLength);
            const int count = unitMode == OneEntryPerUnitType ? st.toInt(3) : 1;
            // Works because the rows come ordered by GroupID, so a group's rows are adjacent. Rows
            // of the groups 3, 3, 5 give five lines: heading, member, member, heading, member. The
            // row that opens a group is added twice, once as heading and once as member.
            if (first || groupId != previous) {
                ScenarioOutLine head(st.integer(2), ScenarioOutLine::GroupLine);
                head.mGroupID = groupId;
                head.mHeadLine = true;
                head.mGroupHeader = header;
                head.mCount = count;
                out.append(head);
                first = false;
                previous = groupId;
            }
            ScenarioOutLine member(st.integer(2), ScenarioOutLine::GroupLine);
            member.mGroupID = groupId;
            member.mGroupHeader = header;
            member.mCount = count;
            out.append(member);
        }
        return out;
    }
    Statement st = player.prepare(
        QStringLiteral("SELECT FigureID, count FROM ScenarioUnitsTable WHERE ScenarioID=?1 AND Axis=%1 ORDER BY rowid")
            .arg(side));
    st.bind(1, scenarioId);
    while (st.next()) {
        // Keeps a damaged or huge count from filling the printout, since the other mode adds one
        // line per copy: 150 becomes 99 lines, and a negative count gives none.
        const int count = std::clamp(st.toInt(1), 0, 99);
        if (unitMode == OneEntryPerUnitType) {
            ScenarioOutLine line(st.integer(0), ScenarioOutLine::PredefinedUnit);
            line.mCount = count;
            out.append(line);
        } else {
            for (int i = 0; i < count; ++i)
                out.append(ScenarioOutLine(st.integer(0), ScenarioOutLine::PredefinedUnit));
        }
    }
    return out;
}

// Makes a file name from a scenario title by replacing spaces, control characters and characters
// that file systems reserve, so "A/B: day 1" becomes "A_B__day_1". A leading dot is replaced
// because it would hide the file on Unix systems. An empty title gives "Scenario".
QString ScenarioPageBaseName(const QString &opName) {
    QString name = opName;
    for (QChar &c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return name.isEmpty() ? QStringLiteral("Scenario") : name;
}

bool ScenarioExists(Database &player, qint64 scenarioId) {
    Statement st = player.prepare(QStringLiteral("SELECT 1 FROM ScenarioTable WHERE rowid=?1"));
    st.bind(1, scenarioId);
    return st.next();
}

// Runs the whole printout on a surface that is already open. The surface is not finished here: the
// caller has to call finish(), which writes the last page when printing to files. While the troop
// rows are drawn, pending events are handled between rows, so other code can run in the middle of
// the job.
PrintOutcome PrintScenario(Database &player, Database &catalog, qint64 scenarioId, int unitMode, const QImage &compass,
                           PrintSurface &surface) {
    // The values below are read by their position in this list, so a column added or moved here
    // shifts the numbers used in the calls.
    Statement row = player.prepare(QStringLiteral(
        "SELECT OpName, ScenarioDate, Background, Turns, ScenarioPicture, MapPicture, Objective, Historical, Setup, "
        "SpecialRules, AlliedSetup, AxisSetup, AlliedPoints, AxisPoints, AlliedUnitMax, AxisUnitMax, Creator, Year, "
        "SetupFirst, InitiativeFirst, NorthDegrees, Location, Campain, AxOpList, AllOpList FROM ScenarioTable WHERE "
        "rowid=?1"));
    row.bind(1, scenarioId);
    // Checked before the first drawing call, so a missing scenario leaves the page untouched.
    if (!row.next())
        return PrintOutcome::MissingSet;
    tRect &rect = surface.rect();
    QPainter &p = surface.painter();
    ScenarioHead head;
    head.title = K::B64ToString(row.text(0));
    // Only the first ten characters count, so "1944-06-06 00:00" is read as 1944-06-06. A text
    // that is not an ISO date leaves the date line empty.
    const QDate date = QDate::fromString(row.text(1).trimmed().left(10), Qt::ISODate);
    head.dateText = date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
    head.background = K::B64ToString(row.text(2));
    // The track is a single row. At 16 turns its frame ends 10 + 25 * 16 + 140 = 550 points from
    // the left.
    head.turns = std::clamp(row.toInt(3), 0, 16);
    head.scenarioPicture = K::StringToPicture(row.text(4));
    head.mapPicture = K::StringToPicture(row.text(5));
    head.creator = K::B64ToString(row.text(16));
    head.setupFirst = row.toInt(18);
    head.initiativeFirst = row.toInt(19);
    head.northDegrees = row.toInt(20);
    head.location = K::B64ToString(row.text(21));
    head.campaign = K::B64ToString(row.text(22));
    int y = DrawScenarioPageStart(rect, p, head, compass);
    y = DrawTwoTexts(rect, p, y, QStringLiteral("Objective:"), K::B64ToString(row.text(6)),
                     QStringLiteral("Historical outcome:"), K::B64ToString(row.text(7)));
    y = DrawTwoTexts(rect, p, y, QStringLiteral("Scenario setup:"), K::B64ToString(row.text(8)),
                     QStringLiteral("Special rules:"), K::B64ToString(row.text(9)));
    // The query names the Allied columns before the Axis ones, so the Axis positions are the
    // higher of each pair.
    const SideSetup axis{row.text(13), row.text(15), row.toInt(11)};
    const SideSetup allies{row.text(12), row.text(14), row.toInt(10)};
    QList<ScenarioOutLine> axisColumn =
        BuildScenarioColumn(player, scenarioId, true, axis.mode, row.boolean(23), unitMode);
    QList<ScenarioOutLine> alliedColumn =
        BuildScenarioColumn(player, scenarioId, false, allies.mode, row.boolean(24), unitMode);
    const auto lineAt = [](QList<ScenarioOutLine> &column, qsizetype i) {
        // Gives null past the end, which the row functions take as an empty side. The pointers
        // lead into the lists, so no lines may be added or removed while the loop below uses them.
        return i < column.size() ? &column[i] : nullptr;
    };
    y = DrawScenarioUnitSetup(
        rect, p, y, axis, allies, row.text(17).trimmed().toInt(),
        rowHeight(rect, p, troopColumnWidth(rect), lineAt(axisColumn, 0), lineAt(alliedColumn, 0)));

    // Catalog rows and pictures are read row by row, so a long column never
    // holds every picture at once.
    qsizetype a = 0, b = 0;
    // The loop runs once even when both columns are empty; both pointers are then null and nothing
    // is drawn for the row.
    do {
        ScenarioOutLine *left = lineAt(axisColumn, a);
        ScenarioOutLine *right = lineAt(alliedColumn, b);
        // Only the current row is loaded. The next row is passed on for its height alone, which
        // depends on the group heading already in the line.
        for (ScenarioOutLine *line : {left, right})
            if (line)
                line->GetRequiredData(catalog);
        y = DrawScenarioListRow(rect, p, y, left, right, left ? lineAt(axisColumn, a + 1) : nullptr,
                                right ? lineAt(alliedColumn, b + 1) : nullptr);
        if (left) {
            // Drops the pictures once they are drawn, while the line itself stays in the list.
            // QImage shares its data, so the memory is freed when the last copy goes.
            left->mUnitImage = left->mArmyImage = QImage();
            ++a;
        }
        if (right) {
            right->mUnitImage = right->mArmyImage = QImage();
            ++b;
        }
        QCoreApplication::processEvents();
    } while (a < axisColumn.size() || b < alliedColumn.size());
    // Earlier pages got their footer from BreakPage; the last one has no break after it and gets
    // its own here.
    P::EndLinePrint(rect, p);
    return PrintOutcome::Printed;
}

} // namespace zorv::print
