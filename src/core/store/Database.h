#pragma once

#include "DbError.h"

#include <QString>

struct sqlite3;

namespace zorv::store {

class Statement;

// One connection to one SQLite file. Owns the sqlite3 handle; movable, not copyable.
// Every failure is kept in lastError() with SQLite's code and message.
class Database {
public:
    enum class OpenMode { ReadWrite, ReadWriteCreate, ReadOnly };

    Database() = default;
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file and reads its schema once, so that a file that is not an
    // SQLite database fails here (SQLITE_NOTADB) rather than on first use.
    bool open(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Runs one or more statements; returns SQLite's result code (0 on success).
    // This is the single place where a creation sequence asks "did it work?".
    int execute(const QString &sql);

    Statement prepare(const QString &sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    // Whether statements can use a table (or view) of that name. False with
    // lastError() set when the schema cannot be read.
    bool tableExists(const QString &name);

    const DbError &lastError() const { return m_lastError; }
    void setError(int code, const QString &message) { m_lastError = {code, message}; }
    void clearError() { m_lastError = {}; }
    // Takes the error of the last failed call on the handle.
    void takeError(int code);

    // How many Transaction savepoints are open inside the outer transaction.
    int openSavepoints() const { return m_openSavepoints; }
    void setOpenSavepoints(int n) { m_openSavepoints = n; }

private:
    sqlite3 *m_db = nullptr;
    QString m_path;
    DbError m_lastError;
    int m_openSavepoints = 0;
};

} // namespace zorv::store
