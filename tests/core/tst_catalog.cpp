// The catalog editor's rules: checks, ids, guards and lists of figures, sets,
// unit types, armies and maps, each edit one transaction.
#include "fixtures/FixtureDb.h"

#include "catalog/CatalogLists.h"
#include "catalog/FigureEdits.h"
#include "catalog/MapEdits.h"
#include "catalog/SAListText.h"
#include "catalog/SetInfoEdits.h"
#include "common/FigureListModel.h"
#include "store/CatalogIds.h"
#include "store/KelvoPictureStuff.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::catalog;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

// Runs the catalog's edit functions and list readers against a small fixture database that init()
// rebuilds before a test function or data row starts, so tests may move ids, add triggers and
// delete rows freely. A test hands an input to an edit, checks the EditResult, then reads the
// tables back with raw SQL through scalar() and text(), so a wrong write cannot hide behind the
// code that made it. Results come in three kinds: ok with an id, refused by a rule with a field or
// message, and failed with the database's own error. Expected ids and counts follow from the
// fixture's rows.
class TestCatalog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and does not outlive the directory that holds
    // its file.
    Database db;

    // Gives the first column of the first row. With no row the answer is -1, which a count cannot
    // be, so a query that yields nothing does not pass for an empty table.
    qint64 scalar(const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.integer(0) : -1;
    }
    QString text(const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.text(0) : QStringLiteral("<none>");
    }

    // A figure the checks accept, for set 1 (official) with a number no figure has.
    static FigureEdits::FigureInput figure(qint64 setId = 1, int number = 30) {
        FigureEdits::FigureInput in;
        // The blanks here, around the speed and before the second AI value are there to be
        // trimmed; newFigureIdFollowsItsSetAndIsWrittenWhole() reads the values back without them.
        in.name = QStringLiteral("  Storm Gun ");
        in.cost = QStringLiteral("21");
        in.year = QStringLiteral("1943");
        in.availability = 2;
        in.armyId = 1;
        in.setId = setId;
        in.typeId = 2;
        in.number = number;
        in.speed = QStringLiteral(" 5 ");
        in.defFront = QStringLiteral("4");
        // An empty defence is stored as 0, while the empty AI and AT values below read back as
        // empty text.
        in.defRear = QString();
        in.ai = {QStringLiteral("7"), QStringLiteral(" 6"), QString()};
        in.at = {QStringLiteral("3"), QString(), QStringLiteral("1")};
        in.saList = QStringLiteral("2, 1");
        in.picture = QStringLiteral("cGljdHVyZQ==");
        return in;
    }

    // Makes every insert into the table fail, to show a failed edit writes nothing.
    void refuseWrites(const char *table, const char *when = "INSERT") {
        // The second argument picks the event, so "DELETE" blocks deletes instead of inserts. The
        // trigger is named after the table: a second one on the same table needs the first
        // dropped. It lives in the database file and goes when init() builds the next one.
        QCOMPARE(db.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                           "'refused by test'); END")
                                .arg(QLatin1String(table), QLatin1String(when))),
                 0);
    }

private slots:
    // QtTest calls this before each test function and, for data-driven tests, before each row. The
    // database is closed before its file is replaced, since some platforms do not let an open file
    // be removed.
    void init() {
        db.close();
        // The result is not checked, because on the first run there is no file to remove yet.
        QFile::remove(m_dir.filePath("Figures.mdb"));
        QVERIFY(!fixture::makeCatalog(QDir(m_dir.path())).isEmpty());
        QVERIFY(db.open(m_dir.filePath("Figures.mdb")));
    }

    // The rows follow the order of the checks: name, cost, year, army, set, type. Most rows break
    // one rule; "army before set" and "no set" leave several choices empty, and the expected field
    // shows which check speaks first.
    void figureChecksRunInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("army");
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        using F = FigureEdits::Field;
        // A name needs at least two characters.
        QTest::newRow("one character") << "A"
                                       << "5"
                                       << "1940" << true << true << true << "No figure name entered" << int(F::Name);
        // Four blanks would pass a plain length test; the name is measured after trimming.
        QTest::newRow("blanks") << "    "
                                << "5"
                                << "1940" << true << true << true << "No figure name entered" << int(F::Name);
        // Two letters long, so length alone would let it through. It gets the same message and
        // field as a missing name.
        QTest::newRow("unencodable") << "ДЖ"
                                     << "5"
                                     << "1940" << true << true << true << "No figure name entered" << int(F::Name);
        QTest::newRow("no cost") << "Tank"
                                 << ""
                                 << "1940" << true << true << true << "No figure cost entered" << int(F::Cost);
        // A cost of 0 counts as no cost, with the same message as an empty one.
        QTest::newRow("cost 0") << "Tank"
                                << "0"
                                << "1940" << true << true << true << "No figure cost entered" << int(F::Cost);
        // Both ends of the range are allowed: 1899 and 1946 fail, while the rows further down get
        // past the year check with 1900 and 1945.
        QTest::newRow("1899") << "Tank"
                              << "5"
                              << "1899" << true << true << true << "Year must be between 1900 and 1945" << int(F::Year);
        QTest::newRow("1946") << "Tank"
                              << "5"
                              << "1946" << true << true << true << "Year must be between 1900 and 1945" << int(F::Year);
        // An empty year has no message of its own; it falls under the range rule.
        QTest::newRow("no year") << "Tank"
                                 << "5"
                                 << "" << true << true << true << "Year must be between 1900 and 1945" << int(F::Year);
        // All three choices are missing and only the army is reported, so one save attempt names
        // one problem.
        QTest::newRow("army before set") << "Tank"
                                         << "5"
                                         << "1900" << false << false << false << "No army selected" << int(F::Army);
        QTest::newRow("no set") << "Tank"
                                << "5"
                                << "1945" << true << false << false << "No set selected" << int(F::Set);
        QTest::newRow("no type") << "Tank"
                                 << "5"
                                 << "1945" << true << true << false << "No unit type selected" << int(F::Type);
        QTest::newRow("accepted") << " Tank "
                                  << "5"
                                  << "1945" << true << true << true << "" << int(F::None);
    }
    void figureChecksRunInOrder() {
        QFETCH(QString, name);
        QFETCH(QString, cost);
        QFETCH(QString, year);
        QFETCH(bool, army);
        QFETCH(bool, set);
        QFETCH(bool, type);
        // Starts from an input that passes, then overwrites the six values under test, so number,
        // picture and the other fields cannot cause a refusal.
        FigureEdits::FigureInput in = figure();
        in.name = name;
        in.cost = cost;
        in.year = year;
        // An empty optional stands for a list with nothing selected, which differs from an id that
        // matches no row.
        in.armyId = army ? std::optional<qint64>(1) : std::nullopt;
        in.setId = set ? std::optional<qint64>(1) : std::nullopt;
        in.typeId = type ? std::optional<qint64>(1) : std::nullopt;
        const EditResult r = FigureEdits::check(in);
        // QTEST compares with the column of that name in the current data row.
        QTEST(r.message, "message");
        QTEST(r.field, "field");
        // A refused save writes nothing.
        const qint64 before = scalar("SELECT count(*) FROM FigureTable");
        // saveNew() must reach the same verdict as check(). The accepted row can really be
        // inserted because set 1 has no figure number 30.
        QCOMPARE(FigureEdits::saveNew(db, in).ok(), r.ok());
        QCOMPARE(scalar("SELECT count(*) FROM FigureTable"), before + (r.ok() ? 1 : 0));
    }

    // Ids come from two ranges split at 100000, and the figure's set decides which one is used.
    // The saves alternate between the ranges to show that one does not push the other on.
    void newFigureIdFollowsItsSetAndIsWrittenWhole() {
        // Official set 1: the next id below 100000 (the fixture's highest is 199).
        const EditResult first = FigureEdits::saveNew(db, figure(1, 30));
        QVERIFY(first.ok());
        QCOMPARE(first.id, 200);
        // A user-made set: 100000, then the next id of the whole table.
        QVERIFY(SetInfoEdits::saveSet(db, {"Home Made", "10", "9", false}).ok());
        // The set's id is looked up by its number, because the save above was tested only for
        // success.
        const qint64 homeSet = scalar("SELECT rowid FROM SetTable WHERE SetNumber=9");
        QCOMPARE(homeSet, 100000);
        // The highest figure id is 200 at this point, yet the figure gets 100000: a user-made set
        // starts its figures there at the lowest. The next one gets 100001.
        QCOMPARE(FigureEdits::saveNew(db, figure(homeSet, 1)).id, 100000);
        QCOMPARE(FigureEdits::saveNew(db, figure(homeSet, 2)).id, 100001);
        // Back in the official set the count goes on from 200 to 201. Taking the table's highest
        // id would have given 100002.
        QCOMPARE(FigureEdits::saveNew(db, figure(1, 31)).id, 201);

        Statement st = db.prepare("SELECT FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
                                  "ItemTypeIndex, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList, "
                                  "FigurePicture FROM FigureTable WHERE rowid=200");
        QVERIFY(st.next());
        QCOMPARE(st.text(0), K::StringToB64("Storm Gun")); // trimmed
        // Holds columns 1 to 17 of the query in order, so entry i belongs to column i + 1; name
        // and picture are compared on their own. Both sides are turned into text, which lets
        // numbers and texts share one list but does not check the storage type.
        const QList<QVariant> expected = {21, 2, 1, 1943, 1, 2, 30, "5", 4, 0, "7", "6", "", "3", "", "1", "2, 1"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(st.value(i + 1).toString(), expected[i].toString());
        QCOMPARE(st.text(18), QStringLiteral("cGljdHVyZQ=="));
    }

    void newFigureRefusals() {
        // A number the set already has (figure 12 of set 1).
        EditResult r = FigureEdits::saveNew(db, figure(1, 12));
        // A refusal is a rule's answer given in r.message; a failure, as at the end of this test,
        // comes from the database and is told in r.error.
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("A figure with this set and number allready exist."));
        // The official range is full: the figure is not given a user-made id.
        QCOMPARE(db.execute("UPDATE FigureTable SET rowid=99999 WHERE rowid=199"), 0);
        // Number 40 is free in set 1, so the duplicate check cannot answer before the id check
        // does.
        r = FigureEdits::saveNew(db, figure(1, 40));
        QVERIFY(r.refused());
        QCOMPARE(r.message, noOfficialIdMessage());
        QCOMPARE(scalar("SELECT count(*) FROM FigureTable WHERE rowid>=100000"), 0);
        // A database failure rolls the save back and carries the database's reason.
        QCOMPARE(db.execute("UPDATE FigureTable SET rowid=199 WHERE rowid=99999"), 0);
        refuseWrites("FigureTable");
        r = FigureEdits::saveNew(db, figure(1, 40));
        QVERIFY(r.failed());
        QVERIFY(r.error.message.contains("refused by test"));
        // The fixture has seven figures; neither the refused saves nor the failed one added to
        // them.
        QCOMPARE(scalar("SELECT count(*) FROM FigureTable"), 7);
    }

    void updateKeepsTheIdAndShowsTheDatabaseRefusal() {
        FigureEdits::FigureInput in = figure(1, 12);
        // The input carries the figure's own number 12, which must not count as taken when the
        // figure itself is updated.
        QVERIFY(FigureEdits::update(db, 12, in).ok());
        QCOMPARE(text("SELECT FigureName FROM FigureTable WHERE rowid=12"), K::StringToB64("Storm Gun"));
        QCOMPARE(text("SELECT DefRear FROM FigureTable WHERE rowid=12"), QStringLiteral("0"));
        // Number 13 is figure 13's: the unique index refuses and nothing changes.
        in.number = 13;
        // The name changes along with the number, so reading the old name back shows that no part
        // of the row was written.
        in.name = QStringLiteral("Renamed");
        const EditResult taken = FigureEdits::update(db, 12, in);
        // Unlike saveNew(), which refuses a taken number with its own message, update() leaves
        // this to the unique index, and the result is a failure with SQLite's text.
        QVERIFY(taken.failed());
        QVERIFY(taken.error.message.contains("UNIQUE"));
        QCOMPARE(text("SELECT FigureName FROM FigureTable WHERE rowid=12"), K::StringToB64("Storm Gun"));
        // An emptied picture is refused without a message; a gone figure is said so.
        in.number = 12;
        in.picture.clear();
        const EditResult noPicture = FigureEdits::update(db, 12, in);
        QVERIFY(noPicture.refused() && noPicture.message.isEmpty());
        QCOMPARE(noPicture.field, int(FigureEdits::Field::Picture));
        QVERIFY(FigureEdits::remove(db, 12).ok());
        QCOMPARE(scalar("SELECT count(*) FROM FigureTable WHERE rowid=12"), 0);
        // An SQL UPDATE that matches no row is no error, so update() has to notice by itself that
        // the figure is gone.
        const EditResult gone = FigureEdits::update(db, 12, figure(1, 12));
        QVERIFY(gone.refused() && !gone.message.isEmpty());
    }

    void setRules() {
        using F = SetInfoEdits::Field;
        // The braces give name, item count, set number and whether the set is official, in that
        // order.
        const struct {
            SetInfoEdits::SetInput in;
            QString message;
            F field;
        } refusals[] = {
            {{"X", "10", "4", true}, "Correct Set name missing", F::SetName},
            {{"   ", "10", "4", true}, "Correct Set name missing", F::SetName},
            {{"Name", "0", "4", true}, "Correct Set item count missing", F::SetCount},
            {{"Name", "10", "", true}, "Correct Set number missing", F::SetNumber},
        };
        for (const auto &c : refusals) {
            const EditResult r = SetInfoEdits::saveSet(db, c.in);
            QCOMPARE(r.message, c.message);
            QCOMPARE(r.field, int(c.field));
        }
        // Official and user-made ids; a name another set has is refused by the database.
        QCOMPARE(SetInfoEdits::saveSet(db, {" Third ", "10", "4", true}).id, 3);
        QCOMPARE(SetInfoEdits::saveSet(db, {"Fourth", "10", "5", false}).id, 100000);
        // Count and number differ from the first set's, leaving the name as the value that
        // clashes.
        const EditResult twin = SetInfoEdits::saveSet(db, {"Third", "12", "6", false});
        QVERIFY(twin.failed() && twin.error.message.contains("UNIQUE"));
        // Two sets from the fixture and the two saved here; the twin left nothing behind.
        QCOMPARE(scalar("SELECT count(*) FROM SetTable"), 4);

        // Set 1 holds figure number 13: its count cannot drop below 13. The id never changes.
        const EditResult low = SetInfoEdits::updateSet(db, 1, {"Base Set", "12", "3", false});
        QVERIFY(low.refused());
        QCOMPARE(low.field, int(F::SetCount));
        QCOMPARE(scalar("SELECT SetCount FROM SetTable WHERE rowid=1"), 60);
        // A count equal to the highest figure number is still allowed. The input now says
        // user-made, but the set keeps id 1.
        QVERIFY(SetInfoEdits::updateSet(db, 1, {"Base Set", "13", "7", false}).ok());
        QCOMPARE(scalar("SELECT SetCount FROM SetTable WHERE rowid=1"), 13);
        // Id 100000 belongs to "Fourth", so a set moved to the user-made range would have shown up
        // at 100001.
        QCOMPARE(scalar("SELECT count(*) FROM SetTable WHERE rowid>=100001"), 0);

        // A set goes with its figures, or not at all.
        QCOMPARE(SetInfoEdits::figuresInSet(db, 1), 3);
        // Blocks the removal of the set itself while its figures could still be deleted. All three
        // must be there afterwards, which holds only if both deletes share one transaction.
        refuseWrites("SetTable", "DELETE");
        QVERIFY(SetInfoEdits::deleteSet(db, 1).failed());
        QCOMPARE(SetInfoEdits::figuresInSet(db, 1), 3);
        QCOMPARE(db.execute("DROP TRIGGER refuse_SetTable"), 0);
        QVERIFY(SetInfoEdits::deleteSet(db, 1).ok());
        QCOMPARE(SetInfoEdits::figuresInSet(db, 1), 0);
        QCOMPARE(scalar("SELECT count(*) FROM SetTable WHERE rowid=1"), 0);
    }

    void typesAndArmiesInUseStay() {
        QCOMPARE(SetInfoEdits::saveType(db, " ", true).message, QStringLiteral("Correct Type name missing"));
        const EditResult type = SetInfoEdits::saveType(db, "Artillery", true);
        // The fixture has two types, hence id 3.
        QCOMPARE(type.id, 3);
        QCOMPARE(SetInfoEdits::updateType(db, 3, "Gun").id, 3);
        QCOMPARE(text("SELECT TypeName FROM TypeTable WHERE rowid=3"), K::StringToB64("Gun"));
        // Type 1 has figures and is refused; the new type has none and can go. Without this guard
        // figures would point at a type that no longer exists.
        QCOMPARE(SetInfoEdits::deleteType(db, 1).message,
                 QStringLiteral("This type is in use by one or more figures."));
        QVERIFY(SetInfoEdits::deleteType(db, 3).ok());
        QCOMPARE(scalar("SELECT count(*) FROM TypeTable"), 2);

        SetInfoEdits::ArmyInput army{"N", "", true, false, "bG9nbw==", "", false};
        const EditResult shortName = SetInfoEdits::saveArmy(db, army);
        // The army checks give no message, just the field that is wrong, so a caller has to look
        // at the field.
        QVERIFY(shortName.refused() && shortName.message.isEmpty());
        QCOMPARE(shortName.field, int(SetInfoEdits::Field::ArmyName));
        army.name = "Northland";
        army.shortName = "NL";
        const EditResult made = SetInfoEdits::saveArmy(db, army);
        QCOMPARE(made.id, 100000);
        // One query tests the whole row. The empty mask must be stored as NULL, and the two side
        // flags must not be swapped.
        QVERIFY(db.prepare("SELECT 1 FROM ArmyTable WHERE rowid=100000 AND ArmyPicMask IS NULL AND IsAxis=1 AND "
                           "IsNeutral=0")
                    .next());
        // With the name valid again, the emptied picture is the fault left to report.
        army.picture.clear();
        QCOMPARE(SetInfoEdits::updateArmy(db, 100000, army).field, int(SetInfoEdits::Field::ArmyLogo));
        QCOMPARE(SetInfoEdits::deleteArmy(db, 2).message,
                 QStringLiteral("This army is in use by one or more figures."));
        QVERIFY(SetInfoEdits::deleteArmy(db, 100000).ok());
        QCOMPARE(scalar("SELECT count(*) FROM ArmyTable"), 3);
    }

    void mapNamesStayUnique() {
        using MapEdits::MapInput;
        QCOMPARE(MapEdits::saveNew(db, {"F", 0, "cA==", true}).message, QStringLiteral("No mapname entered"));
        QCOMPARE(MapEdits::saveNew(db, {"Farm", 0, "", true}).message, QStringLiteral("No map picture..."));
        // The fixture has no maps, so the first official one gets id 1.
        QCOMPARE(MapEdits::saveNew(db, {"Farm", 3, "cA==", true}).id, 1);
        // Official and user-made maps share one set of names: this save would go into the other id
        // range and is refused all the same.
        QCOMPARE(MapEdits::saveNew(db, {"Farm", 1, "cA==", false}).message,
                 QStringLiteral("A map with this name allready exist."));
        const qint64 other = MapEdits::saveNew(db, {"\"Bob's\" Hill", 2, "cA==", false}).id;
        QCOMPARE(other, 100000);
        // The sort text drops both kinds of quotes, so "Bob's" Hill sorts under B rather than
        // under a quote mark. The name itself keeps them, as the list shows below.
        QCOMPARE(text("SELECT MapSort FROM MapsTable WHERE rowid=100000"), QStringLiteral("Bobs Hill"));
        // Nor may an update take another map's name; its own is fine.
        QCOMPARE(MapEdits::update(db, other, {"Farm", 2, "cA==", true}).message,
                 QStringLiteral("A map with this name allready exist."));
        QVERIFY(MapEdits::update(db, 1, {"Farm", 0, "cA==", true}).ok());
        QCOMPARE(scalar("SELECT MarkedCorner FROM MapsTable WHERE rowid=1"), 0);
        // A name that is too short brings a message from saveNew(), but update() refuses it
        // silently.
        const EditResult quiet = MapEdits::update(db, 1, {"F", 0, "cA==", true});
        QVERIFY(quiet.refused() && quiet.message.isEmpty());
        QCOMPARE(CatalogLists::maps(db).first().name, QStringLiteral("\"Bob's\" Hill"));
        QVERIFY(MapEdits::remove(db, 1).ok());
        QCOMPARE(CatalogLists::maps(db).size(), 1);

        // The directory goes, the name ends at the first dot, and the first letter is raised while
        // the rest is lowered. So "river.bend.jpeg" gives "River", and ".hidden", with nothing
        // before its dot, gives an empty name.
        const QList<QPair<QString, QString>> names = {{"HILL_FORT.jpg", "Hill_fort"},
                                                      {"/some/where/ruins.PNG", "Ruins"},
                                                      {"river.bend.jpeg", "River"},
                                                      {"plain", "Plain"},
                                                      {".hidden", ""}};
        for (const auto &[file, name] : names)
            QCOMPARE(MapEdits::nameFromFileName(file), name);
    }

    void saListText() {
        QCOMPARE(SAListText::join({12, 7, 31}), QStringLiteral("12, 7, 31"));
        QCOMPARE(SAListText::join({}), QString());
        QCOMPARE(SAListText::split("12, 7,31"), (QList<qint64>{12, 7, 31}));
        // Entries that are no number, such as x or a lone blank, are skipped; the rest keep their
        // order.
        QCOMPARE(SAListText::split(" 5, x, ,3 "), (QList<qint64>{5, 3}));
        // A repeated id is listed twice; an id without an ability stays listed, so
        // saving the figure again keeps it.
        const QList<SARow> rows = CatalogLists::allocatedAbilities(db, "2, 1, 2, 9");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1].header, QStringLiteral("Blitz 'Fast'"));
        QCOMPARE(rows[2].id, 2);
        // No ability has id 9, so its row gets a made-up header with the id in it.
        QCOMPARE(rows[3].header, QStringLiteral("Unknown SA 9"));
        QList<qint64> ids;
        for (const SARow &r : rows)
            ids << r.id;
        QCOMPARE(SAListText::join(ids), QStringLiteral("2, 1, 2, 9"));
    }

    void listsAndTheirTags() {
        ArmyListModel armies(QStringLiteral("Current Armies"));
        // Attached before the rows are set, so it also watches the signals of that change. It is
        // declared after the model and therefore destroyed before it.
        QAbstractItemModelTester tester(&armies, QAbstractItemModelTester::FailureReportingMode::QtTest);
        armies.setRows(CatalogLists::armies(db));
        QStringList labels;
        for (int r = 0; r < armies.rowCount(); ++r)
            labels << armies.index(r, 0).data().toString();
        QCOMPARE(labels, (QStringList{"Neutral:Alpine Corps", "Axis:Rostland", "Allies:Union"}));
        const QModelIndex axis = armies.index(1, 0);
        // A tag is read through the model as a role counted up from TagRole; the row structs below
        // offer the same values through tag().
        QCOMPARE(axis.data(TagRole + tags::ArmyList::ArmyId).toLongLong(), 1);
        QCOMPARE(axis.data(TagRole + tags::ArmyList::ShortName).toString(), QStringLiteral("RE"));
        QCOMPARE(axis.data(TagRole + tags::ArmyList::IsAxis).toBool(), true);

        // Types by their encoded names: "SW5m..." (Infantry) before "VGFu..." (Tank).
        const QList<TypeRow> types = CatalogLists::types(db);
        QCOMPARE(types.first().name, QStringLiteral("Infantry"));
        const QList<SetRow> sets = CatalogLists::sets(db);
        // Set 2 comes before set 1, so the list is not in id order.
        QCOMPARE(sets.first().id, 2);
        QCOMPARE(sets.first().tag(tags::SetList::SetCount).toInt(), 40);

        // Figure rows by number, with the editor's tags.
        const QList<FigureRow> rows = CatalogLists::figureRows(db, 1);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].text, QStringLiteral("Jay Car"));
        // The second row, because number 12 comes after the 2 of "Jay Car" and before 13.
        const FigureRow &pike = rows[1];
        using namespace tags::CatalogFigList;
        QCOMPARE(pike.tag(FigureId).toLongLong(), 12);
        QCOMPARE(pike.tag(Finished).toInt(), -1);
        QCOMPARE(pike.tag(Number).toInt(), 12);
        // This value belongs to the set, not to the figure: 60 is the count of set 1.
        QCOMPARE(pike.tag(SetCount).toInt(), 60);
        QCOMPARE(pike.tag(Availability).toInt(), 1);
        QCOMPARE(pike.tag(DefFront).toString(), QStringLiteral("5"));
        QCOMPARE(pike.tag(AT1).toString(), QStringLiteral("10"));
        QCOMPARE(pike.tag(AI1).toString(), QStringLiteral("6"));
        QCOMPARE(pike.tag(AI3).toString(), QStringLiteral("2"));
        QCOMPARE(pike.tag(tags::CatalogFigList::SAList).toString(), QStringLiteral("2, 1"));
        QCOMPARE(pike.tag(Speed).toString(), QStringLiteral("4"));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The include after it brings
// in the meta-object code that a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
