/*
 * Checks typed input for sets, unit types and armies and writes it to the catalog. A save or
 * update validates its input before it touches the database, then opens a transaction, runs its
 * statement through WriteSteps and commits; a step that fails returns at once, so the commit is
 * not reached. The inserts share insertNew, the deletes of types and armies share deleteUnused,
 * and the updates of types and armies share writeOne. updateSet and deleteSet spell out their own
 * steps, because one needs a check inside the transaction and the other a second statement. Names
 * are encoded with StringToB64 as they are bound.
 */
#include "SetInfoEdits.h"

#include "CatalogLists.h"
#include "CatalogText.h"
#include "WriteSteps.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::catalog::SetInfoEdits {

namespace {

using CatalogText::leadingNumber;
using store::CatalogTable;
using store::Statement;
namespace K = KelvoPictureStuff;

// Checks name, count and number in that order and reports the first that fails, with its field. A
// count or number that reads as 0 is refused like a missing one.
EditResult checkSet(const SetInput &in) {
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QStringLiteral("Correct Set name missing"), Field::SetName);
    if (leadingNumber(in.count.trimmed()) <= 0)
        return EditResult::refuse(QStringLiteral("Correct Set item count missing"), Field::SetCount);
    if (leadingNumber(in.number.trimmed()) <= 0)
        return EditResult::refuse(QStringLiteral("Correct Set number missing"), Field::SetNumber);
    return EditResult::done();
}

// Runs one write with the given binds in its own transaction and commits it.
template <typename Bind> EditResult writeOne(store::Database &catalog, const QString &sql, qint64 id, Bind bind) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    Statement st = catalog.prepare(sql);
    // The id parameter is used for the result alone: bind has to set ?1 itself, unlike the
    // callbacks of insertNew.
    bind(st);
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, id);
}

// Inserts a row under a new id of the table, taken inside the same transaction.
template <typename Bind>
EditResult insertNew(store::Database &catalog, CatalogTable table, bool official, const QString &sql, Bind bind) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    // Besides an id, newId can give a finished result: a refusal when no official id is left, or a
    // failure when the look-up fails. Both end the edit here, before anything is written.
    const auto id = WriteSteps::newId(catalog, table, official);
    if (id.stop)
        return *id.stop;
    Statement st = catalog.prepare(sql);
    // ?1 is bound here, so the callbacks passed in start at ?2 and their SQL must keep ?1 for
    // rowid.
    st.bind(1, id.id);
    bind(st);
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, id.id);
}

// Deletes a row unless a figure refers to it through column.
EditResult deleteUnused(store::Database &catalog, qint64 id, const QString &figureColumn, const QString &table,
                        const QString &inUseMessage) {
    // The look-up and the delete share this transaction, so the answer that no figure uses the row
    // still holds when the row is deleted.
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    // The column and table names are the program's own.
    const auto used = WriteSteps::exists(
        catalog, QStringLiteral("SELECT 1 FROM FigureTable WHERE %1=?1 LIMIT 1").arg(figureColumn), id, error);
    // No value means the query failed, which is not the same as "not used": going on would risk
    // deleting a row that figures still refer to.
    if (!used)
        return EditResult::fail(error);
    if (*used)
        return EditResult::refuse(inUseMessage);
    Statement st = catalog.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(table));
    st.bind(1, id);
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, id);
}

// Looks at the name alone; an empty short name, picture or mask passes.
EditResult checkArmyName(const ArmyInput &in) {
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QString(), Field::ArmyName);
    return EditResult::done();
}

// Fills ?2 to ?7 and leaves ?1 to the caller: insertNew binds a new id there, updateArmy the
// existing one. The SQL of saveArmy and updateArmy must therefore number these six columns alike.
void bindArmy(Statement &st, const ArmyInput &in) {
    // An empty picture or mask that is not null is replaced by a null QString, so both kinds of
    // empty reach bind as the same value.
    st.bind(2, K::StringToB64(in.name))
        .bind(3, K::StringToB64(in.shortName))
        .bind(4, in.isAxis)
        .bind(5, in.isNeutral)
        .bind(6, in.picture.isEmpty() ? QString() : in.picture)
        .bind(7, in.mask.isEmpty() ? QString() : in.mask);
}

} // namespace

EditResult saveSet(store::Database &catalog, const SetInput &in) {
    if (EditResult checked = checkSet(in); !checked.ok())
        return checked;
    return insertNew(
        catalog, CatalogTable::Set, in.official,
        QStringLiteral("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)"),
        [&](Statement &st) {
            // Count and number are read the same way as in checkSet, so the values stored are the
            // ones that were checked.
            st.bind(2, K::StringToB64(in.name))
                .bind(3, leadingNumber(in.count.trimmed()))
                .bind(4, leadingNumber(in.number.trimmed()));
        });
}

EditResult updateSet(store::Database &catalog, qint64 setId, const SetInput &in) {
    if (EditResult checked = checkSet(in); !checked.ok())
        return checked;
    // Opened before the highest figure number is read, so that the check and the update belong to
    // one transaction.
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    // A figure numbered above the new count would fall out of its set.
    const int highest = CatalogLists::highestNumber(catalog, setId);
    // With a highest number of 48, a count of 47 is refused and 48 is accepted.
    if (leadingNumber(in.count.trimmed()) < highest)
        return EditResult::refuse(
            QStringLiteral("This set holds a figure numbered %1: the item count cannot be lower than that.")
                .arg(highest),
            Field::SetCount);
    // Here ?3 is the number and ?4 the count, the reverse of the insert in saveSet; the binds
    // below follow this order.
    Statement st =
        catalog.prepare(QStringLiteral("UPDATE SetTable SET SetName=?2, SetNumber=?3, SetCount=?4 WHERE rowid=?1"));
    st.bind(1, setId)
        .bind(2, K::StringToB64(in.name))
        .bind(3, leadingNumber(in.number.trimmed()))
        .bind(4, leadingNumber(in.count.trimmed()));
    store::DbError error;
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    return WriteSteps::commit(tx, catalog, setId);
}

int figuresInSet(store::Database &catalog, qint64 setId) {
    Statement st = catalog.prepare(QStringLiteral("SELECT count(*) FROM FigureTable WHERE SetID=?1"));
    st.bind(1, setId);
    // count(*) gives a row even for an empty set, so the fallback 0 is reached when the query
    // itself fails.
    return st.next() ? st.toInt(0) : 0;
}

EditResult deleteSet(store::Database &catalog, qint64 setId) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    // The figures go first, then the set they refer to. If the second delete fails, the return
    // skips the commit, so the figures are not lost while their set remains. Unlike deleteUnused,
    // this does not refuse when figures exist.
    for (const char *sql : {"DELETE FROM FigureTable WHERE SetID=?1", "DELETE FROM SetTable WHERE rowid=?1"}) {
        Statement st = catalog.prepare(QLatin1String(sql));
        st.bind(1, setId);
        if (!WriteSteps::run(st, error))
            return EditResult::fail(error);
    }
    return WriteSteps::commit(tx, catalog, setId);
}

EditResult saveType(store::Database &catalog, const QString &name, bool official) {
    if (!CatalogText::isNameLongEnough(name))
        return EditResult::refuse(QStringLiteral("Correct Type name missing"), Field::TypeName);
    return insertNew(catalog, CatalogTable::Type, official,
                     QStringLiteral("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)"),
                     [&](Statement &st) { st.bind(2, K::StringToB64(name)); });
}

EditResult updateType(store::Database &catalog, qint64 typeId, const QString &name) {
    if (!CatalogText::isNameLongEnough(name))
        return EditResult::refuse(QStringLiteral("Correct Type name missing"), Field::TypeName);
    // writeOne leaves ?1 to the callback, so the type's id is passed twice: once for the result
    // and once as a bind.
    return writeOne(catalog, QStringLiteral("UPDATE TypeTable SET TypeName=?2 WHERE rowid=?1"), typeId,
                    [&](Statement &st) { st.bind(1, typeId).bind(2, K::StringToB64(name)); });
}

EditResult deleteType(store::Database &catalog, qint64 typeId) {
    return deleteUnused(catalog, typeId, QStringLiteral("TypeID"), QStringLiteral("TypeTable"),
                        QStringLiteral("This type is in use by one or more figures."));
}

EditResult saveArmy(store::Database &catalog, const ArmyInput &in) {
    if (EditResult checked = checkArmyName(in); !checked.ok())
        return checked;
    return insertNew(catalog, CatalogTable::Army, in.official,
                     QStringLiteral("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis, IsNeutral, "
                                    "ArmyPicture, ArmyPicMask) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                     [&](Statement &st) { bindArmy(st, in); });
}

EditResult updateArmy(store::Database &catalog, qint64 armyId, const ArmyInput &in) {
    if (EditResult checked = checkArmyName(in); !checked.ok())
        return checked;
    // An update needs a logo, while saveArmy accepts an army without one. The name is checked
    // first, so when both are wrong the focus goes to the name.
    if (in.picture.isEmpty())
        return EditResult::refuse(QString(), Field::ArmyLogo);
    return writeOne(catalog,
                    QStringLiteral("UPDATE ArmyTable SET ArmyName=?2, ArmyShortName=?3, IsAxis=?4, IsNeutral=?5, "
                                   "ArmyPicture=?6, ArmyPicMask=?7 WHERE rowid=?1"),
                    armyId, [&](Statement &st) {
                        st.bind(1, armyId);
                        bindArmy(st, in);
                    });
}

EditResult deleteArmy(store::Database &catalog, qint64 armyId) {
    return deleteUnused(catalog, armyId, QStringLiteral("ArmyID"), QStringLiteral("ArmyTable"),
                        QStringLiteral("This army is in use by one or more figures."));
}

} // namespace zorv::catalog::SetInfoEdits
