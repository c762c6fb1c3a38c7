#pragma once

#include "SnapshotRetention.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zorv::store {

class Database;

// One snapshot file of a database.
struct Snapshot {
    QString file; // full path
    QDateTime taken;
    QString reason; // "daily", "before-import", ...
    qint64 size = 0;
};

// The snapshots of one database file, kept beside it in a folder named after
// it: Coll.pdb's are in Coll.pdb.backups/, each named for the time it was
// taken and why ("2026-12-18_14-05-09_before-import.pdb"). Files of other
// names in the folder are left alone.
class SnapshotFolder {
public:
    explicit SnapshotFolder(const QString &databaseFile);

    const QString &path() const { return m_folder; }

    // Newest first. Copies still being written (".part") are not listed.
    QList<Snapshot> list() const;

    enum class Outcome { Taken, Unchanged, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString file;  // the snapshot taken
        QString error; // why it failed
    };
    // Takes a snapshot of db, which must be connected to the folder's database
    // file, unless the newest snapshot already holds the same content. reason is
    // made of lower-case letters, digits and '-'.
    Result take(Database &db, const QString &reason, const QDateTime &now = QDateTime::currentDateTime());

    // Removes the snapshots the rule does not keep; the files removed.
    QStringList prune(const SnapshotRetention &rule, const QDate &today = QDate::currentDate());

    // The file name a snapshot taken at that time for that reason gets.
    static QString fileNameFor(const QDateTime &taken, const QString &reason, const QString &suffix,
                               int sameSecond = 1);

private:
    QString m_database;
    QString m_folder;
};

} // namespace zorv::store
