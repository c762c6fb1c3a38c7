/*
 * Writes formations and their lines to the catalog. Both saves run the field checks before a
 * transaction opens, so refused input never reaches the database. Every write then takes the same
 * path: start the transaction, run its statements one after another, return at the first failure,
 * and commit as the last step. A return before the commit leaves the transaction uncommitted,
 * which is what keeps a formation and its lines in step.
 */
#include "FormationEdits.h"

#include "CatalogText.h"
#include "WriteSteps.h"
#include "store/CatalogSchema.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::catalog::FormationEdits {

namespace {

using CatalogText::leadingNumber;
using store::Statement;
namespace K = KelvoPictureStuff;

// Both bounds are allowed years: 1939 and 1945 pass, 1938 and 1946 are refused.
constexpr int FirstYear = 1939, LastYear = 1945;

// Binds the formation's columns from ?2 on.
void bindFormation(Statement &st, const FormationInput &in) {
    // ?1 is left free for the rowid, which only the update names. The texts go in encoded and
    // RulesLists::formations decodes them, so the two sides have to change together.
    st.bind(2, K::StringToB64(in.nationality))
        .bind(3, K::StringToB64(in.name))
        .bind(4, leadingNumber(in.cost.trimmed()))
        .bind(5, K::StringToB64(in.flavorText))
        .bind(6, in.side)
        .bind(7, leadingNumber(in.year.trimmed()));
}

// Makes the formation tables in a catalog that lacks them (inside the caller's transaction).
bool ensureTables(store::Database &catalog, store::DbError &error) {
    const QStringList statements = store::CatalogSchema::formationTableStatements();
    const char *const tables[] = {"FormationsTable", "FormationLineTable"}; // in the statements' order
    // Each table is tested on its own, so a catalog with just one of them gets only the other.
    // statements[i] has to create tables[i]; with the orders out of step the test would look at
    // one table and create the other.
    for (int i = 0; i < 2; ++i) {
        if (catalog.tableExists(QLatin1String(tables[i])))
            continue;
        if (catalog.execute(statements[i]) != 0) {
            error = catalog.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

// The first failing test decides which field gets the focus: with a short name and a cost of 0,
// the result names Name and the cost is not looked at.
EditResult check(const FormationInput &in) {
    if (!CatalogText::isNameLongEnough(in.nationality))
        return EditResult::refuse(QString(), Field::Nationality);
    if (!CatalogText::isNameLongEnough(in.name))
        return EditResult::refuse(QString(), Field::Name);
    if (leadingNumber(in.cost.trimmed()) == 0)
        return EditResult::refuse(QString(), Field::Cost);
    const qint64 year = leadingNumber(in.year.trimmed());
    if (year < FirstYear || year > LastYear)
        return EditResult::refuse(QString(), Field::Year);
    return EditResult::done();
}

EditResult saveNew(store::Database &catalog, const FormationInput &in) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    // Tables made here belong to the same transaction as the insert, so they are kept only when
    // the commit is reached.
    if (!ensureTables(catalog, error))
        return EditResult::fail(error);
    Statement st = catalog.prepare(QStringLiteral("INSERT INTO FormationsTable (Nationality, Name, Cost, FlavorText, "
                                                  "Side, year) VALUES (?2, ?3, ?4, ?5, ?6, ?7)"));
    bindFormation(st, in);
    if (!WriteSteps::run(st, error))
        return EditResult::fail(error);
    // The insert names no rowid, so the database picks it. It is read here as the result's id,
    // which holds only while no other insert runs in between.
    return WriteSteps::commit(tx, catalog, catalog.lastInsertRowId());
}

EditResult update(store::Database &catalog, qint64 formationId, const FormationInput &in,
                  const QList<RulesLists::FormationLine> &lines) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    // The statements below name both tables, so these must exist before anything is prepared.
    if (!ensureTables(catalog, error))
        return EditResult::fail(error);
    Statement formation = catalog.prepare(
        QStringLiteral("UPDATE FormationsTable SET Nationality=?2, Name=?3, Cost=?4, FlavorText=?5, Side=?6, year=?7 "
                       "WHERE rowid=?1"));
    formation.bind(1, formationId);
    bindFormation(formation, in);
    if (!WriteSteps::run(formation, error))
        return EditResult::fail(error);
    // changes() speaks of the latest statement, so it has to be read before the DELETE below. A
    // row rewritten with equal values still counts, so 0 means that no row has this rowid. Without
    // this stop, lines would be written for a formation that is gone.
    if (catalog.changes() == 0)
        return EditResult::refuse(QStringLiteral("This formation is no longer in the catalog."));
    Statement clear = catalog.prepare(QStringLiteral("DELETE FROM FormationLineTable WHERE FormationID=?1"));
    clear.bind(1, formationId);
    if (!WriteSteps::run(clear, error))
        return EditResult::fail(error);
    // One prepared statement serves all the lines; each pass binds all three parameters anew.
    Statement line = catalog.prepare(
        QStringLiteral("INSERT INTO FormationLineTable (FormationID, FigureID, Amount) VALUES (?1, ?2, ?3)"));
    for (const RulesLists::FormationLine &l : lines) {
        // With amounts 2, 0 and 1, two rows are written. The old lines are already deleted, so a
        // skipped figure ends up with no line.
        if (l.amount < 1)
            continue;
        line.bind(1, formationId).bind(2, l.figureId).bind(3, l.amount);
        if (!WriteSteps::run(line, error))
            return EditResult::fail(error);
    }
    return WriteSteps::commit(tx, catalog, formationId);
}

EditResult remove(store::Database &catalog, qint64 formationId) {
    store::Transaction tx(catalog);
    if (auto stop = WriteSteps::notStarted(tx, catalog))
        return *stop;
    store::DbError error;
    // Both statements take the formation's id as ?1, so one loop serves them. The lines go first,
    // so at no step is there a line without its formation.
    for (const char *sql :
         {"DELETE FROM FormationLineTable WHERE FormationID=?1", "DELETE FROM FormationsTable WHERE rowid=?1"}) {
        Statement st = catalog.prepare(QLatin1String(sql));
        st.bind(1, formationId);
        if (!WriteSteps::run(st, error))
            return EditResult::fail(error);
    }
    return WriteSteps::commit(tx, catalog, formationId);
}

} // namespace zorv::catalog::FormationEdits
