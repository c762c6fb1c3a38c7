#pragma once

#include <QString>

namespace zorv::store {

class Database;

// Copies through SQLite's online backup, so the copy holds the last committed
// state of the source even while another connection is writing to it, and a
// copy is never a torn mix of two states the way a plain file copy can be.

// Writes the database of source into target. The copy is made beside target
// (target + ".part") and renamed over it only when complete, so target is
// either untouched or the whole copy. False with *error set when it fails; the
// partial file is then removed.
bool CopyDatabase(Database &source, const QString &target, QString *error = nullptr);
// The same from a file, opened read-only for the copy.
bool CopyDatabaseFile(const QString &source, const QString &target, QString *error = nullptr);

// Replaces the content of live (an open connection) by the database in the file
// from. The replacement is one write transaction of live: a failure or a kill
// leaves live's old content, never a mix. live must have no statement or
// transaction open. False with *error set when it fails.
bool RestoreDatabase(Database &live, const QString &from, QString *error = nullptr);

// Whether two database files hold the same pages. The header fields that a
// copy rewrites (the change counters, the version that wrote the file) are
// left out, so a file and its fresh copy compare equal.
bool SameDatabaseContent(const QString &a, const QString &b);

} // namespace zorv::store
