/*
 * Runs one SQL statement through SQLite's C API and hands its values over as Qt types. The
 * constructor compiles the SQL; the caller then binds parameters, steps with next() or exec(),
 * reads the columns of the current row, and calls reset() before binding again. m_stmt is null
 * after a failed prepare or a move, and the bind, step and column methods check for that before
 * calling SQLite. Errors from prepare, bind and step are kept in m_error and copied to the
 * Database.
 */
#include "Statement.h"

#include "Database.h"

#include <sqlite3.h>

#include <utility>

namespace zorv::store {

Statement::Statement(Database &db, const QString &sql) : m_db(&db) {
    if (!db.isOpen()) {
        m_error = {SQLITE_MISUSE, QStringLiteral("The database is not open")};
        db.setError(m_error.code, m_error.message);
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    // The null last argument drops SQLite's pointer to the remaining text, so only the first
    // statement in sql is compiled.
    const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The message must be read before another SQLite call on this connection can replace it.
        recordError(rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    } else if (!m_stmt) {
        // Only blanks or comments: nothing to run.
        m_error = {SQLITE_MISUSE, QStringLiteral("Empty statement")};
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// The source is left with a null handle, so its destructor finalizes nothing and the statement has
// one owner.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_error(std::move(other.m_error)) {}

// Without the self-check, finalizing first would leave this object holding its own freed handle.
Statement &Statement::operator=(Statement &&other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

// Takes the connection's own message where there is a handle, since it names the table or column;
// otherwise the general text for the code.
void Statement::recordError(int code) {
    sqlite3 *handle = m_db ? m_db->handle() : nullptr;
    m_error = {code, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code))};
    if (m_db)
        m_db->setError(m_error.code, m_error.message);
}

Statement &Statement::bind(int index, const QString &text) {
    if (!m_stmt)
        return *this;
    if (text.isNull())
        return bindNull(index);
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone once this method returns.
    const int rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        recordError(rc);
    return *this;
}

Statement &Statement::bind(int index, qint64 value) {
    if (m_stmt) {
        const int rc = sqlite3_bind_int64(m_stmt, index, value);
        if (rc != SQLITE_OK)
            recordError(rc);
    }
    return *this;
}

Statement &Statement::bind(int index, double value) {
    if (m_stmt) {
        const int rc = sqlite3_bind_double(m_stmt, index, value);
        if (rc != SQLITE_OK)
            recordError(rc);
    }
    return *this;
}

Statement &Statement::bindBlob(int index, const QByteArray &bytes) {
    if (m_stmt) {
        const int rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            recordError(rc);
    }
    return *this;
}

// from must be on a row, that is, its next() has just returned true.
Statement &Statement::bindColumnOf(int index, const Statement &from, int column) {
    if (m_stmt && from.m_stmt) {
        const int rc = sqlite3_bind_value(m_stmt, index, sqlite3_column_value(from.m_stmt, column));
        if (rc != SQLITE_OK)
            recordError(rc);
    }
    return *this;
}

Statement &Statement::bindNull(int index) {
    if (m_stmt) {
        const int rc = sqlite3_bind_null(m_stmt, index);
        if (rc != SQLITE_OK)
            recordError(rc);
    }
    return *this;
}

// False has two meanings; callers that must tell the end from a failure look at error()
// afterwards.
bool Statement::next() {
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        recordError(rc);
    return false;
}

// Rows are stepped over and dropped. An invalid statement gives a nonzero code even when no error
// was recorded, so it cannot pass for success. Success clears m_error.
int Statement::exec() {
    if (!m_stmt)
        return m_error.code ? m_error.code : SQLITE_MISUSE;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        recordError(rc);
        return rc;
    }
    m_error = {};
    return SQLITE_OK;
}

// Clearing the bindings means a parameter not bound again runs as NULL instead of keeping its
// previous value. m_error is left as it was.
void Statement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const {
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool Statement::isNull(int column) const {
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const {
    if (!m_stmt)
        return {};
    // The text is fetched before its length: this call converts the value to UTF-8, and
    // sqlite3_column_bytes then counts those bytes. NULL gives a null QString, an empty text an
    // empty one.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::integer(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double Statement::real(int column) const {
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

QByteArray Statement::blob(int column) const {
    if (!m_stmt)
        return {};
    const void *data = sqlite3_column_blob(m_stmt, column);
    return data ? QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

QByteArrayView Statement::blobView(int column) const {
    if (!m_stmt)
        return {};
    const void *data = sqlite3_column_blob(m_stmt, column);
    return data ? QByteArrayView(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column))
                : QByteArrayView();
}

// The type is that of the stored value, not of the declared column, and is asked before a getter
// can convert it. Integers come back as LongLong, which copyFromCatalog relies on; NULL gives an
// invalid QVariant.
QVariant Statement::value(int column) const {
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return integer(column);
    case SQLITE_FLOAT: return real(column);
    case SQLITE_BLOB: return blob(column);
    case SQLITE_NULL: return {};
    default: return text(column);
    }
}

} // namespace zorv::store
