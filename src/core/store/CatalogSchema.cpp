/*
 * Holds the SQL that builds a catalog database and runs it on a new file. CreateTheDatabase hands
 * the list from creationStatements to createDatabaseFile, while the Q&A and formation statements
 * are only returned as text for a caller to run. No statement written out here declares a primary
 * key, so rows are identified by SQLite's own rowid.
 */
#include "CatalogSchema.h"

#include "Database.h"
#include "SchemaCreation.h"
#include "SchemaText.h"

namespace zorv::store::CatalogSchema {

namespace {

QString figureTableText() {
    return createTableText("FigureTable",
                           {
                               {"FigureName", "Varchar"},   {"FigureCost", "Integer"},    {"Availability", "Integer"},
                               {"ArmyID", "Integer"},       {"HistoryYear", "Integer"},   {"SetID", "Integer"},
                               {"TypeID", "Integer"},       {"ItemTypeIndex", "Integer"}, {"Speed", "VarChar"},
                               {"DefFront", "Integer"},     {"DefRear", "Integer"},       {"AI1", "VarChar"},
                               {"AI2", "VarChar"},          {"AI3", "VarChar"},           {"AT1", "VarChar"},
                               {"AT2", "VarChar"},          {"AT3", "VarChar"},           {"SAList", "VarChar"},
                               {"FigurePicture", "String"},
                           });
}

} // namespace

// The order matters: each index follows the table it is on, as SQLite cannot index a missing
// table. FigureIndex lets no two figures share both SetID and ItemTypeIndex, though rows with a
// NULL in either are not held to that. SETID there is the same column, since SQLite ignores case
// in names. SetTableIndex keeps set names unique.
const QStringList &creationStatements() {
    // Built once on first use, so the returned reference stays valid until the program ends.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE ArmyTable (\rArmyName Varchar,\rArmyShortName VarChar,\rIsAxis Boolean,\r"
                       "ArmyPicture String, ArmyPicMask String , IsNeutral Boolean, ArmySort VarChar);"),
        QStringLiteral("CREATE TABLE SetTable (\rSetName Varchar,\rSetCount Integer,\rSetNumber Integer );"),
        QStringLiteral("CREATE TABLE TypeTable (\rTypeName Varchar );"),
        figureTableText(),
        QStringLiteral("CREATE UNIQUE INDEX FigureIndex ON FigureTable (SETID, ItemTypeIndex)"),
        QStringLiteral("CREATE TABLE MapsTable (\r\tMapName\tVarchar,\r\tMapThumbnail VarChar,\r"
                       "\tMarkedCorner Integer,\rMapSort Varchar\r);"),
        QStringLiteral("CREATE INDEX MapsIndex ON MapsTable (MapName)"),
        QStringLiteral("CREATE UNIQUE INDEX SetTableIndex ON SetTable (SetName)"),
        QStringLiteral("CREATE TABLE SATable (\r\tHeader\tVarChar,\r\tText\tVarChar,\r\tSortText VarChar\r);\r"),
    };
    return statements;
}

QString qaTableStatement() {
    return QStringLiteral(
        "CREATE TABLE QATable (\r\tHeaderText\tVarchar,\r\tQAText VarChar,\r\tTypeList VarChar,\r\tSAList VarChar\r);");
}

QStringList formationTableStatements() {
    return {
        createTableText("FormationsTable", {{"Nationality", "VarChar"},
                                            {"Name", "VarChar"},
                                            {"Cost", "Integer"},
                                            {"FlavorText", "VarChar"},
                                            {"Side", "Integer"},
                                            {"year", "Integer"}}),
        createTableText("FormationLineTable",
                        {{"FormationID", "Integer"}, {"FigureID", "Integer"}, {"Amount", "Integer"}}),
    };
}

bool CreateTheDatabase(const QString &file, DbError *error) {
    // This connection lives only for the call and is closed by its destructor, so the caller opens
    // the finished file itself.
    Database db;
    return createDatabaseFile(db, file, creationStatements(), error);
}

} // namespace zorv::store::CatalogSchema
