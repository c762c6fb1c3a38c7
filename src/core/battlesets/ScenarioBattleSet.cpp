/*
 * Works out which side of a stored scenario a battle set is for, reads what the scenario fixes for
 * that side, loads the owned units that qualify, and fills a set at random up to a points limit.
 * ReadScenarioSide supplies the year, armies and figure ids that the two unit queries take as
 * arguments; both queries share one column list and one row reader. Draft works directly on the
 * lists object: the units must already be in its available list, pieces move out through
 * MoveHandlerDraft, and the totals wait until the loop has ended.
 */
#include "ScenarioBattleSet.h"

#include "BattleSetLists.h"
#include "SetHeaderStore.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QRandomGenerator>

// The draft's steps, for whoever wants to follow it; off unless enabled
// (QT_LOGGING_RULES="zorv.draft.info=true").
Q_LOGGING_CATEGORY(lcDraft, "zorv.draft", QtWarningMsg)

namespace zorv::battlesets::ScenarioBattleSet {

using store::Database;
using store::Statement;

namespace {

constexpr int SelectFromList = 1;
constexpr int PredefinedUnits = 2;

// Reads the columns by position, so the order here must match UnitColumns: 0 is FigureID and 5 is
// the rowid.
QList<BSUnitObject> readUnits(Statement &st) {
    QList<BSUnitObject> out;
    while (st.next())
        out.append(BSUnitObject(st.integer(0), st.text(1), st.toInt(2), st.toInt(3), st.text(4), st.integer(5),
                                st.toInt(6), st.toInt(7)));
    return out;
}

const QString UnitColumns =
    QStringLiteral("SELECT FigureID, Name, pieces, Cost, Year, rowid, SetBase, SetIndex FROM UnitsTable WHERE ");

} // namespace

SideChoice ChooseSide(int axisSetup, int alliedSetup) {
    if (axisSetup == SelectFromList && alliedSetup == SelectFromList)
        return {true, 0};
    // Any code other than 2 counts as picking here. Setups 1 and 2 give the Axis, 2 and 1 the
    // Allies; 2 and 2 falls through to the last line and gives the Allies.
    const bool axisPicks = axisSetup != PredefinedUnits;
    const bool alliesPick = alliedSetup != PredefinedUnits;
    if (axisPicks != alliesPick)
        return {false, axisPicks ? 0 : 1};
    return {false, axisSetup != SelectFromList ? 1 : 0};
}

std::optional<ScenarioSide> ReadScenarioSide(Database &player, qint64 scenarioId, int side, store::DbError *error) {
    if (error)
        *error = {};
    const bool axis = side == 0;
    Statement row = player.prepare(
        axis ? QStringLiteral("SELECT Year, AxisPoints, AxisUnitMax, AxisSetup, OpName FROM ScenarioTable WHERE "
                              "rowid=?1")
             : QStringLiteral("SELECT Year, AlliedPoints, AlliedUnitMax, AlliedSetup, OpName FROM ScenarioTable "
                              "WHERE rowid=?1"));
    row.bind(1, scenarioId);
    if (!row.next()) {
        // A missing scenario and a failed query both end here; the statement's own error is passed
        // on so that the caller can tell them apart.
        if (error)
            *error = row.error();
        return std::nullopt;
    }
    ScenarioSide s;
    s.year = row.text(0).trimmed().toInt();
    s.points = row.toInt(1);
    s.unitMax = row.toInt(2);
    s.setup = row.toInt(3);
    s.opName = KelvoPictureStuff::B64ToString(row.text(4));
    const QString axisValue = axis ? QStringLiteral("1") : QStringLiteral("0");
    Statement armies = player.prepare(
        QStringLiteral("SELECT ArmyID FROM ScenarioArmyList WHERE ScenarioID=?1 AND AXIS=%1").arg(axisValue));
    armies.bind(1, scenarioId);
    while (armies.next())
        s.armies << armies.integer(0);
    if (s.hasUnitList()) {
        Statement units = player.prepare(
            QStringLiteral("SELECT FigureID FROM ScenarioUnitsTable WHERE ScenarioID=?1 AND Axis=%1").arg(axisValue));
        units.bind(1, scenarioId);
        while (units.next())
            s.listedFigures << units.integer(0);
        if (!units.error().ok()) {
            if (error)
                *error = units.error();
            return std::nullopt;
        }
    }
    // A failed step ends the army loop just as the last row does, so the error is checked before
    // the side is returned; a partly read army list would otherwise pass for a complete one.
    if (!armies.error().ok()) {
        if (error)
            *error = armies.error();
        return std::nullopt;
    }
    return s;
}

QList<BSUnitObject> ScenarioUnits(Database &player, const QList<qint64> &armies, int year,
                                  const QList<qint64> &figureIds) {
    if (figureIds.isEmpty())
        return {};
    // The parentheses make the year and figure tests apply to both halves of the OR, since AND
    // binds tighter in SQL. Without armies only neutral units qualify.
    const QString armyTest = armies.isEmpty() ? QStringLiteral("IsNeutral=1")
                                              : QStringLiteral("(ArmyID IN (%1) OR IsNeutral=1)").arg(JoinIds(armies));
    Statement st = player.prepare(UnitColumns + QStringLiteral("%1 AND Year<=%2 AND FigureID IN (%3) ORDER BY "
                                                               "SetName, SetBase, SetIndex")
                                                    .arg(armyTest)
                                                    .arg(year)
                                                    .arg(JoinIds(figureIds)));
    return readUnits(st);
}

QList<BSUnitObject> DraftUnits(Database &player, const QList<qint64> &armies, int year,
                               const std::optional<QList<qint64>> &onlyFigures) {
    // No value in onlyFigures means no figure filter, while an empty list means that nothing may
    // be drafted. Unlike ScenarioUnits, this query lets neutral units in only through their own
    // ArmyID.
    if (armies.isEmpty() || (onlyFigures && onlyFigures->isEmpty()))
        return {};
    const QString figures =
        onlyFigures ? QStringLiteral(" AND FigureID IN (%1)").arg(JoinIds(*onlyFigures)) : QString();
    Statement st = player.prepare(UnitColumns + QStringLiteral("ArmyID IN (%1) AND Year<=%2%3 ORDER BY Cost DESC, "
                                                               "SetName, SetBase, SetIndex")
                                                    .arg(JoinIds(armies))
                                                    .arg(year)
                                                    .arg(figures));
    return readUnits(st);
}

int DraftLimit(const QString &pointsField) {
    // toInt gives 0 for text that is not a number or does not fit an int, so those cases get 2000
    // too, as does a negative number: "1500" gives 1500, "-5" gives 2000.
    const int value = pointsField.trimmed().toInt();
    return value > 0 ? value : 2000;
}

DraftResult Draft(BattleSetLists &lists, int pointsLimit, quint32 seed, int unitsLimit) {
    DraftResult result;
    const QList<BSUnitObject> &units = lists.available();
    const int last = int(units.size()) - 1;
    // The cost of all pieces not yet drafted, in 64 bits so that the products cannot overflow.
    // Negative costs and counts are held at 0 to keep them from cancelling others. It is 0 when
    // only free pieces are left, so a list of zero-cost units drafts nothing.
    qint64 value = 0;
    for (const BSUnitObject &u : units)
        value += qint64(std::max(u.mCost, 0)) * std::max(u.mCurrCount, 0);
    QRandomGenerator random(seed);
    qint64 current = 0;
    qint64 left = pointsLimit;
    // With a limit of 100 and a single unit of cost 60 with two pieces, value starts at 120. The
    // first piece leaves 40 points and a value of 60; the next scan finds nothing that fits and
    // gives up with one piece added.
    while (last >= 0 && value != 0 && left > 0 && result.added < unitsLimit) {
        left = pointsLimit - current;
        // bounded excludes its upper end, so i lies between 0 and last. Since last is taken once
        // before the loop, the available list has to keep its length while pieces move out.
        int i = int(random.bounded(quint32(last + 1)));
        int passes = 0;
        int found = -1;
        while (found < 0) {
            if (i > last) {
                // The first run off the end restarts at 0, the second gives up. With five units
                // and a start at 3, the scan compares 3 and 4, then 0 to 4.
                if (++passes == 1) {
                    qCInfo(lcDraft) << "## RESTARTED ##";
                    result.restarted = true;
                    i = 0;
                } else {
                    qCInfo(lcDraft) << "## GIVE UP ##";
                    result.gaveUp = true;
                    break;
                }
            }
            const BSUnitObject &u = units[i];
            if (passes > 0)
                qCInfo(lcDraft).noquote() << "#RST Compare '" + u.mName + "' Cost:" + QString::number(u.mCost) +
                                                 " mCurrCount=" + QString::number(u.mCurrCount) +
                                                 "pointsleft=" + QString::number(left);
            // A negative cost would make room instead of using it: never drafted.
            if (u.mCurrCount > 0 && u.mCost >= 0 && u.mCost <= left)
                found = i;
            else
                ++i;
        }
        if (found < 0)
            break;
        const BSUnitObject &u = units[found];
        // Copied before the move, so that the sums below use the price of the piece just added
        // whatever the move does to the entry.
        const int cost = u.mCost;
        qCInfo(lcDraft).noquote() << "#PRE# pointsleft=" + QString::number(left) +
                                         " bso.mCost=" + QString::number(cost) +
                                         " mCurrentCost=" + QString::number(current);
        qCInfo(lcDraft).noquote() << "## ADDED ## '" + u.mName + "'";
        current += cost;
        lists.MoveHandlerDraft(found);
        ++result.added;
        left -= cost;
        value -= cost;
        qCInfo(lcDraft).noquote() << "#POST# pointsleft=" + QString::number(left) +
                                         " bso.mCost=" + QString::number(cost) +
                                         " mCurrentCost=" + QString::number(current);
    }
    lists.RecalculateTotals();
    lists.RecalcAvail();
    return result;
}

} // namespace zorv::battlesets::ScenarioBattleSet
