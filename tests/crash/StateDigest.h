#pragma once

#include <QByteArray>
#include <QString>

namespace zorv::store {
class Database;
}

namespace crash {

// A fingerprint of a database's content: every table's and index's statement
// and every row (by rowid, with its values and their types). Two databases with
// the same data have the same fingerprint however their pages are laid out.
// Empty (with *error) when the database cannot be read.
QByteArray stateDigest(zorv::store::Database &db, QString *error = nullptr);

// The same for a file, opened read-write so that SQLite first rolls back what an
// interrupted transaction left behind.
QByteArray stateDigestOfFile(const QString &file, QString *error = nullptr);

// "ok" when PRAGMA integrity_check finds nothing, else what it found.
QString integrityCheck(const QString &file);

} // namespace crash
