/*
 * Reads the sets of the catalog in SetNumber order, with their names decoded.
 */
#include "CatalogSets.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::collection {

QList<CatalogSet> catalogSets(store::Database &catalog) {
    QList<CatalogSet> out;
    store::Statement st = catalog.prepare(QStringLiteral("SELECT SetName, rowid FROM SetTable Order By SetNumber"));
    // The query gives the name first, the struct takes the rowid first.
    while (st.next())
        out.append({st.integer(1), KelvoPictureStuff::B64ToString(st.text(0))});
    return out;
}

} // namespace zorv::collection
