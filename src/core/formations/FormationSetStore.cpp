/*
 * Runs the queries behind the formation set builder and saves its sets. Owned units and stored
 * sets are in the player database, formations and their lines in the catalog. Two shared readers
 * turn result rows into StockUnit and Formation values, and each depends on the column order of
 * its SELECT. A stored set holds only ids for its entries, so names and costs have to be looked up
 * again after loading; CollectionUnits and FormationsById take such ids.
 */
#include "FormationSetStore.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace zorv::formations::FormationSetStore {

namespace K = KelvoPictureStuff;
using battlesets::SaveResult;

namespace {

// Prefers the statement's own error, then the database's. If neither reports one, a general
// message with code 1 is returned, so a failed step still carries a text.
store::DbError failure(store::Database &db, const store::Statement &st) {
    if (!st.error().ok())
        return st.error();
    return db.lastError().ok() ? store::DbError{1, QStringLiteral("The formation set could not be written.")}
                               : db.lastError();
}

} // namespace

namespace {

// readStock fetches these columns by position, so a change of order has to be made in both places.
// The text ends in WHERE for the caller to add its condition.
const QString StockColumns =
    QStringLiteral("SELECT FigureID, Name, pieces, Cost, Year, rowid, IsAxis, IsNeutral FROM UnitsTable WHERE ");

QList<StockUnit> readStock(store::Statement &st) {
    QList<StockUnit> out;
    while (st.next()) {
        StockUnit u;
        u.figureId = st.integer(0);
        u.name = K::B64ToString(st.text(1));
        u.owned = st.toInt(2);
        u.cost = st.toInt(3);
        u.year = st.toInt(4);
        u.unitId = st.integer(5);
        // The neutral flag outranks the Axis flag: a row with both set gets side 2. With neither
        // set it is Allied, side 1.
        u.side = st.boolean(7) ? 2 : (st.boolean(6) ? 0 : 1);
        out.append(u);
    }
    return out;
}

// Formations of the catalog with their lines; where is the statement's condition.
QList<Formation> readFormations(store::Database &catalog, const QString &where) {
    QList<Formation> out;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT Nationality, Name, Year, Cost, Rowid, Side FROM FormationsTable WHERE %1 ORDER BY "
                       "Nationality")
            .arg(where));
    // Prepared once and run again for each formation. The join leaves out a line whose figure has
    // no row in FigureTable, whereas FormationDemand reads the lines without a join and still
    // counts it.
    store::Statement lines = catalog.prepare(
        QStringLiteral("SELECT t1.rowid, t1.Amount, t1.FigureID, t2.FigureName, t2.FigureCost, t2.HistoryYear FROM "
                       "FormationLineTable t1, FigureTable t2 WHERE t1.FormationID=?1 AND t2.rowid=t1.FigureID "
                       "ORDER BY t2.FigureName"));
    while (st.next()) {
        Formation f;
        f.nationality = K::B64ToString(st.text(0));
        f.name = K::B64ToString(st.text(1));
        f.year = st.toInt(2);
        f.cost = st.toInt(3);
        f.id = st.integer(4);
        const int side = st.toInt(5);
        // A stored side other than 0 or 1 is read as neutral, so the rest of the builder meets
        // only 0, 1 and 2.
        f.side = side == 0 || side == 1 ? side : 2;
        lines.bind(1, f.id);
        while (lines.next())
            f.lines.append({lines.integer(0), lines.toInt(1), lines.integer(2), K::B64ToString(lines.text(3)),
                            lines.toInt(4), lines.toInt(5)});
        // An SQLite statement that has been stepped has to be reset before it takes the next
        // formation's id.
        lines.reset();
        out.append(f);
    }
    return out;
}

} // namespace

QList<StockUnit> StockUnits(store::Database &player, const QList<qint64> &armyIds, int year) {
    // Neutral units match the query whatever their army, so this return is what keeps them out
    // when no army is checked.
    if (armyIds.isEmpty())
        return {};
    // The parentheses around the OR matter: without them the year limit would apply to neutral
    // units alone, since AND binds more tightly.
    store::Statement st =
        player.prepare(StockColumns + QStringLiteral("(ArmyID IN (%1) OR IsNeutral=1) AND Year<=%2 ORDER BY Name")
                                          .arg(battlesets::JoinIds(armyIds))
                                          .arg(year));
    return readStock(st);
}

// One of the two lists may be empty. A unit that matches by both its row and its figure still
// comes back once, because a single query tests both conditions.
QList<StockUnit> CollectionUnits(store::Database &player, const QList<qint64> &unitIds,
                                 const QList<qint64> &figureIds) {
    if (unitIds.isEmpty() && figureIds.isEmpty())
        return {};
    store::Statement st = player.prepare(StockColumns + QStringLiteral("rowid IN (%1) OR FigureID IN (%2) ORDER BY "
                                                                       "Name")
                                                            .arg(battlesets::JoinIds(unitIds))
                                                            .arg(battlesets::JoinIds(figureIds)));
    return readStock(st);
}

// For the Axis and 1943 the condition reads "(Side=0 OR Side=2) AND Year<=1943".
QList<Formation> Formations(store::Database &catalog, bool axis, int year) {
    return readFormations(catalog, QStringLiteral("(Side=%1 OR Side=2) AND Year<=%2").arg(axis ? 0 : 1).arg(year));
}

QList<Formation> FormationsById(store::Database &catalog, const QList<qint64> &formationIds) {
    if (formationIds.isEmpty())
        return {};
    return readFormations(catalog, QStringLiteral("Rowid IN (%1)").arg(battlesets::JoinIds(formationIds)));
}

// Lines are returned as stored, so a figure used in two lines appears twice; DoAddFormation adds
// such amounts together. A formation without lines gives an empty list.
QList<QPair<qint64, int>> FormationDemand(store::Database &catalog, qint64 formationId) {
    QList<QPair<qint64, int>> out;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureID, t1.Amount FROM FormationLineTable t1 WHERE t1.FormationID=") +
        QString::number(formationId));
    while (st.next())
        out.append({st.integer(0), st.toInt(1)});
    return out;
}

std::optional<StoredFormationSet> LoadFormationSet(store::Database &player, qint64 setId) {
    const auto header = battlesets::ReadSetHeader(player, battlesets::SetTable::FormationSets, setId);
    if (!header)
        return std::nullopt;
    StoredFormationSet set{*header, {}};
    // Descending order puts IsFormation 1 before 0, which gives the formations-first order of
    // StoredFormationSet.
    store::Statement st =
        player.prepare(QStringLiteral("SELECT UnitID, FormationID, IsFormation FROM FormationUnitsTable WHERE "
                                      "FormationSetID=%1 ORDER BY IsFormation DESC")
                           .arg(setId));
    while (st.next())
        set.entries.append({st.integer(0), st.integer(1), st.boolean(2)});
    return set;
}

// Each failure returns id 0 with an error before the commit is reached. The header goes first
// because its id is the key of the entry rows.
SaveResult SaveFormationSet(store::Database &player, const battlesets::SetHeader &header,
                            const QList<BuiltEntry> &entries, qint64 existingId) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return {0, player.lastError()};
    SaveResult result = battlesets::WriteSetHeader(player, battlesets::SetTable::FormationSets, header, existingId);
    if (!result.ok())
        return {0, result.error};
    // Entries are not compared with the stored ones: all old rows go and the present list is
    // written anew, so an entry dropped during editing disappears from the database.
    store::Statement clear =
        player.prepare(QStringLiteral("DELETE FROM FormationUnitsTable WHERE FormationSetID=%1").arg(result.id));
    if (clear.exec() != 0)
        return {0, failure(player, clear)};
    store::Statement insert = player.prepare(
        QStringLiteral("INSERT INTO FormationUnitsTable (FormationSetID, UnitID, FormationID, IsFormation, Count) "
                       "VALUES (?1, ?2, ?3, ?4, 1)"));
    for (const BuiltEntry &e : entries) {
        const bool formation = e.kind == BuiltEntry::Kind::Formation;
        // Just one of the two id columns is filled and the other gets 0; IsFormation tells which
        // one counts when the set is loaded. Formation 12 is stored as UnitID 0, FormationID 12.
        insert.bind(1, result.id)
            .bind(2, formation ? qint64(0) : e.id)
            .bind(3, formation ? e.id : qint64(0))
            .bind(4, formation);
        if (insert.exec() != 0)
            return {0, failure(player, insert)};
        insert.reset();
    }
    // If the commit fails but the database reports no error, its return code is kept with a
    // general message.
    if (const int rc = tx.commit(); rc != 0)
        return {0, player.lastError().ok() ? store::DbError{rc, QStringLiteral("The save could not be committed.")}
                                           : player.lastError()};
    return result;
}

} // namespace zorv::formations::FormationSetStore
