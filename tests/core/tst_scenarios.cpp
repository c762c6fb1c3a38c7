// Scenarios in the player database: saving and loading with every column and
// detail row, one transaction per save, values brought into range on loading;
// the side's unit list and the combat groups it feeds.
#include "fixtures/FixtureDb.h"

#include "common/ListRoles.h"
#include "scenarios/AvailListModel.h"
#include "scenarios/CombatGroupModel.h"
#include "scenarios/ScenarioRules.h"
#include "scenarios/ScenarioStore.h"
#include "scenarios/SideUnits.h"
#include "store/KelvoPictureStuff.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::scenarios;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    // A query without a row gives -1, so a missing row cannot pass for a count of 0.
    return st.next() ? st.integer(0) : -1;
}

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

// A scenario with every field, both sides, groups and a battlefield.
ScenarioRecord fullScenario() {
    ScenarioRecord s;
    s.campaign = "Autumn Thaw";
    s.opName = "Operation Kestrel";
    s.location = "Varna Crossing";
    s.background = "Both sides race for the bridge.\nIt rained for days.";
    s.objective = "Hold the bridge.";
    s.historical = "The bridge fell on the third day.";
    s.setupText = "Axis sets up first within 6 hexes.";
    s.specialRules = "No air support.";
    s.date = QDate(1937, 5, 14); // before 1939: stored as entered
    s.turns = 12;
    QImage pic(300, 300, QImage::Format_RGB32);
    pic.fill(QColor(40, 90, 160));
    s.scenarioPicture = K::PictureToString(pic);
    QImage map(900, 336, QImage::Format_RGB32);
    map.fill(QColor(90, 140, 60));
    s.mapPicture = K::PictureToString(map);
    s.setupFirst = 1;
    s.initiativeFirst = 2;
    s.northDegrees = 45;
    ScenarioSideRecord &axis = s.sides[AxisSide];
    axis.setup = PredefinedUnits;
    axis.points = 62;
    axis.unitMax = 4;
    axis.armies = {1, 3};
    // The counts agree with the groups below: figure 12 has count 2 and appears twice, 198 and 199
    // once each. The two copies of 12 stand on either side of 198, so a save that merged or sorted
    // members would be noticed.
    axis.units = {{12, 2}, {198, 1}, {199, 1}};
    // Group 3 before group 7; members in their order.
    axis.groups = {{3, "Spearhead", 12}, {3, "Spearhead", 198}, {3, "Spearhead", 12}, {7, "Reserve", 199}};
    axis.opList = true;
    ScenarioSideRecord &allies = s.sides[AlliedSide];
    allies.setup = SelectFromList;
    allies.points = 400;
    allies.unitMax = 12;
    allies.armies = {2};
    allies.units = {{13, 0}, {14, 0}};
    // Blocks 0 and 10 use the same map 5, and only map 6 is flipped. A map may be repeated, so the
    // block number is what tells the tiles apart.
    s.map = {{0, 5, false, "Crossroads"}, {1, 6, true, "Farmstead"}, {10, 5, false, "Crossroads"}};
    return s;
}

AvailUnit unit(qint64 figureId, int cost, bool checked = false, const QString &count = {}) {
    AvailUnit u;
    u.figureId = figureId;
    u.text = QString("(1/60) Figure %1").arg(figureId);
    u.cost = cost;
    u.checked = checked;
    u.count = count;
    return u;
}

UnitCopy copyOf(qint64 figureId) {
    UnitCopy u;
    u.figureId = figureId;
    u.name = QString::number(figureId);
    return u;
}

QString members(const CombatGroupModel &m, int g) {
    QStringList out;
    for (const UnitCopy &u : m.group(g).units)
        out << QString::number(u.figureId);
    return out.join(',');
}

} // namespace

class TestScenarios : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog;
    Database m_db;
    int m_counter = 0;

    // A fresh player database whose player is nicknamed "Kes".
    void freshPlayer() {
        // The old file is closed before the next is made. The counter names the files p1.pdb,
        // p2.pdb and so on, so a test never meets the rows of an earlier one.
        m_db.close();
        const QString file = fixture::makePlayer(QDir(m_dir.path()), QString("p%1.pdb").arg(++m_counter), "1.0.12");
        QVERIFY(m_db.open(file));
        QCOMPARE(m_db.execute(QString("UPDATE PlayerInfoTable SET PlayerNick='%1'").arg(K::StringToB64("Kes"))), 0);
    }

private slots:
    // The catalog is made once for the whole run. The tests here only read from it, so sharing it
    // carries nothing from one test to the next.
    void initTestCase() { QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path())))); }

    void savesAndLoadsEveryColumnAndDetailRow() {
        freshPlayer();
        const ScenarioRecord s = fullScenario();
        // An id of 0 asks for a new scenario. On success SaveScenario writes the new row id back
        // into it, and passing that id in again updates the same row.
        qint64 id = 0;
        QVERIFY(ScenarioStore::SaveScenario(m_db, s, id).ok());
        QCOMPARE(id, scalar(m_db, "SELECT rowid FROM ScenarioTable"));

        // Texts are stored encoded, the year as entered, the creator copied as stored.
        QCOMPARE(rowsOf(m_db, "SELECT Campain, OpName, Year, ScenarioDate, Turns, Creator FROM ScenarioTable"),
                 QStringList{K::StringToB64("Autumn Thaw") + '|' + K::StringToB64("Operation Kestrel") +
                             "|1937|1937-05-14|12|" + K::StringToB64("Kes")});
        // The setup mode is stored as a number: PredefinedUnits is 2 and SelectFromList is 1. The
        // two list flags at the end become 1 and 0.
        QCOMPARE(rowsOf(m_db, "SELECT AxisSetup, AlliedSetup, AxisPoints, AlliedPoints, AxisUnitMax, AlliedUnitMax, "
                              "SetupFirst, InitiativeFirst, NorthDegrees, AxOpList, AllOpList FROM ScenarioTable"),
                 QStringList{"2|1|62|400|4|12|1|2|45|1|0"});
        // Members keep their place within each group.
        QCOMPARE(rowsOf(m_db, "SELECT GroupID, FigureID, IndexOrder, Axis FROM ScenarioOpListTable ORDER BY rowid"),
                 (QStringList{"3|12|0|1", "3|198|1|1", "3|12|2|1", "7|199|0|1"}));
        QCOMPARE(rowsOf(m_db, "SELECT BlockID, MapID, Flipped FROM ScenarioMapBuildTable ORDER BY BlockID"),
                 (QStringList{"0|5|0", "1|6|1", "10|5|0"}));

        const std::optional<ScenarioRecord> loaded = ScenarioStore::LoadScenario(m_db, id);
        QVERIFY(loaded);
        // Loading must give back what was saved except for the creator, which the save takes from
        // PlayerInfoTable and which stays encoded in the record.
        ScenarioRecord expected = s;
        expected.creator = K::StringToB64("Kes");
        QCOMPARE(*loaded, expected);
    }

    void updateKeepsRowIdCreatorAndReplacesDetailRows() {
        freshPlayer();
        qint64 id = 0;
        ScenarioRecord s = fullScenario();
        QVERIFY(ScenarioStore::SaveScenario(m_db, s, id).ok());
        // The nickname changes between the two saves. The creator must still be "Kes" afterwards,
        // because it is set when the scenario is first stored and not by an update.
        QCOMPARE(m_db.execute(QString("UPDATE PlayerInfoTable SET PlayerNick='%1'").arg(K::StringToB64("Other"))), 0);

        s.opName = "Operation Boreas";
        // One group row takes the place of four, and one tile the place of three. A detail row
        // left over from the first save would show up in the lists loaded below.
        s.sides[AxisSide].groups = {{1, "Only", 199}};
        s.map = {{63, 6, true, "Farmstead"}};
        const qint64 before = id;
        QVERIFY(ScenarioStore::SaveScenario(m_db, s, id).ok());
        QCOMPARE(id, before);
        QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM ScenarioTable"), 1);
        const std::optional<ScenarioRecord> loaded = ScenarioStore::LoadScenario(m_db, id);
        QVERIFY(loaded);
        QCOMPARE(loaded->creator, K::StringToB64("Kes"));
        QCOMPARE(loaded->opName, QString("Operation Boreas"));
        QCOMPARE(loaded->sides[AxisSide].groups, (QList<ScenarioGroupRow>{{1, "Only", 199}}));
        QCOMPARE(loaded->map, (QList<ScenarioMapRow>{{63, 6, true, "Farmstead"}}));
    }

    void freeSelectionStoresNoUnits() {
        freshPlayer();
        ScenarioRecord s = fullScenario();
        s.sides[AlliedSide].setup = FreeUnitSelection; // units checked earlier in another mode
        qint64 id = 0;
        QVERIFY(ScenarioStore::SaveScenario(m_db, s, id).ok());
        QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM ScenarioUnitsTable WHERE Axis=0"), 0);
        // The Axis side has one row per figure, 12, 198 and 199; the two copies of 12 share a row.
        QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM ScenarioUnitsTable WHERE Axis=1"), 3);
    }

    // A save that fails part-way writes nothing, and never touches another
    // scenario's rows; the caller keeps its row id.
    void failedSaveWritesNothing() {
        freshPlayer();
        qint64 first = 0;
        QVERIFY(ScenarioStore::SaveScenario(m_db, fullScenario(), first).ok());
        const QStringList detailsBefore = rowsOf(m_db, "SELECT * FROM ScenarioOpListTable") +
                                          rowsOf(m_db, "SELECT * FROM ScenarioMapBuildTable") +
                                          rowsOf(m_db, "SELECT * FROM ScenarioArmyList");
        // The trigger refuses only group 99, so the scenario's other rows are still accepted and
        // the save breaks off part-way. Rows written before that point must be undone for the
        // counts below to hold.
        QCOMPARE(m_db.execute("CREATE TRIGGER refuse BEFORE INSERT ON ScenarioOpListTable WHEN NEW.GroupID=99 "
                              "BEGIN SELECT RAISE(ABORT, 'group 99 refused'); END"),
                 0);
        ScenarioRecord bad = fullScenario();
        bad.opName = "Operation Wren";
        bad.sides[AlliedSide].groups = {{99, "Doomed", 13}};

        qint64 id = 0;
        store::DbError e = ScenarioStore::SaveScenario(m_db, bad, id);
        QVERIFY(!e.ok());
        QVERIFY2(e.message.contains("group 99 refused"), qPrintable(e.message));
        // The id is handed out only on success. A caller left with the id of an undone row would
        // later try to update a scenario that does not exist.
        QCOMPARE(id, 0);
        QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM ScenarioTable"), 1);

        // An update that fails leaves the stored scenario as it was.
        id = first;
        e = ScenarioStore::SaveScenario(m_db, bad, id);
        QVERIFY(!e.ok());
        // The failing update carried the name "Operation Wren", so finding the old name proves
        // that the main row was restored along with its details.
        QCOMPARE(ScenarioStore::LoadScenario(m_db, first)->opName, QString("Operation Kestrel"));
        QCOMPARE(rowsOf(m_db, "SELECT * FROM ScenarioOpListTable") +
                     rowsOf(m_db, "SELECT * FROM ScenarioMapBuildTable") +
                     rowsOf(m_db, "SELECT * FROM ScenarioArmyList"),
                 detailsBefore);

        // A scenario deleted meanwhile is not brought back as loose detail rows.
        QCOMPARE(m_db.execute("DROP TRIGGER refuse"), 0);
        QCOMPARE(m_db.execute(QString("DELETE FROM ScenarioTable WHERE rowid=%1").arg(first)), 0);
        // Only the scenario's own row was deleted, so its group rows are cleared by hand. The
        // count of 0 below then shows that the refused save added none.
        QCOMPARE(m_db.execute("DELETE FROM ScenarioOpListTable"), 0);
        // The id still holds the deleted row's number, which makes this an update with nothing to
        // update. It has to fail instead of storing rows that belong to no scenario.
        QVERIFY(!ScenarioStore::SaveScenario(m_db, fullScenario(), id).ok());
        QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM ScenarioOpListTable"), 0);
    }

    void loadingBringsChoicesIntoRange() {
        freshPlayer();
        // Choices out of range move to the nearest end: 7 and 9 become 2, -1 and -2 become 0, and
        // 40 turns become 16. The unreadable date falls back to Rules::StartDate().
        QCOMPARE(m_db.execute("INSERT INTO ScenarioTable (OpName, ScenarioDate, Turns, AxisSetup, AlliedSetup, "
                              "SetupFirst, InitiativeFirst, NorthDegrees) VALUES (NULL, 'not a date', 40, 7, -1, 9, "
                              "-2, 405)"),
                 0);
        const std::optional<ScenarioRecord> s = ScenarioStore::LoadScenario(m_db, m_db.lastInsertRowId());
        QVERIFY(s);
        QCOMPARE(s->turns, 16);
        QCOMPARE(s->sides[AxisSide].setup, 2);
        QCOMPARE(s->sides[AlliedSide].setup, 0);
        QCOMPARE(s->setupFirst, 2);
        QCOMPARE(s->initiativeFirst, 0);
        QCOMPARE(s->northDegrees, 405); // the rotation is kept; only the button is chosen in range
        QCOMPARE(s->date, Rules::StartDate());
        // This is the other end of the range: with 40 cut to 16 above, the turns run from 7 to 16.
        QCOMPARE(Rules::ClampTurns(3), 7);
        QVERIFY(!ScenarioStore::LoadScenario(m_db, 999));
    }

    void validationNamesTheFirstMissingField_data() {
        QTest::addColumn<QString>("campaign");
        QTest::addColumn<QString>("opName");
        QTest::addColumn<QString>("missing");
        // The campaign is checked before the operation name, and blanks around a text are not
        // counted. " A  " is one character and counts as missing, while "Wi" and "Op" with two
        // each are enough.
        QTest::newRow("one character after trimming") << " A  "
                                                      << "Op"
                                                      << "Campain";
        QTest::newRow("no operation name") << "Winter"
                                           << " "
                                           << "Operation Name";
        QTest::newRow("both present") << "Wi"
                                      << "Op"
                                      << "";
    }
    void validationNamesTheFirstMissingField() {
        QFETCH(QString, campaign);
        QFETCH(QString, opName);
        QFETCH(QString, missing);
        QCOMPARE(Rules::MissingField(campaign, opName), missing);
    }

    // Units are offered up to the scenario's year, also before 1939.
    void unitListFollowsYearAndArmies() {
        // Union (2) figures: 13 (1941), 14 (1943), 176 (1944), 177 (1943); Alpine (3): 199 (1939).
        QList<AvailUnit> units = ReadAvailUnits(m_catalog, 1943, {2, 3});
        QStringList texts;
        for (const AvailUnit &u : units)
            texts << u.text;
        // By encoded set name, then number in the set.
        QCOMPARE(texts,
                 (QStringList{"(2/60) Jay Car", "(13/60) Rifle Squad", "(6/40) Jay Car", "(8/40) Mountain Gun"}));
        QCOMPARE(units.first().cost, 6);
        // The year is an upper limit: 1943 left out figure 176 of 1944, 1939 leaves only 199, and
        // 1938 leaves nothing. An empty list of armies means no units, not the units of all
        // armies.
        QVERIFY(ReadAvailUnits(m_catalog, 1938, {2, 3}).isEmpty());
        QCOMPARE(ReadAvailUnits(m_catalog, 1939, {2, 3}).size(), 1);
        QVERIFY(ReadAvailUnits(m_catalog, 1945, {}).isEmpty());

        // A reload keeps the checks and counts of the units still offered.
        AvailListModel list;
        QAbstractItemModelTester tester(&list);
        list.setCountColumn(true);
        list.reload(units);
        list.setChecked(list.rowOfFigure(14), true);
        list.setCount(list.rowOfFigure(14), "3");
        list.setChecked(list.rowOfFigure(199), true);
        list.setCount(list.rowOfFigure(199), "2");
        // Going back to 1941 offers just 13 and 199. Unit 14 is of 1943 but checked, so it is kept
        // and marked instead of silently losing the user's choice and its count.
        list.reload(ReadAvailUnits(m_catalog, 1941, {2, 3}));
        QVERIFY(!list.rowAt(list.rowOfFigure(13)).checked);
        QVERIFY(list.rowAt(list.rowOfFigure(199)).checked);
        QCOMPARE(list.rowAt(list.rowOfFigure(199)).count, QString("2"));
        // The checked unit of 1943 stays, marked, after the offered ones.
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.rowOfFigure(14), 2);
        QVERIFY(list.rowAt(2).checked && list.rowAt(2).outside);
        QCOMPARE(list.rowAt(2).count, QString("3"));
        QCOMPARE(list.index(2, 0).data().toString(), QString("(2/60) Jay Car [not offered]"));
        list.reload(ReadAvailUnits(m_catalog, 1943, {2, 3}));
        const int jay = list.rowOfFigure(14);
        QVERIFY(list.rowAt(jay).checked && !list.rowAt(jay).outside); // offered again
        QCOMPARE(list.rowAt(jay).count, QString("3"));
        QCOMPARE(list.index(0, 0).data(TagRole + tags::AvailList::Cost).toInt(), 6);
        QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), QString("Selected Units"));
        // Unchecked by the user, a unit no longer offered leaves at the next reload.
        list.setChecked(jay, false);
        list.reload(ReadAvailUnits(m_catalog, 1941, {2, 3}));
        QCOMPARE(list.rowOfFigure(14), -1);
        // A stored unit outside the armies and year is read by its id; ids the catalog lacks are left out.
        QList<QString> found;
        // The ids are asked for as 199, 12, 100777, but the answer comes in set order and without
        // the unknown one. A caller must match results by figure number, not by position.
        for (const AvailUnit &u : ReadFiguresById(m_catalog, {199, 12, 100777}))
            found << u.text;
        QCOMPARE(found, (QList<QString>{"(12/60) Pike Tank", "(8/40) Mountain Gun"}));
    }

    // Predefined units: checks, the unit menu and the pool keep the counts and the
    // combat groups in step; the totals follow.
    void predefinedUnitsFeedTheGroups() {
        AvailListModel list;
        CombatGroupModel groups(AxisSide);
        QAbstractItemModelTester tester(&groups);
        list.setCountColumn(true);
        list.reload({unit(12, 20), unit(13, 8), unit(14, 6)});
        // This is the index of the first ordinary group. The group named "Unit Pool" is made
        // further down by MakePoolGroup and has its index in unitPool.
        const int pool = groups.AddCombatGroup();
        const int second = groups.AddCombatGroup();
        QCOMPARE(groups.group(second).name, QString("Combat group 2"));

        // The last argument is the selected group, and -1 stands for none. UnitChecked runs before
        // setChecked here and after it for row 1; both orders must end with count 1 and one copy
        // in a group.
        SideUnits::UnitChecked(list, groups, 0, true, -1); // into the first group
        list.setChecked(0, true);
        QCOMPARE(list.rowAt(0).count, QString("1"));
        list.setChecked(1, true);
        SideUnits::UnitChecked(list, groups, 1, true, second); // into the selected group
        QCOMPARE(members(groups, pool), QString("12"));
        QCOMPARE(members(groups, second), QString("13"));

        QVERIFY(SideUnits::ApplyMenuEntry(list, groups, 0, "Add 2 units.", -1));
        QCOMPARE(list.rowAt(0).count, QString("3"));
        QCOMPARE(groups.UnitInList(12), 3);
        const SideUnits::Totals t = SideUnits::CalcSumAndCost(list);
        // Figure 12 has count 3 at 20 points and figure 13 has count 1 at 8, which makes 68 points
        // for four units. Row 2 is unchecked and adds nothing.
        QCOMPARE(t.points, 3 * 20 + 8);
        QCOMPARE(t.units, 4);
        QVERIFY(!SideUnits::ApplyMenuEntry(list, groups, 2, "Add 1 unit.", -1)); // not checked
        // Ten "Add" entries come first, then one "Remove" entry for each number up to the count,
        // so the menu never offers to remove more than there are. mid(9) starts at the last "Add"
        // entry.
        QCOMPARE(SideUnits::MenuEntries(3).mid(9),
                 (QStringList{"Add 10 units.", "Remove 1 unit.", "Remove 2 units.", "Remove 3 units."}));
        QCOMPARE(SideUnits::MenuEntries(0).size(), 10);

        // Removing all three leaves the row checked with count 0 and no copies.
        QVERIFY(SideUnits::ApplyMenuEntry(list, groups, 0, "Remove 3 units.", -1));
        QVERIFY(list.rowAt(0).checked);
        QCOMPARE(list.rowAt(0).count, QString("0"));
        QCOMPARE(groups.UnitInList(12), 0);
        QVERIFY(!SideUnits::ApplyMenuEntry(list, groups, 0, "Remove 1 unit.", -1));

        // The pool takes what is not yet placed: count 3, one copy elsewhere, two into the pool.
        list.setCount(0, "3");
        // This places a copy without touching the count, so the list says 3 while the groups hold
        // one. PoolUnits supplies the difference, 3 - 1 = 2.
        groups.AddOneToUGGroup(SideUnits::MakeUnit(list.rowAt(0)), second);
        const int unitPool = groups.MakePoolGroup(SideUnits::PoolUnits(list, groups));
        QCOMPARE(groups.group(unitPool).name, QString("Unit Pool"));
        QCOMPARE(members(groups, unitPool), QString("12,12"));

        // Unchecking removes every copy, also neighbours in one group.
        SideUnits::UnitChecked(list, groups, 0, false, -1);
        QCOMPARE(groups.UnitInList(12), 0);
        QCOMPARE(list.rowAt(0).count, QString());
        QCOMPARE(members(groups, second), QString("13"));

        // Entering predefined units: checked rows without a count get 1, unchecked ones none.
        list.setCount(1, "0");
        list.setCount(2, "5");
        // Row 1 is checked with "0" and is raised to "1"; row 2 is unchecked, so its "5" is
        // cleared and cannot come back as a stale count.
        SideUnits::NormaliseCounts(list);
        QCOMPARE(list.rowAt(1).count, QString("1"));
        QCOMPARE(list.rowAt(2).count, QString());
    }

    void groupDragLandsWhereDropped_data() {
        QTest::addColumn<int>("fromGroup");
        QTest::addColumn<int>("fromIndex");
        QTest::addColumn<int>("toGroup");
        // The target index is counted as the group stands before the move. Unit 1 dropped before
        // index 2 of 1,2,3 goes in front of 3, and ends at index 1 because its old place closes
        // up. The group row itself is -1, and an index past the last unit means the end.
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Group 0 holds 1,2,3; group 1 holds 4,5.
        QTest::newRow("down within a group") << 0 << 0 << 0 << 2 << "2,1,3"
                                             << "4,5";
        QTest::newRow("to the end of its group") << 0 << 0 << 0 << 3 << "2,3,1"
                                                 << "4,5";
        QTest::newRow("up within a group") << 0 << 2 << 0 << 0 << "3,1,2"
                                           << "4,5";
        QTest::newRow("onto the group row goes first") << 0 << 2 << 1 << -1 << "1,2"
                                                       << "3,4,5";
        QTest::newRow("between units of another group") << 0 << 1 << 1 << 1 << "1,3"
                                                        << "4,2,5";
        QTest::newRow("past the end is kept in the group") << 1 << 0 << 0 << 9 << "1,2,3,4"
                                                           << "5";
    }
    void groupDragLandsWhereDropped() {
        QFETCH(int, fromGroup);
        QFETCH(int, fromIndex);
        QFETCH(int, toGroup);
        QFETCH(int, before);
        CombatGroupModel groups(AlliedSide);
        QAbstractItemModelTester tester(&groups);
        groups.AddCombatGroup();
        groups.AddCombatGroup();
        for (int f : {1, 2, 3})
            groups.AddOneToUGGroup(copyOf(f), 0);
        for (int f : {4, 5})
            groups.AddOneToUGGroup(copyOf(f), 1);
        QVERIFY(groups.moveUnit(fromGroup, fromIndex, toGroup, before));
        QTEST(members(groups, 0), "first");
        QTEST(members(groups, 1), "second");
        // The index a unit reports must equal its place after the move, in the group it left as
        // well as the one it entered; a stale index would point at a different unit.
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < groups.group(g).units.size(); ++i)
                QCOMPARE(groups.unitIndex(g, i).data(TagRole + tags::CGList::UnitIndex).toInt(), i);
    }

    // The same move through drag data, as the list drops it; drops outside a group
    // or from the other side are refused.
    void unitDropsThroughDragData() {
        CombatGroupModel groups(AxisSide);
        groups.AddCombatGroup();
        groups.AddCombatGroup();
        for (int f : {1, 2, 3})
            groups.AddOneToUGGroup(copyOf(f), 0);
        QSignalSpy refused(&groups, &CombatGroupModel::dropRefused);
        // The object returned by mimeData belongs to the caller, so it is held in a unique_ptr.
        // The same drag data serves all three drops.
        std::unique_ptr<QMimeData> drag(groups.mimeData({groups.unitIndex(0, 0)}));
        // A drop onto a unit means before that unit: the row is -1 and the parent is the unit at
        // index 2, so 1 lands between 2 and 3.
        QVERIFY(groups.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, groups.unitIndex(0, 2))); // before "3"
        QCOMPARE(members(groups, 0), QString("2,1,3"));
        QVERIFY(!groups.dropMimeData(drag.get(), Qt::MoveAction, 0, 0, QModelIndex()));
        CombatGroupModel other(AlliedSide);
        other.AddCombatGroup();
        QVERIFY(!other.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, other.groupIndex(0)));
        // The spy watches only the first model, so it counts the drop outside a group. The other
        // side's refusal happens in a different model and is not part of the 1.
        QCOMPARE(refused.count(), 1);
    }

    void groupsLoadRenameAndContinueNumbering() {
        CombatGroupModel groups(AxisSide);
        QAbstractItemModelTester tester(&groups);
        const QString longName(100, 'x');
        // The callback turns a stored figure number into a unit, and nullopt leaves that row out.
        // Its group stays, because figure 12 is still a member.
        groups.loadRows({{2, "Spearhead", 12}, {2, "Spearhead", 77}, {4, longName, 13}}, [](qint64 figure) {
            // Figure 77 is no longer offered: dropped.
            return figure == 77 ? std::nullopt : std::optional<UnitCopy>(copyOf(figure));
        });
        QCOMPARE(groups.groupCount(), 2);
        QCOMPARE(members(groups, 0), QString("12"));
        QCOMPARE(groups.group(1).name.size(), 80);
        QCOMPARE(groups.groupIndex(1).data(TagRole + tags::CGList::Marker).toString(), QString("#HD#"));
        // Numbering goes on from the highest loaded group id, 4, and not from the number of
        // groups, which would give 3 and run into the existing 4 later.
        QCOMPARE(groups.group(groups.AddCombatGroup()).name, QString("Combat group 5"));
        QVERIFY(groups.setData(groups.groupIndex(0), longName));
        QCOMPARE(groups.group(0).name, QString(80, 'x'));
        // Rows written back keep the loaded group id 2 together with the new name, which was cut
        // from 100 to 80 characters when it was set.
        QCOMPARE(groups.storedRows().first(), (ScenarioGroupRow{2, QString(80, 'x'), 12}));
        groups.ZapAllGroups();
        QCOMPARE(groups.group(groups.AddCombatGroup()).name, QString("Combat group 6")); // the counter goes on
    }
};

QTEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
