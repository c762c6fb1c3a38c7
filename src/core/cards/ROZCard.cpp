/*
 * Draws a unit's stat card by laying its database values over a template picture at the positions
 * a ROZDescriptor gives. GenerateROZStatCard drives it: ReadROZCardUnit collects the unit, its
 * side flag picks a cached template pair from ROZTemplates, and DrawROZCard paints the result.
 * Texts that must fit a limited space are measured at falling font sizes first, then drawn at the
 * size found. Measuring and drawing have to use the same fonts, widths and wrap flags, or the
 * chosen size no longer matches what is painted.
 */
#include "ROZCard.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <functional>

Q_LOGGING_CATEGORY(lcCards, "zorv.cards")

namespace zorv::cards {

namespace K = KelvoPictureStuff;

namespace {

// A wrap width of 0 or less means the text is not wrapped.
constexpr int UnwrappedWidth = 9999;
// High enough, at 1048576 pixels, that the rectangle's height plays no practical part in wrapping
// or measuring; only its width shapes the text.
constexpr int TallestBlock = 1 << 20;
constexpr int WrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

int wrapWidth(int maxWidth) {
    return maxWidth > 0 ? maxWidth : UnwrappedWidth;
}

// Takes the baseline, not the top, of the text and sets its own font. The block helper below takes
// a top edge and uses whatever font the painter holds, so its callers set the font first.
void line(QPainter &p, int x, int baseline, const QString &text, int size, bool bold) {
    p.setFont(CardFont(size, bold));
    p.drawText(QPoint(x, baseline), text);
}

// A wrapped block with its top at y; returns its height.
int block(QPainter &p, int x, int top, int width, const QString &text) {
    const QRect area(x, top, width, TallestBlock);
    // Measured with the same area and flags as the drawing, so the returned height is that of the
    // painted text.
    const QRect used = p.boundingRect(area, WrapFlags, text);
    p.drawText(area, WrapFlags, text);
    return used.height();
}

// The largest text size from start down, one smaller per step, at which the
// text fits; 1 when none does.
int largestFittingSize(int start, const std::function<bool(int)> &fits) {
    // From 14, with a text that first fits at 11, the test runs at 14, 13, 12 and 11. Size 1 is
    // accepted without a test, which guarantees that the loop ends.
    int size = std::clamp(start, 1, MaxCardFontSize);
    while (size > 1 && !fits(size))
        --size;
    return size;
}

// Where the set number is drawn: it ends at mSetIDX on its baseline.
QRect setNumberBox(const ROZDescriptor &d, const QString &setNumber, QPaintDevice *device) {
    const QFontMetrics fm(CardFont(d.mSetIDFontSize, d.mSetIDBold), device);
    const int width = fm.horizontalAdvance(setNumber);
    // The x position is a right edge: with mSetIDX 300 and a number 40 pixels wide, the box starts
    // at 260. The top is found by going up from the baseline by the font's ascent.
    return QRect(d.mSetIDX - width, d.mSetIDY - fm.ascent(), width, fm.ascent() + fm.descent());
}

// The width the name line may take: when the set number stands on the same
// line to the right of the name, up to a blank before it; else any.
int nameRoom(const ROZDescriptor &d, const QRect &setBox, QPaintDevice *device) {
    const QFontMetrics fm(CardFont(d.mUnitFontSize, d.mUnitBold), device);
    // The lines count as shared when their vertical extents overlap, even if the baselines differ.
    // The name's extent is taken at its full layout size, before any shrinking.
    const bool sameLine = d.mUnitNameY - fm.ascent() <= setBox.bottom() && d.mUnitNameY + fm.descent() >= setBox.top();
    if (sameLine && setBox.left() > d.mUnitNameX)
        return setBox.left() - fm.horizontalAdvance(QLatin1Char(' ')) - d.mUnitNameX;
    return INT_MAX;
}

// Where the abilities end at a text size: their measured heights added from mSAY.
int abilitiesEnd(QPainter &p, const ROZDescriptor &d, const QList<ROZAbility> &abilities, int size) {
    // Walks the abilities exactly as the drawing loop in DrawROZCard does: bold header, then plain
    // text, with no height added for an empty text. A change to spacing or fonts in one place must
    // be made in the other too.
    const int width = wrapWidth(d.mSAMaxWid);
    int y = d.mSAY;
    for (const ROZAbility &a : abilities) {
        p.setFont(CardFont(size, true));
        y += K::RealStringHeight(p, a.header, width);
        if (!a.text.isEmpty()) {
            p.setFont(CardFont(size, false));
            y += K::RealStringHeight(p, a.text, width);
        }
    }
    return y;
}

} // namespace

QFont CardFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // A layout section that is absent leaves its font size at 0, which Qt does not accept as a
    // pixel size, so it is raised to 1 here.
    f.setPixelSize(std::clamp(pixelSize, 1, MaxCardFontSize));
    f.setBold(bold);
    return f;
}

bool HasOneStatsRow(store::Database &player, qint64 unitRowId) {
    store::Statement st = player.prepare(QStringLiteral("SELECT rowid FROM UnitStatsTable WHERE FigureID=?"));
    st.bind(1, unitRowId);
    int rows = 0;
    // Stops at the second row, since that already settles the answer.
    while (rows < 2 && st.next())
        ++rows;
    return rows == 1;
}

std::optional<ROZCardUnit> ReadROZCardUnit(store::Database &player, qint64 unitRowId) {
    store::Statement unitRow = player.prepare(
        QStringLiteral("SELECT UnitType, Name, SetBase, SetIndex, Year, ArmyPicture, ArmyPicMask, isAxis, "
                       "FigurePicture FROM UnitsTable WHERE rowid=?"));
    unitRow.bind(1, unitRowId);
    if (!unitRow.next())
        return std::nullopt;
    ROZCardUnit u;
    u.unitType = K::B64ToString(unitRow.text(0));
    u.name = K::B64ToString(unitRow.text(1));
    u.setBase = unitRow.toInt(2);
    u.setIndex = unitRow.toInt(3);
    u.year = unitRow.toInt(4);
    // The mask is only decoded along with a logo; without a logo string armyLogo stays a null
    // image, which DrawROZCard skips.
    if (!unitRow.text(5).isEmpty())
        u.armyLogo = K::FixAndFilterArmyLogo(K::StringToPicture(unitRow.text(5)), K::StringToPicture(unitRow.text(6)));
    u.isAxis = unitRow.boolean(7);
    u.figurePicture = K::StringToPicture(unitRow.text(8));

    store::Statement stats =
        player.prepare(QStringLiteral("SELECT Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SACount, "
                                      "ROZWarZones FROM UnitStatsTable WHERE FigureID=?"));
    stats.bind(1, unitRowId);
    // A unit without stats is still a usable result: hasStats stays false and DrawROZCard leaves
    // out the parts that depend on it.
    if (!stats.next())
        return u;
    u.hasStats = true;
    u.speed = stats.text(0);
    u.defFront = stats.toInt(1);
    u.defRear = stats.toInt(2);
    // AI1 to AI3 are columns 3 to 5 and AT1 to AT3 are columns 6 to 8, so one index fills both
    // arrays.
    for (int i = 0; i < 3; ++i) {
        u.ai[i] = stats.text(3 + i);
        u.at[i] = stats.text(6 + i);
    }
    u.saCount = stats.toInt(9);
    u.warZones = stats.text(10);
    if (u.saCount == 0)
        return u;
    store::Statement abilities =
        player.prepare(QStringLiteral("SELECT Header,Text FROM SATable WHERE FigureID=? ORDER BY rowid"));
    abilities.bind(1, unitRowId);
    while (abilities.next())
        u.abilities.append({K::B64ToString(abilities.text(0)), K::B64ToString(abilities.text(1))});
    return u;
}

int FitAbilityFontSize(QPainter &surface, const ROZDescriptor &d, const QList<ROZAbility> &abilities, int *passes) {
    int size = std::clamp(d.mSAFontSize, 1, MaxCardFontSize);
    // mSAMaxHi is a height, so the lowest allowed y is counted from the top of the list: mSAY 400
    // with a height of 150 gives a limit of 550.
    const int limit = d.mSAY + d.mSAMaxHi;
    int count = 0;
    // Without a maxheight there is nothing to fit into.
    while (d.mSAMaxHi > 0) {
        // Counts measurements rather than reductions: starting at 12 and fitting at 9 gives 4.
        // Without a height limit the loop is never entered and the count is 0.
        ++count;
        const int end = abilitiesEnd(surface, d, abilities, size);
        qCInfo(lcCards).noquote() << QStringLiteral("dborder=%1").arg(limit);
        qCInfo(lcCards).noquote() << QStringLiteral("dtop=%1").arg(end);
        if (end <= limit) {
            qCInfo(lcCards) << "Passed";
            break;
        }
        qCInfo(lcCards) << "Failed";
        if (size <= 1)
            break; // drawn at the smallest size even though it does not fit
        --size;
    }
    if (passes)
        *passes = count;
    return size;
}

QImage DrawROZCard(const QImage &cardTemplate, const ROZDescriptor &d, const ROZCardUnit &u) {
    // RGB32 carries no transparency, so the card is opaque whatever format the template was loaded
    // in.
    QImage card = cardTemplate.convertToFormat(QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);

    // Later drawing covers earlier drawing where layout positions overlap, so the order of these
    // steps matters.
    if (!u.armyLogo.isNull())
        p.drawImage(QPoint(d.mArmyLogoX, d.mArmyLogoY), u.armyLogo);
    const QString setNumber = QString::number(u.setBase) + QLatin1Char('/') + QString::number(u.setIndex);
    const QRect setBox = setNumberBox(d, setNumber, &card);
    // A long name is drawn smaller until it fits its room.
    const QString name = u.name + QLatin1Char(' ') + QString::number(u.year);
    // The room depends on where the set number begins, so that box has to be measured before the
    // name is sized.
    const int room = nameRoom(d, setBox, &card);
    const int nameSize = largestFittingSize(d.mUnitFontSize, [&](int size) {
        return QFontMetrics(CardFont(size, d.mUnitBold), &card).horizontalAdvance(name) <= room;
    });
    line(p, d.mUnitNameX, d.mUnitNameY, name, nameSize, d.mUnitBold);
    line(p, setBox.left(), d.mSetIDY, setNumber, d.mSetIDFontSize, d.mSetIDBold);

    p.setFont(CardFont(d.mTypeInfoFontSize, d.mTypeInfoBold));
    const int typeWidth = wrapWidth(d.mTypeInfoMaxWid);
    // mTypeInfoY is the bottom of this block, so the height must be known before drawing. With
    // mTypeInfoY 200 and a wrapped height of 30, the text starts at 170 and grows upwards with
    // each extra line.
    const int typeHeight = p.boundingRect(QRect(0, 0, typeWidth, TallestBlock), WrapFlags, u.unitType).height();
    block(p, d.mTypeInfoX, d.mTypeInfoY - typeHeight, typeWidth, u.unitType);

    if (!u.figurePicture.isNull())
        p.drawImage(QPoint(d.mUnitPicX, d.mUnitPicY), u.figurePicture);
    line(p, d.mTheaterX, d.mTheaterY, d.mTheaterText, d.mTheaterFontSize, d.mTheaterBold);
    line(p, d.mSAHX, d.mSAHY, d.mSAHText, d.mSAHFontSize, d.mSAHBold);

    // The theatre text and ability heading above come from the layout, so they appear even for a
    // unit without stats. Everything below needs the stats row.
    if (!u.hasStats)
        return card;
    // The war zones wrap, and are drawn smaller until they fit their box.
    const int zonesWidth = wrapWidth(d.mWZMaxWid);
    // Width is tested as well as height because word wrapping cannot break a single word that is
    // wider than the box. Without a height limit the first size is accepted untested.
    const int zonesSize = largestFittingSize(d.mWZFontSize, [&](int size) {
        if (d.mWZMaxHi <= 0)
            return true;
        p.setFont(CardFont(size, d.mWZBold));
        const QRect used = p.boundingRect(QRect(0, 0, zonesWidth, TallestBlock), WrapFlags, u.warZones);
        return used.height() <= d.mWZMaxHi && used.width() <= zonesWidth;
    });
    // The fitting test leaves its last tried font on the painter, and sets none when there is no
    // height limit, so the font is set again here.
    p.setFont(CardFont(zonesSize, d.mWZBold));
    block(p, d.mWZX, d.mWZY, zonesWidth, u.warZones);

    // The stats form a grid: the columns hold S, M and L, the first line the headings, the second
    // the AI values and the third the AT values. Speed and defence stand in a fourth column at
    // mStatN, on lines two and three.
    const int columns[] = {d.mStatS, d.mStatM, d.mStatL};
    const QString heads[] = {d.mStatHS, d.mStatHM, d.mStatHL};
    for (int i = 0; i < 3; ++i) {
        line(p, columns[i], d.mStatL1, heads[i], d.mStatFontSize, d.mStatBold);
        line(p, columns[i], d.mStatL2, u.ai[i], d.mStatFontSize, d.mStatBold);
        line(p, columns[i], d.mStatL3, u.at[i], d.mStatFontSize, d.mStatBold);
    }
    line(p, d.mStatN, d.mStatL2, QStringLiteral("Speed:") + u.speed, d.mStatFontSize, d.mStatBold);
    line(p, d.mStatN, d.mStatL3,
         QStringLiteral("Def:") + QString::number(u.defFront) + QLatin1Char('/') + QString::number(u.defRear),
         d.mStatFontSize, d.mStatBold);

    // saCount comes from the stats row and the list from SATable, so a nonzero count may still
    // come with an empty list.
    if (u.saCount == 0 || u.abilities.isEmpty())
        return card;
    // One size serves the whole list, so it is settled before the first ability is drawn.
    const int size = FitAbilityFontSize(p, d, u.abilities);
    const int width = wrapWidth(d.mSAMaxWid);
    int y = d.mSAY;
    for (const ROZAbility &a : u.abilities) {
        p.setFont(CardFont(size, true));
        const int headerHeight = K::RealStringHeight(p, a.header, width);
        block(p, d.mSAX, y, width, a.header);
        y += headerHeight;
        if (!a.text.isEmpty()) {
            p.setFont(CardFont(size, false));
            const int textHeight = K::RealStringHeight(p, a.text, width);
            block(p, d.mSAX, y, width, a.text);
            y += textHeight;
        }
    }
    return card;
}

QString ROZCardMessage(ROZCardProblem problem) {
    switch (problem) {
    case ROZCardProblem::NoPicture: return QStringLiteral("No ROZ picture found in data.");
    case ROZCardProblem::NoDescriptor: return QStringLiteral("No ROZ picture descriptor found in data.");
    case ROZCardProblem::BadDescriptor: return QStringLiteral("Error parsing ROZ Card descriptor XML");
    case ROZCardProblem::None: break;
    }
    return {};
}

ROZTemplates::ROZTemplates(const QString &extrasFolder) : mFolder(extrasFolder) {}

QString ROZTemplates::pictureName(bool isAxis) {
    return isAxis ? QStringLiteral("hhraxis.jpg") : QStringLiteral("hhrallies.jpg");
}

QString ROZTemplates::layoutName(bool isAxis) {
    return isAxis ? QStringLiteral("hhraxis.xml") : QStringLiteral("hhrallies.xml");
}

const ROZTemplates::Side &ROZTemplates::side(bool isAxis) {
    // Filled at most once per side, so the returned reference stays valid for as long as this
    // ROZTemplates object. Failures are kept as well: a file added after a failed lookup is not
    // noticed by the same object.
    std::optional<Side> &slot = mSides[isAxis ? 1 : 0];
    if (slot)
        return *slot;
    Side s;
    const QDir folder(mFolder);
    const QString picture = folder.filePath(pictureName(isAxis));
    const QString layout = folder.filePath(layoutName(isAxis));
    // The picture is checked before the layout, so when both are missing the problem reported is
    // NoPicture.
    if (!QFileInfo(picture).isFile()) {
        s.problem = ROZCardProblem::NoPicture;
    } else if (!QFileInfo(layout).isFile()) {
        s.problem = ROZCardProblem::NoDescriptor;
    } else {
        // A picture that cannot be decoded (not a JPEG, or too large to hold) is as good as none.
        s.picture = K::ReadJPEGFile(picture);
        if (s.picture.isNull() || s.picture.width() <= 0) {
            s.problem = ROZCardProblem::NoPicture;
        } else {
            s.layout = ROZDescriptor(layout);
            if (!s.layout.IsOK()) {
                qCWarning(lcCards).noquote() << layout << s.layout.mError;
                s.problem = ROZCardProblem::BadDescriptor;
            }
        }
    }
    // A good picture with a bad layout is never drawn, so it is not kept in memory.
    if (s.problem != ROZCardProblem::None)
        s.picture = QImage();
    slot = std::move(s);
    return *slot;
}

QImage GenerateROZStatCard(store::Database &player, qint64 unitRowId, ROZTemplates &templates,
                           const CardMessage &message) {
    // The unit is read first because its isAxis flag decides which template pair to load.
    const std::optional<ROZCardUnit> unit = ReadROZCardUnit(player, unitRowId);
    if (!unit)
        return {};
    const ROZTemplates::Side &side = templates.side(unit->isAxis);
    if (side.problem != ROZCardProblem::None) {
        // The callback may be empty, and calling an empty std::function throws. The problem is
        // cached but the message is not, so it is told again for each card requested from that
        // side.
        if (message)
            message(ROZCardMessage(side.problem));
        return {};
    }
    return DrawROZCard(side.picture, side.layout, *unit);
}

} // namespace zorv::cards
