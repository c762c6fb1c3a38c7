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
// SQLite database whose statements ran inside one transaction. The database is
// built beside the file and renamed into place whole: a creation that fails
// (a full disk, an I/O error) leaves neither half a schema nor an empty file,
// and a file it was to replace stays as it was. db is closed afterwards.
bool createDatabaseFile(Database &db, const QString &file, const QStringList &statements, DbError *error);

} // namespace zorv::store
