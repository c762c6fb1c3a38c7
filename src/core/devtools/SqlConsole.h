#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::store {
class Database;
}

// The browser's statement history (SQLPop): each row's tag is the whole statement.
namespace zorv::tags::SqlHistory {
inline constexpr int Statement = 0;
}

// Running SQL typed by a developer on an open connection, for the database
// browser. What is typed is what runs: this is a developer's tool, reachable
// only when the developer menu items are on.
namespace zorv::devtools {

// The outcome of one run: an error message, or the columns and rows of a
// query (both empty for a statement, or a query without rows).
struct SqlOutcome {
    bool ok = true;
    QString errorMessage;
    bool isQuery = false;
    QStringList columns;
    QList<QStringList> rows;

    // "Success!" or "Error: " + the database's message.
    QString statusText() const;
};

// The table list: one row per table, its name and its CREATE statement.
inline constexpr const char *TablesQueryText = "SELECT name,sql FROM sqlite_master WHERE type='table'";

// True when the trimmed text begins with "select", "pragma", "analyze" or
// "explain", whatever the case: those run as queries.
bool isQueryText(const QString &text);

// Runs one query and reads every row, each value as text (NULL as empty).
SqlOutcome runQuery(store::Database &db, const QString &sql);

// Runs the text as typed: a query (see isQueryText) is read row by row; any
// other text runs as statements that return no rows and is committed at once,
// so the browser never leaves a transaction open on the file.
SqlOutcome RunSqlQuery(store::Database &db, const QString &text);

} // namespace zorv::devtools
