/*
 * Deletes a battle set, a formation set or a scenario together with its dependent rows. The three
 * public functions differ just in the statements they list; deleteAll runs these in order with the
 * same id inside one transaction and commits after the last one.
 */
#include "SetLists.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QStringList>

namespace zorv::collection::SetLists {

namespace {

bool deleteAll(store::Database &player, qint64 id, const QStringList &statements) {
    store::Transaction tx(player);
    if (!tx.isActive())
        return false;
    for (const QString &sql : statements) {
        // Tables that an older database lacks have nothing to delete.
        const QString table = sql.section(QLatin1Char(' '), 2, 2);
        if (!player.tableExists(table))
            continue;
        store::Statement st = player.prepare(sql);
        st.bind(1, id);
        // Leaves before the commit, so the deletes already run are not committed either.
        if (st.exec() != 0)
            return false;
    }
    return tx.commit() == 0;
}

} // namespace

// The dependent rows point to the set through BattleSetID, whereas the set itself is found by its
// rowid and goes last.
bool DisbandBattleSet(store::Database &player, qint64 id) {
    return deleteAll(player, id,
                     {QStringLiteral("DELETE FROM BattleUnitsTable WHERE BattleSetID=?1"),
                      QStringLiteral("DELETE FROM BattleSetsComments WHERE BattleSetID=?1"),
                      QStringLiteral("DELETE FROM BattleSetsTable WHERE rowid=?1")});
}

bool DisbandFormationSet(store::Database &player, qint64 id) {
    return deleteAll(player, id,
                     {QStringLiteral("DELETE FROM FormationUnitsTable WHERE FormationSetID=?1"),
                      QStringLiteral("DELETE FROM FormationSetsComments WHERE FormationSetID=?1"),
                      QStringLiteral("DELETE FROM FormationSetsTable WHERE rowid=?1")});
}

// An id that matches nothing is no error in SQL, so deleting a scenario that is already gone also
// returns true.
bool DoDeleteScenario(store::Database &player, qint64 id) {
    return deleteAll(player, id,
                     {QStringLiteral("DELETE FROM ScenarioArmyList WHERE ScenarioID=?1"),
                      QStringLiteral("DELETE FROM ScenarioUnitsTable WHERE ScenarioID=?1"),
                      QStringLiteral("DELETE FROM ScenarioMapBuildTable WHERE ScenarioID=?1"),
                      QStringLiteral("DELETE FROM ScenarioOpListTable WHERE ScenarioID=?1"),
                      QStringLiteral("DELETE FROM ScenarioTable WHERE rowid=?1")});
}

} // namespace zorv::collection::SetLists
