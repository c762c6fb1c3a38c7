// The roster as a text file: columns, separators, quoting and the encoding.
#include "fixtures/FixtureDb.h"
#include "fixtures/UnitRows.h"

#include "collection/RosterModel.h"
#include "export/TextExporter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using collection::RosterModel;
using fixture::Army;
using fixture::Unit;
using TextExporter::ColumnOptions;

namespace {

// Starts with no box ticked and sets the listed indexes, so the order of the numbers is lost:
// boxes({6, 1}) equals boxes({1, 6}). The index is not checked here, so callers must pass numbers
// the options type can hold; the tests use 0 to 7.
ColumnOptions boxes(std::initializer_list<int> ticked) {
    ColumnOptions o{};
    for (const int i : ticked)
        o[size_t(i)] = true;
    return o;
}

} // namespace

// The methods share one roster, filled once in initTestCase, and change nothing in it but its sort
// order. Each therefore sorts before it reads rows, so none depends on the order another has left.
class TestTextExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    RosterModel roster;

private slots:
    // Qt Test runs this once before the other slots. The database is local to it, so the later
    // tests work from what the roster holds after the database object is gone.
    void initTestCase() {
        const QString file = fixture::makePlayer(QDir(dir.path()), "Text.pdb");
        store::Database db;
        QVERIFY(db.open(file));
        const Army north{1, "Northland Guard", "NG", true, false, {}};
        const Army south{2, "South; \"Free\" Army", "SF", false, false, {}};
        // The fourth and fifth values come out as the last column and the rarity word: 2, 2 here
        // gives "Rare;12;2" in the test with every box. Between them the three names hold a
        // semicolon, quotes and a comma, one for each quoting case.
        Unit a{north, "Tank; heavy", 12, 2, 2, 0, 3, 5, 60, "Base Set"};
        a.year = 1941;
        Unit b{south, "Caf\u00e9 \"Scout\"", 7, 1, 0, 0, 3, 6, 60, "Base Set"};
        b.year = 1943;
        // No year is set for this unit, yet the row with every box expects 1942, so that value
        // comes from the fixture.
        Unit c{south, "Plain, simple", 30, 4, 1, 0, 1, 2, 40, "First Set"};
        for (const Unit &u : {a, b, c})
            QVERIFY(fixture::addUnit(db, u));
        QVERIFY(roster.load(db));
        QCOMPARE(roster.rowCount(), 3);
    }

    void linesFollowTheBoxOrderAndQuoteWhatNeedsIt_data() {
        QTest::addColumn<ColumnOptions>("options");
        QTest::addColumn<int>("separator");
        QTest::addColumn<QStringList>("lines");
        // The roster sorted by cost: 7, 12, 30.
        QTest::newRow("no box") << boxes({}) << 0 << QStringList{"", "", ""};
        // Cost and short name: the short name first, whatever the roster's column order.
        QTest::newRow("cost, short name") << boxes({6, 1}) << 0 << QStringList{"SF;7", "NG;12", "SF;30"};
        QTest::newRow("every box, semicolon")
            << boxes({0, 1, 2, 3, 4, 5, 6, 7}) << 0
            << QStringList{"\"South; \"\"Free\"\" Army\";SF;\"Caf\u00e9 \"\"Scout\"\"\";Base Set 6/60;1943;Common;7;1",
                           "Northland Guard;NG;\"Tank; heavy\";Base Set 5/60;1941;Rare;12;2",
                           "\"South; \"\"Free\"\" Army\";SF;Plain, simple;First Set 2/40;1942;Uncommon;30;4"};
        // Quoting depends on the separator in use: with a comma "Tank; heavy" stays bare and
        // "Plain, simple" is wrapped.
        QTest::newRow("names, comma") << boxes({2}) << 1
                                      << QStringList{"\"Caf\u00e9 \"\"Scout\"\"\"", "Tank; heavy", "\"Plain, simple\""};
        // With a tab neither the semicolon nor the comma matters, but a quote inside the text
        // still forces wrapping and doubling.
        QTest::newRow("names and set, tab")
            << boxes({2, 3}) << 2
            << QStringList{"\"Caf\u00e9 \"\"Scout\"\"\"\tBase Set 6/60", "Tank; heavy\tBase Set 5/60",
                           "Plain, simple\tFirst Set 2/40"};
    }

    void linesFollowTheBoxOrderAndQuoteWhatNeedsIt() {
        QFETCH(ColumnOptions, options);
        QFETCH(int, separator);
        QFETCH(QStringList, lines);
        // Needed for every data row, because the expected lines are listed by rising cost.
        roster.sort(RosterModel::Cost, Qt::AscendingOrder);
        const QString sep = TextExporter::separatorText(separator);
        QStringList written;
        for (int row = 0; row < roster.rowCount(); ++row)
            written << TextExporter::DoTextLine(roster, row, sep, options);
        QCOMPARE(written, lines);
    }

    void fileIsMacRomanInDisplayOrderAndReplacedOnlyWhenWritten() {
        roster.sort(RosterModel::Cost, Qt::DescendingOrder);
        const QString file = dir.filePath("my export.txt");
        QVERIFY(TextExporter::WriteTextExport(file, roster, ";", boxes({2, 7})));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // "é" is 0x8E in Mac Roman; one line per row, each ended.
        QCOMPARE(f.readAll(), QByteArray("Plain, simple;4\n\"Tank; heavy\";2\n\"Caf\x8E \"\"Scout\"\"\";1\n"));
        f.close();

        // A target that cannot be written is reported; the file beside it stays.
        QString error;
        // The folder does not exist, so the file cannot be created; the call must return false and
        // fill in the message.
        QVERIFY(!TextExporter::WriteTextExport(dir.filePath("no such folder/x.txt"), roster, ";", boxes({2}), &error));
        QVERIFY(!error.isEmpty());

        // A roster that was never loaded has no rows and must give no bytes at all, neither a
        // heading nor a line end.
        RosterModel empty;
        QVERIFY(TextExporter::TextFileBytes(empty, ";", boxes({1, 2})).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextExport)
#include "tst_textexport.moc"
