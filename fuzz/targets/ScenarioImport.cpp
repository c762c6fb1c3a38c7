// The scenario import, the way "Import Scenario" stores a file that was read:
// into a player database, against a small catalog. Its promise: all or nothing
// (an import that fails leaves the database as it was, and says why); a file
// imported keeps every unit it carries for a side whose set-up lists units,
// stored or named as not in the catalog; and no unit the catalog has is named
// as missing. (A side set up without units keeps none: its troop blocks are
// not read.)
#include "FuzzSupport.h"
#include "catalog/CatalogText.h"
#include "exchange/ScenarioExchange.h"
#include "exchange/ScenarioFile.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <algorithm>

using namespace zorv;
using namespace zorv::exchange;

namespace {

// Set "Q29yZQ==" (Core) with figures 1 to 4 (ids 11 to 14), and set
// "RXh0cmE=" (Extra) with figure 1 (id 21).
store::Database &scratchCatalog() {
    static store::Database db = [] {
        store::Database c = fuzz::memoryCatalog();
        fuzz::mustExecute(
            c, QStringLiteral("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES "
                              "(1, 'Q29yZQ==', 4, 1), (2, 'RXh0cmE=', 1, 2);"
                              "INSERT INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex, ArmyID, TypeID) "
                              "VALUES (11, 'QQ==', 1, 1, 1, 1), (12, 'Qg==', 1, 2, 1, 1), (13, 'Qw==', 1, 3, 1, 1), "
                              "(14, 'RA==', 1, 4, 1, 1), (21, 'RQ==', 2, 1, 1, 1);"
                              "INSERT INTO MapsTable (rowid, MapName, MarkedCorner) VALUES (1, 'TWFw', 0)"));
        return c;
    }();
    return db;
}

// Whether the catalog finds the unit: a set of that name, and in it one
// figure of that number.
bool catalogHas(const ScenarioFileTroop &t) {
    store::Statement st = scratchCatalog().prepare(
        QStringLiteral("SELECT count(*) FROM FigureTable f JOIN SetTable s ON s.rowid = f.SetID WHERE s.SetName = ?1 "
                       "AND f.ItemTypeIndex = ?2"));
    st.bind(1, t.setName).bind(2, t.itemTypeIndex);
    return st.next() && st.integer(0) == 1;
}

bool figureExists(qint64 figureId) {
    store::Statement st = scratchCatalog().prepare(QStringLiteral("SELECT count(*) FROM FigureTable WHERE rowid = ?1"));
    st.bind(1, figureId);
    return st.next() && st.integer(0) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const ScenarioFileRead read = ScenarioFile::read(fuzz::bytesOf(data, size));
    if (!read.ok())
        return 0;
    const ScenarioFileContents &file = *read.contents;
    store::Database player = fuzz::memoryPlayerDatabase();
    // A scenario already there, which the import must leave alone.
    fuzz::mustExecute(player, QStringLiteral("INSERT INTO ScenarioTable (rowid, OpName) VALUES (1, 'T2xk');"
                                             "INSERT INTO ScenarioUnitsTable VALUES (1, 1, 11, 2)"));
    const QStringList before = fuzz::contentOf(player);
    const qint64 lastBefore = fuzz::scalar(player, QStringLiteral("SELECT max(rowid) FROM ScenarioTable"));

    const ScenarioExchange::ImportResult result = ScenarioExchange::Import(player, scratchCatalog(), file);
    if (!result.ok) {
        FUZZ_CHECK(!result.message.isEmpty(), "a failed import says why");
        FUZZ_CHECK(fuzz::contentOf(player) == before, "a failed import writes nothing");
        return 0;
    }
    FUZZ_CHECK(result.scenarioId > lastBefore, "the imported scenario is a new one");
    FUZZ_CHECK(
        fuzz::scalar(player,
                     QStringLiteral("SELECT count(*) FROM ScenarioTable WHERE rowid = %1").arg(result.scenarioId)) == 1,
        "the imported scenario is stored");
    FUZZ_CHECK(fuzz::scalar(player, QStringLiteral("SELECT count(*) FROM ScenarioUnitsTable WHERE ScenarioID = 1")) ==
                   1,
               "the scenario already there keeps its units");
    // A side's units are kept when any scenario of the file sets it up from a list.
    std::array<bool, scenarios::SideCount> listsUnits{};
    for (const auto &data : file.scenarios) {
        listsUnits[scenarios::AxisSide] =
            listsUnits[scenarios::AxisSide] ||
            catalog::CatalogText::leadingNumber(data.value(QStringLiteral("AxisSetup"))) > 0;
        listsUnits[scenarios::AlliedSide] =
            listsUnits[scenarios::AlliedSide] ||
            catalog::CatalogText::leadingNumber(data.value(QStringLiteral("AlliedSetup"))) > 0;
    }
    // A unit is unknown when neither its set and number nor its figure id name a
    // catalog figure; only those, and group members, may be named as missing.
    qint64 troops = 0, unknown = 0;
    for (int side = 0; side < scenarios::SideCount; ++side)
        for (const ScenarioFileTroop &t : file.sides[side].troops) {
            if (!listsUnits[side])
                continue;
            ++troops;
            unknown += !(!t.setName.isEmpty() && catalogHas(t)) && !figureExists(t.figureId);
        }
    const qint64 stored = fuzz::scalar(
        player, QStringLiteral("SELECT count(*) FROM ScenarioUnitsTable WHERE ScenarioID > %1").arg(lastBefore));
    FUZZ_CHECK(stored == troops, "every unit of the file is stored");
    const qint64 missingUnits =
        std::count_if(result.missingUnits.cbegin(), result.missingUnits.cend(),
                      [](const QString &m) { return !m.startsWith(QLatin1String("a member")); });
    FUZZ_CHECK(missingUnits <= unknown, "no unit the catalog has is named as missing");
    return 0;
}
