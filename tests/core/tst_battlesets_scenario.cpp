// A battle set for one side of a scenario, and the random draft: which side is
// chosen, what the scenario fixes, which units are offered, and a draft that
// never goes over its limit and always ends.
#include "ArmyListData.h"

#include "battlesets/BattleSetLists.h"
#include "battlesets/ScenarioBattleSet.h"
#include "scenarios/ScenarioStore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::battlesets;
namespace SB = zorv::battlesets::ScenarioBattleSet;
using store::Database;
namespace K = zorv::KelvoPictureStuff;

namespace {

QList<qint64> figuresOf(const QList<BSUnitObject> &units) {
    QList<qint64> out;
    for (const BSUnitObject &u : units)
        out << u.mFigID;
    return out;
}

BSUnitObject piece(qint64 id, int cost, int owned) {
    return BSUnitObject(id, K::StringToB64(QStringLiteral("U%1").arg(id)), owned, cost, "1942", id, int(id), 60);
}

} // namespace

class TestScenarioBattleSet : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;

private slots:
    void initTestCase() {
        QVERIFY(m_db.open(fixture::makePlayer(QDir(m_dir.path()), "p.pdb", "1.0.12")));
        // Axis army 1, Allied army 2, a neutral army 3; years and costs differ.
        const armylist::Unit units[] = {
            {101, "Panzer", 1, 30, 1942, 2},
            {102, "Grenadier", 1, 10, 1940, 3},
            {103, "Late Tank", 1, 40, 1945, 1},
            {201, "Sherman", 2, 25, 1942, 2, false},
            {202, "Rifle", 2, 8, 1941, 4, false},
            {203, "Jeep", 2, 5, 1944, 1, false},
            {301, "Partisan", 3, 6, 1941, 2, false, true},
        };
        for (const armylist::Unit &u : units)
            QVERIFY(armylist::addUnit(m_db, u) > 0);
    }

    void sideRule_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("allies");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("side");
        QTest::newRow("both from a list: ask") << 1 << 1 << true << 0;
        QTest::newRow("axis predefined, allies free") << 2 << 0 << false << 1;
        QTest::newRow("axis free, allies predefined") << 0 << 2 << false << 0;
        QTest::newRow("axis list, allies predefined") << 1 << 2 << false << 0;
        QTest::newRow("both free") << 0 << 0 << false << 1;
        QTest::newRow("axis list, allies free") << 1 << 0 << false << 0;
    }
    void sideRule() {
        QFETCH(int, axis);
        QFETCH(int, allies);
        const SB::SideChoice c = SB::ChooseSide(axis, allies);
        QTEST(c.ask, "ask");
        if (!c.ask)
            QTEST(c.side, "side");
    }

    // What the scenario fixes for a side, and the units each kind of side offers.
    void scenarioSideAndItsUnits() {
        scenarios::ScenarioRecord s;
        s.opName = "Red Dawn";
        s.date = QDate(1942, 3, 1);
        s.sides[scenarios::AxisSide] = {scenarios::PredefinedUnits, 0, 0, {1}, {{101, 1}}, {}, false};
        s.sides[scenarios::AlliedSide] = {scenarios::SelectFromList, 300, 6, {2}, {{201, 3}, {203, 1}}, {}, false};
        qint64 id = 0;
        QVERIFY(scenarios::ScenarioStore::SaveScenario(m_db, s, id).ok());

        std::optional<SB::ScenarioSide> allies = SB::ReadScenarioSide(m_db, id, 1);
        QVERIFY(allies);
        QCOMPARE(allies->setName(), QString("Scenario: Red Dawn"));
        QCOMPARE(allies->year, 1942);
        QCOMPARE(allies->points, 300);
        QCOMPARE(allies->unitMax, 6);
        QCOMPARE(allies->armies, QList<qint64>{2});
        QCOMPARE(allies->listedFigures, (QList<qint64>{201, 203}));
        // Listed, owned and up to the year (the 1944 jeep is not), neutral armies too.
        QCOMPARE(figuresOf(SB::ScenarioUnits(m_db, allies->armies, allies->year, {201, 203, 301})),
                 (QList<qint64>{201, 301}));
        // The draft offers only the listed units, most expensive first...
        QCOMPARE(figuresOf(SB::DraftUnits(m_db, allies->armies, allies->year, allies->listedFigures)),
                 QList<qint64>{201});
        // ...and without a list every unit of the armies up to the year.
        QCOMPARE(figuresOf(SB::DraftUnits(m_db, {1}, 1942)), (QList<qint64>{101, 102}));
        QVERIFY(!SB::ReadScenarioSide(m_db, 999, 0));
    }

    // Whatever the seed: never over the limits, and it stops only when nothing
    // more fits or the units limit is reached.
    void draftStaysWithinTheLimit_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("unitsLimit");
        QTest::newRow("50") << 50 << SB::NoUnitsLimit;
        QTest::newRow("137") << 137 << SB::NoUnitsLimit;
        QTest::newRow("more than everything") << 10000 << SB::NoUnitsLimit;
        QTest::newRow("3 units, points to spare") << 10000 << 3;
        QTest::newRow("20 units, but 50 points") << 50 << 20;
    }
    void draftStaysWithinTheLimit() {
        QFETCH(int, limit);
        QFETCH(int, unitsLimit);
        const QList<BSUnitObject> owned = {piece(1, 40, 2), piece(2, 25, 3), piece(3, 7, 5), piece(4, 3, 1)};
        int total = 0, pieces = 0;
        for (const BSUnitObject &u : owned) {
            total += u.mCost * u.mRealCount;
            pieces += u.mRealCount;
        }
        for (quint32 seed = 1; seed <= 40; ++seed) {
            BattleSetLists lists;
            QVERIFY(lists.LoadUnitsArray(owned));
            const SB::DraftResult r = SB::Draft(lists, limit, seed, unitsLimit);
            QVERIFY(lists.mCurrentCost <= limit);
            QVERIFY(lists.mCurrentUnits <= unitsLimit);
            QCOMPARE(lists.mCurrentUnits, r.added);
            if (limit >= total)
                QCOMPARE(lists.mCurrentUnits, std::min(unitsLimit, pieces));
            if (lists.mCurrentUnits == unitsLimit)
                continue;
            // Nothing left over fits in the room that is left.
            for (const BSUnitObject &a : lists.available())
                QVERIFY(a.mCurrCount == 0 || a.mCost > limit - lists.mCurrentCost);
            if (limit >= total)
                QCOMPARE(lists.mCurrentCost, total);
        }
    }

    void draftGivesUpWhenNothingFits() {
        BattleSetLists lists;
        QVERIFY(lists.LoadUnitsArray({piece(1, 150, 2), piece(2, 120, 1)}));
        const SB::DraftResult r = SB::Draft(lists, 100, 7);
        QCOMPARE(r.added, 0);
        QVERIFY(r.restarted);
        QVERIFY(r.gaveUp);
        QVERIFY(lists.selected().isEmpty());
        BattleSetLists empty;
        QCOMPARE(SB::Draft(empty, 100, 7).added, 0);
        QCOMPARE(SB::DraftLimit("0"), 2000);
        QCOMPARE(SB::DraftLimit(" 450"), 450);
    }
};

QTEST_GUILESS_MAIN(TestScenarioBattleSet)
#include "tst_battlesets_scenario.moc"
