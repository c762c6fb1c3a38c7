// The set exchange file: reading and writing the format, exporting a set,
// and importing it into another catalog.
#include "fixtures/FixtureDb.h"

#include "SampleCatalog.h"
#include "catalog/SetExport.h"
#include "catalog/SetFile.h"
#include "catalog/SetImport.h"
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::catalog;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

// Builds set contents in code or reads them from XML, passes them through SetFile, SetExport and
// SetImport, and checks the outcome with SQL on catalogs in a temporary folder. Tests that need a
// catalog make it in a folder of their own below m_dir, so the rows one test imports do not take
// ids another test counts on. An import runs in a fixed order: read the file, ask SetImport::check
// whether the set can be taken, then call importSet, which makes the same check itself. oneSet()
// supplies the smallest complete file, and tests alter its ids to provoke a particular case.
class TestCatalogSetFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // One string per row, its cells joined with '|', so a whole result compares with one QCOMPARE.
    // The text does not mark NULL, which is why queries below ask IS NULL in SQL where it matters.
    static QStringList rows(Database &db, const QString &sql) {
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
    // Returns -1 when the query gives no row. No count(*) can be -1, so a failed lookup is not
    // mistaken for a count of 0.
    static qint64 scalar(Database &db, const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.integer(0) : -1;
    }

    // The small catalog in its own folder.
    QString smallCatalog(const QString &folder) {
        // mkpath also succeeds when the folder is already there, as happens when a data-driven
        // test asks for the same folder again for its next row.
        QDir().mkpath(m_dir.filePath(folder));
        return fixture::makeCatalog(QDir(m_dir.filePath(folder)));
    }

    // A real picture of one colour, in the text form the tables and the file store, so the code
    // that decodes pictures accepts it.
    static QString jpeg(QColor colour) {
        QImage image(20, 12, QImage::Format_RGB32);
        image.fill(colour);
        return K::PictureToString(image);
    }

    // A file of one set (id 300, count 5) for the small catalog, built in code.
    static SetFileContents oneSet() {
        SetFileContents c;
        // The count of 5 is the size of the set and need not match the figures in the file: this
        // one holds a single figure and still imports.
        c.set = {true, 300, K::StringToB64("Gift Set"), 5, 8};
        // Army 2 is Union in the small catalog too, so importing this adds no army. A test that
        // wants a new one has to change the id here and in the figure.
        c.armies = {{0, 2, K::StringToB64("Union"), K::StringToB64("UN"), jpeg(Qt::blue), {}, false, false}};
        c.types = {{0, 2, K::StringToB64("Infantry")}};
        SetFileFigure f;
        f.id = 400;
        // The import stores a figure's SetID as the file gives it, so it must repeat the set's id
        // for the figure to end up in the set.
        f.setId = 300;
        f.armyId = 2;
        f.typeId = 2;
        f.name = K::StringToB64("Marcher");
        f.cost = 7;
        f.year = QStringLiteral("1941");
        f.number = 1;
        f.picture = jpeg(Qt::red);
        f.saList = QStringLiteral("1");
        c.figures = {f};
        return c;
    }

private slots:
    // Takes a set through the whole path: sample catalog, export, reading the file, check, import
    // into an empty catalog, then a comparison of the two databases row by row.
    void exportedSetImportsIntoAFreshCatalog() {
        const QString source = m_dir.filePath("source/Figures.mdb");
        QDir().mkpath(m_dir.filePath("source"));
        sample::CatalogOptions options;
        // Two sets of different size. Set 2 is the one with 9 figures, so exporting or importing
        // the wrong set would show in the counts below.
        options.setSizes = {6, 9};
        // Success is an empty error text here, not a bool.
        QCOMPARE(sample::writeSampleCatalog(source, options), QString());
        const QString file = m_dir.filePath("Expansion_2.xml");
        DirectJobControl control;
        const SetExport::ExportResult exported = SetExport::exportSet(source, 2, file, control);
        QVERIFY2(exported.ok, qPrintable(exported.error));
        // Progress counts figures, and the last step reported equals the size of set 2.
        QCOMPARE(control.lastDone, 9);

        const QString target = m_dir.filePath("fresh/Figures.mdb");
        QDir().mkpath(m_dir.filePath("fresh"));
        // The target has the tables but no rows, so no id can be taken. That is why the import
        // must finish without notes or skipped rows.
        QVERIFY(store::CatalogSchema::CreateTheDatabase(target));
        const SetFileRead read = SetFile::readFile(file);
        QVERIFY2(read.ok(), qPrintable(read.error));
        Database to;
        QVERIFY(to.open(target));
        QVERIFY(SetImport::check(to, *read.contents).importable);
        const SetImport::Report report = SetImport::importSet(to, *read.contents, control);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.notes, QStringList());
        QCOMPARE(report.skipped, QStringList());
        QCOMPARE(report.figures, 9);

        // Equal rows in the columns the file carries to the import, under the same ids.
        Database from;
        QVERIFY(from.open(source));
        // The rowid is compared along with the values because other rows refer to figures, armies
        // and sets by it. ORDER BY is needed since SQL promises no row order without it.
        const QString figures = QStringLiteral(
            "SELECT rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, ItemTypeIndex, "
            "FigurePicture FROM FigureTable WHERE SetID=2 ORDER BY rowid");
        QCOMPARE(rows(to, figures), rows(from, figures));
        QCOMPARE(rows(to, "SELECT * FROM SetTable"), rows(from, "SELECT * FROM SetTable WHERE rowid=2"));
        // The subquery limits both sides to armies that figures of set 2 use, which keeps the
        // other armies of the source out of the comparison.
        const QString armies =
            QStringLiteral("SELECT rowid, ArmyName, ArmyShortName, IsAxis, ArmyPicture, ArmyPicMask FROM ArmyTable "
                           "WHERE rowid IN (SELECT ArmyID FROM FigureTable WHERE SetID=2) ORDER BY rowid");
        QCOMPARE(rows(to, armies), rows(from, armies));
        // Types are compared without a WHERE, unlike the armies, so the target must hold the
        // complete type table of the source and nothing more.
        QCOMPARE(rows(to, "SELECT rowid, TypeName FROM TypeTable"),
                 rows(from, "SELECT rowid, TypeName FROM TypeTable"));
        // What the import does not read stays behind: stats, SA lists, the abilities, neutrality.
        QCOMPARE(rows(to, "SELECT count(*) FROM FigureTable WHERE Speed IS NOT NULL OR SAList IS NOT NULL OR AI1 IS "
                          "NOT NULL"),
                 QStringList{"0"});
        QCOMPARE(rows(to, "SELECT count(*) FROM SATable"), QStringList{"0"});
        QCOMPARE(rows(to, "SELECT count(*) FROM ArmyTable WHERE IsNeutral IS NOT NULL"), QStringList{"0"});

        // The same file again finds the set's id taken.
        const SetImport::Check again = SetImport::check(to, *read.contents);
        // idTaken marks this particular refusal, so a caller can tell it apart without reading the
        // problem text.
        QVERIFY(!again.importable && again.idTaken);
        QCOMPARE(again.problem, QStringLiteral("Set with name 'Winter Front' and count (9) allready exists in "
                                               "database with the same id"));
    }

    // Parses the written bytes with QDomDocument instead of SetFile::read, so a misunderstanding
    // shared by writer and reader would still be noticed.
    void writtenFileFollowsTheFormat() {
        const QByteArray bytes = SetFile::toBytes(oneSet());
        QDomDocument doc;
        QVERIFY(doc.setContent(bytes));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("ZorvSetExport"));
        QStringList children;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children << e.tagName();
        // The list fixes both the order and the number of the sections. SAListNode is expected
        // although oneSet() has no abilities: an empty list still writes its section.
        QCOMPARE(children, (QStringList{"SetNode", "ArmyListNode", "TypeListNode", "FigureNode", "SAListNode"}));
        QStringList figureValues;
        const QDomElement figure = root.firstChildElement("FigureNode").firstChildElement("FigureData");
        for (QDomElement e = figure.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            figureValues << e.tagName();
        // oneSet() sets no speed, defence or attack values, yet their elements are expected: a
        // value that is not set is written as an empty element, not left out.
        QCOMPARE(figureValues, (QStringList{"FigureName", "FigureCost", "Availability",  "ArmyID",        "HistoryYear",
                                            "SetID",      "TypeID",     "ItemTypeIndex", "FigurePicture", "RowID",
                                            "SAList",     "Speed",      "DefFront",      "DefRear",       "AI1",
                                            "AI2",        "AI3",        "AT1",           "AT2",           "AT3"}));
        const QDomElement army = root.firstChildElement("ArmyListNode").firstChildElement("ArmyData");
        // Flags are written as upper case words. The reader takes only "TRUE" for true, so the
        // exact spelling matters.
        QCOMPARE(army.firstChildElement("IsNeutral").text(), QStringLiteral("FALSE"));
        // Each space becomes an underscore and the ending is added.
        QCOMPARE(SetExport::suggestedFileName("My Set 2"), QStringLiteral("My_Set_2.xml"));
    }

    // Reads a file with irregular content, such as a repeated SetCount and a misspelt army
    // element, and follows its values into a catalog where some of its ids are in use.
    void handWrittenFileImportsAsTheFormatSays() {
        Database db;
        QVERIFY(db.open(smallCatalog("hand")));
        const SetFileRead read = SetFile::readFile(fixture::scriptPath("set_handwritten.xml"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        const SetFileContents &c = *read.contents;
        QCOMPARE(c.set.id, 500);
        QCOMPARE(c.set.count, 4);     // the last SetCount
        QCOMPARE(c.set.number, 12);   // its leading number
        QCOMPARE(c.armies.size(), 2); // "armydata" is not ArmyData
        QVERIFY(!c.armies[1].isAxis); // only "TRUE" is true
        DirectJobControl control;
        const SetImport::Report report = SetImport::importSet(db, c, control);
        QVERIFY2(report.ok, qPrintable(report.error));

        // The name stays in its encoded form in the table, while count and number are the 4 and 12
        // the reader settled on above.
        QCOMPARE(rows(db, "SELECT rowid, SetName, SetCount, SetNumber FROM SetTable WHERE rowid=500"),
                 QStringList{"500|SGFyYm91ciBSYWlk|4|12"});
        // Army 1 is Rostland here too; id 2 is Union here: Marsh Rangers is not added.
        QCOMPARE(rows(db, "SELECT count(*) FROM ArmyTable"), QStringList{"3"});
        QCOMPARE(rows(db, "SELECT rowid FROM TypeTable ORDER BY rowid"), (QStringList{"1", "2", "7"}));
        // Both rows belong to the small catalog, as the import adds no abilities.
        QCOMPARE(rows(db, "SELECT count(*) FROM SATable"), QStringList{"2"});
        // Figure id 12 is taken: skipped. The others keep their ids and the file's SetID (none: 0).
        QCOMPARE(rows(db, "SELECT rowid, ArmyID, SetID, TypeID, ItemTypeIndex, SAList, AI1, FigurePicture IS NULL "
                          "FROM FigureTable WHERE rowid>=500 ORDER BY rowid"),
                 (QStringList{"600|1|0|1|2|||1", "601|1|0|1|9|||1"}));
        // A taken id does not fail the import: the row is left out and reported with both names.
        // Army 1 is absent from the list because the same id with the same name is no conflict.
        QCOMPARE(report.skipped,
                 (QStringList{"The army \"Marsh Rangers\" (id 2) was not added: that id is \"Union\" in this catalog.",
                              "The figure \"Mud Crawler\" (id 12) was not added: that id is \"Pike Tank\" in this "
                              "catalog."}));
        QCOMPARE(report.notes.size(), 3);
    }

    // Every file here is well-formed and can be read. The refusal has to come from the check of
    // its contents.
    void importRefusesSetsItCannotTake_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        const QByteArray head = "<ZorvSetExport><SetNode>";
        // A file without a SetNode still reads successfully, so callers cannot take a successful
        // read as proof that there is a set.
        QTest::newRow("no set") << QByteArray("<ZorvSetExport><FigureNode/></ZorvSetExport>")
                                << "The file holds no set.";
        QTest::newRow("id 0") << head + "<SetID>0</SetID><SetName>QWJj</SetName><SetCount>5</SetCount></SetNode>"
                                        "</ZorvSetExport>"
                              << "The file's set has no usable id.";
        QTest::newRow("no name") << head + "<SetID>40</SetID><SetName></SetName><SetCount>5</SetCount></SetNode>"
                                           "</ZorvSetExport>"
                                 << "The file's set has no name.";
        // The allowed range is 1 to 999, and the message repeats the count found.
        QTest::newRow("huge count")
            << head + "<SetID>40</SetID><SetName>QWJj</SetName><SetCount>100000</SetCount></SetNode></ZorvSetExport>"
            << "The file's set has an item count of 100000; a set holds 1 to 999 items.";
        // The name alone is enough for a refusal: the set comes with id 40, not with the id of the
        // existing set.
        QTest::newRow("name taken") << head + "<SetID>40</SetID><SetName>QmFzZSBTZXQ=</SetName><SetCount>5</SetCount>"
                                              "</SetNode></ZorvSetExport>"
                                    << "A set named \"Base Set\" is already in this catalog.";
    }
    void importRefusesSetsItCannotTake() {
        QFETCH(QByteArray, file);
        Database db;
        // All data rows use the same folder, so a set that slipped in with one row would also
        // disturb the count at the end of the next.
        QVERIFY(db.open(smallCatalog("refuse")));
        const SetFileRead read = SetFile::read(file);
        QVERIFY2(read.ok(), qPrintable(read.error));
        const SetImport::Check checked = SetImport::check(db, *read.contents);
        QVERIFY(!checked.importable);
        QTEST(checked.problem, "problem");
        DirectJobControl control;
        const SetImport::Report report = SetImport::importSet(db, *read.contents, control);
        // importSet is called in spite of the refusal, to show that it does not depend on the
        // caller having asked check() first, and that it gives the same reason.
        QVERIFY(!report.ok);
        QCOMPARE(report.error, checked.problem);
        // The small catalog starts with two sets, so 2 means nothing was added.
        QCOMPARE(scalar(db, "SELECT count(*) FROM SetTable"), 2);
    }

    void importIsAllOrNothing() {
        Database db;
        QVERIFY(db.open(smallCatalog("atomic")));
        SetFileContents c = oneSet();
        c.armies[0].id = 20; // a new army, so a half import would leave one behind
        c.figures[0].armyId = 20;
        // The copy is made after the army id was changed, so both figures refer to army 20. Only
        // the id and number then need to differ.
        c.figures.append(c.figures[0]);
        c.figures[1].id = 401;
        c.figures[1].number = 2;
        // Cancelled after the first figure.
        DirectJobControl control;
        // The callback runs inside importSet, so the request arrives when one of the two figures
        // is done and there are already rows to take back.
        control.onProgress = [&](qint64 done, qint64) {
            if (done == 1)
                control.cancelRequested = true;
        };
        SetImport::Report report = SetImport::importSet(db, c, control);
        QVERIFY(!report.ok && report.cancelled);
        // Refused by the database at the last figure.
        QCOMPARE(db.execute("CREATE TRIGGER no401 BEFORE INSERT ON FigureTable WHEN NEW.rowid=401 BEGIN SELECT "
                            "RAISE(ABORT, 'no room'); END"),
                 0);
        // The first control still has its cancel request set and would stop this run as well,
        // hence a new one.
        DirectJobControl plain;
        report = SetImport::importSet(db, c, plain);
        QVERIFY(!report.ok && !report.cancelled);
        // The text raised by the trigger reaches the report unchanged, so the user sees the
        // database's own reason.
        QCOMPARE(report.error, QStringLiteral("no room"));
        // Looks for the army (20), the set (300) and the figures (400, 401) in all five tables. It
        // runs after both failed imports, so leftovers of either would be found.
        for (const char *table : {"SetTable", "ArmyTable", "FigureTable", "TypeTable", "SATable"})
            QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid IN (20, 300, 400, 401)")
                                    .arg(QLatin1String(table))),
                     0);
        QCOMPARE(db.execute("DROP TRIGGER no401"), 0);
        // The same contents now go in. This would be refused if a failed run had left id 300
        // behind.
        report = SetImport::importSet(db, c, plain);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.figures, 2);
        QCOMPARE(report.armies, 1);
    }

    void badFilesAreRefusedWithTheirReason_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = SetFile::toBytes(oneSet());
        QTest::newRow("malformed") << QByteArray("<ZorvSetExport><SetNode></ZorvSetExport>") << "not well-formed";
        // Half of a valid file: it starts correctly, but its root element is never closed.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "not well-formed";
        QTest::newRow("empty") << QByteArray() << "not well-formed";
        // The length is given because the bytes contain zeros. Without it QByteArray would stop at
        // the first one and hold 8 bytes instead of 16.
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "not well-formed";
        QTest::newRow("scenario") << QByteArray("<ZorvMgrScenario><Name>x</Name></ZorvMgrScenario>")
                                  << "its first element is <ZorvMgrScenario>";
        // XML names are case-sensitive, so this is a different element and not a ZorvSetExport.
        QTest::newRow("root case") << QByteArray("<zorvsetexport/>") << "its first element is <zorvsetexport>";
        QByteArray huge = "<ZorvSetExport><SetNode><SetName>";
        // 50 << 20 is 52,428,800 characters. The document is well-formed, so only the limit on the
        // length of a value can turn it away.
        huge += QByteArray(50 << 20, 'A');
        huge += "</SetName></SetNode></ZorvSetExport>";
        QTest::newRow("50 MB name") << huge << "The value of <SetName> on line 1 is longer than";
        // The position can be counted: <SetNode> fills columns 1 to 9 of the second line, so the
        // control character stands in column 10.
        QTest::newRow("control character") << QByteArray("<ZorvSetExport>\n<SetNode>\x01</SetNode></ZorvSetExport>")
                                           << "(line 2, column 10: the control character U+0001";
    }
    void badFilesAreRefusedWithTheirReason() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath("bad.xml");
        QFile f(path);
        // The rows share one file name. Truncate keeps the tail of a longer file from the previous
        // row out of this one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const SetFileRead read = SetFile::readFile(path);
        QVERIFY(!read.ok());
        // The message starts with the file name without its folder. Only a part of the reason is
        // compared, as the rest may hold details such as a position.
        QVERIFY2(read.error.startsWith("\"bad.xml\": ") && read.error.contains(reason), qPrintable(read.error));
    }

    // Kept as read: any picture Qt reads, whatever its format or size.
    void picturesAreCheckedBeforeTheyAreKept() {
        QVERIFY(ExchangeValues::isReadablePicture(jpeg(Qt::green)));
        QImage png(4, 4, QImage::Format_RGB32);
        png.fill(Qt::white);
        QByteArray pngBytes;
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        // Far wider than the other pictures here, to show that width is no ground for refusal.
        QImage big(5000, 8, QImage::Format_RGB32);
        big.fill(Qt::black);
        QVERIFY(ExchangeValues::isReadablePicture(K::EncodeBase64Lines(pngBytes)));
        QVERIFY(ExchangeValues::isReadablePicture(K::PictureToString(big)));
        // Three kinds of bad text: Base64 characters that do not give a picture, characters
        // outside the Base64 alphabet, and a null string.
        for (const QString &bad : {QStringLiteral("bm90IGEganBlZw=="), QStringLiteral("***"), QString()})
            QVERIFY(!ExchangeValues::isReadablePicture(bad));
    }

    void exportReplacesAFileOnlyWhenComplete() {
        const QString catalog = smallCatalog("export");
        const QString file = m_dir.filePath("kept.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // Opens the file anew on each call. A missing file reads as empty, so an export that
        // deleted it would fail the comparison with "old" too.
        auto contents = [&] {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };
        DirectJobControl control;
        // A set without figures, and a set that is not there.
        {
            // The block ends this connection before exportSet opens the same catalog by its path.
            Database db;
            QVERIFY(db.open(catalog));
            QCOMPARE(db.execute("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (9, 'RW1wdHk=', "
                                "3, 9)"),
                     0);
        }
        // Set 9 has a row but no figures, and set 77 has no row at all. Both must fail before the
        // existing file is touched.
        for (qint64 setId : {9, 77}) {
            QVERIFY(!SetExport::exportSet(catalog, setId, file, control).ok);
            QCOMPARE(contents(), QByteArray("old"));
        }
        // The request is set before the export starts, so it has to be noticed before the file is
        // replaced.
        control.cancelRequested = true;
        const SetExport::ExportResult cancelled = SetExport::exportSet(catalog, 1, file, control);
        QVERIFY(!cancelled.ok && cancelled.cancelled);
        QCOMPARE(contents(), QByteArray("old"));
        // The control is used again and keeps its flag, so it must be cleared for the last export
        // to run.
        control.cancelRequested = false;
        QVERIFY(SetExport::exportSet(catalog, 1, file, control).ok);
        QVERIFY(contents().contains("<ZorvSetExport>"));
        // The wildcard and the Hidden flag also find temporary files next to the target. Exactly
        // one match means that neither the failed, the cancelled nor the successful export left
        // one.
        QCOMPARE(QDir(m_dir.path()).entryList({"kept.xml*"}, QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_MAIN(TestCatalogSetFile)
#include "tst_catalog_setfile.moc"
