// The scenario exchange file: written from one player database, read into
// another whose catalog numbers a set differently; values brought into range;
// bad files refused without writing anything.
#include "fixtures/FixtureDb.h"

#include "catalog/SetFile.h"
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "exchange/ROZStatFile.h"
#include "exchange/ScenarioExchange.h"
#include "exchange/ScenarioFile.h"
#include "scenarios/ScenarioStore.h"
#include "store/KelvoPictureStuff.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::exchange;
using namespace zorv::scenarios;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;
namespace X = zorv::exchange::ScenarioExchange;

namespace {

// Each row becomes one string with its cells joined by '|', so a whole result set can be compared
// with a literal list. Rows come in the order the SQL gives them; queries whose order matters need
// their own ORDER BY. No rows give an empty list.
QStringList rowsOf(Database &db, const QString &sql) {
    QStringList out;
    Statement st = db.prepare(sql);
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.text(c);
        out << cells.join('|');
    }
    return out;
}

// A query without a row gives -1, which no COUNT(*) can return, so a count of 0 stays distinct
// from a query that found nothing.
qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

// Both sides with units and groups; the Axis uses figures of "Second Set"
// (198, 199), which the other catalog numbers differently.
ScenarioRecord travellingScenario() {
    // The values differ between the two sides wherever they can, so an exchange of Axis and Allied
    // columns would show up in a comparison. The sides also differ in setup: predefined units with
    // groups for the Axis, selection from a list without groups for the Allies.
    ScenarioRecord s;
    s.campaign = "Autumn Thaw";
    s.opName = "Operation Kestrel";
    s.location = "Varna Crossing";
    s.background = "Both sides race for the bridge.\nIt rained for days.";
    s.objective = "Hold the bridge.";
    s.historical = "The bridge fell on the third day.";
    s.setupText = "Axis sets up first.";
    s.specialRules = "No air support.";
    s.date = QDate(1943, 5, 14);
    s.turns = 12;
    QImage pic(120, 90, QImage::Format_RGB32);
    pic.fill(QColor(40, 90, 160));
    s.scenarioPicture = K::PictureToString(pic);
    QImage map(600, 168, QImage::Format_RGB32);
    map.fill(QColor(90, 140, 60));
    s.mapPicture = K::PictureToString(map);
    s.setupFirst = 1;
    s.initiativeFirst = 2;
    s.northDegrees = 135;
    ScenarioSideRecord &axis = s.sides[AxisSide];
    axis.setup = PredefinedUnits;
    axis.points = 62;
    axis.unitMax = 4;
    axis.armies = {1, 3};
    axis.units = {{12, 2}, {198, 1}, {199, 1}};
    // Figure 12 is in the "Spearhead" group twice, matching its unit count of 2. A group can
    // therefore hold equal members, and only their order tells them apart: group 3 has members 0,
    // 1 and 2, group 7 starts again at 0.
    axis.groups = {{3, "Spearhead", 198}, {3, "Spearhead", 12}, {3, "Spearhead", 12}, {7, "Reserve", 199}};
    axis.opList = true;
    ScenarioSideRecord &allies = s.sides[AlliedSide];
    allies.setup = SelectFromList;
    allies.points = 400;
    allies.unitMax = 12;
    allies.armies = {2};
    // A count of 0 is a real value here and must survive the exchange; the round trip expects
    // "0|13|0" and "0|14|0", not dropped rows.
    allies.units = {{13, 0}, {14, 0}};
    // Map 5 lies in two blocks, 0 and 63, so a cell is told apart by its block and not by its map.
    // Only block 9 is flipped.
    s.map = {{0, 5, false, "Crossroads"}, {9, 6, true, "Farmstead"}, {63, 5, false, "Crossroads"}};
    return s;
}

// The columns of ScenarioTable that must be equal on both sides after a round trip. The rowid is
// left out because the receiver gives the scenario its own. A column added to the exchange has to
// be added here too, or the round trip will not check it.
const QString ScenarioColumns = QStringLiteral(
    "Campain, OpName, Year, ScenarioDate, Location, Background, Turns, ScenarioPicture, MapPicture, Objective, "
    "Historical, Setup, SpecialRules, AlliedSetup, AxisSetup, AlliedPoints, AxisPoints, AlliedUnitMax, AxisUnitMax, "
    "Creator, SetupFirst, InitiativeFirst, NorthDegrees, AxOpList, AllOpList");

} // namespace

// Each test makes its own player database and works on catalogs that initTestCase builds once, so
// player rows never leak from one test to the next while catalog changes do. Most tests go through
// the file based calls ExportScenario and ImportFile; the others use Collect, Import and the
// readers and writers directly, where they need an open connection or the bytes themselves.
class TestExchange : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The paths are kept beside the open connections because ExportScenario and ImportFile take
    // file names, while Collect, Import and FindUserMade take an open Database.
    QString m_catalogFile, m_otherCatalogFile;
    Database m_catalog, m_otherCatalog;
    // Numbers the player files. It only grows, so two players made in one test, as sender and
    // receiver, get different files.
    int m_counter = 0;

    // Returns the path and not a connection, since the file based calls open the database by name.
    // The nickname is stored encoded as "S2Vz", the value the hand-written file's test later
    // expects in the Creator column.
    QString freshPlayer() {
        const QString file = fixture::makePlayer(QDir(m_dir.path()), QString("p%1.pdb").arg(++m_counter), "1.0.12");
        Database db;
        if (db.open(file))
            db.execute(QString("UPDATE PlayerInfoTable SET PlayerNick='%1'").arg(K::StringToB64("Kes")));
        return file;
    }

    // Puts files into the temporary directory, which QTemporaryDir removes together with its
    // contents when the test object goes.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    // Qt Test runs this once before the other slots. A failed check here stops the whole run, so
    // the tests can rely on both catalogs being open.
    void initTestCase() {
        m_catalogFile = fixture::makeCatalog(QDir(m_dir.path()));
        QVERIFY(m_catalog.open(m_catalogFile));
        // The friend's catalog: "Second Set" is set 5 with its figures at other
        // ids, and set 2 is an unrelated set whose number 7 is another figure.
        m_otherCatalogFile = fixture::makeCatalog(QDir(m_dir.path()), "Other.mdb");
        QVERIFY(m_otherCatalog.open(m_otherCatalogFile));
        // The order matters: the set leaves rowid 2 and its figures leave their old ids before the
        // new set 2 and the new figure 198 are inserted, as both would otherwise meet a taken
        // rowid. The new figure 198 has set id 2 and number 7, so an import that went by the
        // sender's set id instead of the set name would pick it in place of 1198.
        QCOMPARE(m_otherCatalog.execute("UPDATE SetTable SET rowid=5 WHERE rowid=2;"
                                        "UPDATE FigureTable SET SetID=5, rowid=rowid+1000 WHERE SetID=2;"
                                        "INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) "
                                        "VALUES (2, 'VW5yZWxhdGVk', 10, 9);"
                                        "INSERT INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex, ArmyID) "
                                        "VALUES (198, 'RGVjb3k=', 2, 7, 1);"),
                 0);
    }

    // Export, then import into another database on the other catalog: every
    // column and row comes back, units and group members under the local ids.
    void roundTripReResolvesUnitsAndGroups() {
        const QString sender = freshPlayer();
        Database from;
        QVERIFY(from.open(sender));
        qint64 id = 0;
        // SaveScenario hands the new rowid back through id; the export and all later queries on
        // the sender use it.
        QVERIFY(ScenarioStore::SaveScenario(from, travellingScenario(), id).ok());

        const QString file = path("kestrel.xml");
        DirectJobControl control;
        const X::ExportResult exported = X::ExportScenario(sender, m_catalogFile, id, file, control);
        QVERIFY2(exported.ok, qPrintable(exported.error));
        // Progress was reported with a real total, so a caller can show how far the job is.
        QVERIFY(control.lastTotal > 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A unit travels with its number within the set, which the receiver needs to find the
        // figure under another id. The position of a group member is not written at all: the order
        // of the elements carries it, and the import counts it anew.
        QVERIFY(bytes.contains("<ItemTypeIndex>7</ItemTypeIndex>"));
        QVERIFY(!bytes.contains("IndexOrder"));
        // The order of the blocks is part of the format: Axis side, Allied side, then the map.
        QVERIFY(bytes.indexOf("<AxisTree>") < bytes.indexOf("<AlliedTree>"));
        QVERIFY(bytes.indexOf("<AlliedTree>") < bytes.indexOf("<MapLayout>"));

        const QString receiver = freshPlayer();
        Database to;
        QVERIFY(to.open(receiver));
        // This row takes rowid 1 in the receiver, so the imported scenario gets 2 while the
        // sender's copy has another id. Detail rows stored under the sender's id would then be
        // missing from the queries below.
        QVERIFY(to.execute("INSERT INTO ScenarioTable (OpName) VALUES ('b2xk')") == 0); // ids differ between the files
        const X::ImportResult imported = X::ImportFile(receiver, m_otherCatalogFile, file, control);
        QVERIFY2(imported.ok, qPrintable(imported.detail));
        // Both sets exist in the other catalog under their names, so no unit may be reported as
        // missing.
        QVERIFY(imported.missingUnits.isEmpty());
        QCOMPARE(imported.scenarioId, 2);

        // The first arg() fills %1 with the column list and leaves %2 in place; row.arg(...) below
        // then fills that remaining marker with the id of each side.
        const QString row = QString("SELECT %1 FROM ScenarioTable WHERE rowid=%2").arg(ScenarioColumns);
        QCOMPARE(rowsOf(to, row.arg(imported.scenarioId)), rowsOf(from, row.arg(id)));
        // Builds the same four queries for either scenario id. Armies, units and groups are sorted
        // by rowid because their stored order is part of what must survive; map cells are sorted
        // by BlockID, so the order in which they were inserted does not count.
        const auto details = [](qint64 sid) {
            return QStringList{
                QString("SELECT Axis, ArmyID FROM ScenarioArmyList WHERE ScenarioID=%1 ORDER BY rowid").arg(sid),
                QString("SELECT Axis, FigureID, Count FROM ScenarioUnitsTable WHERE ScenarioID=%1 ORDER BY rowid")
                    .arg(sid),
                QString("SELECT Axis, GroupID, GrpName, FigureID, IndexOrder FROM ScenarioOpListTable WHERE "
                        "ScenarioID=%1 ORDER BY rowid")
                    .arg(sid),
                QString("SELECT BlockID, MapID, Flipped, MapName FROM ScenarioMapBuildTable WHERE ScenarioID=%1 "
                        "ORDER BY BlockID")
                    .arg(sid)};
        };
        const QStringList q = details(id), r = details(imported.scenarioId);
        // Army and map rows hold nothing that the other catalog renumbers, so both databases must
        // give equal rows. Units and groups cannot be compared that way and are held against
        // literal rows below.
        QCOMPARE(rowsOf(to, r[0]), rowsOf(from, q[0]));
        QCOMPARE(rowsOf(to, r[3]), rowsOf(from, q[3]));
        // 198 and 199 are 1198 and 1199 in the friend's catalog, never its decoy 198.
        QCOMPARE(rowsOf(to, r[1]), (QStringList{"1|12|2", "1|1198|1", "1|1199|1", "0|13|0", "0|14|0"}));
        // Cells are Axis, GroupID, the encoded group name, FigureID and IndexOrder. The last one
        // runs 0, 1, 2 through group 3 and restarts at 0 in group 7.
        QCOMPARE(rowsOf(to, r[2]), (QStringList{"1|3|" + K::StringToB64("Spearhead") + "|1198|0",
                                                "1|3|" + K::StringToB64("Spearhead") + "|12|1",
                                                "1|3|" + K::StringToB64("Spearhead") + "|12|2",
                                                "1|7|" + K::StringToB64("Reserve") + "|1199|0"}));

        // Imported a second time: a second scenario.
        QVERIFY(X::ImportFile(receiver, m_otherCatalogFile, file, control).ok);
        // One row inserted by hand and two imports: a scenario with the same name is neither
        // replaced nor refused.
        QCOMPARE(scalar(to, "SELECT COUNT(*) FROM ScenarioTable"), 3);
    }

    // Units and groups are written only for a side that keeps them.
    void freeSelectionWritesNoUnitsOrGroups() {
        Database db;
        QVERIFY(db.open(freshPlayer()));
        qint64 id = 0;
        QVERIFY(ScenarioStore::SaveScenario(db, travellingScenario(), id).ok());
        // The setup kinds are changed straight in the table after saving, so the unit and group
        // rows stay behind in theirs. The export must leave them out because of the setup value,
        // not because there is nothing to read.
        QCOMPARE(db.execute(QString("UPDATE ScenarioTable SET AxisSetup=0, AlliedSetup=0 WHERE rowid=%1").arg(id)), 0);
        const std::optional<ScenarioFileContents> c = X::Collect(db, m_catalog, id);
        QVERIFY(c);
        const QByteArray bytes = ScenarioFile::toBytes(*c);
        // The armies are written for free selection too; only the unit and group blocks depend on
        // the setup kind.
        QVERIFY(bytes.contains("<ArmyList>"));
        QVERIFY(!bytes.contains("TroopBlock"));
        QVERIFY(!bytes.contains("OpBlock"));
        QVERIFY(bytes.contains("<AxisSetup>0</AxisSetup>"));
        // An id without a scenario gives an empty optional, not contents with nothing in them.
        QVERIFY(!X::Collect(db, m_catalog, 999));
    }

    // A file written by hand: ranges, attributes, unknown elements, a bad date,
    // a picture that is none, units with, without and with an unknown set name.
    void handWrittenFileImportsWithValuesInRange() {
        Database db;
        const QString player = freshPlayer();
        QVERIFY(db.open(player));
        DirectJobControl control;
        const X::ImportResult r =
            X::ImportFile(player, m_catalogFile, fixture::scriptPath("scenario_handwritten.xml"), control);
        QVERIFY2(r.ok, qPrintable(r.detail));
        // No unit counts as missing, although one names a set this catalog does not have: it is
        // still found by its set id and number.
        QCOMPARE(r.missingUnits, QStringList());
        // A value out of range does not refuse the file. 40 is brought down to the upper end, 16,
        // the note tells the user, and the row below holds 16.
        QVERIFY(r.notes.contains("Turns 40 was changed to 16 (the scenario editor shows 7 to 16)."));
        QVERIFY(r.notes.contains("The scenario picture was left out: it is not a picture."));
        // quote() makes SQLite print a missing value as the word NULL, which sets it apart from an
        // empty text. The bad date, the picture that is none and the campaign must all be NULL.
        // Read along the column list, the row has Turns 16, Axis points 9999, Allied points 350,
        // an Axis unit maximum of 0 and north at 270 degrees.
        QCOMPARE(rowsOf(db, "SELECT OpName, Year, Creator, Turns, AxisSetup, AlliedSetup, AxisPoints, AlliedPoints, "
                            "AxisUnitMax, SetupFirst, NorthDegrees, quote(ScenarioDate), quote(ScenarioPicture), "
                            "AxOpList, AllOpList, quote(Campain) FROM ScenarioTable"),
                 QStringList{"UGVnYXN1cyBCcmlkZ2U=|1944|S2Vz|16|2|1|9999|350|0|2|270|NULL|NULL|1|0|NULL"});
        QCOMPARE(rowsOf(db, "SELECT Axis, ArmyID FROM ScenarioArmyList"), (QStringList{"1|1", "1|3", "0|2"}));
        // 912 is number 12 of Base Set here; 198 has no set name and keeps its id;
        // "Lost Set" is not known here, but its set id 1 and number 13 are: figure 13.
        QCOMPARE(rowsOf(db, "SELECT Axis, FigureID, Count FROM ScenarioUnitsTable ORDER BY rowid"),
                 (QStringList{"1|12|99", "1|198|1", "1|13|1", "0|13|0"}));
        // Members follow their units; the Allied groups are off ("true" is not "TRUE").
        QCOMPARE(rowsOf(db, "SELECT Axis, GroupID, FigureID, IndexOrder FROM ScenarioOpListTable ORDER BY rowid"),
                 (QStringList{"1|4|12|0", "1|4|13|1", "1|4|198|2"}));
        // One map cell is left after the import: block 9 with map 5, its flipped flag stored as 1.
        QCOMPARE(rowsOf(db, "SELECT BlockID, MapID, Flipped FROM ScenarioMapBuildTable"), QStringList{"9|5|1"});
    }

    // Qt Test calls this first and then runs the test of the same name once per row. The column
    // names must match the QFETCH names there exactly.
    void badFilesAreRefusedAndWriteNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        // A small file from which several rows are made by one change each, so that the refusal
        // can be put down to that change. The replacing rows work on a copy, because
        // QByteArray::replace changes the array it is called on.
        const QByteArray good = "<ZorvMgrScenario><ScenarioData><OpName>T3A=</OpName></ScenarioData>"
                                "<AxisTree><ArmyList><ArmyID>1</ArmyID></ArmyList></AxisTree></ZorvMgrScenario>";
        QTest::newRow("malformed") << QByteArray("<ZorvMgrScenario><ScenarioData></Scenario></ZorvMgrScenario>")
                                   << X::DamagedFileMessage << "well-formed";
        // replace() changes the start and the end tag alike, so the file stays well-formed and
        // only the case of the root name is wrong.
        QTest::newRow("root differs in case") << QByteArray(good).replace("ZorvMgrScenario", "zorvmgrscenario")
                                              << X::DamagedFileMessage << "<zorvmgrscenario>";
        QTest::newRow("another kind of file")
            << QByteArray("<ZorvSetExport><SetNode/></ZorvSetExport>") << X::DamagedFileMessage << "ZorvSetExport";
        // The last 30 bytes are the root's end tag (18), the end tag of AxisTree (11) and the
        // final bracket of the ArmyList end tag, so the text breaks off inside a tag.
        QTest::newRow("truncated") << good.left(good.size() - 30) << X::DamagedFileMessage << "well-formed";
        QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n") << X::DamagedFileMessage << "";
        QTest::newRow("empty") << QByteArray() << X::DamagedFileMessage << "well-formed";
        // This file is well-formed XML with the right root; it is refused for its content, and the
        // reason must name the element that the block lacks.
        QTest::newRow("troop without figure")
            << QByteArray(good).replace("</AxisTree>", "<TroopBlock><Count>2</Count></TroopBlock></AxisTree>")
            << X::DamagedFileMessage << "<FigureID>";
        // The root is right and the file can be read, but it has no scenario to import. That is
        // the one case here that gives ImportErrorMessage instead of DamagedFileMessage.
        QTest::newRow("no scenario data") << QByteArray("<ZorvMgrScenario><MapLayout/></ZorvMgrScenario>")
                                          << X::ImportErrorMessage << "no scenario data";
        // Ten characters over the limit are enough; the whole file is refused, not just the
        // picture, unlike a picture value that merely is none.
        QTest::newRow("huge picture") << QByteArray(good).replace(
                                             "</OpName>", "</OpName><MapPicture>" +
                                                              QByteArray(ExchangeValues::MaxPictureChars + 10, 'A') +
                                                              "</MapPicture>")
                                      << X::DamagedFileMessage
                                      << "longer than the limit of 16 M characters for a picture";
    }

    // The import must fail with the general message for the user and the particular reason in the
    // detail, and leave the new player's tables as empty as they were.
    void badFilesAreRefusedAndWriteNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        const QString player = freshPlayer();
        const QString file = path("bad.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes; the import opens the file by name and would
        // otherwise find it incomplete.
        f.close();
        DirectJobControl control;
        const X::ImportResult r = X::ImportFile(player, m_catalogFile, file, control);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QVERIFY2(r.detail.contains(reason), qPrintable(r.detail));
        Database db;
        QVERIFY(db.open(player));
        // The player is new, so any row here would come from the refused import. The army table is
        // counted as well, because most of the files name an army.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioTable"), 0);
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ScenarioArmyList"), 0);
    }

    // The three exchange files share one reading frame: what it refuses is
    // named (the character, the line, the limit passed) in each of them.
    void readersNameWhatTheyRefuse_data() {
        // "root" picks the reader, "value" is the XML inside the root, "declaration" goes before
        // it, and each string in "reason" must occur in the error.
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QStringList>("reason");
        const QList<QPair<QByteArray, QByteArray>> formats = {
            {"ZorvMgrScenario", "<ScenarioData>\n<OpName>%1</OpName></ScenarioData>"},
            {"ZorvSetExport", "<SetNode>\n<SetName>%1</SetName></SetNode>"},
            {"ZorvROZStatExport", "<StatNode><StatItem>\n<Speed>%1</Speed></StatItem></StatNode>"},
        };
        for (const auto &[root, value] : formats) {
            // Takes the element name out of the template: the text after the line break and '<',
            // up to the next '>', such as "OpName".
            const QString name = QString::fromLatin1(value.mid(value.indexOf("\n<") + 2)).section(u'>', 0, 0);
            // The reason is split in two because the column depends on the length of the element
            // name, while the line is the same for each format.
            QTest::newRow(root + ": control character")
                << root << QByteArray(value).replace("%1", "ab\x01") << QByteArray()
                << QStringList{"(line 3, column ", "the control character U+0001"};
            // UTF-7 can carry a lone surrogate, which no XML file can hold again.
            QTest::newRow(root + ": lone surrogate")
                << root << QByteArray(value).replace("%1", "+2D0-")
                << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n")
                << QStringList{"The value of <" + name +
                               "> on line 4 holds the character U+D83D, which XML cannot hold."};
            // One character over the limit, the shortest text that must be refused.
            QTest::newRow(root + ": long text")
                << root << QByteArray(value).replace("%1", QByteArray(ExchangeValues::MaxTextChars + 1, 'Q'))
                << QByteArray()
                << QStringList{"The value of <" + name +
                               "> on line 3 is longer than the limit of 1 M characters for a text value."};
        }
    }
    void readersNameWhatTheyRefuse() {
        QFETCH(QByteArray, root);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, declaration);
        QFETCH(QStringList, reason);
        const QByteArray bytes = declaration + "<" + root + ">\n" + value + "</" + root + ">";
        QString error;
        // Starts empty, so a reader that accepts the file leaves no error and fails the check
        // below, as each row expects at least one part.
        if (root == "ZorvMgrScenario")
            error = ScenarioFile::read(bytes).error;
        else if (root == "ZorvSetExport")
            error = catalog::SetFile::read(bytes).error;
        else
            error = ParseROZStatXml(bytes).detail;
        for (const QString &part : reason)
            QVERIFY2(error.contains(part), qPrintable(error));
    }

    // Written without white space between elements (a peer that keeps white
    // space reads no indentation into its values); indented files still read.
    void writtenFilesHoldNoIndentation() {
        ScenarioFileContents c;
        // One filled value and one army are enough, since the writer still puts out plenty of
        // elements; the count of line breaks below relies on that.
        c.scenarios = {{{"OpName", "T3A="}}};
        c.sides[AxisSide].armies = {1};
        const QByteArray written = ScenarioFile::toBytes(c);
        // trimmed() allows a line break at the very end of the file; anywhere else, a break or
        // blank after a tag is refused.
        QVERIFY2(!written.trimmed().contains(">\n") && !written.contains("> "), written.constData());
        // Indented as a writer that formats would: a new line before every start tag.
        const QByteArray indented =
            QString::fromUtf8(written).replace(QRegularExpression("><(?!/)"), ">\n    <").toUtf8();
        // Makes sure the pattern really matched, as otherwise the same bytes would be read twice.
        // It adds a break before start tags only: the look-ahead skips "></", so an empty element
        // does not gain white space as its value.
        QVERIFY(indented.count('\n') > 30);
        const ScenarioFileRead read = ScenarioFile::read(indented);
        QVERIFY2(read.ok(), qPrintable(read.error));
        // Compares the parsed contents of both forms, so indentation must not reach a single
        // value.
        QCOMPARE(*read.contents, *ScenarioFile::read(written).contents);
        catalog::SetFileContents set;
        set.set = {true, 40, "QWJj", 5, 1};
        set.figures = {{}};
        // The two other exchange formats are held to the same rule, with one figure and one
        // default item as the least that puts elements next to each other.
        QVERIFY(!catalog::SetFile::toBytes(set).contains(">\n<"));
        QVERIFY(!WriteROZStatXml({StatItem{}}).contains(">\n<"));
    }

    // A write refused near the end leaves no half scenario; so does a cancel.
    void importIsOneTransaction() {
        const QString player = freshPlayer();
        Database db;
        QVERIFY(db.open(player));
        // The trigger refuses the first map cell. RAISE(ABORT) undoes only the statement that
        // failed and keeps earlier ones of the transaction, so the scenario, army and unit rows go
        // away only if Import itself rolls back.
        QCOMPARE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON ScenarioMapBuildTable "
                            "BEGIN SELECT RAISE(ABORT, 'no cells today'); END"),
                 0);
        // Read once and imported twice below; both failures thus come from the writing and not
        // from the file.
        const ScenarioFileRead read = ScenarioFile::readFile(fixture::scriptPath("scenario_handwritten.xml"));
        QVERIFY(read.ok());
        X::ImportResult r = X::Import(db, m_catalog, *read.contents);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, X::DamagedFileMessage);
        QVERIFY(r.detail.contains("no cells today"));
        // The trigger has to go before the second import, or a refusal could hide whether the
        // cancel worked.
        QCOMPARE(db.execute("DROP TRIGGER refuse"), 0);

        DirectJobControl cancelling;
        // Asks for the cancel from within the progress report once three steps are done, so the
        // import is already under way. It captures cancelling by reference, which must outlive the
        // import.
        cancelling.onProgress = [&](qint64 done, qint64) { cancelling.cancelRequested = done >= 3; };
        r = X::Import(db, m_catalog, *read.contents, &cancelling);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        // Counted on the same connection, which would also see rows not yet committed. Zero in all
        // five tables after both failures means that each one was undone completely.
        for (const char *table : {"ScenarioTable", "ScenarioArmyList", "ScenarioUnitsTable", "ScenarioOpListTable",
                                  "ScenarioMapBuildTable"})
            QCOMPARE(scalar(db, QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
    }

    // The chosen file is replaced only by a complete export.
    void exportLeavesTheOldFileOnCancelOrFailure() {
        const QString player = freshPlayer();
        Database db;
        QVERIFY(db.open(player));
        qint64 id = 0;
        QVERIFY(ScenarioStore::SaveScenario(db, travellingScenario(), id).ok());
        const QString file = path("kept.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Recognizable contents that no export would write; finding them at the end proves that
        // neither attempt touched the file.
        f.write("old contents");
        f.close();
        DirectJobControl control;
        // The cancel is requested before the export starts, so it must be noticed without any
        // progress having been made.
        control.cancelRequested = true;
        X::ExportResult r = X::ExportScenario(player, m_catalogFile, id, file, control);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        // Must be taken back, or the next export would end as cancelled instead of failing on the
        // unknown id 999.
        control.cancelRequested = false;
        r = X::ExportScenario(player, m_catalogFile, 999, file, control);
        QVERIFY(!r.ok);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old contents"));
        // The pattern and the Hidden filter also find a temporary file that starts with the
        // target's name, so a failed export must clean up after itself.
        QCOMPARE(QDir(m_dir.path()).entryList({"kept.xml*"}, QDir::Files | QDir::Hidden), QStringList{"kept.xml"});
    }

    void userMadePartsAndFileName() {
        Database db;
        QVERIFY(db.open(freshPlayer()));
        // OR REPLACE lets this work even if the id is already taken. The catalog is shared and the
        // figure stays in it, which matters for any test placed after this one.
        QCOMPARE(m_catalog.execute("INSERT OR REPLACE INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex) "
                                   "VALUES (100004, 'TXkgVGFuaw==', 1, 90)"),
                 0);
        ScenarioRecord s = travellingScenario();
        // Both ids are in the 100000 range, but only 100004 has a catalog row. Figure 100777 has
        // no name to show and must not appear in the list, and neither may ordinary figures such
        // as 12.
        s.sides[AxisSide].units << ScenarioUnitRow{100004, 1} << ScenarioUnitRow{100777, 1}; // the second is gone
        // The same case for maps: an id in that range without a map in the catalog is not
        // reported, even though the cell has a name of its own.
        s.map << ScenarioMapRow{20, 100001, false, "Gone"};
        qint64 id = 0;
        QVERIFY(ScenarioStore::SaveScenario(db, s, id).ok());
        const X::UserMadeParts parts = X::FindUserMade(db, m_catalog, id);
        QCOMPARE(parts.units, QStringList{"My Tank"});
        QVERIFY(parts.maps.isEmpty());
        // One kind of part is enough for any(): there are units here but no maps.
        QVERIFY(parts.any());
        // Blanks become underscores and the extension is added.
        QCOMPARE(X::SuggestedFileName("Operation Red Dawn"), QString("Operation_Red_Dawn.xml"));
    }
};

// A core application is enough, as QImage works without a GUI one. The .moc file must be included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
