// Exchange files written by hand, imported through the windows as a player
// does ("Import Set" and "Do Import" in the catalog editor, "Import Scenario"
// and "Import ROZ Stats" in the main window), with the rows each import must
// leave written out beside the file.
#include "fixtures/FixtureDb.h"
#include "fixtures/UnitRows.h"

#include "AppFixture.h"
#include "Version.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "collection/PlayerDBWindow.h"
#include "store/KelvoPictureStuff.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace zorv;
using namespace zorv::gui;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Feeds hand-written exchange files to the import buttons and compares the database rows that
// result with rows spelled out in the test tables. A fixture file gets its pictures filled in, its
// path is queued as the answer to the file dialog, a click starts the import, and queries then
// read the tables as lines of text. Set and scenario imports are compared with a snapshot taken
// beforehand, stat imports with the whole content of their tables. Messages shown to the user are
// checked along with the rows. Every data row gets a new application and database, so row ids
// start from the same state.
template <typename T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Sends a real mouse click, which a disabled button ignores.
void click(QWidget *w, const char *name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// The pictures the files carry, and the word the expected rows use for each.
const QString Png = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGM4IScHRww4OQD1xwwxB+utmQAAAABJRU5ErkJggg==");
const QString Gif = QStringLiteral("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

// The picture is made on the first call and then kept, so the text put into the files and the text
// that rows compares with are identical. Being local to the function, it is not built while the
// program's globals are initialised.
QString jpeg() {
    static const QString picture = fixture::pictureString(QColor(30, 90, 40), 16);
    return picture;
}

// A JPEG followed by padding, as long as a large photo: its header reads.
QString largePicture(qsizetype chars) {
    // Base64 carries 3 bytes in 4 characters, so the JPEG and its padding together come to chars *
    // 3 / 4 bytes: 12,582,912 characters need 9,437,184 bytes. The request must be larger than the
    // JPEG itself.
    QByteArray bytes = K::DecodeBase64Lines(jpeg());
    QByteArray padding(chars * 3 / 4 - bytes.size(), '\0');
    // The padding is random, so two calls give different texts; a caller has to keep the result to
    // compare with it later.
    for (char &c : padding)
        c = char(QRandomGenerator::global()->bounded(256));
    return K::EncodeBase64Lines(bytes + padding);
}

// Every row of a query, cells joined by "|", NULL as "NULL", the pictures by name.
QStringList rows(Database &db, const QString &sql, const QString &large = {}) {
    QStringList out;
    Statement st = db.prepare(sql);
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) {
            // NULL is written as a word because an expected row must tell it from an empty text.
            const QString cell = st.isNull(c) ? QStringLiteral("NULL") : st.text(c);
            // A picture gets its short name only if the whole text matches, so one altered by an
            // import shows up in full and fails the comparison. The test for an empty large is
            // needed, as otherwise an empty cell would be named LARGE.
            cells << (cell == jpeg()                      ? QStringLiteral("JPEG")
                      : cell == Png                       ? QStringLiteral("PNG")
                      : cell == Gif                       ? QStringLiteral("GIF")
                      : !large.isEmpty() && cell == large ? QStringLiteral("LARGE")
                                                          : cell);
        }
        out << cells.join(u'|');
    }
    // A failed query puts its error message among the rows, so it does not pass for an empty
    // table.
    if (!st.error().ok())
        out << st.error().message;
    return out;
}

// The rows a database has now that it did not have before, and those it lost.
struct Snapshot {
    QStringList queries;
    QList<QStringList> before;
    // Entry i of before holds the rows of query i; added and lost rely on the two lists staying in
    // step.
    Snapshot(Database &db, const QStringList &q) : queries(q) {
        for (const QString &sql : queries)
            before << rows(db, sql);
    }
    // Rows are compared as text, so a row changed by the import appears here in its new form and
    // in lost in its old one. The results follow the order of the queries and, within each, the
    // order of its rows.
    QStringList added(Database &db, const QString &large = {}) const {
        QStringList out;
        for (int i = 0; i < queries.size(); ++i) {
            // The table name is what stands between " FROM " and the next space: "SELECT rowid,
            // TypeName FROM TypeTable ORDER BY rowid" gives "TypeTable". A query must keep FROM in
            // capitals with single spaces for this to work.
            const QString table = queries[i].section(QLatin1String(" FROM "), 1).section(u' ', 0, 0);
            for (const QString &row : rows(db, queries[i], large))
                if (!before[i].contains(row))
                    out << table + u' ' + row;
        }
        return out;
    }
    // Runs the query again for each old row, which is fine for the small test tables.
    QStringList lost(Database &db) const {
        QStringList out;
        for (int i = 0; i < queries.size(); ++i)
            for (const QString &row : before[i])
                if (!rows(db, queries[i]).contains(row))
                    out << row;
        return out;
    }
};

// The order of these queries and of their columns is the order of the expected rows in
// setFiles_data. Adding or moving a column means changing each expected row of that table.
const QStringList CatalogQueries = {
    QStringLiteral("SELECT rowid, SetName, SetCount, SetNumber FROM SetTable ORDER BY rowid"),
    QStringLiteral("SELECT rowid, ArmyName, ArmyShortName, IsAxis, IsNeutral, ArmyPicture, ArmyPicMask FROM ArmyTable "
                   "ORDER BY rowid"),
    QStringLiteral("SELECT rowid, TypeName FROM TypeTable ORDER BY rowid"),
    QStringLiteral("SELECT rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
                   "ItemTypeIndex, FigurePicture, Speed, SAList FROM FigureTable ORDER BY rowid"),
    QStringLiteral("SELECT rowid, Header FROM SATable ORDER BY rowid"),
};

// The scenario's own row comes first, then its armies, units, combat groups and map tiles, each
// led by the ScenarioID. Sorting by rowid keeps the tables in the order of insertion.
const QStringList ScenarioQueries = {
    QStringLiteral("SELECT rowid, Campain, OpName, Year, Location, Background, ScenarioPicture, MapPicture, "
                   "Objective, Historical, Setup, SpecialRules, Creator, Turns, AlliedSetup, AxisSetup, AlliedPoints, "
                   "AxisPoints, AlliedUnitMax, AxisUnitMax, InitiativeFirst, SetupFirst, NorthDegrees, ScenarioDate, "
                   "AxOpList, AllOpList FROM ScenarioTable ORDER BY rowid"),
    QStringLiteral("SELECT ScenarioID, Axis, ArmyID FROM ScenarioArmyList ORDER BY rowid"),
    QStringLiteral("SELECT ScenarioID, Axis, FigureID, Count FROM ScenarioUnitsTable ORDER BY rowid"),
    QStringLiteral("SELECT ScenarioID, Axis, GrpName, GroupID, FigureID, IndexOrder FROM ScenarioOpListTable ORDER BY "
                   "rowid"),
    QStringLiteral("SELECT ScenarioID, BlockID, MapID, Flipped, MapName FROM ScenarioMapBuildTable ORDER BY rowid"),
};

// FigureID means two things here. In UnitStatsTable and SATable it holds the rowid of a unit,
// while in UnitsTable it holds the catalog's figure id. The join turns the first into the second,
// so the expected rows can name figures 12 and 13 whatever rowids their units received.
const QStringList StatQueries = {
    QStringLiteral("SELECT t2.FigureID, t1.Speed, t1.DefFront, t1.DefRear, t1.AI1, t1.AI2, t1.AI3, t1.AT1, t1.AT2, "
                   "t1.AT3, t1.SACount, t1.CardPicture, t1.ROZWarZones FROM UnitStatsTable t1, UnitsTable t2 WHERE "
                   "t2.rowid=t1.FigureID ORDER BY t2.FigureID"),
    QStringLiteral("SELECT t2.FigureID, t1.Header, t1.Text, t1.SortText FROM SATable t1, UnitsTable t2 WHERE "
                   "t2.rowid=t1.FigureID ORDER BY t1.rowid"),
};

} // namespace

// Each kind of import has a data function, which names the file, the expected rows and the
// expected messages, and a test that runs it. The temporary folder belongs to the test object, so
// files of the same name are overwritten from one test to the next.
class TestExchangeFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

    // The fixture with its pictures filled in (and edited), as a file to open.
    QString fileFor(const QString &name, const std::function<void(QByteArray &)> &edit = {}) {
        QFile in(fixture::scriptPath(QStringLiteral("exchange/") + name));
        // Failures end the program through qFatal because QVERIFY returns without a value and
        // can't be used in a function that returns a string.
        if (!in.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(name));
        // The placeholder is replaced before edit runs, so an edit works on the content with the
        // picture already in it.
        QByteArray bytes = in.readAll().replace("@JPEG@", jpeg().toLatin1());
        if (edit)
            edit(bytes);
        const QString path = m_files.filePath(name);
        QFile out(path);
        // The number of bytes written is compared with the size, so a file cut short is not handed
        // to an import.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // An application on the small catalog.
    struct App {
        AppFixture f;
        App() {
            // The catalog has to be in the data folder before the application opens.
            QDir().mkpath(f.paths().dataDir);
            if (fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty())
                qFatal("no catalog");
            f.open();
        }
        ScriptedInteraction &ui() { return f.interaction; }
        // Joins the text and explanation of all messages so far, so a test can look for a sentence
        // without knowing which message or which part carries it.
        QString explanations() const {
            QStringList out;
            for (const MessageRequest &m : f.interaction.messages)
                out << m.message << m.explanation;
            return out.join(u'\n');
        }
    };

    // A collection owning figures 12, 13 and 14, the ROZ stats on, unit 13
    // with a special ability of its own.
    struct Collection : App {
        QPointer<PlayerDBWindow> window;
        Collection() {
            // Switched on before the window is opened, so the window starts with the setting in
            // place.
            f.app->SetUseROZ(true);
            const QString file = fixture::makePlayer(QDir(f.dir.path()), "Collection.pdb", Version::shortVersion());
            Database db;
            if (!db.open(file))
                qFatal("no player");
            const fixture::Army army{1, "Rostland", "RE", true, false, {}};
            for (qint64 figure : {12, 13, 14}) {
                fixture::Unit u{army, QStringLiteral("Unit %1").arg(figure)};
                u.figureId = figure;
                const qint64 unit = fixture::addUnit(db, u);
                // The ability is stored under the unit's rowid, not under 13. It shows what a stat
                // import does with older abilities: the expected rows lose it when the file gives
                // figure 13 stats and keep it when the file does not.
                if (figure == 13)
                    db.execute(QStringLiteral("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (%1, "
                                              "'T2xk', NULL, 'Old')")
                                   .arg(unit));
            }
            window = PlayerDBWindow::OpenWindow(*f.app, file);
            if (!window)
                qFatal("no window");
        }
        // This destructor runs before that of the App base, so the window goes before the
        // application it uses. If the window is already gone, the QPointer is null and the delete
        // does nothing.
        ~Collection() { delete window.data(); }
        Database &db() { return window->GetDatabase(); }
    };

private slots:
    // An empty told list means that no message may appear at all; otherwise each sentence listed
    // must be found among the messages.
    void setFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("good") << "set_good.xml"
                              << QStringList{
                                     "SetTable 700|SGFyYm91ciBSYWlk|3|12",
                                     "ArmyTable 10|TWFyc2ggUmFuZ2Vycw==|TVI=|1|NULL|JPEG|NULL",
                                     "TypeTable 5|R2xpZGVy",
                                     "FigureTable 701|TXVkIENyYXdsZXI=|14|2|10|1944|700|5|1|JPEG|NULL|NULL",
                                     "FigureTable 702|U3dhbXAgSG9wcGVy|9|1|1|1942|700|1|2|NULL|NULL|NULL",
                                 }
                              << QStringList{};
        // Rows whose id the catalog already uses are refused by name, and the catalog's own rows
        // stay. Figure 711 is still added with army 2 and type 2, which in this catalog are Union
        // and Infantry.
        QTest::newRow("taken ids")
            << "set_taken_ids.xml"
            << QStringList{"SetTable 710|U2Vjb25kIFJhaWQ=|4|3",
                           "FigureTable 711|U3dhbXAgSG9wcGVy|9|1|2|1942|710|2|2|NULL|NULL|NULL"}
            << QStringList{"The set was imported with 1 figures, 0 armies and 0 unit types. 3 rows of the file were "
                           "not added:",
                           "The army \"Marsh Rangers\" (id 2) was not added: that id is \"Union\" in this catalog.",
                           "The unit type \"Glider\" (id 2) was not added: that id is \"Infantry\" in this catalog.",
                           "The figure \"Mud Crawler\" (id 12) was not added: that id is \"Pike Tank\" in this "
                           "catalog."};
        // Two kinds of clash are covered, and the earlier row wins in both. Army 11 and figure 721
        // repeat an id, while figure 722 has an id of its own but asks for number 1 in set 720,
        // which figure 721 holds.
        QTest::newRow("duplicate ids")
            << "set_duplicate_id.xml"
            << QStringList{"SetTable 720|R2FsZQ==|5|4", "ArmyTable 11|TWFyc2ggUmFuZ2Vycw==|NULL|1|NULL|NULL|NULL",
                           "FigureTable 721|TXVkIENyYXdsZXI=|3|0|11|NULL|720|1|1|NULL|NULL|NULL"}
            << QStringList{"The army \"Gale\" (id 11) was not added: the file gives its id to an earlier row, which "
                           "was added.",
                           "The figure \"Reed Boat\" (id 721) was not added: the file gives its id to an earlier row, "
                           "which was added.",
                           "The figure \"Dune Buggy\" (id 722) was not added: set 720 already has a figure number 1."};
        // PNG and GIF pictures are stored as they came, without conversion. A text that is no
        // picture costs figure 732 its picture but not its row.
        QTest::newRow("pictures") << "set_pictures.xml"
                                  << QStringList{"SetTable 730|QmxpdHo=|2|1",
                                                 "ArmyTable 12|R2FsZQ==|R0E=|0|NULL|PNG|GIF",
                                                 "FigureTable 731|UmVlZCBCb2F0|4|0|12|NULL|730|1|1|PNG|NULL|NULL",
                                                 "FigureTable 732|RHVuZSBCdWdneQ==|5|0|12|NULL|730|1|2|NULL|NULL|NULL"}
                                  << QStringList{"The picture of the figure \"Dune Buggy\" (id 732) was left out: it "
                                                 "is not a picture."};
        // Missing numbers such as cost, army and type become 0, while a missing year or picture
        // becomes NULL. Figure 741 is kept although army 0 and type 0 exist nowhere, and the
        // messages say so; a figure whose own id is 0 is refused.
        QTest::newRow("missing children")
            << "set_missing_children.xml"
            << QStringList{"SetTable 740|QmxpdHo=|2|0", "ArmyTable 13|R2FsZQ==|NULL|0|NULL|NULL|NULL",
                           "TypeTable 6|NULL", "FigureTable 741|UmVlZCBCb2F0|0|0|0|NULL|740|0|1|NULL|NULL|NULL"}
            << QStringList{"The figure \"Dune Buggy\" (id 0) was not added: it has no usable id.",
                           "The figure \"Reed Boat\" (id 741) names the army with id 0, which neither the file nor "
                           "this catalog has.",
                           "The figure \"Reed Boat\" (id 741) names the unit type with id 0, which neither the file "
                           "nor this catalog has."};
    }
    void setFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, added);
        QFETCH(QStringList, told);
        App app;
        QPointer<FigureWindow> window = new FigureWindow(*app.f.app);
        window->show();
        const Snapshot before(app.f.app->Figures(), CatalogQueries);
        app.ui().fileAnswers << fileFor(file);
        // The import takes two clicks: this one reads the file and leads to the import page, and
        // the next one writes the rows. The page goes on working after each click returns, so both
        // are followed by a wait of up to 20 seconds.
        click(window, "ImportSetButton");
        QTRY_VERIFY_WITH_TIMEOUT(!window->figuresPage()->isBusy(), 20000);
        QCOMPARE(window->currentPage(), FigureWindow::SetImport);
        QVERIFY(child<QPushButton>(window, "DoSetImpButton")->isEnabled());
        click(window, "DoSetImpButton");
        QTRY_VERIFY_WITH_TIMEOUT(!window->figuresPage()->isBusy(), 20000);
        QCOMPARE(window->currentPage(), FigureWindow::FiguresTab);
        QCOMPARE(before.added(app.f.app->Figures()), added);
        // An import may add rows but not touch old ones; a changed row would be listed here in its
        // old form.
        QCOMPARE(before.lost(app.f.app->Figures()), QStringList());
        // Messages must appear exactly when the data row expects some, so an unexpected warning
        // fails the good file too.
        QCOMPARE(app.ui().messages.isEmpty(), told.isEmpty());
        for (const QString &sentence : told)
            QVERIFY2(app.explanations().contains(sentence), qPrintable(app.explanations()));
        delete window.data();
    }

    void scenarioFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("good") << "scenario_good.xml"
                              << QStringList{
                                     "ScenarioTable 1|QXV0dW1u|UGVnYXN1cyBCcmlkZ2U=|1944|Q2Flbg==|VGhlIGJyaWRnZXMu|JPEG|"
                                     "NULL|SG9sZA==|SGVsZA==|QXhpcyBmaXJzdA==|Tm9uZQ==|S2Vz|12|1|2|400|350|12|8|1|2|90|"
                                     "1944-06-06|1|0",
                                     "ScenarioArmyList 1|1|1",
                                     "ScenarioArmyList 1|0|2",
                                     // 1198 is number 7 of Second Set: 198 in this catalog.
                                     "ScenarioUnitsTable 1|1|12|2",
                                     "ScenarioUnitsTable 1|1|198|1",
                                     "ScenarioUnitsTable 1|0|13|0",
                                     "ScenarioOpListTable 1|1|U3BlYXJoZWFk|4|198|0",
                                     "ScenarioOpListTable 1|1|U3BlYXJoZWFk|4|12|1",
                                     "ScenarioMapBuildTable 1|9|5|1|Q3Jvc3Nyb2Fkcw==",
                                 }
                              << QStringList{};
        // Units that can't be matched keep the ids from the file, 555 and 777, and are named in
        // the message. The member of the combat group is looked up as well, and keeps 555 in the
        // same way.
        QTest::newRow("unmatched units")
            << "scenario_unmatched.xml"
            << QStringList{"ScenarioTable 1|NULL|R2FsZQ==|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|2|"
                           "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|1|NULL",
                           "ScenarioUnitsTable 1|1|555|1",
                           "ScenarioUnitsTable 1|1|777|1",
                           "ScenarioUnitsTable 1|1|198|3",
                           "ScenarioUnitsTable 1|1|13|1",
                           "ScenarioOpListTable 1|1|U3BlYXJoZWFk|4|555|0",
                           "ScenarioOpListTable 1|1|U3BlYXJoZWFk|4|198|1"}
            << QStringList{"These units are not in your catalog; they keep the file's figure ids: Axis unit Lost Set "
                           "number 13 (figure 555), Axis unit Base Set number 40 (figure 777), a member of the Axis "
                           "group \"Spearhead\" (figure 555)."};
        // The scenarios become rows 1 and 2, and the army, unit and map rows all carry ScenarioID
        // 2.
        QTest::newRow("two scenarios")
            << "scenario_two.xml"
            << QStringList{"ScenarioTable "
                           "1|NULL|UGVnYXN1cyBCcmlkZ2U=|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|8|"
                           "NULL|1|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                           "ScenarioTable 2|NULL|R2FsZQ==|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|9|NULL|0|"
                           "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                           "ScenarioArmyList 2|1|1", "ScenarioUnitsTable 2|1|12|1",
                           "ScenarioMapBuildTable 2|0|5|0|Q3Jvc3Nyb2Fkcw=="}
            << QStringList{"The file holds 2 scenarios; each was imported. Its armies, units, combat groups and map "
                           "went with the last one."};
        // Numbers beyond a limit move to the nearest one, so 40 turns become 16 and -4 units
        // become 0. Degrees wrap around instead: -90 + 360 = 270. The points value too long for an
        // integer still ends at 9999. Cell 63 is the last one kept, and the tile for cell 64 is
        // dropped.
        QTest::newRow("out of range")
            << "scenario_out_of_range.xml"
            << QStringList{"ScenarioTable 1|NULL|R2FsZQ==|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|16|2|1|350|"
                           "9999|99|0|2|2|270|NULL|NULL|NULL",
                           "ScenarioUnitsTable 1|1|12|99", "ScenarioMapBuildTable 1|63|5|1|NULL"}
            << QStringList{"Turns 40 was changed to 16 (the scenario editor shows 7 to 16).",
                           "AlliedSetup 7 was changed to 2 (the scenario editor shows 0 to 2).",
                           "AxisPoints 123456789012345678901234567890 was changed to 9999 (the scenario editor shows "
                           "0 to 9999).",
                           "AlliedUnitMax 100 was changed to 99 (the scenario editor shows 0 to 99).",
                           "AxisUnitMax -4 was changed to 0 (the scenario editor shows 0 to 99).",
                           "InitiativeFirst 3 was changed to 2 (the scenario editor shows 0 to 2).",
                           "NorthDegrees -90 was changed to 270 (degrees are counted 0 to 359).",
                           "ScenarioDate \"June the sixth\" is not a date: the date was left empty.",
                           "The count of the Axis unit Base Set number 12 (figure 12), 500, was changed to 99 (the "
                           "scenario editor shows 0 to 99).",
                           "The map tile for the cell 64 was left out: the battlefield has the cells 0 to 63."};
        QTest::newRow("pictures") << "scenario_pictures.xml"
                                  << QStringList{"ScenarioTable 1|NULL|R2FsZQ==|NULL|NULL|NULL|PNG|NULL|NULL|NULL|NULL|"
                                                 "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
                                                 "NULL|NULL"}
                                  << QStringList{"The map picture was left out: it is not a picture."};
        // Values the file lacks are NULL in the scenario's row, while the unit's count and the
        // tile's flip come out as 0. None of this is reported.
        QTest::newRow("missing children")
            << "scenario_missing_children.xml"
            << QStringList{"ScenarioTable 1|NULL|R2FsZQ==|NULL|NULL|NULL|NULL|NULL|NULL|"
                           "NULL|NULL|NULL|NULL|NULL|NULL|1|NULL|NULL|NULL|NULL|NULL|"
                           "NULL|NULL|NULL|NULL|NULL",
                           "ScenarioUnitsTable 1|1|12|0", "ScenarioMapBuildTable 1|3|5|0|NULL"}
            << QStringList{};
    }
    void scenarioFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, added);
        QFETCH(QStringList, told);
        Collection app;
        const Snapshot before(app.db(), ScenarioQueries);
        app.ui().fileAnswers << fileFor(file);
        // There is no wait here, unlike in setFiles: the rows are read right after the click, so
        // this import has to finish before the click returns.
        click(app.window, "ImportScenarioButton");
        QCOMPARE(before.added(app.db()), added);
        QCOMPARE(app.ui().messages.isEmpty(), told.isEmpty());
        for (const QString &sentence : told)
            QVERIFY2(app.explanations().contains(sentence), qPrintable(app.explanations()));
    }

    void statFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("good") << "stat_good.xml"
                              << QStringList{"UnitStatsTable 12|4|5|3|6|5|NULL|10|8|6|2|JPEG|Rommel's desert",
                                             "UnitStatsTable 13|2|4|4|9|7|5|NULL|NULL|NULL|0|NULL|NULL",
                                             "SATable 12|QmxpdHo=|RmFzdCBtb3Zl|Blitz", "SATable 12|U2NvdXQ=|NULL|Scout"}
                              << QStringList{};
        // Figure 12 has an SACount of 2 but no ability rows, so that column is not a count of what
        // SATable holds. Its missing speed stays NULL, while its missing front defence becomes 0.
        // Figure 13 gets no stats and keeps its old ability.
        QTest::newRow("missing children")
            << "stat_missing_children.xml"
            << QStringList{"UnitStatsTable 12|NULL|0|3|6|NULL|NULL|NULL|NULL|NULL|2|NULL|NULL",
                           "SATable 13|T2xk|NULL|Old"}
            << QStringList{};
        QTest::newRow("pictures") << "stat_pictures.xml"
                                  << QStringList{"UnitStatsTable 12|4|0|0|NULL|NULL|NULL|NULL|NULL|NULL|0|PNG|NULL",
                                                 "UnitStatsTable 13|2|0|0|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|NULL"}
                                  << QStringList{"The card picture of figure 13 was left out: it is not a picture."};
        // Figure 12 ends up with a single stats row and one ability, and nothing is reported.
        QTest::newRow("duplicate ids")
            << "stat_duplicate_id.xml"
            << QStringList{"UnitStatsTable 12|7|0|0|NULL|NULL|NULL|NULL|NULL|NULL|1|NULL|NULL",
                           "SATable 13|T2xk|NULL|Old", "SATable 12|U2NvdXQ=|NULL|Scout"}
            << QStringList{};
    }
    void statFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, stats);
        QFETCH(QStringList, told);
        Collection app;
        app.ui().fileAnswers << fileFor(file);
        click(app.window, "ImportHHRSTats");
        // The full content of both tables is compared, not the difference, so abilities that
        // should have been kept or removed are checked too. Cutting at the first space also drops
        // the alias: "UnitStatsTable t1," gives "UnitStatsTable".
        QStringList now;
        for (const QString &sql : StatQueries)
            for (const QString &row : rows(app.db(), sql))
                now << sql.section(QLatin1String(" FROM "), 1).section(u' ', 0, 0) + u' ' + row;
        QCOMPARE(now, stats);
        QCOMPARE(app.ui().messages.isEmpty(), told.isEmpty());
        for (const QString &sentence : told)
            QVERIFY2(app.explanations().contains(sentence), qPrintable(app.explanations()));
    }

    // Values as large as real photos and texts pass every import's limits.
    void largeValuesAreRead() {
        const QString large = largePicture(12 << 20);
        // 600 << 10 is 614,400 bytes, which makes 819,200 Base64 characters before any line
        // breaks.
        const QString background = K::EncodeBase64Lines(QByteArray(600 << 10, 'x'));
        {
            // The block ends the first application before the collection below starts its own.
            App app;
            QPointer<FigureWindow> window = new FigureWindow(*app.f.app);
            // The edit fills the empty picture element, which belongs to figure 702. The
            // replacement needs the tags exactly as written here; if it found nothing, the cell
            // would stay NULL and the comparison below would fail.
            app.ui().fileAnswers << fileFor("set_good.xml", [&](QByteArray &b) {
                b.replace("<FigurePicture></FigurePicture>", "<FigurePicture>" + large.toLatin1() + "</FigurePicture>");
            });
            click(window, "ImportSetButton");
            QTRY_VERIFY_WITH_TIMEOUT(!window->figuresPage()->isBusy(), 20000);
            click(window, "DoSetImpButton");
            QTRY_VERIFY_WITH_TIMEOUT(!window->figuresPage()->isBusy(), 20000);
            // Passing large lets rows print one word for a match instead of millions of
            // characters.
            QCOMPARE(rows(app.f.app->Figures(), "SELECT FigurePicture FROM FigureTable WHERE rowid=702", large),
                     QStringList{"LARGE"});
            QVERIFY2(app.ui().messages.isEmpty(), qPrintable(app.explanations()));
            delete window.data();
        }
        Collection app;
        app.ui().fileAnswers << fileFor("scenario_good.xml", [&](QByteArray &b) {
            b.replace("<MapPicture></MapPicture>", "<MapPicture>" + large.toLatin1() + "</MapPicture>");
            b.replace("VGhlIGJyaWRnZXMu", background.toLatin1());
        });
        click(app.window, "ImportScenarioButton");
        QCOMPARE(rows(app.db(), "SELECT MapPicture FROM ScenarioTable", large), QStringList{"LARGE"});
        // The length is enough here and keeps the long text out of the test's output.
        QCOMPARE(rows(app.db(), "SELECT length(Background) FROM ScenarioTable"),
                 QStringList{QString::number(background.size())});
        app.ui().fileAnswers << fileFor("stat_pictures.xml",
                                        [&](QByteArray &b) { b.replace(Png.toLatin1(), large.toLatin1()); });
        click(app.window, "ImportHHRSTats");
        QCOMPARE(rows(app.db(),
                      "SELECT t1.CardPicture FROM UnitStatsTable t1, UnitsTable t2 WHERE "
                      "t2.rowid=t1.FigureID AND t2.FigureID=12",
                      large),
                 QStringList{"LARGE"});
        // This counts the messages of both imports into the collection. The scenario adds none,
        // and the one from the stat file concerns figure 13, whose card picture is still no
        // picture.
        QVERIFY2(app.ui().messages.size() == 1, qPrintable(app.explanations())); // the stat file's no-picture
    }
};

QTEST_MAIN(TestExchangeFiles)
#include "tst_exchangefiles.moc"
