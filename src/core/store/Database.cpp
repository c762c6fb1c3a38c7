/*
 * Wraps one sqlite3 handle and keeps the last error as a code and message. open() drops any
 * connection already held and tests the new one by running a query through execute(), so the
 * object ends up either open and readable or closed. On a closed object execute() reports misuse,
 * while the row id and change count are 0. A successful execute() clears the stored error, so read
 * it before the next call.
 */
#include "Database.h"

#include "Statement.h"

#include <sqlite3.h>

#include <utility>

namespace zorv::store {

Database::~Database() {
    close();
}

// The source is left with no handle, so its destructor cannot close the one moved here.
Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)),
      m_lastError(std::move(other.m_lastError)), m_openSavepoints(std::exchange(other.m_openSavepoints, 0)) {}

Database &Database::operator=(Database &&other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_lastError = std::move(other.m_lastError);
        m_openSavepoints = std::exchange(other.m_openSavepoints, 0);
    }
    return *this;
}

bool Database::open(const QString &path, OpenMode mode) {
    close();
    // ReadWrite has no create flag, so opening a missing file fails instead of making an empty
    // one.
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    else if (mode == OpenMode::ReadOnly)
        flags = SQLITE_OPEN_READONLY;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = {rc, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc))};
        // SQLite may hand back a handle even when opening failed, and it has to be closed; closing
        // null does nothing.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Callers get primary codes, such as 19 for a broken unique constraint rather than 2067.
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, 2000);
    m_path = path;
    // SQLite opens lazily; reading the schema proves the file really is a database.
    const int check = execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (check != SQLITE_OK) {
        const DbError err = m_lastError;
        close();
        m_lastError = err;
        return false;
    }
    m_lastError = {};
    return true;
}

void Database::close() {
    if (m_db) {
        // The v2 form accepts statements not yet finalised; the connection then goes away with the
        // last of them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_openSavepoints = 0;
}

void Database::takeError(int code) {
    m_lastError = {code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code))};
}

int Database::execute(const QString &sql) {
    if (!m_db) {
        m_lastError = {SQLITE_MISUSE, QStringLiteral("The database is not open")};
        return SQLITE_MISUSE;
    }
    char *message = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Runs the statements in turn and stops at the first failure, without itself undoing those
    // already done.
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        m_lastError = {rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc))};
    else
        m_lastError = {};
    sqlite3_free(message);
    return rc;
}

Statement Database::prepare(const QString &sql) {
    return Statement(*this, sql);
}

qint64 Database::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Database::tableExists(const QString &name) {
    // Asks the schema SQLite compiles statements against rather than scanning
    // sqlite_master: in a damaged file the two can disagree, and what matters to
    // callers is whether their statements will find the table.
    Statement st(*this, QStringLiteral("SELECT 1 FROM pragma_table_info(?1)"));
    st.bind(1, name);
    return st.next();
}

} // namespace zorv::store
