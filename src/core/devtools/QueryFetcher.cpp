/*
 * Reads a prepared query in batches: each fetch continues where the last one stopped, until the
 * rows end or an error occurs.
 */
#include "QueryFetcher.h"

#include "store/Database.h"

namespace zorv::devtools {

QueryFetcher::QueryFetcher(store::Database &db, const QString &sql) : m_statement(db.prepare(sql)) {
    if (!m_statement.isValid()) {
        m_errorMessage = m_statement.error().message;
        finish();
    }
}

QList<QStringList> QueryFetcher::fetch(int maxRows) {
    QList<QStringList> rows;
    if (m_atEnd)
        return rows;
    const int columns = m_statement.columnCount();
    while (rows.size() < maxRows) {
        // False means either the end or an error. The message is copied first because finish()
        // replaces the statement.
        if (!m_statement.next()) {
            if (!m_statement.error().ok())
                m_errorMessage = m_statement.error().message;
            finish();
            break;
        }
        if (m_columns.isEmpty())
            for (int c = 0; c < columns; ++c)
                m_columns << m_statement.columnName(c);
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << m_statement.text(c);
        rows << row;
    }
    // A full batch leaves atEnd() false: 200 rows in batches of 100 need a third, empty fetch.
    return rows;
}

void QueryFetcher::finish() {
    m_atEnd = true;
    m_statement = store::Statement();
}

} // namespace zorv::devtools
