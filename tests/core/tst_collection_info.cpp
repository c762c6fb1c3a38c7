// Unit information, player information and the set lists of the main window.
#include "fixtures/FixtureDb.h"

#include "Version.h"
#include "collection/Collection.h"
#include "collection/FigListRows.h"
#include "collection/PlayerInfo.h"
#include "collection/ScenarioListModel.h"
#include "collection/SetListModel.h"
#include "collection/SetLists.h"
#include "collection/UnitInfo.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::collection;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Gives the first column of the first row, or -1 when the query yields no row. A count(*) query
// gives a row even for an empty table, so 0 means "no rows counted", while a plain column query on
// an empty table gives -1 and fails a comparison with the expected value.
qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

} // namespace

// The catalog is opened once and shared, while the player database is replaced before each test,
// so rows left by one test can't reach the next. The folder is declared ahead of the two databases
// because members are destroyed in reverse order: the databases go first, then the folder with
// their files.
class TestCollectionInfo : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog;
    Database m_db;
    // Id of the unit that init() adds; the tests pass it to the stores and write it into their own
    // SQL.
    qint64 m_unit = 0;
    // Numbers the player files p1.pdb, p2.pdb and so on, so a new test doesn't open the file of an
    // earlier one.
    int m_counter = 0;

private slots:
    // QtTest runs this once before the tests; if it fails, none of them run, since init() takes
    // its figure from this catalog.
    void initTestCase() { QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path())))); }
    void init() {
        // Lets go of the previous test's database before the member is opened on a new file.
        // Before the first test there is nothing open yet.
        m_db.close();
        QVERIFY(m_db.open(fixture::makePlayer(QDir(m_dir.path()), QString("p%1.pdb").arg(++m_counter), "1.0.12")));
        // The figure is picked by position, the third row of the list, so a reordered fixture
        // catalog would yield another unit. The name check in the first test would show that.
        m_unit = Collection::AddOneUnit(m_db, m_catalog, figureFromRow(readFigList(m_catalog, 1, {}).rows.at(2)), 1,
                                        3); // Rifle Squad
        QVERIFY(m_unit > 0);
    }

    // Takes one unit through load, save, reload, a second save and the removal of its stats. The
    // steps build on each other: what one save writes is what the next load and save start from.
    void unitWithoutStatsThenWithStats() {
        auto info = UnitInfoStore::Load(m_db, m_unit);
        QVERIFY(info);
        QCOMPARE(info->name, QString("Rifle Squad"));
        QVERIFY(!info->stats);
        QVERIFY(info->abilities.isEmpty());

        UnitStats s;
        s.speed = "3";
        s.defFront = 4;
        s.defRear = 2;
        s.ai[0] = "5";
        // "-" and the empty string are both set here to show that they end up the same after a
        // reload.
        s.ai[1] = "-";
        s.ai[2] = "";
        s.at[0] = "1";
        s.warZones = "Desert";
        info->stats = s;
        // The header with quotes exercises both SQL quoting and the sort text, and the second
        // ability has an empty text but still counts, giving an SACount of 2.
        info->abilities = {{0, "Dig 'In'", "Cover"}, {0, "Zz", ""}};
        info->comment = "Painted";
        info->forSale = false;
        info->price = "9.95"; // not for sale: not stored
        QVERIFY(UnitInfoStore::DoSaveUnitInfo(m_db, m_unit, *info));
        // init() adds a single unit, so a count of 1 means that this unit's price was left NULL
        // although a price was set above.
        QVERIFY(scalar(m_db, "SELECT count(*) FROM UnitsTable WHERE UnitPrice IS NULL") == 1);
        QCOMPARE(scalar(m_db, "SELECT SACount FROM UnitStatsTable"), 2);
        // The sort text drops the quotes, Dig 'In' becoming Dig In, while the header itself comes
        // back with them further down.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable WHERE SortText='Dig In'"), 1);

        auto again = UnitInfoStore::Load(m_db, m_unit);
        QCOMPARE(again->comment, QString("Painted"));
        QVERIFY(again->price.isEmpty());
        QVERIFY(again->stats);
        QCOMPARE(again->stats->defRear, 2);
        QCOMPARE(again->stats->ai[1], QString("-"));
        QCOMPARE(again->stats->ai[2], QString("-")); // empty values come back as "-"
        QCOMPARE(again->stats->warZones, QString("Desert"));
        QCOMPARE(again->abilities.size(), 2);
        QCOMPARE(again->abilities[0].header, QString("Dig 'In'"));

        // Saving unchanged keeps one stats row and stores "-".
        again->forSale = true;
        // The price is free text, not a number, and must come back with its currency word.
        again->price = "15 EURO";
        QVERIFY(UnitInfoStore::DoSaveUnitInfo(m_db, m_unit, *again));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitStatsTable"), 1);
        // ai[2] is stored in column AI3. It was loaded as "-", so this second save writes "-" for
        // a value that began as an empty string.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitStatsTable WHERE AI3='-' AND DefFront=4 AND DefRear=2"), 1);
        QCOMPARE(UnitInfoStore::Load(m_db, m_unit)->price, QString("15 EURO"));

        // Without stats the row and every ability of the unit go.
        again->stats.reset();
        // The object still lists its two abilities here; without stats they must not be written
        // back.
        QVERIFY(UnitInfoStore::DoSaveUnitInfo(m_db, m_unit, *again));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitStatsTable"), 0);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable"), 0);
        // No unit has this id: loading gives an empty result, and saving reports failure.
        QVERIFY(!UnitInfoStore::Load(m_db, 999));
        QVERIFY(!UnitInfoStore::DoSaveUnitInfo(m_db, 999, *again));
    }

    void specialAbilities() {
        // A header of one letter is refused, and the count below shows that the refusal leaves no
        // row behind.
        QVERIFY(!UnitInfoStore::DoSaveSA(m_db, m_unit, "X", "too short"));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable"), 0);
        QVERIFY(UnitInfoStore::DoSaveSA(m_db, m_unit, "Zeal", "Fights on"));
        // No unit with this id exists, yet the ability is accepted: saving one doesn't depend on a
        // row in UnitsTable.
        QVERIFY(UnitInfoStore::DoSaveSA(m_db, m_unit + 1, "\"Ambush\"", "Hidden"));
        QVERIFY(UnitInfoStore::DoSaveSA(m_db, m_unit + 1, "Zeal", "Fights on"));
        // Offered for every unit, distinct, by the sort text.
        const auto avail = UnitInfoStore::AvailableAbilities(m_db);
        // Three rows are stored, but Zeal appears twice with the same text, so two distinct
        // abilities are offered.
        QCOMPARE(avail.size(), 2);
        QCOMPARE(avail[0].first, QString("\"Ambush\""));
        QCOMPARE(avail[1].second, QString("Fights on"));
        const auto mine = UnitInfoStore::UnitAbilities(m_db, m_unit);
        QCOMPARE(mine.size(), 1);
        // An empty header is refused on update too, so the row keeps its old values for the next
        // step.
        QVERIFY(!UnitInfoStore::DoUpdateSA(m_db, mine[0].rowid, "", "x"));
        QVERIFY(UnitInfoStore::DoUpdateSA(m_db, mine[0].rowid, "Zeal'ous", "More"));
        QCOMPARE(UnitInfoStore::UnitAbilities(m_db, m_unit)[0].header, QString("Zeal'ous"));
        // An update must also rebuild the sort text, here from Zeal'ous to Zealous, or the list
        // would keep sorting by the old header.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable WHERE SortText='Zealous'"), 1);
        QVERIFY(UnitInfoStore::DoDeleteSA(m_db, mine[0].rowid));
        QVERIFY(UnitInfoStore::UnitAbilities(m_db, m_unit).isEmpty());
    }

    void playerInformation() {
        Database fresh;
        QVERIFY(fresh.open(fixture::makePlayer(QDir(m_dir.path()), "fresh.pdb")));
        QVERIFY(PlayerInfoStore::IsFirstRun(fresh));
        QVERIFY(!PlayerInfoStore::TryLoadCurrentInfo(fresh));
        // Done with every field empty stores one row.
        QVERIFY(PlayerInfoStore::StorePlayerRecord(fresh, {}));
        // Having a row is what ends the first run, even if its fields are empty.
        QVERIFY(!PlayerInfoStore::IsFirstRun(fresh));
        QCOMPARE(scalar(fresh, "SELECT count(*) FROM PlayerInfoTable WHERE PlayerName IS NULL AND PlayerAge=0"), 1);
        Statement v = fresh.prepare("SELECT ProgramVersion FROM PlayerInfoTable");
        QVERIFY(v.next());
        QCOMPARE(v.text(0), Version::shortVersion());
        // Several rows become exactly one; non-ASCII Latin-1 letters survive.
        fresh.execute("INSERT INTO PlayerInfoTable (PlayerName) VALUES ('QQ==')");
        PlayerInfo p;
        p.name = QString::fromUtf8("Jürgen Åberg");
        p.nick = "JA";
        p.country = QString::fromUtf8("Österreich");
        p.email = "ja@example.org";
        // Blanks around the number are ignored, so " 42 " gives 42; an empty text gives 0, as
        // checked at the end.
        p.age = PlayerInfoStore::ageValue(" 42 ");
        QVERIFY(PlayerInfoStore::StorePlayerRecord(fresh, p));
        QCOMPARE(scalar(fresh, "SELECT count(*) FROM PlayerInfoTable"), 1);
        const auto back = PlayerInfoStore::TryLoadCurrentInfo(fresh);
        QVERIFY(back);
        QCOMPARE(back->name, p.name);
        QCOMPARE(back->country, p.country);
        QCOMPARE(back->age, 42);
        QCOMPARE(PlayerInfoStore::ageValue(""), 0);
    }

    void battleSetListAndDisband() {
        // The sets get the ids 1, 2 and 3 in this order. Their names are stored encoded, and the
        // list is expected to show them as beta, Alpha and gamma.
        m_db.execute("INSERT INTO BattleSetsTable (IsAxis, Name, ArmyValue, ArmyYear) VALUES "
                     "(1, 'YmV0YQ==', 300, 1943), (0, 'QWxwaGE=', 300, 1942), (0, 'Z2FtbWE=', 100, 1944)");
        m_db.execute(QString("INSERT INTO BattleUnitsTable VALUES (1, %1, 1)").arg(m_unit));
        m_db.execute("INSERT INTO BattleSetsComments (BattleSetID, Comment) VALUES (1, 'eA==')");
        SetListModel list(SetListModel::Kind::BattleSets);
        // Attached before loading, so that the model's signals during the load and the later sorts
        // are checked as well.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(list.load(m_db));
        // Query order: Allies first, then by name.
        QCOMPARE(list.index(0, 0).data().toString(), QString("Allies"));
        QCOMPARE(list.index(0, 1).data().toString(), QString("Alpha"));
        QCOMPARE(list.index(2, 0).data().toString(), QString("Axis"));
        // The tag carries the id of the set: the Axis set was inserted first, so it is 1 although
        // its row is last.
        QCOMPARE(list.index(2, 0).data(CellTagRole).toString(), QString("1"));
        QCOMPARE(list.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(list.headerData(1, Qt::Horizontal).toString(), QString("Battleset Name"));
        // Equal values by name regardless of case.
        list.sort(SetListModel::Value, Qt::DescendingOrder);
        QCOMPARE(list.index(0, 1).data().toString(), QString("beta"));
        QCOMPARE(list.index(1, 1).data().toString(), QString("Alpha"));
        list.sort(SetListModel::Value, Qt::AscendingOrder);
        QCOMPARE(list.index(0, 1).data().toString(), QString("gamma"));
        QCOMPARE(list.index(1, 1).data().toString(), QString("Alpha"));

        QString names;
        // The unit is tied to set 1, so the check fails now and passes once the set is disbanded.
        QVERIFY(!Collection::ValidateAgainstBattleSets(m_db, m_unit, 1, &names));
        QVERIFY(SetLists::DisbandBattleSet(m_db, 1));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM BattleUnitsTable"), 0);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM BattleSetsComments"), 0);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM BattleSetsTable"), 2);
        // Disbanding removes the set, its unit links and its comment, but the unit itself stays in
        // the collection.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 1);
        QVERIFY(Collection::ValidateAgainstBattleSets(m_db, m_unit, 1, &names));
    }

    void formationSetDisbandWithAndWithoutComments() {
        m_db.execute("INSERT INTO FormationSetsTable (IsAxis, Name) VALUES (1, 'Rg==')");
        m_db.execute("INSERT INTO FormationUnitsTable VALUES (1, 1, 3, 1, 1)");
        QVERIFY(!m_db.tableExists("FormationSetsComments")); // a new database lacks it
        // Must succeed although the comments table is absent, so the deletion can't take that
        // table for granted.
        QVERIFY(SetLists::DisbandFormationSet(m_db, 1));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM FormationSetsTable"), 0);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM FormationUnitsTable"), 0);
        SetListModel list(SetListModel::Kind::FormationSets);
        QVERIFY(list.load(m_db));
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.headerData(1, Qt::Horizontal).toString(), QString("Formationset Name"));
    }

    void scenarioListAndDelete() {
        // The ids are 1, 2 and 3 in this order. Two scenarios share a day, one of them written
        // with a time, and one year has three digits to test the sorting.
        m_db.execute("INSERT INTO ScenarioTable (OpName, Year, ScenarioDate, Creator, AxisSetup, AlliedSetup) VALUES "
                     "('Yg==', '1944', '1944-06-06', 'TWU=', 2, 2), ('YQ==', '943', '1943-01-02', NULL, 0, 2), "
                     "('Qw==', '1942', '1944-06-06 00:00:00', 'eW91', 2, 1)");
        // Each table gets a row for scenario 1 and one for scenario 2, so the deletion below can
        // be seen to spare the other scenario.
        for (const char *t : {"ScenarioArmyList (ScenarioID)", "ScenarioUnitsTable (ScenarioID)",
                              "ScenarioMapBuildTable (ScenarioID)", "ScenarioOpListTable (ScenarioID)"})
            m_db.execute(QString("INSERT INTO %1 VALUES (1), (2)").arg(t));
        ScenarioListModel list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(list.load(m_db));
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.index(0, 0).data().toString(), QString("a")); // date order
        QCOMPARE(list.index(0, 0).data(CellTagRole).toString(), QString("2"));
        QCOMPARE(list.index(0, 1).data(CellTagRole).toInt(), 1);
        QVERIFY(list.canGenerateBattleSet(0));
        // Scenarios 1 and 3 fall on the same day, so either may come first; the row of "b", with
        // both setups at 2, is looked up by name.
        const int both2 = list.index(1, 0).data().toString() == "b" ? 1 : 2;
        QVERIFY(!list.index(both2, 1).data(CellTagRole).isValid());
        QVERIFY(!list.canGenerateBattleSet(both2));
        QCOMPARE(list.index(0, 0).data(TagRole + tags::ScenarioList::Date).toDate(), QDate(1943, 1, 2));
        QVERIFY(!list.index(0, 2).data().toString().isEmpty());
        // Years sort as numbers: 943, 1942, 1944. As text, "943" would come last.
        list.sort(ScenarioListModel::Year);
        QCOMPARE(list.index(0, 1).data().toString(), QString("943"));
        QCOMPARE(list.index(2, 1).data().toString(), QString("1944"));
        // Names sort regardless of case: a, b, C. A plain comparison of character codes would put
        // C first.
        list.sort(ScenarioListModel::ScenarioName);
        QCOMPARE(list.index(0, 0).data().toString(), QString("a"));
        QCOMPARE(list.index(1, 0).data().toString(), QString("b"));

        QVERIFY(SetLists::DoDeleteScenario(m_db, 1));
        for (const char *t : {"ScenarioArmyList", "ScenarioUnitsTable", "ScenarioMapBuildTable", "ScenarioOpListTable"})
            QCOMPARE(scalar(m_db, QString("SELECT count(*) FROM %1 WHERE ScenarioID=1").arg(t)), 0);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM ScenarioArmyList"), 1);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM ScenarioTable"), 2);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCollectionInfo)
#include "tst_collection_info.moc"
