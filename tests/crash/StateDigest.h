#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zorv::store {
class Database;
}

namespace crash {

// A fingerprint of a database's content: the header fields a program sets
// (user_version, application_id), every table's and index's statement and
// every row (by rowid, with its values and their types). Two databases with
// the same data have the same fingerprint however their pages are laid out.
// Empty (with *error) when the database cannot be read.
QByteArray stateDigest(zorv::store::Database &db, QString *error = nullptr);

// The same for a file, opened read-write so that SQLite first rolls back what an
// interrupted transaction left behind; "absent" when there is no such file.
QByteArray stateDigestOfFile(const QString &file, QString *error = nullptr);

// What a run wrote, entry by entry (paths relative to folder): a database
// (".pdb", ".mdb") by its fingerprint, another file by its bytes, a folder
// (ending in "/") by each of its files. Missing ones are "absent". Empty (with
// *error) when a database cannot be read.
QMap<QString, QByteArray> fileStates(const QString &folder, const QStringList &written, QString *error = nullptr);
// One fingerprint of all of them.
QByteArray combinedState(const QMap<QString, QByteArray> &files);

// "ok" when PRAGMA integrity_check finds nothing, else what it found.
QString integrityCheck(const QString &file);

} // namespace crash
