#include "Transaction.h"

#include "Database.h"

#include <sqlite3.h>

namespace zorv::store {

Transaction::Transaction(Database &db) : m_db(db) {
    m_active = m_db.execute(QStringLiteral("BEGIN IMMEDIATE")) == SQLITE_OK;
}

Transaction::~Transaction() {
    rollback();
}

int Transaction::commit() {
    if (!m_active)
        return m_db.lastError().code ? m_db.lastError().code : SQLITE_MISUSE;
    const int rc = m_db.execute(QStringLiteral("COMMIT"));
    if (rc == SQLITE_OK)
        m_active = false;
    return rc;
}

void Transaction::rollback() {
    if (!m_active)
        return;
    // Keep the error that made the caller give up; the rollback's own result is not news.
    const DbError err = m_db.lastError();
    m_db.execute(QStringLiteral("ROLLBACK"));
    m_db.setError(err.code, err.message);
    m_active = false;
}

} // namespace zorv::store
