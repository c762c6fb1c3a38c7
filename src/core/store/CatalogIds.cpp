#include "CatalogIds.h"

#include "Database.h"
#include "Statement.h"

#include <algorithm>

namespace zorv::store {

const char *catalogTableName(CatalogTable table) {
    switch (table) {
    case CatalogTable::Army: return "ArmyTable";
    case CatalogTable::Set: return "SetTable";
    case CatalogTable::Type: return "TypeTable";
    case CatalogTable::Figure: return "FigureTable";
    case CatalogTable::Maps: return "MapsTable";
    case CatalogTable::SA: return "SATable";
    }
    return "";
}

qint64 NextCatalogId(Database &db, CatalogTable table, bool official) {
    // The table name comes from the enum above, never from input.
    const QString name = QLatin1String(catalogTableName(table));
    const QString sql = official
                            ? QStringLiteral("SELECT max(rowid) FROM %1 WHERE rowid < %2").arg(name).arg(FirstUserId)
                            : QStringLiteral("SELECT max(rowid) FROM %1").arg(name);
    Statement st = db.prepare(sql);
    if (!st.isValid())
        return -1;
    if (!st.next()) // an aggregate always yields a row, so no row means an error
        return -1;
    const bool none = st.isNull(0);
    const qint64 largest = none ? 0 : st.integer(0);
    if (official)
        return largest + 1 < FirstUserId ? largest + 1 : NoOfficialIdLeft;
    return std::max(none ? FirstUserId : largest + 1, FirstUserId);
}

} // namespace zorv::store
