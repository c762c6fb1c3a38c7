#pragma once

#include "BSUnitObject.h"
#include "SetFit.h"
#include "SetHeaderStore.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <array>
#include <optional>

namespace zorv::store {
class Database;
}

// What the battle set builder reads from and writes to the player database and
// the catalog. Ids and years written into statements are numbers the program
// made; every text typed by the user is bound as a parameter.
namespace zorv::battlesets::BattleSetStore {

// One army of the builder's army list (RepopArmyList): its logo and mask stay
// encoded until the list shows them.
struct ArmyChoice {
    qint64 armyId = 0;
    QString name;
    QString picture, mask;
};

// The armies of the player's units for one side, neutral armies on both, in
// the order of their sort field; armies missing from the catalog are left out.
QList<ArmyChoice> ArmiesOfSide(store::Database &player, store::Database &catalog, bool axis);

// The owned units of the armies up to the year, by set and number
// (LoadUnitsArray's query). No armies give no units.
QList<BSUnitObject> AvailableUnits(store::Database &player, const QList<qint64> &armyIds, int year);

// The collection's units of the given ids, whatever their army, year or side
// (a stored set's units that the builder's loaded list does not hold). Ids
// without a row are left out.
QList<BSUnitObject> UnitsById(store::Database &player, const QList<qint64> &unitIds);

// How each of the units stands against a set's year and side (SetFit): later
// than the year, or of the other side and not neutral, as the available units'
// query counts them. Ids without a row are left out.
QHash<qint64, SetFit> UnitFits(store::Database &player, const QList<qint64> &unitIds, int year, bool axis);

// A stored battle set with its units in their saved order.
struct StoredBattleSet {
    SetHeader header;
    QList<QPair<qint64, int>> units; // unit id, count
};
std::optional<StoredBattleSet> LoadBattleSet(store::Database &player, qint64 setId);

// Saves a set as one transaction: the set row (updated in place when editing,
// so its battle history stays attached), then one BattleUnitsTable row per
// unit in the given order. Every statement is checked; on failure nothing is
// written and the error is returned.
SaveResult SaveBattleSet(store::Database &player, const SetHeader &header, const QList<QPair<qint64, int>> &units,
                         qint64 existingId);

// One after-battle report.
struct BattleReport {
    QString date; // as stored
    QString opponent, comment;
};
store::DbError SaveBattleReport(store::Database &player, qint64 setId, const QDate &date, const QString &opponent,
                                const QString &comment);
// The reports of a set, oldest first.
QList<BattleReport> BattleReports(store::Database &player, qint64 setId);

// The nine stat columns of the stats lists ("Spd" to "ATL") for each unit: the
// player's own stats when ownStats is on and the unit has exactly one row of
// them, else its catalog figure's (LoadSTStats). Units without either are left out.
using StatColumns = std::array<QString, 9>;
QHash<qint64, StatColumns> UnitStatColumns(store::Database &player, store::Database &catalog, bool ownStats,
                                           const QList<BSUnitObject> &units);

} // namespace zorv::battlesets::BattleSetStore
