#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::store {

// What a snapshot holds and how it differs from the database it was taken of,
// as the restore window lists it.
enum class DatabaseKind { Player, Catalog };

struct SnapshotCount {
    QString what;          // "units", "battle sets", ...
    qint64 count = 0;      // in the snapshot
    qint64 added = 0;      // in the current database, not in the snapshot
    qint64 removed = 0;    // in the snapshot, not in the current database
    bool compared = false; // whether added/removed could be worked out
};

struct SnapshotSummary {
    bool sound = false;   // the snapshot passed its quick check
    QStringList problems; // why not
    QList<SnapshotCount> counts;
};

// Checks the snapshot (PRAGMA quick_check) and counts what matters for kind:
// units, battle sets and scenarios of a player database; figures and sets of
// the catalog. With a current file, also what was added and removed since
// (rows are told apart by their row id and the column that names them). The
// files are only read.
SnapshotSummary SummarizeSnapshot(const QString &snapshot, DatabaseKind kind, const QString &current = {});

} // namespace zorv::store
