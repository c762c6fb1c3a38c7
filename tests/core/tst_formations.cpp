// Formation sets: the stock of owned pieces that formations and single units
// draw on, the limits, the list models, and saving.
#include "ArmyListData.h"

#include "common/ListRoles.h"
#include "formations/BuiltListModel.h"
#include "formations/FormationSetStore.h"
#include "formations/FormationStock.h"
#include "formations/FormationTreeModel.h"
#include "formations/UnitStockModel.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::formations;
using armylist::scalar;
using store::Database;
using Result = FormationStock::AddResult;
using Demand = QList<QPair<qint64, int>>;

namespace {

// A collection row whose unit and figure numbers are given separately, so that several rows can
// share one figure. The year is fixed at 1942 and the side stays at its default; a test that needs
// others sets them afterwards.
StockUnit stock(qint64 unitId, qint64 figureId, int owned, int cost = 10) {
    StockUnit u;
    u.unitId = unitId;
    u.figureId = figureId;
    u.name = QStringLiteral("Unit %1").arg(unitId);
    u.year = 1942;
    u.cost = cost;
    u.owned = owned;
    return u;
}

// The formation carries no lines of its own. DoAddFormation is handed the demand as a separate
// argument, so a test can ask for whatever pieces it likes at a known cost.
Formation formation(qint64 id, int cost) {
    Formation f;
    f.id = id;
    f.nationality = QStringLiteral("Ostmark");
    f.name = QStringLiteral("Group %1").arg(id);
    f.cost = cost;
    f.year = 1941;
    return f;
}

// Pieces left for the listed units, in the order given to setUnits. Units that are held by an
// entry but not listed do not appear, so the length of the result follows the current list.
QList<int> amounts(const FormationStock &s) {
    QList<int> out;
    for (const StockUnit &u : s.units())
        out << s.amt(u.unitId);
    return out;
}

// Default limits, which refuse nothing on points or units; tests that pass them can only be
// refused for want of pieces.
const FormationLimits NoLimits;

} // namespace

class TestFormations : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Both an empty field and "0" read as no limit. The first half adds far more than a usual set,
    // the second half approaches a limit of ten step by step.
    void emptyLimitsNeverRefuseAndFormationsCountFive() {
        QCOMPARE(FormationLimits::fromField(QString()), FormationLimits::NoLimit);
        QCOMPARE(FormationLimits::fromField(QStringLiteral("0")), FormationLimits::NoLimit);
        FormationStock s;
        // Twenty formations of two pieces use 40 of the 50, so the stock never stands in the way.
        // The totals are 20 x 5 = 100 units and 20 x 5000 = 100000 points, although each formation
        // takes only two pieces.
        s.setUnits({stock(1, 100, 50, 1000), stock(2, 200, 9)});
        for (int i = 0; i < 20; ++i)
            QCOMPARE(s.DoAddFormation(formation(7, 5000), {{100, 2}}, NoLimits), Result::Added);
        QCOMPARE(s.mUnitCount, 100);
        QCOMPARE(s.mBuildCost, 100000);

        FormationStock limited;
        limited.setUnits({stock(1, 100, 9), stock(2, 200, 9)});
        // Two formations count 2 x 5 = 10, which reaches the limit exactly and is still allowed.
        // The next single unit would make 11 and is refused.
        const FormationLimits ten = FormationLimits::fromFields(QString(), QStringLiteral("10"));
        QCOMPARE(limited.DoAddFormation(formation(7, 50), {{100, 1}}, ten), Result::Added);
        QCOMPARE(limited.DoAddFormation(formation(7, 50), {{100, 1}}, ten), Result::Added);
        QCOMPARE(limited.DoAddUnit(2, ten), Result::UnitsLimit);
        // The points limit is tested before the units limit, and before the stock.
        const FormationLimits both{100, 10};
        // The set stands at 100 points and 10 units, so one more unit costing 10 would break both
        // limits, 110 over 100 and 11 over 10. Only the first one tested is reported.
        QCOMPARE(limited.DoAddUnit(2, both), Result::PointsLimit);
        // Here both limits still hold, with 101 of 1000 points and exactly 15 of 15 units, so the
        // answer can only come from figure 999, which nobody owns.
        QCOMPARE(limited.DoAddFormation(formation(8, 1), {{999, 1}}, {1000, 15}), Result::OutOfFigures);
        // The refusals left no trace: two formations of five units are counted, and two of the
        // nine pieces of figure 100 are gone.
        QCOMPARE(limited.mUnitCount, 10);
        QCOMPARE(amounts(limited), (QList<int>{7, 9}));
    }

    // Each demand fails for a different reason against a stock of one piece of figure 100 and
    // three of figure 200.
    void formationsTheStockCannotCoverChangeNothing_data() {
        QTest::addColumn<Demand>("demand");
        QTest::newRow("two of a figure owned once") << Demand{{100, 2}};
        // Figure 200 could be supplied, and is asked for first. A stock that took pieces line by
        // line without undoing them would lose one here.
        QTest::newRow("a figure not listed") << Demand{{200, 1}, {300, 1}};
        // Each line alone is covered by the single piece of figure 100. Only the sum of both
        // lines, two, exceeds it, so demands must be added up per figure before they are compared.
        QTest::newRow("one figure on two lines") << Demand{{100, 1}, {200, 1}, {100, 1}};
        // A demand with nothing in it is refused like an uncovered one; otherwise a formation
        // without lines would join the set without taking a piece.
        QTest::newRow("a formation without lines") << Demand{};
    }
    void formationsTheStockCannotCoverChangeNothing() {
        QFETCH(Demand, demand);
        FormationStock s;
        s.setUnits({stock(1, 100, 1), stock(2, 200, 3)});
        QCOMPARE(s.DoAddFormation(formation(5, 40), demand, NoLimits), Result::OutOfFigures);
        // Pieces, cost and entries are all checked, because a refused call must leave each of them
        // as it was.
        QCOMPARE(amounts(s), (QList<int>{1, 3}));
        QCOMPARE(s.mBuildCost, 0);
        QVERIFY(s.entries().isEmpty());
    }

    void piecesGoBackWhereTheyCameFrom() {
        FormationStock s;
        // Two collection rows of figure 100 (1 and 2 pieces), one of figure 200.
        s.setUnits({stock(1, 100, 1), stock(2, 100, 2), stock(3, 200, 2)});
        // The demand for two of figure 100 empties row 1 and takes the other piece from row 2, so
        // 1, 2, 2 becomes 0, 1, 1.
        QCOMPARE(s.DoAddFormation(formation(5, 40), {{100, 2}, {200, 1}}, NoLimits), Result::Added);
        QCOMPARE(amounts(s), (QList<int>{0, 1, 1}));
        // A single unit is tied to its own row. Row 2 has one piece left, so the first call
        // succeeds and the second is refused.
        QCOMPARE(s.DoAddUnit(2, NoLimits), Result::Added);
        QCOMPARE(s.DoAddUnit(2, NoLimits), Result::OutOfFigures);
        QCOMPARE(amounts(s), (QList<int>{0, 0, 1}));
        // Five for the formation and one for the unit make 6, and the cost is 40 + 10 = 50.
        QCOMPARE(s.mUnitCount, 6);
        QCOMPARE(s.mBuildCost, 50);
        // Dropping the formation gives back exactly what it took, row by row.
        QVERIFY(s.DoDropEntry(s.entries().first().key));
        // Row 2 shows one piece, not two, since the single unit still holds the other. Returning
        // pieces by figure instead of by row could put them on the wrong row.
        QCOMPARE(amounts(s), (QList<int>{1, 1, 2}));
        // The unit has moved up to first place now that the formation is gone, so first() names a
        // different entry than before.
        QVERIFY(s.DoDropEntry(s.entries().first().key));
        QCOMPARE(amounts(s), (QList<int>{1, 2, 2}));
        QCOMPARE(s.mUnitCount, 0);
        QCOMPARE(s.mBuildCost, 0);
        // A key that no entry has is reported with false.
        QVERIFY(!s.DoDropEntry(12345));
    }

    // setUnits replaces the list but not the entries. The free amount is what is owned less what
    // the entries hold, so a new list cannot hand out held pieces again.
    void aReloadKeepsTheSetsHoldings() {
        FormationStock s;
        s.setUnits({stock(1, 100, 2), stock(2, 200, 1)});
        QCOMPARE(s.DoAddFormation(formation(5, 40), {{100, 1}, {200, 1}}, NoLimits), Result::Added);
        QCOMPARE(s.DoAddUnit(1, NoLimits), Result::Added);
        // Another year lists only unit 2, then the full list again.
        s.setUnits({stock(2, 200, 1)});
        QCOMPARE(amounts(s), QList<int>{0});
        // A unit that is not in the current list counts as having no free piece.
        QCOMPARE(s.amt(1), 0);
        s.setUnits({stock(1, 100, 2), stock(2, 200, 1)});
        // Unit 1 owns two pieces, one held by the formation and one by the single unit. Unit 2's
        // only piece is in the formation, so both show zero although the list was loaded afresh.
        QCOMPARE(amounts(s), (QList<int>{0, 0}));
        QCOMPARE(s.DoAddUnit(1, NoLimits), Result::OutOfFigures);
        // The last entry is the single unit. Its piece returns to unit 1, while the formation
        // keeps the one it took there.
        QVERIFY(s.DoDropEntry(s.entries().last().key));
        QCOMPARE(amounts(s), (QList<int>{1, 0}));
    }

    // A stored set comes back whole: entries are restored without limits or
    // stock checks, and a formation takes only pieces no other entry holds.
    void restoredEntriesKeepTheStockHonest() {
        FormationStock s;
        // Only unit 2 is listed (the set's year); unit 1 of the same figure is from a later year.
        s.setUnits({stock(2, 100, 2)});
        // The whole collection is passed along with a restored formation, because its pieces may
        // come from rows that the current list leaves out.
        const QList<StockUnit> collection = {stock(1, 100, 1), stock(2, 100, 2), stock(3, 200, 1)};
        // The unit comes first and holds one of row 2's two pieces. The formation after it finds
        // one piece in row 1 and one in row 2, which together make its two of figure 100.
        s.RestoreUnit(collection[1]);
        s.RestoreFormation(formation(5, 40), {{100, 2}, {200, 1}}, collection);
        // A second one finds too few pieces and is kept all the same.
        s.RestoreFormation(formation(5, 40), {{100, 2}}, collection);
        QCOMPARE(s.entries().size(), 3);
        // All three entries count in full, the one without pieces too: 1 + 5 + 5 = 11 units and 10
        // + 40 + 40 = 90 points.
        QCOMPARE(s.mUnitCount, 11);
        QCOMPARE(s.mBuildCost, 90);
        QCOMPARE(s.entries()[1].takes, (Demand{{1, 1}, {2, 1}, {3, 1}}));
        // All three pieces of figure 100 are held by then, so this entry records no pieces at all.
        // Dropping it later would therefore give nothing back.
        QVERIFY(s.entries()[2].takes.isEmpty());
        QCOMPARE(amounts(s), QList<int>{0});
        // Dropping the unit frees its piece for the list.
        QVERIFY(s.DoDropEntry(s.entries().first().key));
        // The freed piece stays free; the formation that came up short does not claim it
        // afterwards.
        QCOMPARE(amounts(s), QList<int>{1});
        // The entries carry their year and side, so the window can mark them.
        StockUnit allied = stock(4, 300, 1);
        allied.side = 1;
        allied.year = 1944;
        s.RestoreUnit(allied);
        // The unit is from 1944 and on side 1, so a 1943 set of side 0 is wrong on both counts and
        // the mark names both.
        QCOMPARE(s.entries().last().fitFor(1943, 0).mark(1943, true), QStringLiteral("[after 1943, not Axis]"));
        QVERIFY(s.entries().last().fitFor(1945, 1).fits());
    }

    void listModelsShowStockFormationsAndTheSet() {
        FormationStock s;
        s.setUnits({stock(1, 100, 2, 30), stock(2, 200, 1, 5)});
        UnitStockModel units;
        BuiltListModel built;
        FormationTreeModel tree;
        // The testers are attached while the models are still empty, so they watch each load,
        // append and sort below and fail the test when a model's signals and its rows disagree.
        QAbstractItemModelTester t1(&units, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&built, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t3(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
        units.load(s);
        Formation f = formation(5, 40);
        // The line asks for 2 pieces of figure 100 at 20 points each, which the tree shows as "2x"
        // and as "(40)", the cost of the whole line.
        f.lines = {{1, 2, 100, QStringLiteral("Pike Tank"), 20, 1942}};
        tree.setFormations({f, formation(6, 10)});
        QCOMPARE(tree.index(0, 0).data().toString(), QStringLiteral("Ostmark Group 5"));
        QCOMPARE(tree.index(0, 0).data(TagRole + tags::FormationList::Kind).toString(), QStringLiteral("#"));
        const QModelIndex line = tree.index(0, 0, tree.index(0, 0));
        QCOMPARE(line.data().toString(), QStringLiteral("2x Pike Tank"));
        QCOMPARE(line.siblingAtColumn(1).data().toString(), QStringLiteral("(40)"));
        QCOMPARE(line.data(TagRole + tags::FormationList::FigureId).toLongLong(), 100);
        // Formation 6 costs 10 and formation 5 costs 40, so they change places. The child line
        // must move along with its formation to row 1.
        tree.sort(FormationTreeModel::Cost);
        QCOMPARE(tree.index(0, 0).data(TagRole + tags::FormationList::FormationId).toLongLong(), 6);
        QCOMPARE(tree.rowCount(tree.index(1, 0)), 1);

        // The unit is added before the formation, so the built list starts with the unit in row 0
        // and the formation in row 1 until it is sorted.
        QCOMPARE(s.DoAddUnit(2, NoLimits), Result::Added);
        QCOMPARE(s.DoAddFormation(f, {{100, 2}}, NoLimits), Result::Added);
        for (const BuiltEntry &e : s.entries())
            built.appendRow(e);
        // The amounts shown date from load, before anything was added. This step brings them up to
        // date, and unit 1 falls from 2 to 0.
        units.refreshAmounts(s);
        QCOMPARE(units.index(units.rowOfUnit(1), UnitStockModel::Amt).data().toString(), QStringLiteral("0"));
        QCOMPARE(built.index(1, 0).data(TagRole + tags::BuiltList::Units).toString(), QStringLiteral("5"));
        QCOMPARE(built.index(0, 0).data(TagRole + tags::BuiltList::FigureId).toLongLong(), 200);
        built.sort(BuiltListModel::Name); // formations before units
        QCOMPARE(built.index(0, 0).data(TagRole + tags::BuiltList::Kind).toString(), QStringLiteral("F"));
        // Unit 1 costs 30 and unit 2 costs 5, so descending order keeps unit 1 on top.
        units.sort(UnitStockModel::Cost, Qt::DescendingOrder);
        QCOMPARE(units.index(0, 0).data(TagRole + tags::FormationUnits::UnitId).toLongLong(), 1);
    }

    void storeReadsAndSavesFormationSets() {
        const QString catalogFile = fixture::makeCatalog(QDir(dir.path()), QStringLiteral("f.mdb"));
        const QString playerFile = fixture::makePlayer(QDir(dir.path()), QStringLiteral("f.pdb"));
        Database catalog, player;
        QVERIFY(catalog.open(catalogFile) && player.open(playerFile));
        QVERIFY(armylist::addFormations(catalog,
                                        {{1, "Ostmark", "Spearhead", 60, 0, 1940},
                                         {2, "Union", "Rifles", 40, 1, 1943},
                                         {3, "Alpine", "Guard", 30, 2, 1939},
                                         {4, "Ostmark", "Late", 90, 0, 1945}},
                                        {{1, 12, 2}, {1, 198, 1}, {1, 12, 1}, {1, 9999, 1}}));
        auto ids = [](const QList<Formation> &list) {
            QList<qint64> out;
            for (const Formation &f : list)
                out << f.id;
            return out;
        };
        // Of the four, number 2 is on the other side and number 4 is from 1945, too late for 1944.
        // Number 3 has side 2 and is listed for either side, as the second call shows.
        const QList<Formation> axis = FormationSetStore::Formations(catalog, true, 1944);
        QCOMPARE(ids(axis), (QList<qint64>{3, 1}));
        QCOMPARE(axis[1].lines.size(), 3); // the line of a figure missing from the catalog is not shown
        QCOMPARE(ids(FormationSetStore::Formations(catalog, false, 1945)), (QList<qint64>{3, 2}));
        // The demand keeps all four lines, including the figure that the catalog does not know.
        // Dropping it there would let a formation be added without one of its pieces.
        QCOMPARE(FormationSetStore::FormationDemand(catalog, 1).size(), 4);

        const qint64 pike = armylist::addUnit(player, {12, "Pike Tank", 1, 20, 1942, 3});
        armylist::addUnit(player, {13, "Rifle Squad", 2, 8, 1941, 1, false});
        const qint64 gun = armylist::addUnit(player, {199, "Mountain Gun", 3, 11, 1939, 1, false, true});
        // Army 1 is asked for. The squad of army 2 is left out, but the gun of army 3 comes along
        // because it is marked neutral.
        const QList<StockUnit> units = FormationSetStore::StockUnits(player, {1}, 1945);
        QCOMPARE(units.size(), 2); // the checked army and the neutral one
        // With no army checked nothing is listed, not even neutral units.
        QVERIFY(FormationSetStore::StockUnits(player, {}, 1945).isEmpty());

        FormationStock s;
        s.setUnits(units);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.DoAddUnit(pike, NoLimits), Result::Added);
        // The demand is given by hand and takes the only gun, which is why the single gun after it
        // is refused. Three tanks at 20 and the formation at 30 make the 90 points stored in the
        // header.
        QCOMPARE(s.DoAddFormation(axis[0], {{199, 1}}, NoLimits), Result::Added);
        QCOMPARE(s.DoAddUnit(gun, NoLimits), Result::OutOfFigures);
        battlesets::SetHeader header;
        header.name = QStringLiteral("Mountain Watch");
        header.value = s.mBuildCost;
        header.year = 1944;
        header.activeArmies = QStringLiteral("1");
        // A set id of 0 stores a new set, and the id it was given comes back in the result.
        const battlesets::SaveResult saved = FormationSetStore::SaveFormationSet(player, header, s.entries(), 0);
        QVERIFY2(saved.ok(), qPrintable(saved.error.message));
        // A unit added three times is three rows with Count 1.
        QCOMPARE(scalar(player, QStringLiteral("SELECT count(*) FROM FormationUnitsTable WHERE UnitID=%1 AND "
                                               "Count=1 AND IsFormation=0 AND FormationID=0")
                                    .arg(pike)),
                 3);
        const auto stored = FormationSetStore::LoadFormationSet(player, saved.id);
        QVERIFY(stored);
        QCOMPARE(stored->entries.size(), 4);
        // The formation was added last, so the stored set does not return in the order in which it
        // was built.
        QVERIFY(stored->entries[0].isFormation); // formations first
        QCOMPARE(stored->entries[0].formationId, 3);
        QCOMPARE(stored->header.value, 90);

        // Editing keeps the row id (and so anything attached to it).
        QCOMPARE(player.execute("CREATE TABLE FormationSetsComments (FormationSetID Integer, PlayDate Date, "
                                "Opponent Varchar, Comment VarChar)"),
                 0);
        QCOMPARE(player.execute(QStringLiteral("INSERT INTO FormationSetsComments VALUES (%1, '2008-01-01', "
                                               "NULL, NULL)")
                                    .arg(saved.id)),
                 0);
        // The first entry is one of the three tanks, which leaves two tanks and the formation,
        // three rows to store.
        QVERIFY(s.DoDropEntry(s.entries().first().key));
        const battlesets::SaveResult again = FormationSetStore::SaveFormationSet(player, header, s.entries(), saved.id);
        QVERIFY(again.ok());
        QCOMPARE(again.id, saved.id);
        QCOMPARE(scalar(player, "SELECT count(*) FROM FormationSetsTable"), 1);
        // The old rows are replaced. If the new ones were only added, there would be 4 + 3 = 7.
        QCOMPARE(scalar(player, "SELECT count(*) FROM FormationUnitsTable"), 3);
        QCOMPARE(
            scalar(player,
                   QStringLiteral("SELECT count(*) FROM FormationSetsComments WHERE FormationSetID=%1").arg(saved.id)),
            1);
        // An id without a set gives an empty result.
        QVERIFY(!FormationSetStore::LoadFormationSet(player, 999));
    }
};

// No window system is needed, since these tests use models and databases but draw nothing.
QTEST_GUILESS_MAIN(TestFormations)
#include "tst_formations.moc"
