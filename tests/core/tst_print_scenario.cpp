// The scenario printout: its troop lines in both modes, combat groups told
// apart by number, page file names that stay in their folder, and the whole
// document drawn to PDF and to JPEG pages.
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

} // namespace

class TestPrintScenario : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog, m_db;
    qint64 m_id = 0;

    QImage compass() const {
        QImage c(100, 100, QImage::Format_RGB32);
        c.fill(Qt::white);
        c.setPixel(50, 10, qRgb(0, 0, 0));
        c.setPixel(50, 90, qRgb(0, 0, 0));
        return c;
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
};

QTEST_MAIN(TestPrintScenario)
#include "tst_print_scenario.moc"
