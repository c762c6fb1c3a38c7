/*
 * Stores a scenario as one ScenarioTable row plus rows in four detail tables, and reads it back
 * into a ScenarioRecord. SaveScenario opens a transaction, writes the main row through
 * bindColumns, then lets storeSubData delete and rewrite the detail rows before it commits.
 * LoadScenario reads the main row first, then each side's armies, units and groups, then the map
 * cells. Detail rows carry the main row's rowid in ScenarioID. Names and long texts go through
 * StringToB64 when saved and B64ToString when loaded, while pictures and numbers are stored
 * without it.
 */
#include "ScenarioStore.h"

#include "ScenarioRules.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QHash>

namespace zorv::scenarios::ScenarioStore {

namespace K = KelvoPictureStuff;
using store::Database;
using store::DbError;
using store::Statement;

namespace {

// An empty picture string is stored as NULL, like an empty text.
QString nullIfEmpty(const QString &s) {
    return s.isEmpty() ? QString() : s;
}

// The statement's own error comes first, then the connection's. When neither holds one, code 1
// stands in, because SaveScenario goes on to commit when storeSubData returns an ok error.
DbError failure(Database &db, const Statement &st) {
    if (!st.error().ok())
        return st.error();
    return db.lastError().ok() ? DbError{1, QStringLiteral("The database refused the change.")} : db.lastError();
}

// Binds the columns shared by insert and update, in this order, from ?1.
void bindColumns(Statement &st, const ScenarioRecord &s) {
    // The numbers follow kColumns, so a new column needs its bind at the same place, and the
    // parameter 25 used by SaveScenario has to move up. Allied values precede axis ones from 14 to
    // 19, but opList is bound axis first. Year repeats the date's year and LoadScenario does not
    // read it.
    const ScenarioSideRecord &axis = s.sides[AxisSide];
    const ScenarioSideRecord &allies = s.sides[AlliedSide];
    st.bind(1, K::StringToB64(s.campaign))
        .bind(2, K::StringToB64(s.opName))
        .bind(3, QString::number(s.date.year()))
        .bind(4, s.date.toString(Qt::ISODate))
        .bind(5, K::StringToB64(s.location))
        .bind(6, K::StringToB64(s.background))
        .bind(7, s.turns)
        .bind(8, nullIfEmpty(s.scenarioPicture))
        .bind(9, nullIfEmpty(s.mapPicture))
        .bind(10, K::StringToB64(s.objective))
        .bind(11, K::StringToB64(s.historical))
        .bind(12, K::StringToB64(s.setupText))
        .bind(13, K::StringToB64(s.specialRules))
        .bind(14, allies.setup)
        .bind(15, axis.setup)
        .bind(16, allies.points)
        .bind(17, axis.points)
        .bind(18, allies.unitMax)
        .bind(19, axis.unitMax)
        .bind(20, s.setupFirst)
        .bind(21, s.initiativeFirst)
        .bind(22, s.northDegrees)
        .bind(23, axis.opList)
        .bind(24, allies.opList);
}

// A column's position is its parameter number, from Campain at 1 to AllOpList at 24. SaveScenario
// splits this text at a comma and one space, so the separators must keep that form, also where two
// literals join.
const QString kColumns = QStringLiteral(
    "Campain, OpName, Year, ScenarioDate, Location, Background, Turns, ScenarioPicture, MapPicture, Objective, "
    "Historical, Setup, SpecialRules, AlliedSetup, AxisSetup, AlliedPoints, AxisPoints, AlliedUnitMax, AxisUnitMax, "
    "SetupFirst, InitiativeFirst, NorthDegrees, AxOpList, AllOpList");

// Deleting first lets one path serve new and changed scenarios, and rows dropped from the record
// vanish. An error part way returns with the old rows already deleted, so this must run inside the
// caller's transaction.
DbError storeSubData(Database &db, const ScenarioRecord &s, qint64 id) {
    for (const char *table :
         {"ScenarioArmyList", "ScenarioUnitsTable", "ScenarioMapBuildTable", "ScenarioOpListTable"}) {
        Statement del = db.prepare(QStringLiteral("DELETE FROM %1 WHERE ScenarioID=?1").arg(QLatin1String(table)));
        del.bind(1, id);
        if (del.exec() != 0)
            return failure(db, del);
    }
    Statement army =
        db.prepare(QStringLiteral("INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (?1, ?2, ?3)"));
    Statement unit = db.prepare(
        QStringLiteral("INSERT INTO ScenarioUnitsTable (ScenarioID, FigureID, Axis, Count) VALUES (?1, ?2, ?3, ?4)"));
    for (int side = 0; side < SideCount; ++side) {
        for (qint64 armyId : s.sides[side].armies) {
            army.bind(1, id).bind(2, armyId).bind(3, AxisBooleanFromIndex(side));
            if (army.exec() != 0)
                return failure(db, army);
            // SQLite takes no new bindings on a stepped statement until it is reset.
            army.reset();
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        // The old unit rows are already gone by now, so saving a side in free unit selection also
        // drops units stored for it earlier.
        if (s.sides[side].setup <= FreeUnitSelection)
            continue;
        for (const ScenarioUnitRow &u : s.sides[side].units) {
            unit.bind(1, id).bind(2, u.figureId).bind(3, AxisBooleanFromIndex(side)).bind(4, u.count);
            if (unit.exec() != 0)
                return failure(db, unit);
            unit.reset();
        }
    }
    Statement cell = db.prepare(QStringLiteral("INSERT INTO ScenarioMapBuildTable (ScenarioID, BlockID, MapID, "
                                               "Flipped, MapName) VALUES (?1, ?2, ?3, ?4, ?5)"));
    for (const ScenarioMapRow &m : s.map) {
        cell.bind(1, id).bind(2, m.blockId).bind(3, m.mapId).bind(4, m.flipped).bind(5, K::StringToB64(m.name));
        if (cell.exec() != 0)
            return failure(db, cell);
        cell.reset();
    }
    Statement member = db.prepare(
        QStringLiteral("INSERT INTO ScenarioOpListTable (ScenarioID, GrpName, FigureID, GroupID, IndexOrder, Axis) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    for (int side = 0; side < SideCount; ++side) {
        // Members are listed group by group; each one's place counts from 0 within its group.
        QHash<int, int> nextIndex;
        for (const ScenarioGroupRow &g : s.sides[side].groups) {
            // Members with groupId 1, 1, 2, 1 get the places 0, 1, 0, 2. The hash is new for each
            // side, so equal group numbers on both sides count apart.
            const int index = nextIndex.value(g.groupId, 0);
            nextIndex[g.groupId] = index + 1;
            member.bind(1, id)
                .bind(2, K::StringToB64(g.name))
                .bind(3, g.figureId)
                .bind(4, g.groupId)
                .bind(5, index)
                .bind(6, AxisBooleanFromIndex(side));
            if (member.exec() != 0)
                return failure(db, member);
            member.reset();
        }
    }
    return {};
}

// Only the first ten characters are parsed, so 1944-06-06 00:00:00 still gives a date. Other text
// gives an invalid QDate, which the caller has to check.
QDate parseDate(const QString &stored) {
    return QDate::fromString(stored.trimmed().left(10), Qt::ISODate);
}

} // namespace

QString ReadCreator(Database &db) {
    Statement st = db.prepare(QStringLiteral("SELECT PlayerNick FROM PlayerInfoTable"));
    return st.next() ? st.text(0) : QString();
}

DbError SaveScenario(Database &db, const ScenarioRecord &s, qint64 &rowId) {
    store::Transaction tx(db);
    if (!tx.isActive())
        return db.lastError();
    qint64 id = rowId;
    if (id == 0) {
        Statement insert = db.prepare(QStringLiteral("INSERT INTO ScenarioTable (%1, Creator) VALUES (?1, ?2, ?3, ?4, "
                                                     "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                                                     "?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25)")
                                          .arg(kColumns));
        bindColumns(insert, s);
        insert.bind(25, ReadCreator(db));
        if (insert.exec() != 0)
            return failure(db, insert);
        // Read before storeSubData runs, whose own inserts change the connection's last row id.
        id = db.lastInsertRowId();
    } else {
        QString assignments;
        const QStringList columns = kColumns.split(QStringLiteral(", "));
        // Builds Campain=?1, OpName=?2 and so on to AllOpList=?24, matching bindColumns, which
        // leaves ?25 for the row id. Creator is not in kColumns, so it is left alone.
        for (int i = 0; i < columns.size(); ++i)
            assignments += QStringLiteral("%1%2=?%3").arg(i ? QStringLiteral(", ") : QString(), columns[i]).arg(i + 1);
        Statement update = db.prepare(QStringLiteral("UPDATE ScenarioTable SET %1 WHERE rowid=?25").arg(assignments));
        bindColumns(update, s);
        update.bind(25, id);
        // SQLite counts a matched row as changed even when its values stay the same, so 0 changes
        // after a good update means no row has this id.
        if (update.exec() != 0)
            return failure(db, update);
        // Deleted from the main window meanwhile: its detail rows must not be written without it.
        if (db.changes() == 0)
            return {1, QStringLiteral("The scenario is no longer in the player database.")};
    }
    if (DbError e = storeSubData(db, s, id); !e.ok())
        return e;
    if (tx.commit() != 0)
        return db.lastError();
    // An id handed out before the commit could name a row that was rolled back, and the next save
    // would try to update it.
    rowId = id;
    return {};
}

std::optional<ScenarioRecord> LoadScenario(Database &db, qint64 id, DbError *error) {
    // Ends the load on a database failure. As *error is cleared at the start, an empty result with
    // an ok error means there was no such row.
    auto fail = [&](const Statement &st) -> std::optional<ScenarioRecord> {
        if (error)
            *error = st.error().ok() ? db.lastError() : st.error();
        return std::nullopt;
    };
    if (error)
        *error = {};
    Statement row = db.prepare(QStringLiteral(
        "SELECT Campain, OpName, ScenarioDate, Location, Background, Objective, Historical, Setup, SpecialRules, "
        "Turns, AlliedSetup, AxisSetup, AlliedPoints, AxisPoints, AlliedUnitMax, AxisUnitMax, SetupFirst, "
        "InitiativeFirst, ScenarioPicture, MapPicture, NorthDegrees, Creator, AxOpList, AllOpList "
        "FROM ScenarioTable WHERE rowid=?1"));
    row.bind(1, id);
    // next() returns false at the end of the rows and on an error alike, so error() has to be
    // asked here and after each loop below.
    if (!row.next())
        return row.error().ok() ? std::nullopt : fail(row);
    ScenarioRecord s;
    // The indexes count from 0 in the SELECT above, whose order differs from kColumns: Turns is 9
    // here and parameter 7 when saved.
    s.campaign = K::B64ToString(row.text(0));
    s.opName = K::B64ToString(row.text(1));
    if (const QDate d = parseDate(row.text(2)); d.isValid())
        s.date = d;
    s.location = K::B64ToString(row.text(3));
    s.background = K::B64ToString(row.text(4));
    s.objective = K::B64ToString(row.text(5));
    s.historical = K::B64ToString(row.text(6));
    s.setupText = K::B64ToString(row.text(7));
    s.specialRules = K::B64ToString(row.text(8));
    s.turns = Rules::ClampTurns(row.toInt(9));
    s.sides[AlliedSide].setup = Rules::ClampChoice(row.toInt(10));
    s.sides[AxisSide].setup = Rules::ClampChoice(row.toInt(11));
    s.sides[AlliedSide].points = row.toInt(12);
    s.sides[AxisSide].points = row.toInt(13);
    s.sides[AlliedSide].unitMax = row.toInt(14);
    s.sides[AxisSide].unitMax = row.toInt(15);
    s.setupFirst = Rules::ClampChoice(row.toInt(16));
    s.initiativeFirst = Rules::ClampChoice(row.toInt(17));
    s.scenarioPicture = row.text(18);
    s.mapPicture = row.text(19);
    s.northDegrees = row.toInt(20);
    s.creator = row.text(21);
    s.sides[AxisSide].opList = row.boolean(22);
    s.sides[AlliedSide].opList = row.boolean(23);

    for (int side = 0; side < SideCount; ++side) {
        const int axis = AxisBooleanFromIndex(side) ? 1 : 0;
        ScenarioSideRecord &r = s.sides[side];
        // A row with IsNeutral=1 joins both sides, whatever its Axis value. Armies come back
        // sorted by ArmyID, not in the order they were saved.
        Statement armies = db.prepare(QStringLiteral("SELECT ArmyID FROM ScenarioArmyList WHERE ScenarioID=?1 AND "
                                                     "( Axis=%1 OR IsNeutral=1 ) ORDER BY ArmyID ")
                                          .arg(axis));
        armies.bind(1, id);
        while (armies.next())
            r.armies << armies.integer(0);
        if (!armies.error().ok())
            return fail(armies);
        Statement units = db.prepare(
            QStringLiteral("SELECT FigureID, Count FROM ScenarioUnitsTable WHERE ScenarioID=?1 AND Axis=%1").arg(axis));
        units.bind(1, id);
        while (units.next())
            r.units << ScenarioUnitRow{units.integer(0), units.toInt(1)};
        if (!units.error().ok())
            return fail(units);
        // Sorting by GroupID and then IndexOrder restores the member order that storeSubData
        // numbered within each group.
        Statement groups = db.prepare(QStringLiteral("SELECT GrpName, GroupID, FigureID FROM ScenarioOpListTable "
                                                     "WHERE ScenarioID=?1 AND Axis=%1 ORDER BY GroupID, IndexOrder")
                                          .arg(axis));
        groups.bind(1, id);
        while (groups.next())
            r.groups << ScenarioGroupRow{groups.toInt(1), K::B64ToString(groups.text(0)), groups.integer(2)};
        if (!groups.error().ok())
            return fail(groups);
    }
    Statement cells = db.prepare(
        QStringLiteral("SELECT BlockID, MapID, Flipped, MapName FROM ScenarioMapBuildTable WHERE ScenarioID=?1"));
    cells.bind(1, id);
    while (cells.next())
        s.map << ScenarioMapRow{cells.toInt(0), cells.integer(1), cells.boolean(2), K::B64ToString(cells.text(3))};
    if (!cells.error().ok())
        return fail(cells);
    return s;
}

} // namespace zorv::scenarios::ScenarioStore
