// Printing: the page model's scaling, the page break rule, page files, and the
// battle set and formation set printouts drawn to PDF and to page pictures.
#include "ArmyListData.h"
#include "PdfText.h"

#include "battlesets/BattleSetStore.h"
#include "print/PrintSurface.h"
#include "print/PrintingModule.h"
#include "print/SetPrintouts.h"
#include "print/tRect.h"
#include "store/KelvoPictureStuff.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::print;
using store::Database;
namespace P = zorv::print::PrintingModule;

namespace {

// Counts page objects in the raw file. The class [^s] keeps the page tree, which has the type
// /Pages, out of the count. Latin-1 turns every byte into one character, so binary data does not
// upset the search, and -1 means the file could not be opened.
int pdfPages(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The names are sorted as text, so with ten pages or more page_10 would come before page_2.
QStringList pageFiles(const QString &folder) {
    QStringList files = QDir(folder).entryList({QStringLiteral("*.JPG")}, QDir::Files, QDir::Name);
    return files;
}

// The words of the lowest line above the footer of a PDF page.
QString lastLine(const PdfPage &page) {
    // The footer is found by its first word, and words reaching below its top are left out. On a
    // page without a footer the whole height counts.
    const PdfWord *footer = page.find(QStringLiteral("Printed"));
    const double limit = footer ? footer->box.top() - 1 : page.size.height();
    // If no word qualifies, the value stays at -1, no word matches it in the second loop, and the
    // result is an empty string.
    double top = -1;
    for (const PdfWord &w : page.words)
        if (w.box.bottom() < limit)
            top = std::max(top, w.box.top());
    QStringList line;
    // Words on one line can differ a little in height, so those within one unit of the lowest top
    // belong together.
    for (const PdfWord &w : page.words)
        if (qAbs(w.box.top() - top) < 1)
            line << w.text;
    return line.join(QLatin1Char(' '));
}

// Whether anything dark was drawn in a band of a page picture.
bool inkIn(const QImage &page, int top, int bottom) {
    // The band is clipped to the picture, so callers may pass positions beyond its edges.
    for (int y = std::max(0, top); y < std::min(page.height(), bottom); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// The temporary folder is shared by all tests of the run. Each test therefore uses its own names
// for databases, PDF files and page folders.
class TestPrint : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Keeps the databases open together with the id of the set saved in them, for as long as the
    // test holds the pointer.
    struct Files {
        Database player, catalog;
        qint64 setId = 0;
    };
    // A player database with a battle set of `units` units, tactics and reports.
    std::unique_ptr<Files> battleSet(const QString &name, int units, const QString &tactics, int reports) {
        auto f = std::make_unique<Files>();
        const QString catalog = fixture::makeCatalog(QDir(dir.path()), name + QStringLiteral(".mdb"));
        const QString player = fixture::makePlayer(QDir(dir.path()), name + QStringLiteral(".pdb"));
        // A database that cannot be made or opened gives a null pointer, so the tests check the
        // result before using it.
        if (catalog.isEmpty() || player.isEmpty() || !f->catalog.open(catalog) || !f->player.open(player))
            return nullptr;
        QList<QPair<qint64, int>> set;
        for (int i = 0; i < units; ++i) {
            const qint64 id = armylist::addUnit(f->player, {12, "Pike Tank", 1, 20, 1942, 2, true, false, i + 1});
            // The counts alternate between 1 and 2, and two pieces are owned of each unit, so the
            // set stays within the collection.
            set.append({id, 1 + i % 2});
        }
        battlesets::SetHeader header;
        header.name = QStringLiteral("Iron Fist");
        header.tactics = tactics;
        header.value = 20 * units;
        header.year = 1943;
        f->setId = battlesets::BattleSetStore::SaveBattleSet(f->player, header, set, 0).id;
        // Each report gets its own day, starting with the first of January, and its own opponent.
        for (int r = 0; r < reports; ++r)
            battlesets::BattleSetStore::SaveBattleReport(f->player, f->setId, QDate(2008, 1, 1 + r),
                                                         QStringLiteral("Player %1").arg(r),
                                                         QStringLiteral("A close game.\nWe held the ridge."));
        return f;
    }

    // Prints the battle set to a PDF and returns its path, or an empty string if printing or
    // finishing failed. Resolution, page size and margins are set before the surface is opened,
    // since QPdfWriter needs its layout before painting begins.
    QString printToPdf(Files &f, const QString &name, const SetPrintOptions &options, int dpi = 300) {
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(file);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PrintSurface surface(writer);
        if (PrintBattleSet(f.player, f.setId, options, surface) != PrintOutcome::Printed)
            return {};
        return surface.finish() ? file : QString();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A point is 1/72 inch, and results are cut, not rounded: 10 points at 300 dpi are 41.67 and
    // become 41, at 600 dpi 83.33 and become 83.
    void pageModelScalesPointsToDevicePixels_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("tenPoints");
        QTest::addColumn<int>("logoSide");
        QTest::addColumn<int>("pictureSide");
        QTest::newRow("300 dpi") << 300 << 41 << 72 << 90;
        QTest::newRow("600 dpi") << 600 << 83 << 144 << 180;
        QTest::newRow("72 dpi") << 72 << 10 << 17 << 21;
    }
    void pageModelScalesPointsToDevicePixels() {
        QFETCH(int, dpi);
        // The last two arguments are the height and the width of the surface, in that order. The
        // page asked for is far larger on purpose.
        const tRect r(0, 0, 99999, 99999, dpi, dpi, 3000, 2000);
        QCOMPARE(r.mHeight, 3000); // cut to the surface
        QCOMPARE(r.mWidth, 2000);
        QTEST(r.HScale(10), "tenPoints");
        QTEST(r.VScale(10), "tenPoints");
        QTEST(r.FontScale(10), "tenPoints");
        QImage logo(48, 48, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        // The second argument is the resolution the picture was made for. A 48-pixel logo at 200
        // gives 48 x 300 / 200 = 72 pixels on a 300 dpi page, and 17.28, cut to 17, at 72 dpi.
        const QImage scaledLogo = r.ScaleImage(logo, 200);
        QTEST(scaledLogo.width(), "logoSide");
        QTEST(scaledLogo.height(), "logoSide");
        // The longer side decides: 90 pixels made for 300 dpi stay 90 at 300 dpi and become 21.6,
        // cut to 21, at 72 dpi. The width is checked because it would be smaller if the
        // proportions were kept.
        QImage picture(60, 90, QImage::Format_RGB32); // not square: drawn into a square
        picture.fill(Qt::blue);
        QTEST(r.ScaleImage(picture, 300).width(), "pictureSide");
        QVERIFY(r.ScaleImage(QImage(), 200).isNull());
    }

    void statCardsAreFittedToThePage() {
        QImage card(340, 476, QImage::Format_RGB32);
        card.fill(Qt::white);
        const tRect wide(0, 0, 3000, 2400, 300, 300, 3000, 2400);
        QCOMPARE(wide.ReScenROZImage(card).size(), QSize(300, 420));
        // Wider than the page less 80 points: made smaller, proportions kept.
        const tRect narrow(0, 0, 3000, 400, 300, 300, 3000, 400);
        // At 300 dpi 80 points are 333 pixels, which leaves 400 - 333 = 67 for the width. The
        // height follows from the 300 x 420 card as 420 x 67 / 300 = 93.8, cut to 93.
        const QImage fitted = narrow.ReScenROZImage(card);
        QCOMPARE(fitted.width(), 400 - narrow.HScale(80));
        QCOMPARE(fitted.height(), int(420.0 * fitted.width() / 300.0));
    }

    void footerAndPageBreakRule() {
        QCOMPARE(P::FooterText(), QStringLiteral("Printed with Zorv Manager version 1.0.12"));
        const QString folder = dir.filePath(QStringLiteral("breaks"));
        QDir().mkpath(folder);
        PrintSurface surface(QSize(600, 800), 72, folder, QStringLiteral("page"));
        tRect &r = surface.rect();
        // The lowest position from which 50 points still fit. One pixel further down the page has
        // to break, and the function then returns the top position it was given, here 7.
        const int last = r.mHeight - r.VScale(50);
        QCOMPARE(P::BreakPageIfNeeded(r, surface.painter(), last, 50, 7), last);
        QVERIFY(pageFiles(folder).isEmpty());
        QCOMPARE(P::BreakPageIfNeeded(r, surface.painter(), last + 1, 50, 7), 7);
        // Breaking a page writes it at once, under the current number, and then counts up for the
        // next page.
        QCOMPARE(pageFiles(folder), QStringList{QStringLiteral("page_1.JPG")});
        QCOMPARE(r.mFileNumber, 2);
        QVERIFY(surface.finish());
        // The page opened by the break is written by finish, even though nothing was drawn on it.
        QCOMPARE(pageFiles(folder), (QStringList{QStringLiteral("page_1.JPG"), QStringLiteral("page_2.JPG")}));
        const QImage first(QDir(folder).filePath(QStringLiteral("page_1.JPG")));
        QVERIFY(inkIn(first, r.mHeight - r.VScale(20), r.mHeight)); // the footer
        // The second page stays blank to its foot: the break gave the first page a footer, while
        // finish alone adds none.
        QVERIFY(!inkIn(QImage(QDir(folder).filePath(QStringLiteral("page_2.JPG"))), 0, 800));
    }

    void aPageFileThatCannotBeWrittenIsReported() {
        // The folder is never created, so writing the page must fail. The failure is reported by
        // the call itself, kept as text in the rectangle, and reported once more by finish for
        // callers that only look there.
        PrintSurface surface(QSize(100, 100), 72, dir.filePath(QStringLiteral("no/such/folder")), QStringLiteral("x"));
        QVERIFY(!P::HandleEndPage(surface.rect(), surface.painter(), true));
        QVERIFY(!surface.rect().mError.isEmpty());
        QVERIFY(!surface.finish());
    }

    void unitsGoTwoPerRow() {
        const QString folder = dir.filePath(QStringLiteral("rows"));
        QDir().mkpath(folder);
        PrintSurface surface(QSize(1000, 1400), 150, folder, QStringLiteral("p"));
        tRect &r = surface.rect();
        const int y = 200;
        // The left unit returns the same height, so that the right one is drawn beside it. Only
        // the right unit moves down, by 40 points, which are 83 pixels at 150 dpi. Passing the
        // result on is what keeps the rows in step.
        const int afterLeft = P::DrawUnitLine(r, y, false, surface.painter(), "A", "Set 1/60", "Tank", 1, {}, {});
        QCOMPARE(afterLeft, y);
        const int afterRight =
            P::DrawUnitLine(r, afterLeft, true, surface.painter(), "B", "Set 2/60", "Tank", 2, {}, {});
        QCOMPARE(afterRight, y + r.VScale(40));
        surface.finish();
        // The right unit's name starts in the right half of the page.
        const QImage page(QDir(folder).filePath(QStringLiteral("p_1.JPG")));
        // Only the right half of this row is cut out, so ink from the left unit cannot satisfy the
        // check.
        QVERIFY(inkIn(page.copy(r.mWidth / 2, y, r.mWidth / 2, r.VScale(40)), 0, r.VScale(40)));
    }

    void battleSetPrintsToPdf_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("reports");
        QTest::addColumn<bool>("withReports");
        QTest::addColumn<int>("pages");
        QTest::newRow("three units, reports asked, none recorded") << 3 << 0 << true << 1;
        // 38 units on the first page (from 60 points down), 40 on the next, 2 on the last.
        QTest::newRow("80 units fill three pages") << 80 << 0 << false << 3;
    }
    void battleSetPrintsToPdf() {
        QFETCH(int, units);
        QFETCH(int, reports);
        QFETCH(bool, withReports);
        // The number of units is part of the file names, which keeps the two data rows from
        // sharing a database.
        auto f = battleSet(QStringLiteral("pdf%1").arg(units), units, QStringLiteral("Hold the ridge."), reports);
        QVERIFY(f && f->setId > 0);
        // The first option asks for the tactics and the second for the battle reports.
        const QString pdf = printToPdf(*f, QStringLiteral("set%1").arg(units), {true, withReports});
        QVERIFY(!pdf.isEmpty());
        QTEST(pdfPages(pdf), "pages");
        const QStringList pages = pdfPageTexts(pdf);
        // The pages are counted a second time by the text reader, apart from the search in the raw
        // file.
        QTEST(int(pages.size()), "pages");
        for (const QString &page : pages)
            QVERIFY(page.contains(QStringLiteral("Printed with Zorv Manager version 1.0.12")));
        QVERIFY(pages.first().contains(QStringLiteral("Order Of Battle")));
        QVERIFY(pages.first().contains(QStringLiteral("Axis - Iron Fist 1943 cost:%1").arg(20 * units)));
        // The tactics follow the units, so with 80 units they land on the third page.
        QVERIFY(pages.last().contains(QStringLiteral("Tactics to use")));
    }

    void tallTextsGoOnOverThePages() {
        // The text alone is taller than a page, so it cannot be moved as one block and has to be
        // split between lines.
        QStringList lines;
        for (int i = 0; i < 150; ++i)
            lines << QStringLiteral("Line %1 of the plan.").arg(i);
        auto f = battleSet(QStringLiteral("tall"), 2, lines.join('\n'), 0);
        QVERIFY(f);
        const QString folder = dir.filePath(QStringLiteral("tallpages"));
        QDir().mkpath(folder);
        PrintSurface surface(QSize(600, 800), 72, folder, QStringLiteral("t"));
        QCOMPARE(PrintBattleSet(f->player, f->setId, {true, false}, surface), PrintOutcome::Printed);
        QVERIFY(surface.finish());
        const QStringList pages = pageFiles(folder);
        QVERIFY2(pages.size() >= 3, qPrintable(pages.join(',')));
        for (const QString &name : pages) {
            const QImage page(QDir(folder).filePath(name));
            // The footer stands about 10 points above the foot of the page. Each page is checked
            // for ink there, and then for a clear strip between the end of the text area and the
            // footer.
            const int footer = surface.rect().mHeight - surface.rect().VScale(10);
            QVERIFY2(inkIn(page, footer - 9, footer + 2), qPrintable(name));
            // Nothing runs into the footer: the band just above it stays clear.
            QVERIFY2(!inkIn(page, P::TextBottom(surface.rect()) + 4, footer - 8), qPrintable(name));
        }
    }

    // A heading never ends a page without what it heads: "Battle report
    // briefings" shares its page with the first report, wherever the tactics
    // above it end, and a formation's heading shares it with its first line.
    void headingsStayWithTheirFirstLine() {
        // The set starts without tactics or reports. One report of five lines is added, and the
        // tactics are then replaced in every round of the loop.
        auto f = battleSet(QStringLiteral("headings"), 2, {}, 0);
        QVERIFY(f);
        QStringList comment;
        for (int i = 1; i <= 5; ++i)
            comment << QStringLiteral("Turn %1 went badly.").arg(i);
        battlesets::BattleSetStore::SaveBattleReport(f->player, f->setId, QDate(2008, 3, 1), QStringLiteral("Vera"),
                                                     comment.join('\n'));
        // From tactics that end mid-page to tactics that end at its foot.
        for (int n = 38; n <= 52; ++n) {
            QStringList tactics;
            for (int i = 1; i <= n; ++i)
                tactics << QStringLiteral("Plan %1.").arg(i);
            // The table is changed directly, so the text must be encoded as the store does it.
            // Base64 contains no quotes, so it can stand between them in the statement.
            QCOMPARE(f->player.execute(QStringLiteral("UPDATE BattleSetsTable SET Tactics='%1' WHERE rowid=%2")
                                           .arg(KelvoPictureStuff::StringToB64(tactics.join('\n')))
                                           .arg(f->setId)),
                     0);
            const QList<PdfPage> pages =
                readPdfPages(printToPdf(*f, QStringLiteral("headings%1").arg(n), {true, true}));
            QVERIFY(!pages.isEmpty());
            bool found = false;
            for (const PdfPage &page : pages)
                if (const PdfWord *heading = page.find(QStringLiteral("briefings"))) {
                    found = true;
                    const PdfWord *report = page.find(QStringLiteral("Vera"));
                    // The opponent's name stands for the report. It must be on the same page as
                    // the heading and below it; finding it on the next page means the heading was
                    // left behind.
                    QVERIFY2(heading->box.top() >= 0 && report && report->box.top() > heading->box.top(),
                             qPrintable(QStringLiteral("%1 lines of tactics").arg(n)));
                }
            // Without this check a printout that lost the heading altogether would pass.
            QVERIFY(found);
        }

        // Formations of one to three rows: their headings fall at every height of a page.
        QList<armylist::FormationRow> formations;
        QList<armylist::LineRow> lines;
        QString rows;
        for (int k = 1; k <= 24; ++k) {
            formations.append({k, "Ostmark", "Spearhead", 20, 0, 1940});
            // The number of lines runs through 3, 5 and 1 as k grows. At two units per row this
            // makes two, three and one rows.
            for (int line = 0; line <= 2 * (k % 3); ++line)
                lines.append({k, 12, 1});
            // The values are the set, the unit, the formation, the formation mark and the count. A
            // formation has 0 as its unit, and every row but the first needs a comma in front.
            rows += QStringLiteral("%1(9, 0, %2, 1, 1)").arg(k > 1 ? QStringLiteral(", ") : QString()).arg(k);
        }
        QVERIFY(armylist::addFormations(f->catalog, formations, lines));
        QCOMPARE(f->player.execute(QStringLiteral("INSERT INTO FormationSetsTable (rowid, IsAxis, Name, ArmyValue, "
                                                  "ArmyYear) VALUES (9, 1, 'R3VhcmQ=', 480, 1942);"
                                                  "INSERT INTO FormationUnitsTable VALUES ") +
                                   rows),
                 0);
        const QString pdf = dir.filePath(QStringLiteral("formations.pdf"));
        {
            // The inner block ends the surface and then the writer, so the PDF is complete and
            // closed before it is read.
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            PrintSurface surface(writer);
            QCOMPARE(PrintFormationSet(f->player, f->catalog, 9, {}, surface), PrintOutcome::Printed);
            QVERIFY(surface.finish());
        }
        const QList<PdfPage> pages = readPdfPages(pdf);
        // Several page breaks are needed for the check to mean anything; a single page would pass
        // it unexamined.
        QVERIFY(pages.size() >= 3);
        // The last page is left out because nothing follows it. On the others the lowest line must
        // not be a formation heading, which begins with the nationality.
        for (int i = 0; i + 1 < pages.size(); ++i)
            QVERIFY2(!lastLine(pages[i]).startsWith(QStringLiteral("Ostmark")),
                     qPrintable(QStringLiteral("page %1 ends with %2").arg(i + 1).arg(lastLine(pages[i]))));
    }

    void missingSetsAndEntries() {
        auto f = battleSet(QStringLiteral("missing"), 1, {}, 0);
        QVERIFY(f);
        QVERIFY(BattleSetExists(f->player, f->setId));
        QVERIFY(!BattleSetExists(f->player, 999));
        QVERIFY(!FormationSetExists(f->player, 1));
        const QString folder = dir.filePath(QStringLiteral("missing"));
        QDir().mkpath(folder);
        {
            // This surface is closed before the next one opens. Both write to the same folder, and
            // their name prefixes keep their pages apart.
            PrintSurface surface(QSize(600, 800), 72, folder, QStringLiteral("m"));
            QCOMPARE(PrintBattleSet(f->player, 999, {}, surface), PrintOutcome::MissingSet);
        }
        // A formation set whose formation and unit have gone prints a note for
        // each and carries on with the rest.
        QVERIFY(armylist::addFormations(f->catalog, {{1, "Ostmark", "Spearhead", 60, 0, 1940}}, {{1, 12, 2}}));
        const qint64 unit = armylist::addUnit(f->player, {198, "Scout", 1, 7, 1940, 1});
        // Four entries in order: a formation that is not there, one that is, a unit that is not
        // there, and one that is. The set's value of 67 is the 60 of the formation plus the 7 of
        // the unit.
        QCOMPARE(f->player.execute(
                     QStringLiteral(
                         "INSERT INTO FormationSetsTable (rowid, IsAxis, Name, ArmyValue, ArmyYear) VALUES (4, 1, "
                         "'R3VhcmQ=', 67, 1942);"
                         "INSERT INTO FormationUnitsTable VALUES (4, 0, 77, 1, 1), (4, 0, 1, 1, 1), (4, 555, 0, 0, 1), "
                         "(4, %1, 0, 0, 1);")
                         .arg(unit)),
                 0);
        PrintSurface surface(QSize(600, 800), 72, folder, QStringLiteral("f"));
        QStringList notes;
        // Entries that have gone do not turn the outcome into a failure; the caller learns of them
        // only through the notes.
        QCOMPARE(PrintFormationSet(f->player, f->catalog, 4, {}, surface, &notes), PrintOutcome::Printed);
        QCOMPARE(notes, (QStringList{QStringLiteral("Formation 77 is no longer in the catalog."),
                                     QStringLiteral("Unit 555 is no longer in the collection.")}));
        QVERIFY(surface.finish());
    }
};

// Text is drawn and measured here, which needs fonts and therefore a GUI application.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
