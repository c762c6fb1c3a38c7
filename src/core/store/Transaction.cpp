#include "Transaction.h"

#include "Database.h"

#include <sqlite3.h>

namespace zorv::store {

Transaction::Transaction(Database &db) : m_db(db) {
    if (m_db.isOpen() && sqlite3_get_autocommit(m_db.handle()) == 0) {
        // Savepoint names only need to be unique among the open ones; the depth does that.
        m_savepoint = QStringLiteral("zorv_sp%1").arg(m_db.openSavepoints() + 1);
        m_active = m_db.execute(QStringLiteral("SAVEPOINT ") + m_savepoint) == SQLITE_OK;
        if (m_active)
            m_db.setOpenSavepoints(m_db.openSavepoints() + 1);
        return;
    }
    m_active = m_db.execute(QStringLiteral("BEGIN IMMEDIATE")) == SQLITE_OK;
}

Transaction::~Transaction() {
    rollback();
}

int Transaction::commit() {
    if (!m_active)
        return m_db.lastError().code ? m_db.lastError().code : SQLITE_MISUSE;
    const int rc = m_db.execute(isNested() ? QStringLiteral("RELEASE ") + m_savepoint : QStringLiteral("COMMIT"));
    if (rc == SQLITE_OK) {
        m_active = false;
        m_db.setOpenSavepoints(isNested() ? m_db.openSavepoints() - 1 : 0);
    }
    return rc;
}

void Transaction::rollback() {
    if (!m_active)
        return;
    // Keep the error that made the caller give up; the rollback's own result is not news.
    const DbError err = m_db.lastError();
    if (isNested()) {
        // ROLLBACK TO undoes the savepoint's writes but keeps it open; RELEASE closes it.
        m_db.execute(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_db.execute(QStringLiteral("RELEASE ") + m_savepoint);
        m_db.setOpenSavepoints(m_db.openSavepoints() - 1);
    } else {
        m_db.execute(QStringLiteral("ROLLBACK"));
        m_db.setOpenSavepoints(0);
    }
    m_db.setError(err.code, err.message);
    m_active = false;
}

} // namespace zorv::store
