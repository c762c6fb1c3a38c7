/*
 * Supplies the SQL for an empty player database and runs it in one of two ways. creationStatements
 * joins three table texts built from column lists with fourteen statements written out in full,
 * and both creators run that one list, so a column added there reaches both. DoNewPlayerDataBase
 * hands the list to createDatabaseFile, which builds a separate file and renames it into place.
 * CreateSchema runs it on a connection the caller already holds, inside a Transaction. The order
 * of the list matters, since an index can be made only after its table.
 */
#include "PlayerSchema.h"

#include "Database.h"
#include "SchemaCreation.h"
#include "SchemaText.h"
#include "Transaction.h"

namespace zorv::store::PlayerSchema {

namespace {

// No column is declared unique or a primary key, so two rows may share a FigureID and SQLite tells
// them apart by the hidden rowid. The mixed spelling of the types is harmless: SQLite ignores case
// and gives text affinity to a type name containing CHAR.
QString unitsTableText() {
    return createTableText("UnitsTable",
                           {
                               {"FigureID", "Integer"},     {"IsAxis", "Boolean"},        {"Name", "VarChar"},
                               {"Cost", "Integer"},         {"Year", "Integer"},          {"Pieces", "Integer"},
                               {"Availability", "Integer"}, {"FigurePicture", "VarChar"}, {"ArmyID", "Integer"},
                               {"ArmyNameLong", "VarChar"}, {"ArmyNameShort", "VarChar"}, {"ArmyPicture", "VarChar"},
                               {"ArmyPicMask", "VarChar"},  {"SetID", "Integer"},         {"SetName", "Varchar"},
                               {"SetBase", "Integer"},      {"SetIndex", "Integer"},      {"SetNumber", "Integer"},
                               {"TypeID", "Integer"},       {"UnitType", "VarChar"},      {"UnitComment", "VarChar"},
                               {"IsForSale", "Boolean"},    {"UnitPrice", "VarChar"},     {"ArmySortField", "Varchar"},
                               {"Ranking", "integer"},      {"IsNeutral", "Boolean"},
                           });
}

// Year is VarChar here but Integer in UnitsTable, so SQLite stores 1942 as the text '1942' in this
// table and as a number in that one.
QString scenarioTableText() {
    return createTableText(
        "ScenarioTable",
        {
            {"Campain", "VarChar"},         {"OpName", "Varchar"},          {"Year", "VarChar"},
            {"ScenarioDate", "Date"},       {"Location", "VarChar"},        {"Background", "VarChar"},
            {"Turns", "Integer"},           {"ScenarioPicture", "VarChar"}, {"MapPicture", "VarChar"},
            {"Objective", "VarChar"},       {"Historical", "VarChar"},      {"Setup", "VarChar"},
            {"SpecialRules", "varChar"},    {"AlliedSetup", "Integer"},     {"AxisSetup", "Integer"},
            {"AlliedPoints", "Integer"},    {"AxisPoints", "Integer"},      {"AlliedUnitMax", "Integer"},
            {"AxisUnitMax", "Integer"},     {"Creator", "VarChar"},         {"SetupFirst", "Integer"},
            {"InitiativeFirst", "Integer"}, {"NorthDegrees", "Integer"},    {"AxOpList", "Boolean"},
            {"AllOpList", "Boolean"},
        });
}

// Speed and the AI and AT columns are VarChar, so numbers put there are kept and sorted as text,
// 10 before 9, while DefFront and DefRear sort as numbers.
QString unitStatsTableText() {
    return createTableText("UnitStatsTable", {
                                                 {"FigureID", "Integer"},
                                                 {"Speed", "VarChar"},
                                                 {"DefFront", "Integer"},
                                                 {"DefRear", "Integer"},
                                                 {"AI1", "VarChar"},
                                                 {"AI2", "VarChar"},
                                                 {"AI3", "VarChar"},
                                                 {"AT1", "VarChar"},
                                                 {"AT2", "VarChar"},
                                                 {"AT3", "VarChar"},
                                                 {"SACount", "Integer"},
                                                 {"CardPicture", "VarChar"},
                                                 {"ROZWarZones", "VarChar"},
                                             });
}

} // namespace

const QStringList &creationStatements() {
    // Built on the first call and shared by later ones. Carriage returns and tabs are plain white
    // space to SQLite. No statement says IF NOT EXISTS, so a database that already has one of
    // these tables stops the run with an error. TradingIndex is unique, which limits TradingTable
    // to one row for each non-null FigureID.
    static const QStringList statements = {
        unitsTableText(),
        QStringLiteral("CREATE TABLE PlayerInfoTable (\rPlayerName VarChar, PlayerAge Integer,\rPlayerEMail VarChar,\r"
                       "PlayerCountry VarChar,\rPlayerNick VarChar,\rProgramVersion VarChar  );"),
        QStringLiteral(
            "CREATE TABLE BattleSetsTable (\r\tIsAxis\t\tBoolean,\r\tName\t\tVarChar,\r\tArmyValue\tInteger,\r"
            "\tArmyYear\tInteger,\rActiveArmies VarChar,\rTactics Varchar\r);"),
        QStringLiteral(
            "CREATE TABLE BattleUnitsTable (\r\tBattleSetID\tInteger,\r\tUnitID\t\tInteger,\r\tCount\t\tInteger\r);"),
        QStringLiteral("CREATE INDEX UnitIndex ON UnitsTable (SetName, SetBase, SetIndex)"),
        QStringLiteral("CREATE TABLE BattleSetsComments (\rBattleSetID Integer,\rPlayDate\tDate,\rOpponent Varchar,\r"
                       "Comment VarChar\r);"),
        QStringLiteral("CREATE TABLE ScenarioArmyList (\r\tScenarioID \tInteger,\r\tArmyID\t\tInteger,\r"
                       "\tAxis\t\tBoolean, IsNeutral Boolean\r);"),
        scenarioTableText(),
        QStringLiteral("CREATE TABLE ScenarioUnitsTable (\r\tScenarioID \tInteger,\r\tAxis\t\tBoolean,\r"
                       "\tFigureID\tInteger,\r\tCount\t\tInteger\r);"),
        QStringLiteral("CREATE TABLE ScenarioOpListTable (\r\tScenarioID Integer,\r\tGroupID Integer,\r"
                       "\tFigureID Integer,\r\tAxis Boolean,\r\tGrpName Varchar,\r\tIndexOrder Integer\r);\t"),
        QStringLiteral("CREATE TABLE ScenarioMapBuildTable (\r\tScenarioID Integer,\r\tBlockID\tInteger,\r"
                       "\tMapID Integer,\r\tFlipped Boolean,\rMapName VarChar );"),
        QStringLiteral(
            "CREATE TABLE TradingTable (\r\tFigureID\tInteger,\r\tSelling\t\tBoolean,\r Amount Integer );\r\t"),
        unitStatsTableText(),
        QStringLiteral(
            "CREATE TABLE SATable (\rFigureID Integer,\r\tHeader\tVarChar,\r\tText\tVarChar, SortText VarChar\r);\r"),
        QStringLiteral("CREATE UNIQUE INDEX TradingIndex ON TradingTable (FigureID)"),
        QStringLiteral(
            "CREATE TABLE FormationSetsTable (\r\tIsAxis\t\tBoolean,\r\tName\t\tVarChar,\r\tArmyValue\tInteger,\r"
            "\tArmyYear\t\tInteger,\r\tActiveArmies\t VarChar,\r\tTactics \t\tVarchar )"),
        QStringLiteral("CREATE TABLE FormationUnitsTable (\r\tFormationSetID\t\tInteger,\r\tUnitID\t\t\tInteger,\r"
                       "\tFormationID\t\tInteger,\r\tIsFormation\t\tBoolean,\r\tCount\t\t\tInteger\r)\r"),
    };
    return statements;
}

// The connection serves this call alone: createDatabaseFile closes it before the rename, so a
// caller that wants to use the new file opens it afterwards.
bool DoNewPlayerDataBase(const QString &file, DbError *error) {
    Database db;
    return createDatabaseFile(db, file, creationStatements(), error);
}

bool CreateSchema(Database &db, DbError *error) {
    // Each return below goes through done, which fills the caller's error when there is one and
    // turns the same value into the result.
    auto done = [&](const DbError &err) {
        if (error)
            *error = err;
        return err.ok();
    };
    // An early return leaves tx uncommitted. The error is read before tx is destroyed, so it
    // belongs to the step that failed and not to the ending of the transaction.
    Transaction tx(db);
    if (!tx.isActive())
        return done(db.lastError());
    if (runStatements(db, creationStatements()) != 0)
        return done(db.lastError());
    // The code comes from commit itself, the message from the connection.
    if (const int rc = tx.commit(); rc != 0)
        return done({rc, db.lastError().message});
    // The empty error also clears what the caller's variable held before.
    return done({});
}

} // namespace zorv::store::PlayerSchema
