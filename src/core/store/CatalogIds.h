#pragma once

#include <QtGlobal>

namespace zorv::store {

class Database;

// Catalog tables whose rows get ids by the official / user-made rule.
enum class CatalogTable { Army, Set, Type, Figure, Maps, SA };

// Ids below this are official rows (delivered with the catalog); ids from here on are user-made.
inline constexpr qint64 FirstUserId = 100000;

inline bool isOfficialId(qint64 id) {
    return id < FirstUserId;
}

const char *catalogTableName(CatalogTable table);

// What NextCatalogId returns for an official row when every id below 100000 is
// taken: the next one would be a user-made id, so there is none to give.
inline constexpr qint64 NoOfficialIdLeft = -2;

// The id for a new row: official rows get the largest official id + 1 (1 when
// none); user-made rows get max(largest id + 1, 100000). Returns -1 when the
// table cannot be read (db.lastError() says why), NoOfficialIdLeft when an
// official row is asked for and the official range is full.
qint64 NextCatalogId(Database &db, CatalogTable table, bool official);

} // namespace zorv::store
