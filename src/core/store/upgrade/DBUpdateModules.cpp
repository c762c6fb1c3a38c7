#include "DBUpdateModules.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QList>

namespace zorv::store::DBUpdateModules {

namespace {

// Indexes into PlayerSchema::creationStatements().
enum CreationIndex {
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

// Runs a statement whose failure is expected and harmless (a column or table
// that is already there).
void tryExecute(Database &db, const QString &sql) {
    db.execute(sql);
}

// For every unit (rowid, key) copies the values of one catalog row found by key
// into the unit's columns. A unit whose catalog row is missing keeps its values.
void copyFromCatalog(Database &db, Database &catalog, const QString &unitKey, const QString &catalogSelect,
                     const QStringList &unitColumns) {
    struct Unit {
        qint64 rowid;
        qint64 key;
    };
    QList<Unit> units;
    {
        Statement st = db.prepare(QStringLiteral("SELECT rowid, %1 FROM UnitsTable").arg(unitKey));
        while (st.next())
            units.append({st.integer(0), st.integer(1)});
    }
    Statement lookup = catalog.prepare(catalogSelect + QStringLiteral(" WHERE rowid=?1"));
    QStringList sets;
    for (int i = 0; i < unitColumns.size(); ++i)
        sets << QStringLiteral("%1=?%2").arg(unitColumns[i]).arg(i + 1);
    Statement update = db.prepare(QStringLiteral("UPDATE UnitsTable SET %1 WHERE rowid=?%2")
                                      .arg(sets.join(QStringLiteral(", ")))
                                      .arg(unitColumns.size() + 1));
    for (const Unit &u : units) {
        lookup.reset();
        lookup.bind(1, u.key);
        if (!lookup.next())
            continue;
        QList<QVariant> values;
        for (int i = 0; i < unitColumns.size(); ++i)
            values << lookup.value(i);
        if (lookup.next()) // more than one row: not the figure we mean
            continue;
        update.reset();
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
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
        update.exec();
    }
}

void copyArmyLogos(Database &db, Database &catalog) {
    copyFromCatalog(db, catalog, QStringLiteral("ArmyID"),
                    QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM ArmyTable"),
                    {QStringLiteral("ArmyPicture"), QStringLiteral("ArmyPicMask")});
}

void copySetNumbers(Database &db, Database &catalog) {
    copyFromCatalog(db, catalog, QStringLiteral("SetID"), QStringLiteral("SELECT SetNumber FROM SetTable"),
                    {QStringLiteral("SetNumber")});
}

} // namespace

void DoTenthFixUpdate(Database &db, Database &) {
    tryExecute(db, QStringLiteral("ALTER TABLE ScenarioMapBuildTable ADD MapName VarChar "));
    tryExecute(db, creation(ScenarioMapBuild));
}

void DoEleventhFixUpdate(Database &db, Database &) {
    tryExecute(db, creation(ScenarioOpList));
}

void Do12FixUpdate(Database &db, Database &) {
    for (int index : {Trading, UnitStats, PlayerSA, TradingIndex})
        tryExecute(db, creation(index));
}

void Do13FixUpdate(Database &db, Database &) {
    tryExecute(db, QStringLiteral("ALTER TABLE SATable ADD SortText VarChar"));
    tryExecute(db, QStringLiteral(" ALTER TABLE TradingTable ADD Amount Integer"));
    tryExecute(db, QStringLiteral("ALTER TABLE UnitStatsTable ADD ROZWarZones VarChar"));
    QList<QPair<qint64, QString>> rows;
    {
        Statement st = db.prepare(QStringLiteral("SELECT rowid, Header FROM SATable"));
        while (st.next())
            rows.append({st.integer(0), st.text(1)});
    }
    Statement update = db.prepare(QStringLiteral("UPDATE SATable SET SortText=?1 WHERE rowid=?2"));
    for (const auto &[rowid, header] : rows) {
        update.reset();
        update.bind(1, KelvoPictureStuff::MakeSQLSortString(KelvoPictureStuff::B64ToString(header))).bind(2, rowid);
        update.exec();
    }
}

void Do14FixUpdate(Database &db, Database &catalog) {
    tryExecute(db, QStringLiteral("ALTER TABLE UnitsTable ADD ArmyPicMask VarChar"));
    copyArmyLogos(db, catalog);
}

void Do15FixUpdate(Database &db, Database &catalog) {
    copyArmyLogos(db, catalog);
}

void Do16FixUpdate(Database &db, Database &catalog) {
    tryExecute(db, QStringLiteral("ALTER TABLE UnitsTable ADD SetNumber Integer"));
    copySetNumbers(db, catalog);
}

void Do17FixUpdate(Database &db, Database &catalog) {
    copySetNumbers(db, catalog);
    copyFromCatalog(db, catalog, QStringLiteral("FigureID"), QStringLiteral("SELECT HistoryYear FROM FigureTable"),
                    {QStringLiteral("Year")});
}

void Do18FixUpdate(Database &db, Database &) {
    tryExecute(db, QStringLiteral("ALTER TABLE UnitsTable ADD IsNeutral Boolean"));
    tryExecute(db, QStringLiteral("ALTER TABLE ScenarioArmyList ADD IsNeutral Boolean"));
}

void Do19FixUpdate(Database &db, Database &catalog) {
    // Two pairs of catalog figures were renumbered; swap them through the spare id 999.
    for (const char *sql : {"Update UnitsTable SET FigureID=999 Where FigureID=198",
                            "Update UnitsTable SET FigureID=198 Where FigureID=199",
                            "Update UnitsTable SET FigureID=199 Where FigureID=999",
                            "Update UnitsTable SET FigureID=999 Where FigureID=176",
                            "Update UnitsTable SET FigureID=176 Where FigureID=177",
                            "Update UnitsTable SET FigureID=177 Where FigureID=999"})
        tryExecute(db, QString::fromLatin1(sql));
    copyFromCatalog(db, catalog, QStringLiteral("FigureID"), QStringLiteral("SELECT FigureName FROM FigureTable"),
                    {QStringLiteral("Name")});
}

void Do20FixUpdate(Database &db, Database &catalog) {
    copyFromCatalog(db, catalog, QStringLiteral("ArmyID"), QStringLiteral("SELECT IsNeutral FROM ArmyTable"),
                    {QStringLiteral("IsNeutral")});
}

QString formationSetsCommentsStatement() {
    return QStringLiteral("CREATE TABLE FormationSetsComments (\rFormationSetID \tInteger,\rPlayDate\t\t\tDate,\r"
                          "Opponent \t\tVarchar,\rComment \t\t\tVarChar\r)");
}

void Do21FixUpdate(Database &db, Database &) {
    tryExecute(db, creation(FormationSets));
    tryExecute(db, creation(FormationUnits));
    tryExecute(db, formationSetsCommentsStatement());
}

namespace {

// The versions of each entry number, in the order of the version table.
const QList<QPair<QStringList, int>> &entryVersions() {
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
constexpr int FirstNumberedEntryIndex = 7;

} // namespace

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

int chainStart(int entry) {
    if (entry == 16)
        return 0;
    if (entry >= FirstNumberedEntry && entry <= 21)
        return FirstNumberedEntryIndex + (entry - FirstNumberedEntry);
    return -1;
}

QList<NamedStep> stepsForEntry(int entry) {
    const int start = chainStart(entry);
    return start < 0 ? QList<NamedStep>() : fullChain().mid(start);
}

QString versionAtChainIndex(int index, const QString &currentVersion) {
    if (index >= fullChain().size())
        return currentVersion;
    for (const auto &[versions, entry] : entryVersions())
        if (entry >= FirstNumberedEntry && chainStart(entry) == index)
            return versions.first();
    return {};
}

} // namespace zorv::store::DBUpdateModules
