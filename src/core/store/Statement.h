#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace zorv::store {

class Database;

// A prepared statement. Parameters are numbered from 1, columns from 0, as in SQLite.
// A statement that failed to prepare is invalid; every call on it reports the
// preparation error instead of crashing.
class Statement {
public:
    Statement() = default;
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // A null QString binds NULL, so empty encoded texts are stored as NULL.
    Statement &bind(int index, const QString &text);
    Statement &bind(int index, const char *text) { return bind(index, QString::fromUtf8(text)); }
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement &bind(int index, double value);
    Statement &bindBlob(int index, const QByteArray &bytes);
    Statement &bindNull(int index);
    // Binds a column of another statement's current row as it is, its type included.
    Statement &bindColumnOf(int index, const Statement &from, int column);

    // Steps once. True when a row is available; false at the end or on error
    // (then error().code is set).
    bool next();
    // Steps until done; returns SQLite's result code, 0 on success.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    int toInt(int column) const { return int(integer(column)); }
    bool boolean(int column) const { return integer(column) != 0; }
    double real(int column) const;
    QByteArray blob(int column) const;
    // The column's bytes without a copy; valid until the statement steps or resets.
    QByteArrayView blobView(int column) const;
    QVariant value(int column) const;

    const DbError &error() const { return m_error; }

private:
    void recordError(int code);

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    DbError m_error;
};

} // namespace zorv::store
