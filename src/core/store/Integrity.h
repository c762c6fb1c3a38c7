#pragma once

#include <QStringList>

namespace zorv::store {

class Database;

// Runs "PRAGMA quick_check" on an open connection: the problems it reports
// (at most maxProblems), empty when the file is sound. A check that cannot run
// at all is itself reported as a problem.
QStringList QuickCheck(Database &db, int maxProblems = 20);
// The same with "PRAGMA integrity_check", which also compares every index with
// its table (slower; for a check the user asks for).
QStringList IntegrityCheck(Database &db, int maxProblems = 20);

// Opens the file read-only and checks it. False when it cannot be opened or
// the check finds a problem; *problems (when given) then says why.
bool IsSoundDatabaseFile(const QString &file, QStringList *problems = nullptr);

} // namespace zorv::store
