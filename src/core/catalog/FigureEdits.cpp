#include "FigureEdits.h"

#include "CatalogText.h"
#include "WriteSteps.h"
#include "store/CatalogSchema.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::catalog::FigureEdits {

namespace {

using CatalogText::leadingNumber;
using store::Statement;

constexpr int FirstYear = 1900, LastYear = 1945;

// Binds the columns both saves write, from ?2 on, in the order of writeColumns.
void bindColumns(Statement &st, const FigureInput &in) {
    st.bind(2, KelvoPictureStuff::StringToB64(in.name))
        .bind(3, leadingNumber(in.cost.trimmed()))
        .bind(4, in.availability)
        .bind(5, *in.armyId)
        .bind(6, leadingNumber(in.year.trimmed()))
        .bind(7, *in.setId)
        .bind(8, *in.typeId)
        .bind(9, in.number)
        .bind(10, in.picture.isEmpty() ? QString() : in.picture)
        .bind(11, in.speed.trimmed())
        .bind(12, leadingNumber(in.defFront.trimmed()))
        .bind(13, leadingNumber(in.defRear.trimmed()))
        .bind(14, in.ai[0].trimmed())
        .bind(15, in.ai[1].trimmed())
        .bind(16, in.ai[2].trimmed())
        .bind(17, in.at[0].trimmed())
        .bind(18, in.at[1].trimmed())
        .bind(19, in.at[2].trimmed())
        .bind(20, in.saList);
}

} // namespace

EditResult check(const FigureInput &in) {
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QStringLiteral("No figure name entered"), Field::Name);
    if (leadingNumber(in.cost.trimmed()) == 0)
        return EditResult::refuse(QStringLiteral("No figure cost entered"), Field::Cost);
    const qint64 year = leadingNumber(in.year.trimmed());
    if (year < FirstYear || year > LastYear)
        return EditResult::refuse(QStringLiteral("Year must be between 1900 and 1945"), Field::Year);
    if (!in.armyId)
        return EditResult::refuse(QStringLiteral("No army selected"), Field::Army);
    if (!in.setId)
        return EditResult::refuse(QStringLiteral("No set selected"), Field::Set);
    if (!in.typeId)
        return EditResult::refuse(QStringLiteral("No unit type selected"), Field::Type);
    return EditResult::done();
}

EditResult saveNew(store::Database &catalog, const FigureInput &in) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    // A figure is official or user-made by the set it belongs to.
    const auto id = WriteSteps::newId(catalog, store::CatalogTable::Figure, store::isOfficialId(*in.setId));
    if (id.stop)
        return *id.stop;
    store::DbError error;
    Statement taken =
        catalog.prepare(QStringLiteral("SELECT 1 FROM FigureTable WHERE SetID=?1 AND ItemTypeIndex=?2 LIMIT 1"));
    taken.bind(1, *in.setId).bind(2, in.number);
    if (taken.next())
        return EditResult::refuse(QStringLiteral("A figure with this set and number allready exist."));
    if (!taken.error().ok())
        return EditResult::fail(taken.error());
    Statement insert = catalog.prepare(QStringLiteral(
        "INSERT INTO FigureTable (rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
        "ItemTypeIndex, FigurePicture, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList) VALUES (?1, "
        "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)"));
    insert.bind(1, id.id);
    bindColumns(insert, in);
    if (!WriteSteps::run(insert, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, id.id);
}

EditResult update(store::Database &catalog, qint64 figureId, const FigureInput &in) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    if (in.picture.isEmpty())
        return EditResult::refuse(QString(), Field::Picture);
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    Statement st = catalog.prepare(QStringLiteral(
        "UPDATE FigureTable SET FigureName=?2, FigureCost=?3, Availability=?4, ArmyID=?5, HistoryYear=?6, SetID=?7, "
        "TypeID=?8, ItemTypeIndex=?9, FigurePicture=?10, Speed=?11, DefFront=?12, DefRear=?13, AI1=?14, AI2=?15, "
        "AI3=?16, AT1=?17, AT2=?18, AT3=?19, SAList=?20 WHERE rowid=?1"));
    st.bind(1, figureId);
    bindColumns(st, in);
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    if (catalog.changes() == 0)
        return EditResult::refuse(QStringLiteral("This figure is no longer in the catalog."));
    return WriteSteps::commit(tx, catalog, figureId);
}

EditResult remove(store::Database &catalog, qint64 figureId) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    Statement st = catalog.prepare(QStringLiteral("DELETE FROM FigureTable WHERE rowid=?1"));
    st.bind(1, figureId);
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, figureId);
}

EditResult createQATable(store::Database &catalog) {
    if (catalog.execute(store::CatalogSchema::qaTableStatement()) != 0)
        return EditResult::fail(catalog.lastError());
    return EditResult::done();
}

} // namespace zorv::catalog::FigureEdits
