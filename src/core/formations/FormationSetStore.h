#pragma once

#include "FormationStock.h"
#include "battlesets/SetHeaderStore.h"

#include <optional>

namespace zorv::store {
class Database;
}

// What the formation set builder reads from the player database and the
// catalog, and how it saves a set.
namespace zorv::formations::FormationSetStore {

// The owned units of the checked armies, and of neutral armies, up to the year
// (LoadUnitsList's query). No army checked gives no units.
QList<StockUnit> StockUnits(store::Database &player, const QList<qint64> &armyIds, int year);

// The collection's units of the given rows and of the given figures, whatever
// their army, year or side (a stored set's entries outside the loaded list).
QList<StockUnit> CollectionUnits(store::Database &player, const QList<qint64> &unitIds, const QList<qint64> &figureIds);

// The catalog formations of a side (neutral ones on both) up to the year, with
// their lines (LoadFormationsList and the lines of each formation).
QList<Formation> Formations(store::Database &catalog, bool axis, int year);
// The catalog formations of the given ids, whatever their side or year.
QList<Formation> FormationsById(store::Database &catalog, const QList<qint64> &formationIds);

// The lines a formation needs from the stock: figure id and amount of every
// line (CheckFormationAdd's query).
QList<QPair<qint64, int>> FormationDemand(store::Database &catalog, qint64 formationId);

// One stored entry of a formation set.
struct StoredEntry {
    qint64 unitId = 0;
    qint64 formationId = 0;
    bool isFormation = false;
};
struct StoredFormationSet {
    battlesets::SetHeader header;
    QList<StoredEntry> entries; // formations first
};
std::optional<StoredFormationSet> LoadFormationSet(store::Database &player, qint64 setId);

// Saves the set as one transaction: the set row (updated in place when
// editing), then one FormationUnitsTable row per entry in the given order,
// each with Count 1. Every statement is checked; on failure nothing is written.
battlesets::SaveResult SaveFormationSet(store::Database &player, const battlesets::SetHeader &header,
                                        const QList<BuiltEntry> &entries, qint64 existingId);

} // namespace zorv::formations::FormationSetStore
