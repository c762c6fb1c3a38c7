// The scenario printout: its troop lines in both modes, combat groups told
// apart by number, page file names that stay in their folder, the whole
// document drawn to PDF and to JPEG pages, and long texts that keep every
// block on a page, within the margins and clear of each other.
#include "PdfText.h"
#include "fixtures/FixtureDb.h"

#include "print/PrintSurface.h"
#include "print/ScenarioPrintout.h"
#include "scenarios/ScenarioStore.h"
#include "store/KelvoPictureStuff.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::print;
using namespace zorv::scenarios;
using store::Database;
namespace K = zorv::KelvoPictureStuff;

namespace {

// "type:figure:count" per line, "H" marking a group heading with its name.
QStringList describe(const QList<ScenarioOutLine> &lines) {
    QStringList out;
    for (const ScenarioOutLine &l : lines)
        out << (l.mHeadLine ? QString("H %1 %2").arg(l.mGroupID).arg(l.mGroupHeader)
                            : QString("%1:%2:%3").arg(l.mDataType).arg(l.mID).arg(l.mCount));
    return out;
}

ScenarioRecord printable() {
    ScenarioRecord s;
    s.campaign = "Autumn Thaw";
    s.opName = "Operation Red Dawn";
    s.location = "Varna";
    s.background = "Both sides race for the bridge.";
    s.objective = "Hold the bridge.";
    s.historical = "The bridge fell.";
    s.setupText = "Axis first.";
    s.specialRules = "No air support.";
    s.date = QDate(1943, 5, 14);
    s.turns = 5;
    QImage map(300, 504, QImage::Format_RGB32); // taller than wide: printed turned
    map.fill(QColor(90, 140, 60));
    s.mapPicture = K::PictureToString(map);
    QImage pic(120, 90, QImage::Format_RGB32);
    pic.fill(QColor(40, 90, 160));
    s.scenarioPicture = K::PictureToString(pic);
    s.northDegrees = 90;
    // Axis: predefined units in two groups of the same name; Allies: predefined
    // units without groups, one of them three times.
    s.sides[AxisSide] = {PredefinedUnits, 0, 3, {1}, {{12, 2}, {198, 1}}, {}, true};
    s.sides[AxisSide].groups = {{1, "Unit Pool", 12}, {1, "Unit Pool", 12}, {2, "Unit Pool", 198}};
    s.sides[AlliedSide] = {PredefinedUnits, 0, 4, {2}, {{13, 3}, {14, 1}}, {}, false};
    return s;
}

QString lines(const QString &what, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString("%1 line %2.").arg(what).arg(i);
    return out.join('\n');
}

// What is wrong with the layout of a page: a word off the page or below the
// top of the footer, or two words drawn over each other (boxes of lines next
// to each other may touch by a point).
QStringList layoutFaults(const PdfPage &page) {
    QStringList faults;
    const PdfWord *footer = page.find("Printed");
    if (!footer)
        faults << "no footer";
    const QRectF sheet(QPointF(0, 0), page.size);
    for (qsizetype i = 0; i < page.words.size(); ++i) {
        const PdfWord &w = page.words[i];
        const bool isFooter = footer && qAbs(w.box.top() - footer->box.top()) < 1;
        if (!sheet.contains(w.box))
            faults << QString("'%1' off the page").arg(w.text);
        else if (footer && !isFooter && w.box.bottom() > footer->box.top())
            faults << QString("'%1' at the footer").arg(w.text);
        for (qsizetype j = i + 1; j < page.words.size(); ++j) {
            const QRectF both = w.box.intersected(page.words[j].box);
            if (both.width() > 1 && both.height() > 2)
                faults << QString("'%1' over '%2'").arg(w.text, page.words[j].text);
        }
    }
    return faults;
}

// Where a colour was printed on the pages drawn as pictures: the page and the
// rows it spans there; page -1 when nowhere.
struct Found {
    int page = -1, top = 0, bottom = 0, left = 0, right = 0;
};
Found findColour(const QList<QImage> &pages, QRgb colour) {
    const auto near = [&](QRgb c) {
        return qAbs(qRed(c) - qRed(colour)) < 24 && qAbs(qGreen(c) - qGreen(colour)) < 24 &&
               qAbs(qBlue(c) - qBlue(colour)) < 24;
    };
    for (int i = 0; i < pages.size(); ++i) {
        const QImage page = pages[i].convertToFormat(QImage::Format_RGB32);
        Found f{-1, page.height(), 0, page.width(), 0};
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (near(page.pixel(x, y)))
                    f = {i, std::min(f.top, y), y, std::min(f.left, x), std::max(f.right, x)};
        if (f.page >= 0)
            return f;
    }
    return {};
}

} // namespace

class TestPrintScenario : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog, m_db;
    qint64 m_id = 0;

    // A compass that shows on the page: a red needle on white.
    QImage compass() const {
        QImage c(100, 100, QImage::Format_RGB32);
        c.fill(Qt::white);
        for (int y = 10; y < 90; ++y)
            for (int x = 40; x < 60; ++x)
                c.setPixel(x, y, qRgb(220, 0, 0));
        return c;
    }

    qint64 save(const ScenarioRecord &record) {
        qint64 id = 0;
        return ScenarioStore::SaveScenario(m_db, record, id).ok() ? id : 0;
    }

    // The scenario printed to an A4 PDF at 300 dpi, as a printer set to print
    // to a file gets it; empty when it could not be printed.
    QString printPdf(qint64 id, const QString &name, bool landscape = false) {
        const QString pdf = QDir(m_dir.path()).filePath(name + ".pdf");
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        PrintSurface surface(writer);
        if (PrintScenario(m_db, m_catalog, id, OneRowPerUnit, compass(), surface) != PrintOutcome::Printed)
            return {};
        return surface.finish() ? pdf : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path()))));
        QVERIFY(m_db.open(fixture::makePlayer(QDir(m_dir.path()), "p.pdb", "1.0.12")));
        QVERIFY(ScenarioStore::SaveScenario(m_db, printable(), m_id).ok());
    }

    void troopLinesInBothModes() {
        // Predefined units: one line per piece, or one line with the count.
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, false, PredefinedUnits, false, OneRowPerUnit)),
                 (QStringList{"2:13:1", "2:13:1", "2:13:1", "2:14:1"}));
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, false, PredefinedUnits, false, OneEntryPerUnitType)),
                 (QStringList{"2:13:3", "2:14:1"}));
        // Two groups named alike stay two, each under its own heading.
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, true, PredefinedUnits, true, OneRowPerUnit)),
                 (QStringList{"H 1 Unit Pool", "4:12:1", "4:12:1", "H 2 Unit Pool", "4:198:1"}));
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, true, PredefinedUnits, true, OneEntryPerUnitType)),
                 (QStringList{"H 1 Unit Pool", "4:12:2", "H 2 Unit Pool", "4:198:1"}));
        // Free selection lists the armies; a unit list its units.
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, true, FreeUnitSelection, true, OneRowPerUnit)),
                 QStringList{"0:1:1"});
        QCOMPARE(describe(BuildScenarioColumn(m_db, m_id, false, SelectFromList, false, OneRowPerUnit)),
                 (QStringList{"1:13:1", "1:14:1"}));

        ScenarioOutLine unit(13, ScenarioOutLine::UnitToChoose);
        unit.GetRequiredData(m_catalog);
        QCOMPARE(unit.mUnitName, QString("Rifle Squad"));
        QCOMPARE(unit.mUnitRef, QString("Base Set 13/60"));
        QCOMPARE(unit.mUnitCost, 8);
        ScenarioOutLine gone(4242, ScenarioOutLine::PredefinedUnit);
        gone.GetRequiredData(m_catalog);
        QVERIFY(gone.mUnitName.isEmpty());
    }

    void pageFileNamesStayInTheFolder_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("base");
        QTest::newRow("blanks") << "Operation Red Dawn"
                                << "Operation_Red_Dawn";
        QTest::newRow("path") << "../../etc/x"
                              << "_._.._etc_x";
        QTest::newRow("reserved") << "A:B*C?\"D<E>F|G\\H"
                                  << "A_B_C__D_E_F_G_H";
        QTest::newRow("hidden") << ".profile"
                                << "_profile";
    }
    void pageFileNamesStayInTheFolder() {
        QFETCH(QString, op);
        QTEST(ScenarioPageBaseName(op), "base");
    }

    // The whole document, to PDF and to JPEG pages; a tall objective goes on
    // over the next page.
    void printsToPdfAndToPages() {
        const QString pdf = QDir(m_dir.path()).filePath("red.pdf");
        {
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            PrintSurface surface(writer);
            QCOMPARE(PrintScenario(m_db, m_catalog, m_id, OneRowPerUnit, compass(), surface), PrintOutcome::Printed);
            QVERIFY(surface.finish());
        }
        const QStringList pages = pdfPageTexts(pdf);
        QVERIFY(!pages.isEmpty());
        const QString text = pages.join('\n');
        for (const char *expected :
             {"Operation Red Dawn", "By:", "Scenario map layout", "Objective:", "Historical outcome:", "Axis units",
              "Allied units", "n/a", "Units:", "Unit Pool", "Rifle Squad", "( 1 )", "Printed with Zorv Manager"})
            QVERIFY2(text.contains(expected), expected);

        QString longObjective;
        for (int i = 1; i <= 150; ++i)
            longObjective += QString("Objective line %1\n").arg(i);
        QCOMPARE(m_db.execute(QString("UPDATE ScenarioTable SET Objective='%1' WHERE rowid=%2")
                                  .arg(K::StringToB64(longObjective))
                                  .arg(m_id)),
                 0);
        const QString folder = QDir(m_dir.path()).filePath("pages");
        QVERIFY(QDir().mkpath(folder));
        {
            PrintSurface surface(QSize(850, 1100), 100, folder, ScenarioPageBaseName("Operation Red Dawn"));
            QCOMPARE(PrintScenario(m_db, m_catalog, m_id, OneEntryPerUnitType, compass(), surface),
                     PrintOutcome::Printed);
            QVERIFY(surface.finish());
        }
        const QStringList files = QDir(folder).entryList({"*.JPG"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 2);
        QCOMPARE(files.first(), QString("Operation_Red_Dawn_1.JPG"));
        QVERIFY(files.contains("Operation_Red_Dawn_2.JPG"));
        QCOMPARE(QImage(QDir(folder).filePath(files.first())).size(), QSize(850, 1100));

        PrintSurface nothing(QSize(100, 100), 72, folder, "none");
        QCOMPARE(PrintScenario(m_db, m_catalog, 999, OneRowPerUnit, compass(), nothing), PrintOutcome::MissingSet);
    }

    // A background of many lines pushes the set-up lines, the turn track and
    // the map with its heading and compass onto the next page, whole, and
    // nothing is drawn over the footer.
    void longBackgroundKeepsEveryBlockOnAPage_data() {
        QTest::addColumn<int>("backgroundLines");
        QTest::addColumn<int>("mapWidth");
        QTest::addColumn<int>("mapHeight");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("60 lines: the head ends at the foot of page 1") << 60 << 300 << 504 << false;
        QTest::newRow("120 lines: the background goes on over page 2") << 120 << 300 << 504 << false;
        // As wide as the page allows, and then taller than a landscape page.
        QTest::newRow("a map taller than a page") << 5 << 2400 << 2200 << true;
        // Turned, it is far wider than the page.
        QTest::newRow("a narrow map turned") << 5 << 300 << 2000 << false;
    }
    void longBackgroundKeepsEveryBlockOnAPage() {
        QFETCH(int, backgroundLines);
        QFETCH(int, mapWidth);
        QFETCH(int, mapHeight);
        QFETCH(bool, landscape);
        ScenarioRecord record = printable();
        record.background = lines("Background", backgroundLines);
        QImage map(mapWidth, mapHeight, QImage::Format_RGB32);
        map.fill(QColor(90, 140, 60));
        record.mapPicture = K::PictureToString(map);
        record.setupFirst = 2;
        record.initiativeFirst = 1;
        const qint64 id = save(record);
        QVERIFY(id);
        const QString name = QString("background%1-%2").arg(backgroundLines).arg(mapHeight);
        const QString pdf = printPdf(id, name, landscape);
        QVERIFY(!pdf.isEmpty());
        const QList<PdfPage> pages = readPdfPages(pdf);
        QVERIFY(!pages.isEmpty());
        QString all;
        for (const PdfPage &page : pages) {
            QVERIFY2(layoutFaults(page).isEmpty(), qPrintable(layoutFaults(page).join("; ")));
            all += page.text() + '\n';
        }
        for (const char *expected :
             {"Allied setup first", "Axis player go first", "1 2 3 4 5", "Scenario map layout",
              qPrintable(QString("Background line %1.").arg(backgroundLines)), "Objective:", "Allied units"})
            QVERIFY2(all.contains(expected), expected);

        // The map and the compass on it, printed whole on one page above the footer.
        const QDir images(QDir(m_dir.path()).filePath(name));
        QVERIFY(QDir().mkpath(images.path()));
        const QList<QImage> drawn = pdfPageImages(pdf, images.path());
        QCOMPARE(drawn.size(), pages.size());
        const Found mapFound = findColour(drawn, qRgb(90, 140, 60));
        QVERIFY(mapFound.page >= 0);
        const PdfPage &mapPage = pages[mapFound.page];
        const double toPoints = mapPage.size.height() / drawn[mapFound.page].height();
        QVERIFY2(mapFound.bottom * toPoints < mapPage.find("Printed")->box.top(),
                 qPrintable(QString("map ends at %1 pt").arg(mapFound.bottom * toPoints)));
        QVERIFY2(mapFound.left > 0 && mapFound.right < drawn[mapFound.page].width() - 1,
                 qPrintable(QString("map from %1 to %2").arg(mapFound.left).arg(mapFound.right)));
        const PdfWord *heading = mapPage.find("map");
        QVERIFY2(heading && heading->box.bottom() <= mapFound.top * toPoints + 2, "the heading on the map's page");
        const Found compassFound = findColour(drawn, qRgb(220, 0, 0));
        QCOMPARE(compassFound.page, mapFound.page);
    }

    // Long titles, campaign and location values wrap within the margins;
    // a group heading of two lines is not overprinted by its first member, and
    // a heading never ends a page without its first member.
    void longTextsStayWithinTheMarginsAndWithTheirBlocks() {
        ScenarioRecord record = printable();
        record.opName = "Operation Thunderclap over the Frozen Marshes of the Northern Commonwealth Border and Beyond";
        record.campaign = "The Long Autumn Campaign of the Western Union Brigades along the Coast and into the Hills "
                          "beyond the River";
        record.location = "Between the old mill and the railway bridge south of Varna, on the road to the harbour "
                          "of Kestrel Bay";
        record.creator = "Sample";
        QList<ScenarioGroupRow> groups;
        const QString longName = "Reserve Battle Group of the Second Armoured Division, North Sector, "
                                 "Winter 1944"; // 80 characters: two lines in a column
        for (int g = 1; g <= 40; ++g) {
            const QString name = g % 3 == 0 ? longName : QString("Battle Group %1").arg(g);
            for (int m = 0; m < 1 + g % 4; ++m)
                groups.append({g, name, m % 2 ? 198 : 12});
        }
        record.sides[AxisSide].groups = groups;
        const qint64 id = save(record);
        QVERIFY(id);
        const QString pdf = printPdf(id, "longtexts");
        QVERIFY(!pdf.isEmpty());
        const QList<PdfPage> pages = readPdfPages(pdf);
        QVERIFY(pages.size() >= 3);
        QString all;
        for (const PdfPage &page : pages) {
            QVERIFY2(layoutFaults(page).isEmpty(), qPrintable(layoutFaults(page).join("; ")));
            all += page.text() + '\n';
        }
        all.replace('\n', ' '); // wrapped values go on in the next line
        for (const QString &text : {record.opName, record.campaign, record.location})
            QVERIFY2(all.contains(text), qPrintable(text));

        // The last line of the Axis column on each page is a member, not a heading.
        for (int i = 0; i + 1 < pages.size(); ++i) {
            const PdfPage &page = pages[i];
            const PdfWord *last = nullptr;
            for (const PdfWord &w : page.words)
                if (w.box.right() < page.size.width() / 2 && w.text != "Printed" &&
                    (!last || w.box.top() > last->box.top()) && w.box.top() < page.find("Printed")->box.top() - 2)
                    last = &w;
            QVERIFY(last);
            const QString lastLine = [&] {
                QStringList line;
                for (const PdfWord &w : page.words)
                    if (w.box.right() < page.size.width() / 2 && qAbs(w.box.top() - last->box.top()) < 1)
                        line << w.text;
                return line.join(' ');
            }();
            QVERIFY2(!lastLine.contains("Battle Group") && !lastLine.contains("Winter 1944") &&
                         !lastLine.contains("Sector"),
                     qPrintable(QString("page %1 ends with '%2'").arg(i + 1).arg(lastLine)));
        }
    }
};

QTEST_MAIN(TestPrintScenario)
#include "tst_print_scenario.moc"
