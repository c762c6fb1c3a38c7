// Stat cards: the card layout reader, the drawing of a card on a template
// (positions probed on the pixels), the fitting of the abilities, the texts
// kept in their boxes on the delivered cards, and the choice and the failures
// of the templates.
#include "ArmyListData.h"
#include "SampleCatalog.h"

#include "cards/ROZCard.h"
#include "cards/ROZDescriptor.h"
#include "store/KelvoPictureStuff.h"
#include "store/PlayerSchema.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace zorv;
using namespace zorv::cards;
using store::Database;

namespace {

// Both placeholders are filled in one pass, so a percent sequence inside the sections is not
// substituted again. Passing another root name gives a document that is well formed but has the
// wrong root.
QByteArray layout(const QString &sections, const QString &root = QStringLiteral("ROZCardDefinition")) {
    return QStringLiteral("<?xml version=\"1.0\"?><%1>%2</%1>").arg(root, sections).toUtf8();
}

// Columns of a white card holding any dark pixel, in a band of rows.
QList<int> inkColumns(const QImage &card, int top, int bottom) {
    // The scan leaves a column at its first dark pixel, so a column is listed once and the list
    // ascends. Callers rely on that: last() is the rightmost ink. The row band is clipped to the
    // card.
    QList<int> columns;
    for (int x = 0; x < card.width(); ++x)
        for (int y = std::max(0, top); y < std::min(card.height(), bottom); ++y)
            if (qGray(card.pixel(x, y)) < 128) {
                columns.append(x);
                break;
            }
    return columns;
}

// The area's last row and column count as inside: QRect(330, 10, 48, 48) probes x 330 to 377 and y
// 10 to 57. Points beyond the card are passed over, so an area may overhang its edge.
bool inkIn(const QImage &card, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (card.rect().contains(x, y) && qGray(card.pixel(x, y)) < 128)
                return true;
    return false;
}

// The box of the pixels where two pictures of one size differ clearly; null
// when they do not. Only rows from top to bottom are compared.
QRect differences(const QImage &a, const QImage &b, int top = 0, int bottom = INT_MAX) {
    // Both pictures are brought to 32 bits a pixel so that their scan lines can be read as QRgb,
    // whatever format they came in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    QRect box;
    // The box grows by one pixel at a time from a null rectangle, which stays null when nothing is
    // found. A grey step must exceed 60 to count: 255 against 195 is ignored, 255 against 194 is
    // not, so faint antialiased edges do not widen the box.
    for (int row = std::max(0, top); row < std::min({x.height(), y.height(), bottom}); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (qAbs(qGray(p[col]) - qGray(q[col])) > 60)
                box |= QRect(col, row, 1, 1);
    }
    return box;
}

// Whether two pictures differ clearly anywhere inside area.
bool differIn(const QImage &a, const QImage &b, const QRect &area) {
    // The copies start at (0, 0), so the box found here is relative to area; that does no harm
    // because just its being null or not is used.
    return !differences(a.copy(area), b.copy(area)).isNull();
}

// The field around a point of a template: the rectangle up to the first dark
// line in each direction (the field's frame).
QRect fieldAround(const QImage &picture, QPoint inside) {
    // Walks outwards along the one row and the one column through the point, stopping before a
    // pixel darker than 90 or at the picture's edge. The point must therefore lie where no print
    // crosses that row or column before the frame does.
    const auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 90; };
    int left = inside.x(), right = inside.x(), top = inside.y(), bottom = inside.y();
    while (left > 0 && !dark(left - 1, inside.y()))
        --left;
    while (right < picture.width() - 1 && !dark(right + 1, inside.y()))
        ++right;
    while (top > 0 && !dark(inside.x(), top - 1))
        --top;
    while (bottom < picture.height() - 1 && !dark(inside.x(), bottom + 1))
        ++bottom;
    // Built from two corner points, the rectangle includes both of them, and the dark frame itself
    // stays outside.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The trailing slash lets callers append a bare file name. The macro has to be a string literal,
// since it is joined to the path at compile time.
const QString ShippedCards = QStringLiteral(ZORV_FIXTURES_DIR "/../../resources/cards/");

// A new QImage has undefined pixels, so the fill is needed before any probe for dark pixels means
// something.
QImage whiteTemplate(int w = 400, int h = 300) {
    QImage t(w, h, QImage::Format_RGB32);
    t.fill(Qt::white);
    return t;
}

// JPEG is lossy, so a colour read back from these bytes may be slightly off. Tests that probe such
// a picture compare against wide bounds instead of exact values.
QByteArray jpegBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// Truncation lets a test replace a file written earlier, even by a shorter one. The file is closed
// when f goes out of scope, so its content can be read as soon as this returns.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// Drawing is checked by comparing pixels: a field is found either as ink on a plain white template
// or as the difference between two cards that vary in that field alone. The second way is what
// works on the delivered artwork, which has print of its own. The slots share nothing but the
// temporary directory, and the two that use it write different names there.
class TestCards : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Table-driven: a case gives the XML, whether it must parse, and a check on the resulting
    // fields. A null check means the outcome alone matters.
    void descriptorReadsTheLayoutTable() {
        struct Case {
            const char *what;
            QByteArray xml;
            bool ok;
            std::function<bool(const ROZDescriptor &)> check;
        };
        const QList<Case> cases{
            {"every section",
             layout(QStringLiteral("<ArmyLogo><xpos>5</xpos><ypos>6</ypos></ArmyLogo>"
                                   "<UnitName><xpos>1</xpos><ypos>2</ypos><fontsize>30</fontsize><bold>TRUE</bold>"
                                   "</UnitName><SetID><xpos>300</xpos></SetID>"
                                   "<Theatre><text>Europe</text></Theatre>"
                                   "<WarZones><maxwid>120</maxwid><MaxHeight>60</MaxHeight></WarZones>"
                                   "<TypeInfo><ypos>40</ypos></TypeInfo>"
                                   "<UnitPicture><xpos>7</xpos><ypos>8</ypos></UnitPicture>"
                                   "<Stats><spos>10</spos><npos>90</npos><line3>70</line3><heads>S</heads>"
                                   "<headl>L</headl></Stats>"
                                   "<SAList><maxheight>99</maxheight></SAList><SAHead><text>SA</text></SAHead>")),
             true,
             [](const ROZDescriptor &d) {
                 // The heading M is left out of the XML on purpose, so its empty text shows that a
                 // missing value does not pick up a neighbour's.
                 return d.mArmyLogoX == 5 && d.mArmyLogoY == 6 && d.mUnitNameX == 1 && d.mUnitNameY == 2 &&
                        d.mUnitFontSize == 30 && d.mUnitBold && d.mSetIDX == 300 && d.mTheaterText == "Europe" &&
                        d.mWZMaxWid == 120 && d.mWZMaxHi == 60 && d.mTypeInfoY == 40 && d.mUnitPicX == 7 &&
                        d.mUnitPicY == 8 && d.mStatS == 10 && d.mStatN == 90 && d.mStatL3 == 70 && d.mStatHS == "S" &&
                        d.mStatHL == "L" && d.mStatHM.isEmpty() && d.mSAMaxHi == 99 && d.mSAHText == "SA";
             }},
            {"present sections start at size 12, TypeInfo unwrapped; absent ones stay 0",
             layout(QStringLiteral("<UnitName/><TypeInfo><xpos>3</xpos></TypeInfo><SAList/>")), true,
             [](const ROZDescriptor &d) {
                 // The mere presence of a section sets its defaults, even when it is an empty
                 // element. Stats, WarZones and SetID are absent here and keep 0, which is how a
                 // missing section can be told from one without values.
                 return d.mUnitFontSize == 12 && d.mTypeInfoFontSize == 12 && d.mTypeInfoMaxWid == 9999 &&
                        d.mSAFontSize == 12 && d.mStatFontSize == 0 && d.mWZMaxWid == 0 && d.mSetIDFontSize == 0;
             }},
            {"value names in any case, section names exactly",
             layout(QStringLiteral("<UnitName><XPos>4</XPos><FONTSIZE>20</FONTSIZE></UnitName>"
                                   "<unitpicture><xpos>9</xpos></unitpicture>")),
             true, [](const ROZDescriptor &d) { return d.mUnitNameX == 4 && d.mUnitFontSize == 20 && !d.mUnitPicX; }},
            {"an empty value element is ignored",
             layout(QStringLiteral("<SAList><fontsize></fontsize><maxwid/></SAList>")), true,
             [](const ROZDescriptor &d) { return d.mSAFontSize == 12 && d.mSAMaxWid == 0; }},
            {"leading numbers",
             layout(QStringLiteral("<ArmyLogo><xpos> 12.7px</xpos><ypos>-5</ypos></ArmyLogo>"
                                   "<UnitPicture><xpos>none</xpos><ypos>99999999999999</ypos>"
                                   "</UnitPicture>")),
             true,
             [](const ROZDescriptor &d) {
                 // Reading skips the leading space and stops at the first character that is not
                 // part of a whole number: " 12.7px" gives 12 and "none" gives 0. The sign is
                 // kept, and a number too large is held at MaxMagnitude rather than wrapping
                 // round.
                 return d.mArmyLogoX == 12 && d.mArmyLogoY == -5 && d.mUnitPicX == 0 &&
                        d.mUnitPicY == ROZDescriptor::MaxMagnitude;
             }},
            {"bold: true in any case, anything else leaves it, once set it stays",
             layout(QStringLiteral("<UnitName><bold>tRuE</bold><bold>false</bold></UnitName>"
                                   "<SetID><bold>yes</bold></SetID><Stats><bold> true</bold></Stats>")),
             true, [](const ROZDescriptor &d) { return d.mUnitBold && !d.mSetIDBold && !d.mStatBold; }},
            {"an unknown section is skipped with its children",
             layout(QStringLiteral("<Comment><xpos>77</xpos><By>me</By></Comment><ArmyLogo><xpos>1</xpos></ArmyLogo>")),
             true, [](const ROZDescriptor &d) { return d.mArmyLogoX == 1; }},
            {"a root differing in case", layout(QString(), QStringLiteral("rozcarddefinition")), false, nullptr},
            {"another root", layout(QString(), QStringLiteral("ZorvMgrScenario")), false, nullptr},
            {"not XML", QByteArray("hhraxis card"), false, nullptr},
            {"empty", QByteArray(), false, nullptr},
            {"broken after the sections", layout(QStringLiteral("<ArmyLogo><xpos>1</xpos></ArmyLogo><Stats>")), false,
             [](const ROZDescriptor &d) { return d.mArmyLogoX == 0; }},
        };
        for (const Case &c : cases) {
            // The check also runs on refused layouts. In the last case the logo position is read
            // before the XML breaks, yet it must come back as 0: a failed parse leaves no
            // half-filled layout behind.
            const ROZDescriptor d = ROZDescriptor::Parse(c.xml);
            QVERIFY2(d.IsOK() == c.ok, c.what);
            // A refused layout must say why; an accepted one is not asked for a message.
            QVERIFY2(d.IsOK() || !d.mError.isEmpty(), c.what);
            if (c.check)
                QVERIFY2(c.check(d), c.what);
        }
        // A huge text is cut rather than carried into every card.
        const QString huge(200000, QLatin1Char('x'));
        // The text is 200000 characters long, and the parse still succeeds: excess length is cut
        // to exactly MaxTextLength and is not an error.
        const ROZDescriptor big = ROZDescriptor::Parse(layout("<Theatre><text>" + huge + "</text></Theatre>"));
        QVERIFY(big.IsOK());
        QCOMPARE(big.mTheaterText.size(), ROZDescriptor::MaxTextLength);
    }

    void shippedLayoutsUseEverySection() {
        // The artwork tool writes the layouts from the numbers it draws the templates with.
        for (const char *side : {"hhraxis", "hhrallies"}) {
            const QString base = ShippedCards + QLatin1String(side);
            const ROZDescriptor d(base + QStringLiteral(".xml"));
            QVERIFY2(d.IsOK(), qPrintable(d.mError));
            for (int size : {d.mUnitFontSize, d.mSetIDFontSize, d.mTheaterFontSize, d.mWZFontSize, d.mTypeInfoFontSize,
                             d.mStatFontSize, d.mSAFontSize, d.mSAHFontSize})
                QVERIFY(size >= 20); // legible at 340 pixels an inch (about 4 points and more)
            // An absent section or value leaves 0, so a position or limit above 0 shows that the
            // delivered layout really sets it.
            QVERIFY(d.mUnitPicX > 0 && d.mArmyLogoX > 0 && d.mSAMaxHi > 0 && d.mWZMaxWid > 0 && d.mWZMaxHi > 0);
            QVERIFY(!d.mTheaterText.isEmpty() && !d.mSAHText.isEmpty() && d.mStatHM == QLatin1String("M"));
            const QImage picture = KelvoPictureStuff::ReadJPEGFile(base + QStringLiteral(".jpg"));
            // At 340 pixels an inch this is 2.5 inches wide and about 3.5 high. The layouts'
            // positions are pixels of this size, so picture and layout have to change together.
            QCOMPARE(picture.size(), QSize(850, 1195));
            // The abilities start at mSAY and may fill mSAMaxHi below it, so the sum is the lowest
            // row they can reach.
            QVERIFY(d.mSetIDX < picture.width() && d.mSAY + d.mSAMaxHi < picture.height());
        }
    }

    // The card is drawn twice with one layout, first without a stats row and then with it. Text
    // stands on its y position, so the probes for a line at 160 look at the rows 145 to 159 just
    // above it.
    void cardPlacesItsFields() {
        ROZDescriptor d = ROZDescriptor::Parse(layout(
            QStringLiteral("<SetID><xpos>300</xpos><ypos>40</ypos><fontsize>20</fontsize></SetID>"
                           "<UnitName><xpos>20</xpos><ypos>40</ypos><fontsize>20</fontsize></UnitName>"
                           "<TypeInfo><xpos>20</xpos><ypos>100</ypos><fontsize>16</fontsize></TypeInfo>"
                           "<ArmyLogo><xpos>330</xpos><ypos>10</ypos></ArmyLogo>"
                           "<Stats><spos>40</spos><mpos>100</mpos><lpos>160</lpos><npos>240</npos><line1>160</line1>"
                           "<line2>200</line2><line3>240</line3><fontsize>20</fontsize><heads>S</heads><headm>M</headm>"
                           "<headl>L</headl></Stats>")));
        QVERIFY(d.IsOK());
        ROZCardUnit u;
        u.name = QStringLiteral("Tiger");
        u.unitType = QStringLiteral("Heavy Tank");
        u.setBase = 12;
        u.setIndex = 60;
        QImage logo(48, 48, QImage::Format_ARGB32);
        logo.fill(Qt::black);
        u.armyLogo = logo;

        const QImage bare = DrawROZCard(whiteTemplate(), d, u);
        QCOMPARE(bare.size(), QSize(400, 300));
        // "12/60" ends at x = 300 (within the glyph's side bearing).
        const QList<int> setColumns = inkColumns(bare, 20, 42);
        // The band also holds the name, which starts at x = 20, and the logo, which starts at x =
        // 330. Keeping the columns between 200 and 330 leaves the set number alone.
        const QList<int> right = [&] {
            QList<int> r;
            for (int x : setColumns)
                if (x > 200 && x < 330)
                    r.append(x);
            return r;
        }();
        QVERIFY(!right.isEmpty());
        // The set number is aligned by its right edge, unlike the name. The six pixels of
        // tolerance allow for the blank margin of the last glyph, which depends on the font in
        // use.
        QVERIFY2(right.last() <= 300 && right.last() >= 294, qPrintable(QString::number(right.last())));
        QVERIFY(inkIn(bare, QRect(330, 10, 48, 48)));   // the logo, unscaled
        QVERIFY(!inkIn(bare, QRect(330, 60, 60, 40)));  // and no bigger
        QVERIFY(inkIn(bare, QRect(20, 70, 200, 30)));   // the type block ends at y = 100
        QVERIFY(!inkIn(bare, QRect(0, 101, 400, 199))); // no stats without a stats row

        u.hasStats = true;
        u.ai[0] = QStringLiteral("6");
        u.at[2] = QStringLiteral("9");
        u.speed = QStringLiteral("4");
        u.defFront = 5;
        u.defRear = 3;
        const QImage card = DrawROZCard(whiteTemplate(), d, u);
        QVERIFY(inkIn(card, QRect(40, 145, 14, 15)));   // heading S on line 1
        QVERIFY(inkIn(card, QRect(40, 185, 14, 15)));   // AI1 on line 2
        QVERIFY(!inkIn(card, QRect(100, 185, 14, 15))); // AI2 is empty
        QVERIFY(inkIn(card, QRect(160, 225, 14, 15)));  // AT3 on line 3
        QVERIFY(inkIn(card, QRect(240, 185, 100, 15))); // "Speed:4"
        QVERIFY(inkIn(card, QRect(240, 225, 100, 15))); // "Def:5/3"
        // The probe starts at row 247 rather than 241 to leave a few rows for strokes that hang
        // below the last line.
        QVERIFY(!inkIn(card, QRect(0, 247, 400, 53)));  // nothing below the last line
    }

    // Every name of the sample catalog, with its set number and with the
    // widest ones, ends before the set number on the delivered cards: drawn
    // smaller where it would run into it.
    void namesStopBeforeTheSetNumber() {
        // The writer returns its error text, so an empty string means success.
        const QString catalogFile = dir.filePath(QStringLiteral("sample.mdb"));
        QCOMPARE(sample::writeSampleCatalog(catalogFile, {}), QString());
        Database catalog;
        QVERIFY(catalog.open(catalogFile));
        struct Named {
            QString name;
            int setBase, setIndex;
        };
        QList<Named> units;
        // Names are stored as Base64 and must be decoded before drawing. The set is joined through
        // its rowid, and the two numbers selected become the parts before and after the slash.
        store::Statement st = catalog.prepare(
            QStringLiteral("SELECT t1.FigureName, t1.ItemTypeIndex, t2.SetCount FROM FigureTable t1, SetTable t2 "
                           "WHERE t2.rowid=t1.SetID"));
        while (st.next())
            units.append({KelvoPictureStuff::B64ToString(st.text(0)), st.toInt(1), st.toInt(2)});
        // Pins the number of rows, because a query that returned nothing would let the loop below
        // pass almost without testing a name.
        QCOMPARE(units.size(), 240);
        const QString longest = QStringLiteral("Panzerkampfwagen VI Ausf. E Tiger Command Tank of the Heavy Battalion");
        for (const QString &setNumber : {QStringLiteral("1/1"), QStringLiteral("999/999")})
            units.append({longest, setNumber.section('/', 0, 0).toInt(), setNumber.section('/', 1).toInt()});

        // The sides share the units by index, even ones for the Axis and odd ones for the Allies.
        // The two added last have indexes 240 and 241, so the longest name meets 1/1 on the Axis
        // layout and 999/999 on the Allied one.
        for (const bool axis : {true, false}) {
            const QString base = ShippedCards + (axis ? QStringLiteral("hhraxis") : QStringLiteral("hhrallies"));
            const ROZDescriptor layout(base + QStringLiteral(".xml"));
            QVERIFY(layout.IsOK());
            // The name and the set number stand in the band above the type's end:
            // the cards are drawn on that band of the template alone.
            const int band = layout.mTypeInfoY;
            const QImage full = KelvoPictureStuff::ReadJPEGFile(base + QStringLiteral(".jpg"));
            const QImage picture = full.copy(0, 0, full.width(), band);
            // Moving a field to y = -1000 puts it off the picture without touching the rest of the
            // layout. Comparing nameOff with bothOff then shows the set number alone, and
            // comparing layout with nameOff shows the name alone.
            ROZDescriptor nameOff = layout, bothOff = layout;
            nameOff.mUnitNameY = bothOff.mUnitNameY = -1000;
            bothOff.mSetIDY = -1000;
            for (qsizetype i = axis ? 0 : 1; i < units.size(); i += 2) {
                ROZCardUnit u;
                u.name = units[i].name;
                u.year = 1944;
                u.setBase = units[i].setBase;
                u.setIndex = units[i].setIndex;
                const QImage withSet = DrawROZCard(picture, nameOff, u);
                const QRect setBox = differences(withSet, DrawROZCard(picture, bothOff, u), 0, band);
                QVERIFY(!setBox.isNull());
                const QImage card = DrawROZCard(picture, layout, u);
                // The set number is the same in both cards, so a clear change inside its box can
                // only come from the name reaching into it.
                QVERIFY2(!differIn(card, withSet, setBox),
                         qPrintable(QStringLiteral("%1 runs into %2/%3").arg(u.name).arg(u.setBase).arg(u.setIndex)));
                // Without this, a name that was not drawn at all would pass the check above.
                QVERIFY(!differences(card, withSet, 0, band).isNull()); // the name is there
            }
        }
    }

    // War zones of any length stay inside the field the delivered template
    // draws for them: wrapped onto two lines, smaller when they need more;
    // short ones keep the layout's size.
    void warZonesStayInTheirField_data() {
        QTest::addColumn<QString>("zones");
        QTest::newRow("short") << "Europe";
        QTest::newRow("two lines") << "Eastern Front, North Africa";
        QTest::newRow("longer than two lines") << "Eastern Front, Western Front, North Africa, Pacific, Italy";
        QTest::newRow("very long") << QString("Europe, North Africa, Pacific, Burma, ").repeated(4);
        QTest::newRow("one long word") << "EasternFrontWesternFrontNorthAfrica";
    }
    void warZonesStayInTheirField() {
        QFETCH(QString, zones);
        const QImage picture = KelvoPictureStuff::ReadJPEGFile(ShippedCards + QStringLiteral("hhrallies.jpg"));
        const ROZDescriptor layout(ShippedCards + QStringLiteral("hhrallies.xml"));
        QVERIFY(layout.IsOK());
        // The frame is measured on the artwork, not taken from the layout, so the two are checked
        // against each other. The point lies 4 pixels inside the text's corner to start clear of
        // the frame.
        const QRect field = fieldAround(picture, QPoint(layout.mWZX + 4, layout.mWZY + 4));
        // A probe that landed beside a line or a mark would give a sliver; this stops the test
        // before it judges the text against a wrong field.
        QVERIFY(field.width() > 100 && field.height() > 20);
        ROZCardUnit u;
        u.name = QStringLiteral("Rifle Squad");
        u.hasStats = true;
        // This unit differs from the next one in its war zones alone, so the difference between
        // the two cards is exactly their ink.
        const QImage without = DrawROZCard(picture, layout, u);
        u.warZones = zones;
        const QImage card = DrawROZCard(picture, layout, u);
        const QRect ink = differences(card, without);
        QVERIFY(!ink.isNull());
        QVERIFY2(field.contains(ink), qPrintable(QStringLiteral("ink (%1,%2)-(%3,%4) outside (%5,%6)-(%7,%8)")
                                                     .arg(ink.left())
                                                     .arg(ink.top())
                                                     .arg(ink.right())
                                                     .arg(ink.bottom())
                                                     .arg(field.left())
                                                     .arg(field.top())
                                                     .arg(field.right())
                                                     .arg(field.bottom())));
        // Not cut off where the text's box ends either.
        QVERIFY(ink.right() < layout.mWZX + layout.mWZMaxWid - 1);
        // Of the rows above, just "Europe" is this short; the next shortest, "Eastern Front, North
        // Africa", has 27 characters.
        if (zones.size() < 20) { // drawn as the layout without a height for the field draws it
            QFile xml(ShippedCards + QStringLiteral("hhrallies.xml"));
            QVERIFY(xml.open(QIODevice::ReadOnly));
            // The lookahead keeps the match from running past the end of WarZones, so a maxheight
            // in another section, such as the abilities' one, is left in place. The group puts
            // back what stood before the removed element.
            const QString unfitted =
                QString::fromUtf8(xml.readAll())
                    .replace(QRegularExpression(
                                 QStringLiteral("(<WarZones>(?:(?!</WarZones>)[\\s\\S])*)<maxheight>\\d+</maxheight>")),
                             QStringLiteral("\\1"));
            // The images must be equal pixel for pixel: a height limit that is not reached may not
            // alter size or position.
            QCOMPARE(card, DrawROZCard(picture, ROZDescriptor::Parse(unfitted.toUtf8()), u));
        }
    }

    void abilitiesShrinkUntilTheyFitAndTheLoopEnds() {
        // The canvas is there to give the painter a device whose font metrics the fitting can
        // measure with; its pixels are not examined.
        QImage canvas = whiteTemplate(600, 800);
        QPainter p(&canvas);
        // A space goes in after every seventh w, giving 28 words of seven letters and a rest of
        // four. The text can therefore be wrapped at a width of 300, and its height depends on the
        // font size.
        const QList<ROZAbility> abilities{
            {QStringLiteral("Blitz"), QString(200, QLatin1Char('w')).replace(QRegularExpression("(w{7})"), "\\1 ")},
            {QStringLiteral("Armor Piercing"), QStringLiteral("Attacks against armour gain +2 at short range.")},
        };
        ROZDescriptor d = ROZDescriptor::Parse(
            layout(QStringLiteral("<SAList><xpos>10</xpos><ypos>100</ypos><fontsize>24</fontsize><maxwid>300</maxwid>"
                                  "<maxheight>120</maxheight></SAList>")));
        int passes = 0;
        const int size = FitAbilityFontSize(p, d, abilities, &passes);
        QVERIFY(size < 24 && size > 1);
        // The starting size counts as a pass: ending at 20, for instance, would take the five
        // passes 24, 23, 22, 21 and 20.
        QCOMPARE(passes, 24 - size + 1); // one size smaller per pass
        const QList<ROZAbility> one{abilities.first()};
        // With so much height the first size tried already fits, hence one pass and no shrinking.
        d.mSAMaxHi = 100000;
        QCOMPARE(FitAbilityFontSize(p, d, one, &passes), 24);
        QCOMPARE(passes, 1);
        d.mSAMaxHi = 0; // no maxheight: drawn at the configured size, not measured
        QCOMPARE(FitAbilityFontSize(p, d, abilities, &passes), 24);
        QCOMPARE(passes, 0);
        d.mSAMaxHi = 1; // never fits: stops at size 1
        QCOMPARE(FitAbilityFontSize(p, d, abilities, &passes), 1);
        // The sizes 24 down to 1 are tried once apiece, which bounds the loop even when no size
        // can fit.
        QCOMPARE(passes, 24);
        d.mSAFontSize = ROZDescriptor::MaxMagnitude; // a huge size starts at the largest drawable one
        d.mSAMaxWid = -4;                            // and no width means no wrapping
        d.mSAMaxHi = 100000;
        QCOMPARE(FitAbilityFontSize(p, d, one, &passes), MaxCardFontSize);
    }

    // The template files are added one at a time, so each call gets one step further: first the
    // picture is missing, then the layout, then the layout is refused, and at last a card is
    // drawn. The order of the writes matters, because the picture is looked for before the layout.
    void templatesAndTheirFailures() {
        const QString extras = dir.filePath(QStringLiteral("extras"));
        QVERIFY(QDir().mkpath(extras));
        const QString file = dir.filePath(QStringLiteral("cards.pdb"));
        QVERIFY(store::PlayerSchema::DoNewPlayerDataBase(file));
        Database db;
        QVERIFY(db.open(file));
        const qint64 axis = armylist::addUnit(db, {1, "Panzer", 1, 10, 1942, 1, true});
        const qint64 neutral = armylist::addUnit(db, {2, "Swiss", 2, 10, 1942, 1, false, true});
        QVERIFY(axis && neutral);

        QStringList messages;
        // New templates are made for every call, so nothing kept from an earlier call can hide a
        // file that was replaced in between.
        const auto card = [&](qint64 unit) {
            ROZTemplates templates(extras);
            return GenerateROZStatCard(db, unit, templates, [&](const QString &m) { messages << m; });
        };
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList{"No ROZ picture found in data."});
        // Grey for the Axis and white for the Allies, so that the brightness of one pixel tells
        // which template a card was drawn on.
        QImage grey = whiteTemplate(90, 60);
        grey.fill(QColor(100, 100, 100));
        QVERIFY(writeFile(extras + "/hhraxis.jpg", jpegBytes(grey)));
        QVERIFY(writeFile(extras + "/hhrallies.jpg", jpegBytes(whiteTemplate(90, 60))));
        messages.clear();
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList{"No ROZ picture descriptor found in data."});
        // The root differs from the accepted name in the case of one letter, which is enough to be
        // refused. The Allied layout beside it is valid, so the neutral unit can already be drawn.
        QVERIFY(writeFile(extras + "/hhraxis.xml", layout(QString(), QStringLiteral("ROZcardDefinition"))));
        QVERIFY(writeFile(extras + "/hhrallies.xml", layout(QString())));
        messages.clear();
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList{"Error parsing ROZ Card descriptor XML"});
        // Axis units take the Axis pair, neutral ones the Allies pair.
        const QImage allies = card(neutral);
        QCOMPARE(allies.size(), QSize(90, 60));
        QVERIFY(qGray(allies.pixel(80, 55)) > 200);
        QVERIFY(writeFile(extras + "/hhraxis.xml", layout(QString())));
        const QImage axisCard = card(axis);
        QVERIFY(qGray(axisCard.pixel(80, 55)) < 130);
        QVERIFY(card(999).isNull()); // no unit: nothing, quietly
        // Cleared once for the two failures that follow, so that the final list must hold exactly
        // one message for each.
        messages.clear();

        // A template that is no JPEG, or one too large to hold, counts as missing.
        QVERIFY(writeFile(extras + "/hhraxis.jpg", "not a picture"));
        QVERIFY(card(axis).isNull());
        QByteArray huge = jpegBytes(grey);
        // FF C0 marks the frame header of a baseline JPEG. After the marker come two bytes of
        // length and one of precision, so height is at offsets 5 and 6 and width at 7 and 8, high
        // byte first. 20000 is written as 78 and 32 (78 * 256 + 32).
        const qsizetype sof = huge.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        huge[sof + 5] = char(20000 >> 8); // height and width in the frame header
        huge[sof + 6] = char(20000 & 0xFF);
        huge[sof + 7] = char(20000 >> 8);
        huge[sof + 8] = char(20000 & 0xFF);
        QVERIFY(writeFile(extras + "/hhraxis.jpg", huge));
        // At four bytes a pixel, 20000 by 20000 would need 1.6 GB. The file itself stays small, so
        // its size on disk gives no hint of that.
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList(2, QStringLiteral("No ROZ picture found in data.")));
    }

    void badLayoutsDrawWithoutHanging() {
        // Positions and sizes far outside the card, and texts at the limit.
        QString sections;
        // The parser is meant to accept these values, so it falls to the drawing to cope with
        // them: negative widths, positions off the card on both axes, and font sizes no painter
        // could use.
        for (const char *s :
             {"ArmyLogo", "UnitName", "SetID", "Theatre", "WarZones", "TypeInfo", "UnitPicture", "SAHead"})
            sections += QStringLiteral("<%1><xpos>-99999999</xpos><ypos>99999999</ypos><fontsize>99999999</fontsize>"
                                       "<maxwid>-3</maxwid><text>%2</text></%1>")
                            .arg(QLatin1String(s), QString(5000, QLatin1Char('W')));
        sections += QStringLiteral("<SAList><fontsize>99999999</fontsize><maxheight>-5</maxheight></SAList>");
        const ROZDescriptor d = ROZDescriptor::Parse(layout(sections));
        QVERIFY(d.IsOK());
        ROZCardUnit u;
        u.name = QString(3000, QLatin1Char('N'));
        u.hasStats = true;
        u.saCount = 1;
        u.abilities = {{QStringLiteral("A"), QString(20000, QLatin1Char('x'))}};
        // The size is compared just to have a result to check. What matters is that the call
        // returns at all, with a 20000-letter word that offers no place to wrap.
        QCOMPARE(DrawROZCard(whiteTemplate(), d, u).size(), QSize(400, 300));
    }
};

// Drawing text needs fonts, and those need a GUI application object, which this macro creates and
// the guiless variant does not.
QTEST_MAIN(TestCards)
#include "tst_cards.moc"
