#pragma once

#include "store/Statement.h"

#include <QList>
#include <QStringList>

namespace zorv::store {
class Database;
}

namespace zorv::devtools {

// A query read a batch of rows at a time, so the browser can let the interface
// run between batches of a large table. The statement is finished (and its
// read lock on the file released) as soon as the last row or an error is read.
class QueryFetcher {
public:
    QueryFetcher(store::Database &db, const QString &sql);

    bool atEnd() const { return m_atEnd; }
    bool ok() const { return m_errorMessage.isEmpty(); }
    const QString &errorMessage() const { return m_errorMessage; }
    // The result's column names, known once the first row was read.
    const QStringList &columns() const { return m_columns; }

    // Up to maxRows further rows, each value as text (NULL as empty).
    QList<QStringList> fetch(int maxRows);

private:
    void finish();

    store::Statement m_statement;
    QStringList m_columns;
    QString m_errorMessage;
    bool m_atEnd = false;
};

} // namespace zorv::devtools
