#pragma once

#include <QtGlobal>

namespace zorv::store {
class Database;
}

// Deleting entries of the main window's set lists with every row that belongs
// to them, each as one transaction. The collection itself is never touched.
namespace zorv::collection::SetLists {

bool DisbandBattleSet(store::Database &player, qint64 battleSetId);
// FormationSetsComments exists only in upgraded databases; its delete is skipped when absent.
bool DisbandFormationSet(store::Database &player, qint64 formationSetId);
bool DoDeleteScenario(store::Database &player, qint64 scenarioId);

} // namespace zorv::collection::SetLists
