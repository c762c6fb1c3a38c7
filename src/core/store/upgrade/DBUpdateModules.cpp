/*
 * Holds the upgrade steps of a player database and the tables that decide where an old version
 * enters them. entryForVersion turns the stored version into an entry number, chainStart turns
 * that into a position in fullChain, and the steps from there on run in order. A step changes the
 * structure through run and runAll, which pass over chosen schema errors, or fills columns of
 * UnitsTable from the catalog through copyFromCatalog. Later steps use columns added by earlier
 * ones. The steps open no transaction themselves, so a failed one leaves its partial writes for
 * the caller to roll back.
 */
#include "DBUpdateModules.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <sqlite3.h>

#include <QList>

namespace zorv::store::DBUpdateModules {

namespace {

// Indexes into PlayerSchema::creationStatements().
enum CreationIndex {
    // A statement inserted ahead of these in PlayerSchema shifts the positions, and a step would
    // then create the wrong table.
    ScenarioOpList = 9,
    ScenarioMapBuild = 10,
    Trading = 11,
    UnitStats = 12,
    PlayerSA = 13,
    TradingIndex = 14,
    FormationSets = 15,
    FormationUnits = 16,
};

const QString &creation(int index) {
    return PlayerSchema::creationStatements().at(index);
}

// What a statement of a step may meet when the step runs again over its own
// earlier work (an interrupted run, a database another version upgraded in
// part): the column or the table is already there. DoTenthFixUpdate also adds a
// column to a table that older databases lack (its next statement makes it).
enum Tolerated : unsigned {
    // Bits that can be combined: DoTenthFixUpdate passes all three, which gives 7.
    ColumnThere = 1,
    ObjectThere = 2,
    TableMissing = 4,
};

bool isTolerated(const DbError &e, unsigned tolerated) {
    // These are schema errors, found before anything is written; a write that
    // fails (a full disk, an I/O error, a trigger) never has this code.
    if (e.code != SQLITE_ERROR)
        return false;
    // SQLite has no separate codes for these cases, so its message text decides: "table
    // TradingTable already exists" passes with ObjectThere.
    return ((tolerated & ColumnThere) && e.message.startsWith(QLatin1String("duplicate column name"))) ||
           ((tolerated & ObjectThere) && e.message.endsWith(QLatin1String("already exists"))) ||
           ((tolerated & TableMissing) && e.message.startsWith(QLatin1String("no such table")));
}

// Runs one statement; its error, unless it is one of those tolerated.
DbError run(Database &db, const QString &sql, unsigned tolerated = 0) {
    if (db.execute(sql) == SQLITE_OK)
        return {};
    const DbError e = db.lastError();
    if (isTolerated(e, tolerated)) {
        // Otherwise a later lastError() would still show the failure that was passed over.
        db.clearError();
        return {};
    }
    return e;
}

// Runs statements in order up to the first that fails.
DbError runAll(Database &db, const QStringList &statements, unsigned tolerated) {
    for (const QString &sql : statements)
        if (DbError e = run(db, sql, tolerated); !e.ok())
            return e;
    return {};
}

// The error a statement that stepped to its end left, if any.
DbError errorOf(const Statement &st) {
    // An invalid statement may carry no error; without this it would look like an empty result.
    if (!st.isValid() && st.error().ok())
        return {SQLITE_ERROR, QStringLiteral("A statement could not be prepared")};
    return st.error();
}

// For every unit (rowid, key) copies the values of one catalog row found by key
// into the unit's columns. A unit whose catalog row is missing keeps its values;
// a read or a write that fails stops the copy with its error.
DbError copyFromCatalog(Database &db, Database &catalog, const QString &unitKey, const QString &catalogSelect,
                        const QStringList &unitColumns) {
    // Rowids and keys are gathered first and the SELECT is closed at the end of its block, so the
    // updates below do not change a table that is still being read. A NULL key reads as 0.
    struct Unit {
        qint64 rowid;
        qint64 key;
    };
    QList<Unit> units;
    {
        Statement st = db.prepare(QStringLiteral("SELECT rowid, %1 FROM UnitsTable").arg(unitKey));
        while (st.next())
            units.append({st.integer(0), st.integer(1)});
        if (DbError e = errorOf(st); !e.ok())
            return e;
    }
    // catalogSelect must come without a WHERE of its own, and its columns must stand in the order
    // of unitColumns, because the two are paired by position.
    Statement lookup = catalog.prepare(catalogSelect + QStringLiteral(" WHERE rowid=?1"));
    if (DbError e = errorOf(lookup); !e.ok())
        return e;
    QStringList sets;
    for (int i = 0; i < unitColumns.size(); ++i)
        sets << QStringLiteral("%1=?%2").arg(unitColumns[i]).arg(i + 1);
    // For ArmyPicture and ArmyPicMask this makes "UPDATE UnitsTable SET ArmyPicture=?1,
    // ArmyPicMask=?2 WHERE rowid=?3"; the rowid takes the number after the last column.
    Statement update = db.prepare(QStringLiteral("UPDATE UnitsTable SET %1 WHERE rowid=?%2")
                                      .arg(sets.join(QStringLiteral(", ")))
                                      .arg(unitColumns.size() + 1));
    if (DbError e = errorOf(update); !e.ok())
        return e;
    for (const Unit &u : units) {
        lookup.reset();
        lookup.bind(1, u.key);
        if (!lookup.next()) {
            // next() is false both for a missing row and for a failed read; only the first may
            // skip the unit.
            if (DbError e = errorOf(lookup); !e.ok())
                return e;
            continue;
        }
        QList<QVariant> values;
        // The values are copied out now, because the next step leaves this row.
        for (int i = 0; i < unitColumns.size(); ++i)
            values << lookup.value(i);
        if (lookup.next()) // more than one row: not the figure we mean
            continue;
        if (DbError e = errorOf(lookup); !e.ok())
            return e;
        update.reset();
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // Numbers are bound as numbers, so that they are not written as text. A NULL in the
            // catalog overwrites the unit's value with NULL, unlike a missing row.
            if (v.isNull())
                update.bindNull(i + 1);
            else if (v.typeId() == QMetaType::LongLong)
                update.bind(i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                update.bind(i + 1, v.toDouble());
            else
                update.bind(i + 1, v.toString());
        }
        update.bind(int(values.size()) + 1, u.rowid);
        if (update.exec() != SQLITE_OK)
            return update.error();
    }
    return {};
}

// The unit's ArmyID is the rowid of its army in ArmyTable.
DbError copyArmyLogos(Database &db, Database &catalog) {
    return copyFromCatalog(db, catalog, QStringLiteral("ArmyID"),
                           QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM ArmyTable"),
                           {QStringLiteral("ArmyPicture"), QStringLiteral("ArmyPicMask")});
}

DbError copySetNumbers(Database &db, Database &catalog) {
    return copyFromCatalog(db, catalog, QStringLiteral("SetID"), QStringLiteral("SELECT SetNumber FROM SetTable"),
                           {QStringLiteral("SetNumber")});
}

} // namespace

// With the table present, the ALTER adds MapName and the creation fails as "already exists"; with
// it missing, the ALTER fails and the creation runs. Both ways end without an error.
DbError DoTenthFixUpdate(Database &db, Database &) {
    // Older databases lack the table: the ALTER fails and the creation makes it.
    return runAll(
        db, {QStringLiteral("ALTER TABLE ScenarioMapBuildTable ADD MapName VarChar "), creation(ScenarioMapBuild)},
        ColumnThere | ObjectThere | TableMissing);
}

DbError DoEleventhFixUpdate(Database &db, Database &) {
    return run(db, creation(ScenarioOpList), ObjectThere);
}

DbError Do12FixUpdate(Database &db, Database &) {
    return runAll(db, {creation(Trading), creation(UnitStats), creation(PlayerSA), creation(TradingIndex)},
                  ObjectThere);
}

// Adds three columns, then computes SortText for every row of SATable from its Header. The result
// depends on Header alone, so another run writes the same texts. A missing table is not tolerated
// here: Do12FixUpdate has to come first.
DbError Do13FixUpdate(Database &db, Database &) {
    if (DbError e = runAll(db,
                           {QStringLiteral("ALTER TABLE SATable ADD SortText VarChar"),
                            QStringLiteral(" ALTER TABLE TradingTable ADD Amount Integer"),
                            QStringLiteral("ALTER TABLE UnitStatsTable ADD ROZWarZones VarChar")},
                           ColumnThere);
        !e.ok())
        return e;
    // Read in full before the updates, which write to the same table.
    QList<QPair<qint64, QString>> rows;
    {
        Statement st = db.prepare(QStringLiteral("SELECT rowid, Header FROM SATable"));
        while (st.next())
            rows.append({st.integer(0), st.text(1)});
        if (DbError e = errorOf(st); !e.ok())
            return e;
    }
    Statement update = db.prepare(QStringLiteral("UPDATE SATable SET SortText=?1 WHERE rowid=?2"));
    for (const auto &[rowid, header] : rows) {
        update.reset();
        update.bind(1, KelvoPictureStuff::MakeSQLSortString(KelvoPictureStuff::B64ToString(header))).bind(2, rowid);
        // A failed prepare also ends here: exec() then returns the preparation error's code.
        if (update.exec() != SQLITE_OK)
            return errorOf(update);
    }
    return {};
}

// The column has to exist before the copy, whose UPDATE names it and would not prepare otherwise.
DbError Do14FixUpdate(Database &db, Database &catalog) {
    if (DbError e = run(db, QStringLiteral("ALTER TABLE UnitsTable ADD ArmyPicMask VarChar"), ColumnThere); !e.ok())
        return e;
    return copyArmyLogos(db, catalog);
}

// Repeats the copy of Do14FixUpdate without touching the structure, so ArmyPicMask must already be
// there.
DbError Do15FixUpdate(Database &db, Database &catalog) {
    return copyArmyLogos(db, catalog);
}

DbError Do16FixUpdate(Database &db, Database &catalog) {
    if (DbError e = run(db, QStringLiteral("ALTER TABLE UnitsTable ADD SetNumber Integer"), ColumnThere); !e.ok())
        return e;
    return copySetNumbers(db, catalog);
}

// Entry 17 starts here and skips Do16FixUpdate, so the SetNumber column is expected to exist. Year
// is filled from the catalog's HistoryYear.
DbError Do17FixUpdate(Database &db, Database &catalog) {
    if (DbError e = copySetNumbers(db, catalog); !e.ok())
        return e;
    return copyFromCatalog(db, catalog, QStringLiteral("FigureID"),
                           QStringLiteral("SELECT HistoryYear FROM FigureTable"), {QStringLiteral("Year")});
}

// Existing rows get NULL in the new columns; Do20FixUpdate later fills the one in UnitsTable.
DbError Do18FixUpdate(Database &db, Database &) {
    return runAll(db,
                  {QStringLiteral("ALTER TABLE UnitsTable ADD IsNeutral Boolean"),
                   QStringLiteral("ALTER TABLE ScenarioArmyList ADD IsNeutral Boolean")},
                  ColumnThere);
}

// A unit with 198 goes to 999 and then 199, while one with 199 goes to 198; without the spare id
// both would end up as 198. A second run would swap them back, so this step must be recorded as
// done in the same transaction that runs it, as PlayerDBUpgrade::runNextStep does.
DbError Do19FixUpdate(Database &db, Database &catalog) {
    // Two pairs of catalog figures were renumbered; swap them through the spare id 999.
    if (DbError e = runAll(db,
                           {QStringLiteral("Update UnitsTable SET FigureID=999 Where FigureID=198"),
                            QStringLiteral("Update UnitsTable SET FigureID=198 Where FigureID=199"),
                            QStringLiteral("Update UnitsTable SET FigureID=199 Where FigureID=999"),
                            QStringLiteral("Update UnitsTable SET FigureID=999 Where FigureID=176"),
                            QStringLiteral("Update UnitsTable SET FigureID=176 Where FigureID=177"),
                            QStringLiteral("Update UnitsTable SET FigureID=177 Where FigureID=999")},
                           0);
        !e.ok())
        return e;
    // Follows the swap, so that names are looked up under the new numbers.
    return copyFromCatalog(db, catalog, QStringLiteral("FigureID"),
                           QStringLiteral("SELECT FigureName FROM FigureTable"), {QStringLiteral("Name")});
}

DbError Do20FixUpdate(Database &db, Database &catalog) {
    return copyFromCatalog(db, catalog, QStringLiteral("ArmyID"), QStringLiteral("SELECT IsNeutral FROM ArmyTable"),
                           {QStringLiteral("IsNeutral")});
}

// SQLite takes the carriage returns and tabs as blanks, but keeps the text in its schema table, so
// changed spacing would show there.
QString formationSetsCommentsStatement() {
    return QStringLiteral("CREATE TABLE FormationSetsComments (\rFormationSetID \tInteger,\rPlayDate\t\t\tDate,\r"
                          "Opponent \t\tVarchar,\rComment \t\t\tVarChar\r)");
}

// Each table may already exist on its own, so a partly made set is completed.
DbError Do21FixUpdate(Database &db, Database &) {
    return runAll(db, {creation(FormationSets), creation(FormationUnits), formationSetsCommentsStatement()},
                  ObjectThere);
}

namespace {

// The versions of each entry number, in the order of the version table.
const QList<QPair<QStringList, int>> &entryVersions() {
    // The first version of an entry is also what versionAtChainIndex returns and the upgrade
    // stores as progress, so it must stay first and map back to the same entry.
    static const QList<QPair<QStringList, int>> entries = {
        {{"1.0b2", "1.0b3", "1.0b4", "1.0b5", "1.0 fc1", "1.0 fc2", "1.0 fc3", "1.0 fc4", "1.0 fc5", "1.0 fc5a"}, 16},
        {{"1.0 fc6"}, 17},
        {{"1.0 fc7"}, 18},
        {{"1.0.1 b1"}, 19},
        {{"1.0.1 b2", "1.0.1 fc1", "1.0.1 fc2", "1.0.1 fc3"}, 20},
        {{"1.0.2", "1.0.2a", "1.0.3"}, 21},
    };
    return entries;
}

// Where entries 17 to 21 start in the chain (Do17FixUpdate is its eighth step).
constexpr int FirstNumberedEntry = 17;
// A step inserted before Do17FixUpdate moves this index, and also the meaning of the positions
// that PlayerDBUpgrade keeps in user_version.
constexpr int FirstNumberedEntryIndex = 7;

} // namespace

// Versions are compared as exact text: "1.0b1" gives -1, "1.0b2" gives 16. CheckVersion takes 0 as
// up to date, so a version that still needs steps has to be listed in entryVersions.
int entryForVersion(const QString &v) {
    static const QStringList refused = {"1.0d8",  "1.0d9", "1.0d10", "1.0d11", "1.0d12",  "1.0d13", "1.0d14",
                                        "1.0d15", "1.0a1", "1.0a2",  "1.0a3",  "1.0a4",   "1.0a5",  "1.0a6",
                                        "1.0a7",  "1.0a8", "1.0a9",  "1.0b1",  "1.0b1f1", "1.0b1f2"};
    if (refused.contains(v))
        return -1;
    for (const auto &[versions, entry] : entryVersions())
        if (versions.contains(v))
            return entry;
    return 0;
}

// The order is binding: Do20FixUpdate, for one, writes the IsNeutral column that Do18FixUpdate
// adds. Positions in this list are also stored as progress between steps.
const QList<NamedStep> &fullChain() {
    static const QList<NamedStep> chain = {
        {"DoTenthFixUpdate", DoTenthFixUpdate}, {"DoEleventhFixUpdate", DoEleventhFixUpdate},
        {"Do12FixUpdate", Do12FixUpdate},       {"Do13FixUpdate", Do13FixUpdate},
        {"Do14FixUpdate", Do14FixUpdate},       {"Do15FixUpdate", Do15FixUpdate},
        {"Do16FixUpdate", Do16FixUpdate},       {"Do17FixUpdate", Do17FixUpdate},
        {"Do18FixUpdate", Do18FixUpdate},       {"Do19FixUpdate", Do19FixUpdate},
        {"Do20FixUpdate", Do20FixUpdate},       {"Do21FixUpdate", Do21FixUpdate},
    };
    return chain;
}

// Entry 16 stands for the whole chain. From 17 on, each entry starts one step later: 19 gives 7 +
// 2 = 9, which is Do19FixUpdate.
int chainStart(int entry) {
    if (entry == 16)
        return 0;
    if (entry >= FirstNumberedEntry && entry <= 21)
        return FirstNumberedEntryIndex + (entry - FirstNumberedEntry);
    return -1;
}

// Entry 21 yields just Do21FixUpdate, entry 16 all twelve steps.
QList<NamedStep> stepsForEntry(int entry) {
    const int start = chainStart(entry);
    return start < 0 ? QList<NamedStep>() : fullChain().mid(start);
}

// Index 9 gives "1.0.1 b1", index 12 the current version. Index 3 gives a null text, on which
// recordProgress writes the position to user_version instead. Entry 16 is left out of the search,
// so index 0 is null too.
QString versionAtChainIndex(int index, const QString &currentVersion) {
    if (index >= fullChain().size())
        return currentVersion;
    for (const auto &[versions, entry] : entryVersions())
        if (entry >= FirstNumberedEntry && chainStart(entry) == index)
            return versions.first();
    return {};
}

} // namespace zorv::store::DBUpdateModules
