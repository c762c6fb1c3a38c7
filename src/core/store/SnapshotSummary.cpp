/*
 * Opens a snapshot read-only, checks it and counts its main rows, comparing them with the current
 * database when that file exists. Damage ends the work before any counting. For the comparison
 * both files share one connection, the snapshot as main and the current database as now, so a
 * single query can read both.
 */
#include "SnapshotSummary.h"

#include "Database.h"
#include "Integrity.h"
#include "Statement.h"

#include <QFileInfo>

namespace zorv::store {

namespace {

struct Counted {
    const char *what;
    const char *table;
    const char *identity; // what tells two rows apart beyond the row id
};

const QList<Counted> &countedFor(DatabaseKind kind) {
    static const QList<Counted> player = {{"units", "UnitsTable", "FigureID"},
                                          {"battle sets", "BattleSetsTable", "Name"},
                                          {"scenarios", "ScenarioTable", "OpName"}};
    static const QList<Counted> catalog = {{"figures", "FigureTable", "FigureName"}, {"sets", "SetTable", "SetName"}};
    return kind == DatabaseKind::Player ? player : catalog;
}

// Rows of one side that the other lacks. The names are the program's own
// constants, never outside input.
qint64 missingFrom(Database &db, const Counted &c, const char *from, const char *other) {
    // Rows match on rowid and identity together. A renamed unit set therefore counts once as added
    // and once as removed, while a change to another column goes unnoticed.
    Statement st = db.prepare(
        QStringLiteral("SELECT count(*) FROM (SELECT rowid, %1 FROM %2.%3 EXCEPT "
                       "SELECT rowid, %1 FROM %4.%3)")
            .arg(QLatin1String(c.identity), QLatin1String(from), QLatin1String(c.table), QLatin1String(other)));
    // -1 marks a query that gave no row, distinct from a true count of 0.
    return st.next() ? st.integer(0) : -1;
}

} // namespace

SnapshotSummary SummarizeSnapshot(const QString &snapshot, DatabaseKind kind, const QString &current) {
    SnapshotSummary summary;
    Database db;
    if (!db.open(snapshot, Database::OpenMode::ReadOnly)) {
        summary.problems << db.lastError().message;
        return summary;
    }
    summary.problems = QuickCheck(db);
    summary.sound = summary.problems.isEmpty();
    if (!summary.sound)
        return summary;

    bool attached = false;
    // Attaching a file that is not there would make an empty one.
    if (!current.isEmpty() && QFileInfo(current).isFile()) {
        Statement attach = db.prepare(QStringLiteral("ATTACH DATABASE ?1 AS now"));
        attach.bind(1, current);
        // A failed attach only drops the comparison; the counts are still made.
        attached = attach.exec() == 0;
    }
    for (const Counted &c : countedFor(kind)) {
        SnapshotCount count;
        count.what = QString::fromLatin1(c.what);
        // A table the snapshot lacks is still listed by name, without being counted.
        if (!db.tableExists(QString::fromLatin1(c.table))) {
            summary.counts << count;
            continue;
        }
        Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM main.%1").arg(QLatin1String(c.table)));
        count.count = st.next() ? st.integer(0) : 0;
        if (attached) {
            // Added means present now but not in the snapshot; removed is the reverse.
            count.added = missingFrom(db, c, "now", "main");
            count.removed = missingFrom(db, c, "main", "now");
            // One failed direction makes the pair unusable, so neither is shown.
            count.compared = count.added >= 0 && count.removed >= 0;
        }
        summary.counts << count;
    }
    return summary;
}

} // namespace zorv::store
