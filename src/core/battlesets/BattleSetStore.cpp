/*
 * Reads and writes the builder's data across two databases: the player's own units, sets and
 * reports, and the catalog with armies and figure stats. Names, opponents and comments are stored
 * as Base64 text and converted at this boundary. Reading functions return plain values, and saving
 * runs inside a transaction that is committed only after every statement has succeeded. The order
 * of stored unit rows carries the order of the set, so saving and loading must agree on it.
 */
#include "BattleSetStore.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QSet>

namespace zorv::battlesets::BattleSetStore {

namespace K = KelvoPictureStuff;

namespace {

// Picks the most specific error there is: the statement's, then the database's, then a general
// text. The result is thus never a success value, even when neither source reports a problem.
store::DbError failure(store::Database &db, const store::Statement &st) {
    if (!st.error().ok())
        return st.error();
    return db.lastError().ok() ? store::DbError{1, QStringLiteral("The battle set could not be written.")}
                               : db.lastError();
}

// Reads nine neighbouring columns beginning at first. Queries must list them as speed, front and
// rear defence, three AI and three AT values, since AvailableUnitsModel addresses them by
// position.
StatColumns columnsOf(const store::Statement &st, int first) {
    StatColumns c;
    for (int i = 0; i < 9; ++i)
        c[i] = st.text(first + i);
    return c;
}

} // namespace

// Neutral armies belong to both sides. The player's units decide which armies appear, and the
// catalog supplies their name and pictures.
QList<ArmyChoice> ArmiesOfSide(store::Database &player, store::Database &catalog, bool axis) {
    QList<ArmyChoice> out;
    store::Statement ids = player.prepare(
        axis ? QStringLiteral(
                   "SELECT DISTINCT ArmyID FROM UnitsTable WHERE (IsAxis=1 OR IsNeutral=1) ORDER BY ArmySortField")
             : QStringLiteral(
                   "SELECT DISTINCT ArmyID FROM UnitsTable WHERE (IsAxis=0 OR IsNeutral=1) ORDER BY ArmySortField"));
    // Keeps the first appearance of each army, so an id that comes back again neither repeats a
    // row nor moves it within the sorted result.
    QSet<qint64> seen;
    while (ids.next()) {
        const qint64 id = ids.integer(0);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        store::Statement army =
            catalog.prepare(QStringLiteral("SELECT ArmyName, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=") +
                            QString::number(id));
        // An army the catalog does not know is left out of the list.
        if (!army.next())
            continue;
        out.append({id, K::B64ToString(army.text(0)), army.text(1), army.text(2)});
    }
    return out;
}

// Year is an upper bound, so 1942 also offers units from earlier years. Without armies the result
// is empty and no query is run.
QList<BSUnitObject> AvailableUnits(store::Database &player, const QList<qint64> &armyIds, int year) {
    QList<BSUnitObject> out;
    if (armyIds.isEmpty())
        return out;
    store::Statement st = player.prepare(
        QStringLiteral("SELECT FigureID, Name, pieces, Cost, Year, rowid, SetBase, SetIndex FROM UnitsTable WHERE "
                       "ArmyID IN (%1) AND Year<=%2 ORDER BY SetName, SetBase, SetIndex")
            .arg(JoinIds(armyIds))
            .arg(year));
    while (st.next())
        out.append(BSUnitObject(st.integer(0), st.text(1), st.toInt(2), st.toInt(3), st.text(4), st.integer(5),
                                st.toInt(6), st.toInt(7)));
    return out;
}

// Selects the same columns in the same order as AvailableUnits, because both fill the BSUnitObject
// constructor by position. Side, year and army play no part here, and the result follows the set
// order, not the order of the ids.
QList<BSUnitObject> UnitsById(store::Database &player, const QList<qint64> &unitIds) {
    QList<BSUnitObject> out;
    if (unitIds.isEmpty())
        return out;
    store::Statement st = player.prepare(
        QStringLiteral("SELECT FigureID, Name, pieces, Cost, Year, rowid, SetBase, SetIndex FROM UnitsTable WHERE "
                       "rowid IN (%1) ORDER BY SetName, SetBase, SetIndex")
            .arg(JoinIds(unitIds)));
    while (st.next())
        out.append(BSUnitObject(st.integer(0), st.text(1), st.toInt(2), st.toInt(3), st.text(4), st.integer(5),
                                st.toInt(6), st.toInt(7)));
    return out;
}

QHash<qint64, SetFit> UnitFits(store::Database &player, const QList<qint64> &unitIds, int year, bool axis) {
    QHash<qint64, SetFit> out;
    if (unitIds.isEmpty())
        return out;
    // The same tests as the queries that offer units: Year<=year, and the side's
    // flag or the neutral one.
    store::Statement st = player.prepare(
        QStringLiteral("SELECT rowid, Year<=%1, (IsAxis=%2 OR IsNeutral=1) FROM UnitsTable WHERE rowid IN (%3)")
            .arg(year)
            .arg(axis ? 1 : 0)
            .arg(JoinIds(unitIds)));
    while (st.next())
        out.insert(st.integer(0), SetFit{st.integer(1) == 0, st.integer(2) == 0});
    return out;
}

std::optional<StoredBattleSet> LoadBattleSet(store::Database &player, qint64 setId) {
    const std::optional<SetHeader> header = ReadSetHeader(player, SetTable::BattleSets, setId);
    if (!header)
        return std::nullopt;
    StoredBattleSet set{*header, {}};
    // Sorting by rowid returns the units in the order SaveBattleSet inserted them, which is the
    // order the user arranged.
    store::Statement st = player.prepare(
        QStringLiteral("SELECT UnitID, Count FROM BattleUnitsTable WHERE BattleSetID=%1 ORDER BY rowid").arg(setId));
    while (st.next())
        set.units.append({st.integer(0), st.toInt(1)});
    return set;
}

SaveResult SaveBattleSet(store::Database &player, const SetHeader &header, const QList<QPair<qint64, int>> &units,
                         qint64 existingId) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return {0, player.lastError()};
    // The header goes first because the unit rows need its id, which for a new set is known only
    // after this write.
    SaveResult result = WriteSetHeader(player, SetTable::BattleSets, header, existingId);
    if (!result.ok())
        return {0, result.error};
    // The stored units are replaced as a whole rather than compared, so units taken out of the set
    // disappear and a changed order is kept. This must run before the inserts, or it would delete
    // the new rows too.
    store::Statement clear =
        player.prepare(QStringLiteral("DELETE FROM BattleUnitsTable WHERE BattleSetID=%1").arg(result.id));
    if (clear.exec() != 0)
        return {0, failure(player, clear)};
    store::Statement insert =
        player.prepare(QStringLiteral("INSERT INTO BattleUnitsTable (BattleSetID, UnitID, Count) VALUES (?1, ?2, ?3)"));
    for (const auto &[unitId, count] : units) {
        insert.bind(1, result.id).bind(2, unitId).bind(3, count);
        if (insert.exec() != 0)
            return {0, failure(player, insert)};
        // One prepared statement serves all rows; it has to be reset before the next round can
        // bind and run it again.
        insert.reset();
    }
    // The id is returned only once the commit has succeeded. If the database gives no error of its
    // own, the commit's return code is reported with a general text.
    if (const int rc = tx.commit(); rc != 0)
        return {0, player.lastError().ok() ? store::DbError{rc, QStringLiteral("The save could not be committed.")}
                                           : player.lastError()};
    return result;
}

store::DbError SaveBattleReport(store::Database &player, qint64 setId, const QDate &date, const QString &opponent,
                                const QString &comment) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return player.lastError();
    store::Statement st = player.prepare(
        QStringLiteral("INSERT INTO BattleSetsComments (BattleSetID, PlayDate, Opponent, Comment) VALUES (?1, ?2, "
                       "?3, ?4)"));
    // The ISO form puts the year first, so the text sorting in BattleReports is also sorting by
    // date.
    st.bind(1, setId)
        .bind(2, date.toString(Qt::ISODate))
        .bind(3, K::StringToB64(opponent))
        .bind(4, K::StringToB64(comment));
    if (st.exec() != 0)
        return failure(player, st);
    if (tx.commit() != 0)
        return player.lastError();
    return {};
}

QList<BattleReport> BattleReports(store::Database &player, qint64 setId) {
    QList<BattleReport> out;
    store::Statement st =
        player.prepare(QStringLiteral("SELECT PlayDate, Opponent, Comment FROM BattleSetsComments WHERE BattleSetID=%1 "
                                      "ORDER BY PlayDate ASC ")
                           .arg(setId));
    while (st.next())
        out.append({st.text(0), K::B64ToString(st.text(1)), K::B64ToString(st.text(2))});
    return out;
}

// Chooses one set of stats per unit: the player's own when wanted and unambiguous, otherwise those
// of the catalog figure. A unit with neither is left out, and the table then shows blank cells for
// it.
QHash<qint64, StatColumns> UnitStatColumns(store::Database &player, store::Database &catalog, bool ownStats,
                                           const QList<BSUnitObject> &units) {
    QHash<qint64, StatColumns> out;
    if (units.isEmpty())
        return out;
    // The player's own stats count only for a unit with exactly one row of them.
    QHash<qint64, StatColumns> own;
    QSet<qint64> ambiguous;
    if (ownStats) {
        store::Statement st = player.prepare(QStringLiteral(
            "SELECT FigureID, speed, deffront, defrear, ai1, ai2, ai3, at1, at2, at3 FROM UnitStatsTable"));
        while (st.next()) {
            // This FigureID is matched against the unit's mID further down, whereas catalog rows
            // are matched by mFigID. The two kinds of id must not be mixed.
            const qint64 unit = st.integer(0);
            if (own.contains(unit))
                ambiguous.insert(unit);
            // A second row overwrites the first, but that value is not used, since the id is by
            // then marked as ambiguous.
            own.insert(unit, columnsOf(st, 1));
        }
    }
    // The whole figure table is read once into a hash, so the loop below needs no query per unit.
    QHash<qint64, StatColumns> figures;
    store::Statement fig = catalog.prepare(
        QStringLiteral("SELECT rowid, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3 FROM FigureTable"));
    while (fig.next())
        figures.insert(fig.integer(0), columnsOf(fig, 1));
    for (const BSUnitObject &u : units) {
        if (const auto it = own.constFind(u.mID); it != own.cend() && !ambiguous.contains(u.mID))
            out.insert(u.mID, it.value());
        else if (const auto f = figures.constFind(u.mFigID); f != figures.cend())
            out.insert(u.mID, f.value());
    }
    return out;
}

} // namespace zorv::battlesets::BattleSetStore
