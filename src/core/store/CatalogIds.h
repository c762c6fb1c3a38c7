#pragma once

#include <QtGlobal>

namespace zorv::store {

class Database;

// Catalog tables whose rows get ids by the official / user-made rule.
enum class CatalogTable { Army, Set, Type, Figure, Maps };

// Ids below this are official rows (delivered with the catalog); ids from here on are user-made.
inline constexpr qint64 FirstUserId = 100000;

inline bool isOfficialId(qint64 id) {
    return id < FirstUserId;
}

const char *catalogTableName(CatalogTable table);

// The id for a new row: official rows get the largest official id + 1 (1 when
// none); user-made rows get max(largest id + 1, 100000). Returns -1 when the
// table cannot be read (db.lastError() says why).
qint64 NextCatalogId(Database &db, CatalogTable table, bool official);

} // namespace zorv::store
