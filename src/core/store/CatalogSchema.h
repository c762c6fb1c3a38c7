#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

namespace zorv::store {

// The catalog database (Figures.mdb): its creation statements and creation.
namespace CatalogSchema {

// The nine statements that make a new catalog, in the order they run.
const QStringList &creationStatements();

// The Q&A table, made later by the catalog editor on request.
QString qaTableStatement();

// Formation tables are never made by the program's creation step; the sample
// catalog and the editor use these when a catalog lacks them.
QStringList formationTableStatements();

// Deletes any existing file, creates a new catalog and runs the creation
// statements, stopping at the first that fails. True when all succeeded;
// otherwise *error (when given) says what failed.
bool CreateTheDatabase(const QString &file, DbError *error = nullptr);

} // namespace CatalogSchema
} // namespace zorv::store
