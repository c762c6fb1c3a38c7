// Battle sets: the counting of pieces and limits, moves between the available
// and the selected list (also across reloads), the list models, and saving.
#include "ArmyListData.h"

#include "battlesets/ArmyListModel.h"
#include "battlesets/AvailableUnitsModel.h"
#include "battlesets/BSUnitObject.h"
#include "battlesets/BattleSetLists.h"
#include "battlesets/BattleSetStore.h"
#include "battlesets/SelectedUnitsModel.h"
#include "common/ListRoles.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::battlesets;
using armylist::scalar;
using store::Database;
namespace K = zorv::KelvoPictureStuff;

namespace {

// The id fills several arguments: unit(7, ...) passes 70 first, then 7 as the unit's id and again
// as its number, which GetRow() shows as (60/7). The name goes in encoded and is read back plain
// from mName.
BSUnitObject unit(qint64 id, int cost, int owned, const QString &name = QStringLiteral("Unit"), int year = 1942) {
    return BSUnitObject(id * 10, K::StringToB64(name), owned, cost, QString::number(year), id, int(id), 60);
}

// available + selected = owned for every unit offered, and the totals agree.
bool countsAgree(const BattleSetLists &lists, const QList<BSUnitObject> &owned) {
    for (const BSUnitObject &o : owned) {
        const BSUnitObject *a = lists.availableUnit(o.mID);
        const BSUnitObject *s = lists.selectedUnit(o.mID);
        // A unit without an available row is passed over, because a reload may leave it out. A
        // missing selected row counts as 0, so 5 owned with none selected needs 5 available.
        if (a && a->mCurrCount + (s ? s->mCurrCount : 0) != o.mRealCount)
            return false;
        if (s && s->mCurrCount < 1)
            return false;
    }
    // The totals are summed afresh from the selected list, so a running total that missed a move
    // or a removal shows up here.
    int cost = 0, units = 0;
    for (const BSUnitObject &s : lists.selected()) {
        cost += s.GetCalcCost();
        units += s.mCurrCount;
    }
    return cost == lists.mCurrentCost && units == lists.mCurrentUnits;
}

} // namespace

// The tests work at three levels: single BSUnitObject counts, BattleSetLists with the models fed
// from it, and BattleSetStore on real database files. The list tests need no database. The store
// tests each call open() with their own name, because all of them share one temporary directory
// and must not meet each other's rows.
class TestBattleSets : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Keeps the two connections of one test together, so both last as long as the pointer that
    // open() returns.
    struct Files {
        Database player, catalog;
    };
    // A catalog with the small fixture and a player database with no units.
    std::unique_ptr<Files> open(const QString &name) {
        auto f = std::make_unique<Files>();
        const QString catalog = fixture::makeCatalog(QDir(dir.path()), name + QStringLiteral(".mdb"));
        const QString player = fixture::makePlayer(QDir(dir.path()), name + QStringLiteral(".pdb"));
        // Any failure, in making a file or in opening it, ends in a null pointer, so each caller
        // checks the result with QVERIFY before using it.
        if (catalog.isEmpty() || player.isEmpty() || !f->catalog.open(catalog) || !f->player.open(player))
            return nullptr;
        return f;
    }

private slots:
    // Qt Test runs this first and skips the test functions if it fails, so none of them works with
    // a missing directory.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void addAmountStopsAtTheFirstLimit_data() {
        QTest::addColumn<int>("cost");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("unitsLimit");
        QTest::addColumn<int>("pointsLimit");
        QTest::addColumn<int>("currentCost");
        QTest::addColumn<int>("currentUnits");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("costFailed");
        QTest::addColumn<bool>("unitsFailed");
        // 90 + 20 = 110 is over 100, so not even one piece goes in.
        QTest::newRow("20 points over 100 with 90 taken") << 20 << 1 << 2000 << 100 << 90 << 3 << 0 << true << false;
        QTest::newRow("10 points fits 100 with 90 taken") << 10 << 1 << 2000 << 100 << 90 << 3 << 1 << false << false;
        // The 40 points left hold two pieces at 20. The third would make 120, so a partial add
        // still reports the failure.
        QTest::newRow("all of 5 at 20 with 40 left") << 20 << 5 << 2000 << 100 << 60 << 3 << 2 << true << false;
        // 8 + 2 reaches the 10 units allowed and the third piece is refused, while the cost of 10
        // is far below 2000.
        QTest::newRow("units limit cuts short") << 5 << 4 << 10 << 2000 << 0 << 8 << 2 << false << true;
        // One more piece would break both limits, 95 + 10 = 105 points and 3 + 1 = 4 units, yet
        // only the cost flag is set.
        QTest::newRow("points tested before units") << 10 << 1 << 3 << 100 << 95 << 3 << 0 << true << false;
        // 80 + 2 * 10 = 100 points and 3 + 2 = 5 units: reaching a limit is allowed, only passing
        // it fails.
        QTest::newRow("exactly at both limits") << 10 << 2 << 5 << 100 << 80 << 3 << 2 << false << false;
        // A cost of 0 still fits when all 100 points are used, so the units limit is what stops
        // the third piece.
        QTest::newRow("free units still count") << 0 << 3 << 2 << 100 << 100 << 0 << 2 << false << true;
        QTest::newRow("nothing asked") << 10 << 0 << 2000 << 2000 << 0 << 0 << 0 << false << false;
    }
    void addAmountStopsAtTheFirstLimit() {
        QFETCH(int, cost);
        QFETCH(int, amount);
        QFETCH(int, unitsLimit);
        QFETCH(int, pointsLimit);
        QFETCH(int, currentCost);
        QFETCH(int, currentUnits);
        // The clone owns 0 pieces, so the 9 given here does not bound the add. It stands for an
        // entry in the selected list.
        BSUnitObject u = unit(1, cost, 9).Clone();
        // Starting from 1 instead of 0 shows that addAmount() adds to the count and does not
        // overwrite it.
        u.mCurrCount = 1;
        const int added = u.addAmount(amount, unitsLimit, pointsLimit, currentCost, currentUnits);
        QTEST(added, "added");
        QCOMPARE(u.mCurrCount, 1 + added);
        QTEST(u.mAddFailedCost, "costFailed");
        QTEST(u.mAddFailedUnits, "unitsFailed");
        QCOMPARE(u.addFailed(), u.mAddFailedCost || u.mAddFailedUnits);
    }

    void unitObjectKeepsItsOwnedPieces() {
        BSUnitObject u = unit(7, 12, 3, QStringLiteral(" Pike Tank "));
        QCOMPARE(u.mName, QStringLiteral("Pike Tank"));
        QCOMPARE(u.GetRow(), QStringLiteral("(60/7) Pike Tank"));
        // Without the clamp the count would be 3 + 5 = 8.
        u.decrementby(-5); // giving back more than was taken never exceeds the owned pieces
        QCOMPARE(u.mCurrCount, 3);
        u.decrementby(2);
        QCOMPARE(u.CurrString(), QStringLiteral("1"));
        // A clone keeps identity and name but drops both counts, so a unit enters the selected
        // list with nothing taken yet.
        const BSUnitObject c = u.Clone();
        QCOMPARE(c.mRealCount, 0);
        QCOMPARE(c.mCurrCount, 0);
        QVERIFY(c.IAm(7));
        QCOMPARE(c.mName, u.mName);
        // A selected object (owned 0) is not held back by the clamp.
        BSUnitObject s = c;
        s.decrementby(-4);
        QCOMPARE(s.mCurrCount, 4);
    }

    void emptyOrZeroLimitMeans2000() {
        // An unset field thus gives a high ceiling and not a limit of 0, which would refuse every
        // unit that costs points.
        QCOMPARE(BattleLimits::fromField(QString()), 2000);
        QCOMPARE(BattleLimits::fromField(QStringLiteral("0")), 2000);
        QCOMPARE(BattleLimits::fromField(QStringLiteral("150")), 150);
    }

    void movesKeepPiecesAndTotalsInStep() {
        const QList<BSUnitObject> owned{unit(1, 20, 5), unit(2, 10, 2), unit(3, 7, 1)};
        BattleSetLists lists;
        QVERIFY(lists.LoadUnitsArray(owned));
        // The units limit comes first, then the points limit. With 2000 units allowed, only points
        // can stop a move in this test.
        const BattleLimits limits{2000, 100};
        // An amount of -1 asks for every available piece. Five at 20 land exactly on the limit.
        QCOMPARE(lists.MoveHandler(1, -1, limits).added, 5); // 100 points
        QVERIFY(countsAgree(lists, owned));
        // The set already stands at 100, so one more piece at 10 would make 110.
        MoveOutcome refused = lists.MoveHandler(2, 1, limits);
        QCOMPARE(refused.added, 0);
        QVERIFY(refused.stoppedByPoints);
        QVERIFY(!lists.selectedUnit(2)); // no empty selected entry is left behind
        // Taking two pieces out brings the set down to 60 points and makes room for the next move.
        QVERIFY(lists.RemoveHandler(1, 2));
        QCOMPARE(lists.availableUnit(1)->mCurrCount, 2);
        // Two pieces at 10 bring 60 to 80, still under 100, so the stock and not the limit cuts
        // the 5 asked down to 2.
        QCOMPARE(lists.MoveHandler(2, 5, limits).added, 2); // only what is available
        QVERIFY(countsAgree(lists, owned));
        QCOMPARE(lists.mCurrentCost, 80);
        QCOMPARE(lists.mCurrentUnits, 5);
        // This total covers what is still on offer: two pieces of unit 1 and one of unit 3. Unit 2
        // has none left and adds nothing.
        QCOMPARE(lists.mCurrAvailCost, 2 * 20 + 7);
        // The last piece out removes the unit and gives every owned piece back.
        QVERIFY(lists.RemoveHandler(2, 1));
        QVERIFY(lists.RemoveHandler(2, 1));
        QVERIFY(!lists.selectedUnit(2));
        QCOMPARE(lists.availableUnit(2)->mCurrCount, 2);
        // As with moves, -1 means every piece.
        QVERIFY(lists.RemoveHandler(1, -1));
        QVERIFY(lists.selected().isEmpty());
        QCOMPARE(lists.mCurrentCost, 0);
        QCOMPARE(lists.mCurrentUnits, 0);
        QVERIFY(!lists.RemoveHandler(3, 1)); // not in the set
        // An id that is in neither list gives an outcome with nothing added.
        QCOMPARE(lists.MoveHandler(99, 1, limits).added, 0);
    }

    void reloadsNeverOfferMoreThanOwned() {
        const BSUnitObject tank = unit(1, 20, 3, QStringLiteral("Tank"), 1944);
        const BSUnitObject scout = unit(2, 5, 2, QStringLiteral("Scout"), 1940);
        BattleSetLists lists;
        lists.LoadUnitsArray({tank, scout});
        // The empty braces pass default limits, which leave room for these two pieces.
        lists.MoveHandler(1, 2, {});
        // Another year leaves the tank out of the available units ...
        lists.LoadUnitsArray({scout});
        QVERIFY(!lists.availableUnit(1));
        QCOMPARE(lists.selectedUnit(1)->mCurrCount, 2);
        // ... and bringing it back offers only the piece that is not in the set.
        lists.LoadUnitsArray({tank, scout});
        // The count offered is worked out again on each load: 3 owned less 2 in the set leaves 1.
        QCOMPARE(lists.availableUnit(1)->mCurrCount, 1);
        QVERIFY(countsAgree(lists, {tank, scout}));
        QCOMPARE(lists.MoveHandler(1, -1, {}).added, 1);
        QCOMPARE(lists.availableUnit(1)->mCurrCount, 0);
        // A selected unit whose available row has gone can still be taken out.
        lists.LoadUnitsArray({scout});
        // With no available row to give the piece back to, the removal has to work on the selected
        // list alone: 3 - 1 = 2.
        QVERIFY(lists.RemoveHandler(1, 1));
        QCOMPARE(lists.selectedUnit(1)->mCurrCount, 2);
        QVERIFY(lists.RemoveHandler(1, -1));
        QVERIFY(lists.selected().isEmpty());
        lists.LoadUnitsArray({tank, scout});
        // Pieces taken out while the row was missing are not lost, because the load counts 3 owned
        // less 0 selected.
        QCOMPARE(lists.availableUnit(1)->mCurrCount, 3);
        // An empty load changes nothing.
        QVERIFY(!lists.LoadUnitsArray({}));
        QCOMPARE(lists.available().size(), 2);
    }

    void storedUnitsComeBackIntoTheSet() {
        BattleSetLists lists;
        lists.LoadUnitsArray({unit(1, 20, 3), unit(2, 5, 1)});
        // Unit 9 is in the collection but not among the loaded units (another
        // year or side); unit 7 is no longer in the collection.
        const auto gone = lists.LoadStoredUnits({{2, 1}, {7, 4}, {9, 2}, {1, 5}}, {unit(9, 4, 6)});
        // Unit 7 is in neither the loaded units nor the extra list, so it is handed back with its
        // stored count and stays out of the set. Unit 9 is found through the extra list.
        QCOMPARE(gone, (QList<QPair<qint64, int>>{{7, 4}}));
        QCOMPARE(lists.selected().size(), 3);
        // The stored order is 2, 7, 9, 1. Dropping 7 closes the gap and the rest keep their
        // places.
        QCOMPARE(lists.selected()[0].mID, 2); // the stored order
        QCOMPARE(lists.selected()[1].mID, 9);
        QCOMPARE(lists.selectedUnit(9)->mCurrCount, 2);
        QVERIFY(!lists.availableUnit(9)); // kept in the set, not offered
        // Five stored pieces of a unit now owned three times: nothing more is offered.
        QCOMPARE(lists.selectedUnit(1)->mCurrCount, 5);
        // 3 owned less 5 selected would be -2, so the offer is held at 0.
        QCOMPARE(lists.availableUnit(1)->mCurrCount, 0);
        // One piece at 5, two at 4 and five at 20. The stored count is charged in full, even
        // beyond the pieces owned.
        QCOMPARE(lists.mCurrentCost, 5 + 8 + 100);
    }

    void dragOrderIsTheSetOrder() {
        BattleSetLists lists;
        lists.LoadUnitsArray({unit(1, 1, 1), unit(2, 1, 1), unit(3, 1, 1)});
        for (qint64 id : {1, 2, 3})
            lists.MoveHandler(id, 1, {});
        // 42 is not in the set and is ignored. Unit 2 is not named, so it follows the named ones
        // and is not dropped.
        lists.DragListSync({3, 1, 42});
        QList<qint64> order;
        for (const BSUnitObject &s : lists.selected())
            order << s.mID;
        QCOMPARE(order, (QList<qint64>{3, 1, 2}));
    }

    void listModelsShowTheLists() {
        BattleSetLists lists;
        // Two units share the name Alpha and two share the cost 20, so sorting by either column
        // has a tie to break.
        lists.LoadUnitsArray({unit(1, 20, 2, QStringLiteral("Beta")), unit(2, 8, 1, QStringLiteral("Alpha")),
                              unit(3, 20, 4, QStringLiteral("Alpha"))});
        AvailableUnitsModel available;
        SelectedUnitsModel selected;
        // The testers check each model while it changes and fail the test if its signals and rows
        // disagree. They are declared after the models and so are destroyed before them.
        QAbstractItemModelTester t1(&available, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&selected, QAbstractItemModelTester::FailureReportingMode::QtTest);
        available.setUnits(lists.available());
        lists.MoveHandler(1, 1, {});
        // The models are fed by hand: after a move the new counts go to the available model
        // through updateCounts() and the whole selected list through sync().
        available.updateCounts(lists.available());
        selected.sync(lists.selected());
        QCOMPARE(available.index(0, AvailableUnitsModel::Count).data().toString(), QStringLiteral("1"));
        QCOMPARE(available.index(0, 0).data(TagRole + tags::BattleUnits::UnitId).toLongLong(), 1);
        QCOMPARE(available.index(0, 1).data(CellTagRole).toLongLong(), 1);
        // The cell tag depends on the column. Column 0 carries the first constructor argument, 1 *
        // 10 for this unit, while column 1 above gives 1.
        QCOMPARE(available.index(0, 0).data(CellTagRole).toLongLong(), 10);
        QCOMPARE(selected.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cnt"));
        QCOMPARE(selected.index(0, SelectedUnitsModel::Year).data().toString(), QStringLiteral("1942"));
        QCOMPARE(selected.index(0, SelectedUnitsModel::Count).data().toString(), QStringLiteral("1"));
        // Name: ties by cost, then year and count; other columns: the number, then the name.
        available.sort(AvailableUnitsModel::Name);
        // Both Alphas come before Beta, and the one costing 8 goes ahead of the one costing 20.
        QCOMPARE(available.unitId(0), 2);
        QCOMPARE(available.unitId(1), 3);
        available.sort(AvailableUnitsModel::Cost, Qt::DescendingOrder);
        // Units 1 and 3 tie at 20 points. Descending order turns the name tie round as well, so
        // Beta leads.
        QCOMPARE(available.unitId(0), 1);
        available.sort(AvailableUnitsModel::Cost);
        QCOMPARE(available.unitId(1), 3); // 20 points: Alpha before Beta
        // A reload keeps the user's sort.
        available.setUnits(lists.available());
        // Unit 1 was in row 0 before any sorting, so finding unit 2 there shows that the cost
        // order was applied to the new rows too.
        QCOMPARE(available.unitId(0), 2);
        lists.RemoveHandler(1, -1);
        selected.sync(lists.selected());
        QCOMPARE(selected.rowCount(), 0);
    }

    void armyListOffersNeutralArmiesToBothSides() {
        auto f = open(QStringLiteral("armies"));
        QVERIFY(f);
        armylist::addUnit(f->player, {12, "Pike Tank", 1, 20, 1942, 1, true});
        armylist::addUnit(f->player, {13, "Rifle Squad", 2, 8, 1941, 1, false});
        // This unit has false for its side like the one before, but its last field is set, and
        // that puts army 3 in both lists below.
        armylist::addUnit(f->player, {199, "Mountain Gun", 3, 11, 1939, 1, false, true});
        armylist::addUnit(f->player, {500, "Lost Army", 77, 1, 1939, 1, true}); // not in the catalog
        // Reducing the choices to their ids lets the checks cover the order as well as the
        // members.
        auto ids = [](const QList<BattleSetStore::ArmyChoice> &armies) {
            QList<qint64> out;
            for (const auto &a : armies)
                out << a.armyId;
            return out;
        };
        QCOMPARE(ids(BattleSetStore::ArmiesOfSide(f->player, f->catalog, true)), (QList<qint64>{1, 3}));
        QCOMPARE(ids(BattleSetStore::ArmiesOfSide(f->player, f->catalog, false)), (QList<qint64>{2, 3}));
        ArmyListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setArmies(BattleSetStore::ArmiesOfSide(f->player, f->catalog, true));
        // Armies start out checked, so a fresh list selects them all.
        QCOMPARE(model.checkedIds(), (QList<qint64>{1, 3}));
        QVERIFY(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.checkedIds(), QList<qint64>{3});
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Alpine Corps"));
    }

    void availableUnitsFollowArmiesAndYear() {
        auto f = open(QStringLiteral("units"));
        QVERIFY(f);
        // The higher set number 5 is added before the 2 below, so the order checked later cannot
        // come from the order of insertion.
        const qint64 late = armylist::addUnit(f->player, {12, "Late", 1, 20, 1944, 2, true, false, 5});
        const qint64 early = armylist::addUnit(f->player, {198, "Early", 1, 7, 1940, 3, true, false, 2});
        armylist::addUnit(f->player, {13, "Other", 2, 8, 1941, 1, false});
        // The year is an upper bound that includes itself: 1944 takes the units of 1940 and 1944.
        // Army 2 is not asked for, so its unit stays out.
        QList<BSUnitObject> units = BattleSetStore::AvailableUnits(f->player, {1}, 1944);
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].mID, early); // by set number
        QCOMPARE(units[1].mID, late);
        QCOMPARE(units[1].mName, QStringLiteral("Late"));
        QCOMPARE(units[1].mRealCount, 2);
        QCOMPARE(units[1].mCost, 20);
        // One year less drops the unit of 1944.
        QCOMPARE(BattleSetStore::AvailableUnits(f->player, {1}, 1943).size(), 1);
        // No armies means no units, not units of every army.
        QVERIFY(BattleSetStore::AvailableUnits(f->player, {}, 1945).isEmpty());
    }

    void savingANewSetAndEditingItKeepsItsIdAndHistory() {
        auto f = open(QStringLiteral("save"));
        QVERIFY(f);
        SetHeader header;
        header.isAxis = true;
        header.name = QStringLiteral("  Iron Fist  ");
        header.tactics = QStringLiteral("Flank left.");
        header.value = 120;
        header.year = 1943;
        header.activeArmies = QStringLiteral("1,3");
        // The id 0 asks for a new set. The units are deliberately not in id order, so reading them
        // back also tests that their order is stored.
        const SaveResult first = BattleSetStore::SaveBattleSet(f->player, header, {{4, 2}, {2, 1}, {9, 3}}, 0);
        QVERIFY2(first.ok(), qPrintable(first.error.message));
        QCOMPARE(first.id, scalar(f->player, "SELECT rowid FROM BattleSetsTable"));
        QCOMPARE(scalar(f->player, "SELECT count(*) FROM BattleSetsTable"), 1);
        // The report is tied to the set's id before the edit, so a save that gave the set another
        // id would leave the report behind.
        QVERIFY(
            BattleSetStore::SaveBattleReport(f->player, first.id, QDate(2007, 5, 1), "Hans", "Lost the bridge").ok());

        const auto stored = BattleSetStore::LoadBattleSet(f->player, first.id);
        QVERIFY(stored);
        QCOMPARE(stored->header.name, QStringLiteral("Iron Fist")); // stored without the blanks
        QCOMPARE(stored->header.tactics, QStringLiteral("Flank left."));
        QCOMPARE(stored->header.activeArmies, QStringLiteral("1,3"));
        QCOMPARE(stored->units, (QList<QPair<qint64, int>>{{4, 2}, {2, 1}, {9, 3}}));

        header.name = QStringLiteral("Iron Fist II");
        header.value = 90;
        // Passing the existing id edits that set. Unit 2 is left out and the order changes, so the
        // earlier unit rows must be replaced and not added to.
        const SaveResult again = BattleSetStore::SaveBattleSet(f->player, header, {{9, 1}, {4, 2}}, first.id);
        QVERIFY(again.ok());
        QCOMPARE(again.id, first.id);
        QCOMPARE(scalar(f->player, "SELECT count(*) FROM BattleSetsTable"), 1);
        QCOMPARE(BattleSetStore::LoadBattleSet(f->player, first.id)->units,
                 (QList<QPair<qint64, int>>{{9, 1}, {4, 2}}));
        const auto reports = BattleSetStore::BattleReports(f->player, first.id);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].date, QStringLiteral("2007-05-01"));
        QCOMPARE(reports[0].opponent, QStringLiteral("Hans"));
        QCOMPARE(reports[0].comment, QStringLiteral("Lost the bridge"));

        // A set disbanded while it was being edited is saved as a new one.
        QCOMPARE(f->player.execute(QStringLiteral("DELETE FROM BattleSetsTable WHERE rowid=%1").arg(first.id)), 0);
        // The id passed here no longer has a row. An update alone would change nothing, so the
        // save has to insert the set again.
        const SaveResult revived = BattleSetStore::SaveBattleSet(f->player, header, {{9, 1}}, first.id);
        QVERIFY(revived.ok());
        QCOMPARE(scalar(f->player, "SELECT count(*) FROM BattleSetsTable"), 1);
        // SQLite may hand out the same rowid once the table is empty. Unit rows of the earlier set
        // still kept under it would raise this count above 1.
        QCOMPARE(scalar(f->player,
                        QStringLiteral("SELECT count(*) FROM BattleUnitsTable WHERE BattleSetID=%1").arg(revived.id)),
                 1);
    }

    void aFailedSaveLeavesTheStoredSetAsItWas() {
        auto f = open(QStringLiteral("fail"));
        QVERIFY(f);
        SetHeader header;
        header.name = QStringLiteral("Kept");
        const SaveResult first = BattleSetStore::SaveBattleSet(f->player, header, {{1, 1}}, 0);
        QVERIFY(first.ok());
        // The unit rows can no longer be written: the whole save goes back.
        QCOMPARE(f->player.execute("CREATE TRIGGER refuse BEFORE INSERT ON BattleUnitsTable BEGIN "
                                   "SELECT RAISE(ABORT, 'disk says no'); END"),
                 0);
        header.name = QStringLiteral("Changed");
        // In SQLite, RAISE(ABORT) undoes only the failing insert. Changes made earlier in the save
        // go back only if its transaction is rolled back.
        const SaveResult failed = BattleSetStore::SaveBattleSet(f->player, header, {{2, 5}}, first.id);
        QVERIFY(!failed.ok());
        // The database's own message must reach the caller, so that the reason for the failure can
        // be shown.
        QVERIFY(failed.error.message.contains("disk says no"));
        QCOMPARE(BattleSetStore::LoadBattleSet(f->player, first.id)->header.name, QStringLiteral("Kept"));
        QCOMPARE(BattleSetStore::LoadBattleSet(f->player, first.id)->units, (QList<QPair<qint64, int>>{{1, 1}}));
        // The same failure with id 0: a new set must not remain as a header without units, so the
        // table still holds one row.
        const SaveResult fresh = BattleSetStore::SaveBattleSet(f->player, header, {{2, 5}}, 0);
        QVERIFY(!fresh.ok());
        QCOMPARE(scalar(f->player, "SELECT count(*) FROM BattleSetsTable"), 1);
    }

    void statColumnsPreferOwnStatsOnlyWhenOn() {
        auto f = open(QStringLiteral("stats"));
        QVERIFY(f);
        // The id returned here is the key for the unit's own stats row and for looking up its
        // columns below.
        const qint64 id = armylist::addUnit(f->player, {12, "Pike Tank", 1, 20, 1942, 1});
        QCOMPARE(f->player.execute(
                     QStringLiteral("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, "
                                    "AT1, AT2, AT3, SACount) VALUES (%1, '9', 1, 1, '1', '1', '1', '1', '1', '1', 0)")
                         .arg(id)),
                 0);
        const QList<BSUnitObject> units = BattleSetStore::AvailableUnits(f->player, {1}, 1945);
        // With the flag on, the speed of 9 from the row just inserted wins over the catalog's 4.
        QCOMPARE(BattleSetStore::UnitStatColumns(f->player, f->catalog, true, units).value(id)[0], QStringLiteral("9"));
        const auto catalog = BattleSetStore::UnitStatColumns(f->player, f->catalog, false, units).value(id);
        QCOMPARE(catalog[0], QStringLiteral("4")); // the figure's speed
        // The unit's own AI2 is 1, so the empty text can only come from the catalog. It is passed
        // on as it is, not replaced by a number.
        QCOMPARE(catalog[4], QStringLiteral(""));  // AI2 as stored
        QCOMPARE(catalog[8], QStringLiteral("6")); // AT3
    }
};

// The models need only Qt Core, so the tests run without a display.
QTEST_GUILESS_MAIN(TestBattleSets)
#include "tst_battlesets.moc"
