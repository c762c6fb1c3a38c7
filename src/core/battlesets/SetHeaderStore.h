#pragma once

#include "store/DbError.h"

#include <QString>

#include <optional>

namespace zorv::store {
class Database;
}

namespace zorv::battlesets {

// The row shared by battle sets (BattleSetsTable) and formation sets
// (FormationSetsTable): side, name, points, year, the armies it draws from and
// the tactics. Texts here are decoded; the store encodes them.
struct SetHeader {
    bool isAxis = true;
    QString name;
    int value = 0;
    int year = 1945;
    QString activeArmies; // army ids joined by ",", no blanks
    QString tactics;
};

enum class SetTable { BattleSets, FormationSets };

// The result of a save: the set's row id, or the error that stopped it.
struct SaveResult {
    qint64 id = 0;
    store::DbError error;
    bool ok() const { return error.ok() && id > 0; }
};

// The stored row, or nothing when the set does not exist (or the query failed).
std::optional<SetHeader> ReadSetHeader(store::Database &db, SetTable table, qint64 id);

// Writes the row inside the caller's transaction. An existing set (id > 0) is
// updated in place so that everything attached to its id stays attached; when
// its row has gone meanwhile, or for a new set, a row is inserted and its id
// is taken from the insert.
SaveResult WriteSetHeader(store::Database &db, SetTable table, const SetHeader &header, qint64 existingId);

// "1,4,7" from the ids.
QString JoinIds(const QList<qint64> &ids);

} // namespace zorv::battlesets
