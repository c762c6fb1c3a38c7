/*
 * Writes maps to the catalog and derives a map name from a file name. Both saves test name and
 * picture first, then open a transaction, look for another map of that name, and write. The lookup
 * runs inside the transaction, so it and the write belong together. Any return before the commit
 * leaves the transaction uncommitted.
 */
#include "MapEdits.h"

#include "CatalogText.h"
#include "WriteSteps.h"
#include "store/KelvoPictureStuff.h"

#include <QFileInfo>

namespace zorv::catalog::MapEdits {

namespace {

using store::Statement;
namespace K = KelvoPictureStuff;

const QString DuplicateName = QStringLiteral("A map with this name allready exist.");

// Whether another map (not exceptId) has the name, compared in stored form.
std::optional<bool> nameTaken(store::Database &catalog, const QString &name, qint64 exceptId, store::DbError &error) {
    // The excluded rowid lets a map keep its own name: saving map 12 under its present name skips
    // row 12, and only another row counts as a match. A new map has no row yet and passes 0.
    Statement st = catalog.prepare(QStringLiteral("SELECT 1 FROM MapsTable WHERE MapName=?1 AND rowid<>?2 LIMIT 1"));
    st.bind(1, K::StringToB64(name)).bind(2, exceptId);
    if (st.next())
        return true;
    // next() is false both when no row matches and when the query fails, so the error must be
    // looked at before the name is reported as free.
    if (!st.error().ok()) {
        error = st.error();
        return std::nullopt;
    }
    return false;
}

// Both statements give ?2 to ?5 the same meaning; the callers bind the rowid to ?1 themselves.
void bindMap(Statement &st, const MapInput &in) {
    // The sort key is the stored name without quotes, so it sorts what is shown.
    st.bind(2, K::StringToB64(in.name))
        .bind(3, in.picture)
        .bind(4, in.corner)
        .bind(5, K::MakeSQLSortString(in.name.trimmed()));
}

} // namespace

EditResult saveNew(store::Database &catalog, const MapInput &in) {
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QStringLiteral("No mapname entered"), Field::Name);
    if (in.picture.isEmpty())
        return EditResult::refuse(QStringLiteral("No map picture..."), Field::Picture);
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    const auto taken = nameTaken(catalog, in.name, 0, error);
    // An empty optional means the lookup failed, not that the name is free. This test has to come
    // before *taken, which may not be read from an empty optional.
    if (!taken)
        return EditResult::fail(error);
    if (*taken)
        return EditResult::refuse(DuplicateName, Field::Name);
    // The id is chosen inside the transaction that uses it, and the insert below names it
    // explicitly. A set stop ends the save before id.id is used.
    const auto id = WriteSteps::newId(catalog, store::CatalogTable::Maps, in.official);
    if (id.stop)
        return *id.stop;
    Statement st = catalog.prepare(QStringLiteral(
        "INSERT INTO MapsTable (rowid, MapName, MapThumbnail, MarkedCorner, MapSort) VALUES (?1, ?2, ?3, ?4, ?5)"));
    st.bind(1, id.id);
    bindMap(st, in);
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, id.id);
}

EditResult update(store::Database &catalog, qint64 mapId, const MapInput &in) {
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QString(), Field::Name);
    if (in.picture.isEmpty())
        return EditResult::refuse(QString(), Field::Picture);
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    const auto taken = nameTaken(catalog, in.name, mapId, error);
    if (!taken)
        return EditResult::fail(error);
    if (*taken)
        return EditResult::refuse(DuplicateName, Field::Name);
    // The rowid stays as it is, so in.official plays no part in an update.
    Statement st = catalog.prepare(
        QStringLiteral("UPDATE MapsTable SET MapName=?2, MapThumbnail=?3, MarkedCorner=?4, MapSort=?5 WHERE rowid=?1"));
    st.bind(1, mapId);
    bindMap(st, in);
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, mapId);
}

EditResult remove(store::Database &catalog, qint64 mapId) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    Statement st = catalog.prepare(QStringLiteral("DELETE FROM MapsTable WHERE rowid=?1"));
    st.bind(1, mapId);
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, mapId);
}

QString nameFromFileName(const QString &fileName) {
    // The folder is dropped before the cut at the first dot, so dots in folder names do no harm:
    // maps.v2/HILL.FORT.jpg gives HILL, then Hill. A name such as .jpg has nothing before its dot
    // and gives the empty text.
    const QString base = QFileInfo(fileName).fileName().section(u'.', 0, 0);
    if (base.isEmpty())
        return {};
    return base.left(1).toUpper() + base.mid(1).toLower();
}

} // namespace zorv::catalog::MapEdits
