// Stat cards: the card layout reader, the drawing of a card on a template
// (positions probed on the pixels), the fitting of the abilities, and the
// choice and the failures of the templates.
#include "ArmyListData.h"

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

QByteArray layout(const QString &sections, const QString &root = QStringLiteral("ROZCardDefinition")) {
    return QStringLiteral("<?xml version=\"1.0\"?><%1>%2</%1>").arg(root, sections).toUtf8();
}

// Columns of a white card holding any dark pixel, in a band of rows.
QList<int> inkColumns(const QImage &card, int top, int bottom) {
    QList<int> columns;
    for (int x = 0; x < card.width(); ++x)
        for (int y = std::max(0, top); y < std::min(card.height(), bottom); ++y)
            if (qGray(card.pixel(x, y)) < 128) {
                columns.append(x);
                break;
            }
    return columns;
}

bool inkIn(const QImage &card, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (card.rect().contains(x, y) && qGray(card.pixel(x, y)) < 128)
                return true;
    return false;
}

QImage whiteTemplate(int w = 400, int h = 300) {
    QImage t(w, h, QImage::Format_RGB32);
    t.fill(Qt::white);
    return t;
}

QByteArray jpegBytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCards : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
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
                                   "<WarZones><maxwid>120</maxwid></WarZones><TypeInfo><ypos>40</ypos></TypeInfo>"
                                   "<UnitPicture><xpos>7</xpos><ypos>8</ypos></UnitPicture>"
                                   "<Stats><spos>10</spos><npos>90</npos><line3>70</line3><heads>S</heads>"
                                   "<headl>L</headl></Stats>"
                                   "<SAList><maxheight>99</maxheight></SAList><SAHead><text>SA</text></SAHead>")),
             true,
             [](const ROZDescriptor &d) {
                 return d.mArmyLogoX == 5 && d.mArmyLogoY == 6 && d.mUnitNameX == 1 && d.mUnitNameY == 2 &&
                        d.mUnitFontSize == 30 && d.mUnitBold && d.mSetIDX == 300 && d.mTheaterText == "Europe" &&
                        d.mWZMaxWid == 120 && d.mTypeInfoY == 40 && d.mUnitPicX == 7 && d.mUnitPicY == 8 &&
                        d.mStatS == 10 && d.mStatN == 90 && d.mStatL3 == 70 && d.mStatHS == "S" && d.mStatHL == "L" &&
                        d.mStatHM.isEmpty() && d.mSAMaxHi == 99 && d.mSAHText == "SA";
             }},
            {"present sections start at size 12, TypeInfo unwrapped; absent ones stay 0",
             layout(QStringLiteral("<UnitName/><TypeInfo><xpos>3</xpos></TypeInfo><SAList/>")), true,
             [](const ROZDescriptor &d) {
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
            const ROZDescriptor d = ROZDescriptor::Parse(c.xml);
            QVERIFY2(d.IsOK() == c.ok, c.what);
            QVERIFY2(d.IsOK() || !d.mError.isEmpty(), c.what);
            if (c.check)
                QVERIFY2(c.check(d), c.what);
        }
        // A huge text is cut rather than carried into every card.
        const QString huge(200000, QLatin1Char('x'));
        const ROZDescriptor big = ROZDescriptor::Parse(layout("<Theatre><text>" + huge + "</text></Theatre>"));
        QVERIFY(big.IsOK());
        QCOMPARE(big.mTheaterText.size(), ROZDescriptor::MaxTextLength);
    }

    void shippedLayoutsUseEverySection() {
        // The artwork tool writes the layouts from the numbers it draws the templates with.
        for (const char *side : {"hhraxis", "hhrallies"}) {
            const QString base = QStringLiteral(ZORV_FIXTURES_DIR "/../../resources/cards/") + QLatin1String(side);
            const ROZDescriptor d(base + QStringLiteral(".xml"));
            QVERIFY2(d.IsOK(), qPrintable(d.mError));
            for (int size : {d.mUnitFontSize, d.mSetIDFontSize, d.mTheaterFontSize, d.mWZFontSize, d.mTypeInfoFontSize,
                             d.mStatFontSize, d.mSAFontSize, d.mSAHFontSize})
                QVERIFY(size >= 20); // legible at 340 pixels an inch (about 4 points and more)
            QVERIFY(d.mUnitPicX > 0 && d.mArmyLogoX > 0 && d.mSAMaxHi > 0 && d.mWZMaxWid > 0);
            QVERIFY(!d.mTheaterText.isEmpty() && !d.mSAHText.isEmpty() && d.mStatHM == QLatin1String("M"));
            const QImage picture = KelvoPictureStuff::ReadJPEGFile(base + QStringLiteral(".jpg"));
            QCOMPARE(picture.size(), QSize(850, 1195));
            QVERIFY(d.mSetIDX < picture.width() && d.mSAY + d.mSAMaxHi < picture.height());
        }
    }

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
        const QList<int> right = [&] {
            QList<int> r;
            for (int x : setColumns)
                if (x > 200 && x < 330)
                    r.append(x);
            return r;
        }();
        QVERIFY(!right.isEmpty());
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
        QVERIFY(!inkIn(card, QRect(0, 247, 400, 53)));  // nothing below the last line
    }

    void abilitiesShrinkUntilTheyFitAndTheLoopEnds() {
        QImage canvas = whiteTemplate(600, 800);
        QPainter p(&canvas);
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
        QCOMPARE(passes, 24 - size + 1); // one size smaller per pass
        const QList<ROZAbility> one{abilities.first()};
        d.mSAMaxHi = 100000;
        QCOMPARE(FitAbilityFontSize(p, d, one, &passes), 24);
        QCOMPARE(passes, 1);
        d.mSAMaxHi = 0; // no maxheight: drawn at the configured size, not measured
        QCOMPARE(FitAbilityFontSize(p, d, abilities, &passes), 24);
        QCOMPARE(passes, 0);
        d.mSAMaxHi = 1; // never fits: stops at size 1
        QCOMPARE(FitAbilityFontSize(p, d, abilities, &passes), 1);
        QCOMPARE(passes, 24);
        d.mSAFontSize = ROZDescriptor::MaxMagnitude; // a huge size starts at the largest drawable one
        d.mSAMaxWid = -4;                            // and no width means no wrapping
        d.mSAMaxHi = 100000;
        QCOMPARE(FitAbilityFontSize(p, d, one, &passes), MaxCardFontSize);
    }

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
        const auto card = [&](qint64 unit) {
            ROZTemplates templates(extras);
            return GenerateROZStatCard(db, unit, templates, [&](const QString &m) { messages << m; });
        };
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList{"No ROZ picture found in data."});
        QImage grey = whiteTemplate(90, 60);
        grey.fill(QColor(100, 100, 100));
        QVERIFY(writeFile(extras + "/hhraxis.jpg", jpegBytes(grey)));
        QVERIFY(writeFile(extras + "/hhrallies.jpg", jpegBytes(whiteTemplate(90, 60))));
        messages.clear();
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList{"No ROZ picture descriptor found in data."});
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
        messages.clear();

        // A template that is no JPEG, or one too large to hold, counts as missing.
        QVERIFY(writeFile(extras + "/hhraxis.jpg", "not a picture"));
        QVERIFY(card(axis).isNull());
        QByteArray huge = jpegBytes(grey);
        const qsizetype sof = huge.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        huge[sof + 5] = char(20000 >> 8); // height and width in the frame header
        huge[sof + 6] = char(20000 & 0xFF);
        huge[sof + 7] = char(20000 >> 8);
        huge[sof + 8] = char(20000 & 0xFF);
        QVERIFY(writeFile(extras + "/hhraxis.jpg", huge));
        QVERIFY(card(axis).isNull());
        QCOMPARE(messages, QStringList(2, QStringLiteral("No ROZ picture found in data.")));
    }

    void badLayoutsDrawWithoutHanging() {
        // Positions and sizes far outside the card, and texts at the limit.
        QString sections;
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
        QCOMPARE(DrawROZCard(whiteTemplate(), d, u).size(), QSize(400, 300));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
