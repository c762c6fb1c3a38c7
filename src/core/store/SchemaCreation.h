#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

namespace zorv::store {

class Database;

// Runs statements in order on db and stops at the first whose result code is
// not 0. Returns that code (0 when all ran); db.lastError() holds the message.
int runStatements(Database &db, const QStringList &statements);

// Shared by the catalog and player database creation: replaces file with a new
// SQLite database and runs the statements inside one transaction, so a failed
// creation does not leave half a schema behind. On success the connection stays
// open in db.
bool createDatabaseFile(Database &db, const QString &file, const QStringList &statements, DbError *error);

} // namespace zorv::store
