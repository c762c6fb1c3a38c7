#pragma once

#include "EditResult.h"
#include "store/CatalogIds.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <optional>

// The steps every catalog edit is made of: run a statement and keep its error,
// take a new id by the official / user-made rule, commit. Shared by the
// editors' writes and the set import.
namespace zorv::catalog::WriteSteps {

// Runs a prepared write and resets it for its next use. False (with *error) on failure.
inline bool run(store::Statement &st, store::DbError &error) {
    if (st.exec() != 0) {
        error = st.error();
        return false;
    }
    st.reset();
    return true;
}

// A statement with one bound id that answers whether a row exists.
inline std::optional<bool> exists(store::Database &db, const QString &sql, qint64 id, store::DbError &error) {
    store::Statement st = db.prepare(sql);
    st.bind(1, id);
    if (st.next())
        return true;
    if (!st.error().ok()) {
        error = st.error();
        return std::nullopt;
    }
    return false;
}

// The id for a new row, or the result that ends the edit: a database failure,
// or a refusal when every official id is taken.
struct NewId {
    qint64 id = 0;
    std::optional<EditResult> stop;
};

inline NewId newId(store::Database &db, store::CatalogTable table, bool official) {
    const qint64 id = store::NextCatalogId(db, table, official);
    if (id == store::NoOfficialIdLeft)
        return {0, EditResult::refuse(noOfficialIdMessage())};
    if (id < 0)
        return {0, EditResult::fail(db.lastError())};
    return {id, std::nullopt};
}

// Commits the edit's transaction: done with the row's id, or failed (and rolled back).
inline EditResult commit(store::Transaction &tx, store::Database &db, qint64 id) {
    if (tx.commit() != 0)
        return EditResult::fail(db.lastError());
    return EditResult::done(id);
}

// An edit's transaction could not begin (the catalog is locked or read-only).
inline std::optional<EditResult> notStarted(store::Transaction &tx, store::Database &db) {
    if (tx.isActive())
        return std::nullopt;
    return EditResult::fail(db.lastError());
}

// The rowId writeAlone gives for an insert: the id the database gave the new row.
inline constexpr qint64 NewRow = -1;

// Runs one write, with the values bind gives it, in its own transaction and
// commits it: done with rowId (NewRow: the inserted row's id), or failed and
// rolled back. With goneMessage, a write that touched no row (the row was
// deleted meanwhile) is refused with it.
template <typename Bind>
EditResult writeAlone(store::Database &db, const QString &sql, Bind bind, qint64 rowId,
                      const QString &goneMessage = {}) {
    store::Transaction tx(db);
    if (auto stop = notStarted(tx, db))
        return *stop;
    store::Statement st = db.prepare(sql);
    bind(st);
    store::DbError error;
    if (!run(st, error))
        return EditResult::fail(error);
    if (!goneMessage.isEmpty() && db.changes() == 0)
        return EditResult::refuse(goneMessage);
    return commit(tx, db, rowId == NewRow ? db.lastInsertRowId() : rowId);
}

} // namespace zorv::catalog::WriteSteps
