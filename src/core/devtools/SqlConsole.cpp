/*
 * Runs typed SQL and gathers the result in one SqlOutcome. The first word decides the path: query
 * text is read row by row, and other text is executed and then committed if it left a transaction
 * open.
 */
#include "SqlConsole.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <sqlite3.h>

namespace zorv::devtools {

QString SqlOutcome::statusText() const {
    return ok ? QStringLiteral("Success!") : QStringLiteral("Error: ") + errorMessage;
}

bool isQueryText(const QString &text) {
    const QString trimmed = text.trimmed();
    // Only the beginning is compared, so a leading SQL comment sends a select down the statement
    // path.
    for (const char *word : {"select", "pragma", "analyze", "explain"})
        if (trimmed.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

SqlOutcome runQuery(store::Database &db, const QString &sql) {
    SqlOutcome out;
    out.isQuery = true;
    store::Statement st = db.prepare(sql);
    if (st.isValid()) {
        const int columns = st.columnCount();
        while (st.next()) {
            if (out.rows.isEmpty())
                for (int c = 0; c < columns; ++c)
                    out.columns << st.columnName(c);
            QStringList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << st.text(c);
            out.rows << row;
        }
    }
    // This covers both a statement that could not be prepared and a failure midway. Rows already
    // read are dropped, so a failed query never shows a partial result.
    if (!st.error().ok()) {
        out.ok = false;
        out.errorMessage = st.error().message;
        out.columns.clear();
        out.rows.clear();
    }
    return out;
}

SqlOutcome RunSqlQuery(store::Database &db, const QString &text) {
    if (isQueryText(text))
        return runQuery(db, text);

    SqlOutcome out;
    if (db.execute(text.trimmed()) != SQLITE_OK) {
        out.ok = false;
        out.errorMessage = db.lastError().message;
        return out;
    }
    // A BEGIN typed on its own would otherwise keep the file locked for every
    // other connection to it.
    if (db.handle() && !sqlite3_get_autocommit(db.handle()) && db.execute(QStringLiteral("COMMIT")) != SQLITE_OK) {
        out.ok = false;
        out.errorMessage = db.lastError().message;
    }
    return out;
}

} // namespace zorv::devtools
