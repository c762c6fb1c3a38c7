#pragma once

#include "ScenarioRecord.h"
#include "store/DbError.h"

#include <optional>

namespace zorv::store {
class Database;
}

// Reading and writing a scenario with its detail rows in a player database. The
// editor saves through here, and so can an import or any other writer.
namespace zorv::scenarios::ScenarioStore {

// Saves the scenario and replaces its detail rows, all in one transaction (a
// savepoint inside the caller's, when one is open). With rowId 0 a new row is
// inserted, its Creator read from the player information, and rowId is set to
// the new row's id once everything is written; otherwise that row is updated and
// keeps its Creator. Units are written only for a side that is not in free unit
// selection. On failure nothing is written and rowId is unchanged.
store::DbError SaveScenario(store::Database &db, const ScenarioRecord &scenario, qint64 &rowId);

// Reads a stored scenario with all its detail rows. Nothing when there is no
// such row or the database failed (then *error says why). Values that choose
// pop-up items and the number of turns are brought into their ranges; the
// north direction is kept as stored.
std::optional<ScenarioRecord> LoadScenario(store::Database &db, qint64 id, store::DbError *error = nullptr);

// The player's nickname as stored in PlayerInfoTable (first row), or an empty text.
QString ReadCreator(store::Database &db);

} // namespace zorv::scenarios::ScenarioStore
