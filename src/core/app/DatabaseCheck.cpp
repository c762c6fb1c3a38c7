/*
 * Examines a database file through a read-only connection and gathers the findings in a Report.
 * Check() first tells the kind of database from its tables, then runs the integrity check,
 * compares the schema and counts rows as that kind requires. The schema comparison builds a
 * reference database in memory from the creation statements and looks for its tables and columns
 * in the file. Report::sound() draws the verdict from the collected findings.
 */
#include "DatabaseCheck.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/Integrity.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QMap>
#include <QPair>

namespace zorv::DatabaseCheck {

namespace {

// Table name -> column names (lower case), of the tables of db.
QMap<QString, QStringList> tablesOf(store::Database &db) {
    QMap<QString, QStringList> tables;
    store::Statement names =
        db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    while (names.next())
        tables.insert(names.text(0), {});
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        store::Statement columns = db.prepare(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?1)"));
        columns.bind(1, it.key());
        while (columns.next())
            it.value() << columns.text(0);
    }
    return tables;
}

Kind kindOf(store::Database &db) {
    // Each comparison yields 1 or 0, so the sums count matching tables. Over no rows sum() gives
    // NULL, which is why the total count is tested first.
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT count(*), sum(type='table' AND name='PlayerInfoTable'), sum(type='table' AND name='FigureTable') "
        "FROM sqlite_master"));
    // SQLite reads the file's header at the first query rather than on opening, so a file of
    // another format can open and fail only here.
    if (!st.next())
        return Kind::NotADatabase;
    if (st.integer(0) == 0)
        return Kind::Empty;
    // The player table is tested before the figure table, so a file holding both counts as a
    // player database.
    if (st.integer(1) > 0)
        return Kind::PlayerDatabase;
    return st.integer(2) > 0 ? Kind::Catalog : Kind::Other;
}

// The row count of each table that exists (a table an older schema lacks is left out).
QList<Count> countRows(store::Database &db, const QList<QPair<QString, QString>> &tables) {
    QList<Count> counts;
    for (const auto &[table, what] : tables) {
        if (!db.tableExists(table))
            continue;
        // A table name cannot be a bound parameter, so it is put into the text; the names come
        // from the fixed lists in Check().
        store::Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        if (st.next())
            counts.append({what, st.integer(0)});
    }
    return counts;
}

} // namespace

bool Report::sound() const {
    if (kind != Kind::PlayerDatabase && kind != Kind::Catalog)
        return false;
    if (!integrityProblems.isEmpty() || !schemaProblems.isEmpty())
        return false;
    using Check = store::PlayerDBUpgrade::Check;
    // Only player databases get a version check, so a catalog is judged without looking at the
    // version outcome.
    return kind == Kind::Catalog || (version.outcome != Check::Refused && version.outcome != Check::Unreadable);
}

// The comparison runs one way: whatever the reference has and db lacks is a problem, while extra
// tables or columns in db are not reported. If the reference cannot be built, its error is
// returned as the single problem, so an empty list means the comparison was really made.
QStringList MissingSchema(store::Database &db, const QStringList &creationStatements) {
    store::Database reference;
    if (!reference.open(QStringLiteral(":memory:"), store::Database::OpenMode::ReadWriteCreate))
        return {reference.lastError().message};
    for (const QString &statement : creationStatements)
        if (reference.execute(statement) != 0)
            return {reference.lastError().message};
    const QMap<QString, QStringList> have = tablesOf(db);
    QStringList problems;
    const QMap<QString, QStringList> want = tablesOf(reference);
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        // SQLite compares table names without regard to case.
        auto found = have.cend();
        for (auto h = have.cbegin(); h != have.cend(); ++h)
            if (h.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                found = h;
        if (found == have.cend()) {
            problems << QStringLiteral("missing table %1").arg(it.key());
            // One line stands for the whole table; its columns are not listed as well.
            continue;
        }
        // tablesOf() lowers the column names on both sides, so this exact comparison ignores case
        // too.
        for (const QString &column : it.value())
            if (!found.value().contains(column))
                problems << QStringLiteral("%1 lacks column %2").arg(it.key(), column);
    }
    return problems;
}

Report Check(const QString &file) {
    Report report;
    store::Database db;
    if (!db.open(file, store::Database::OpenMode::ReadOnly)) {
        report.openError = db.lastError().message;
        return report;
    }
    report.kind = kindOf(db);
    // The first query failed, so nothing further can be read, and the connection's error is
    // reported as the reason the file could not be opened.
    if (report.kind == Kind::NotADatabase) {
        report.openError = db.lastError().message;
        return report;
    }
    report.integrityProblems = store::IntegrityCheck(db);
    if (report.kind == Kind::PlayerDatabase) {
        report.version = store::PlayerDBUpgrade::CheckVersion(db);
        using Check = store::PlayerDBUpgrade::Check;
        // The creation statements describe the current schema. With other version outcomes the
        // tables are not compared, so an older layout is not reported as a list of missing parts.
        if (report.version.outcome == Check::NewDatabase || report.version.outcome == Check::UpToDate)
            report.schemaProblems = MissingSchema(db, store::PlayerSchema::creationStatements());
        report.counts = countRows(db, {{QStringLiteral("UnitsTable"), QStringLiteral("Units")},
                                       {QStringLiteral("BattleSetsTable"), QStringLiteral("Battle sets")},
                                       {QStringLiteral("FormationSetsTable"), QStringLiteral("Formation sets")},
                                       {QStringLiteral("ScenarioTable"), QStringLiteral("Scenarios")},
                                       {QStringLiteral("TradingTable"), QStringLiteral("Trading list entries")},
                                       {QStringLiteral("UnitStatsTable"), QStringLiteral("Units with own stats")}});
        if (db.tableExists(QStringLiteral("UnitsTable"))) {
            // total() gives 0.0 for an empty table where sum() would give NULL. It returns a
            // floating-point number, hence the conversion to an integer.
            store::Statement pieces = db.prepare(QStringLiteral("SELECT total(Pieces) FROM UnitsTable"));
            // UnitsTable heads the list counted above, so index 1 puts the pieces directly after
            // the units.
            if (pieces.next())
                report.counts.insert(1, {QStringLiteral("Pieces"), qint64(pieces.real(0))});
        }
    } else if (report.kind == Kind::Catalog) {
        // The catalog has no version step here, so its schema is compared every time.
        report.schemaProblems = MissingSchema(db, store::CatalogSchema::creationStatements());
        report.counts = countRows(db, {{QStringLiteral("FigureTable"), QStringLiteral("Figures")},
                                       {QStringLiteral("SetTable"), QStringLiteral("Sets")},
                                       {QStringLiteral("ArmyTable"), QStringLiteral("Armies")},
                                       {QStringLiteral("TypeTable"), QStringLiteral("Unit types")},
                                       {QStringLiteral("MapsTable"), QStringLiteral("Map tiles")},
                                       {QStringLiteral("SATable"), QStringLiteral("Special abilities")},
                                       {QStringLiteral("FormationsTable"), QStringLiteral("Formations")},
                                       {QStringLiteral("QATable"), QStringLiteral("Rules questions")}});
    }
    return report;
}

} // namespace zorv::DatabaseCheck
