// The stat import, the way "Import ROZ Stats" stores a stat file that was
// read: into a player database owning four figures (one of them a user-made
// figure), with the user-made figures left out and then taken in. Its
// promise: an import that fails leaves the database as it was; otherwise every
// item is counted as imported or skipped, and the items skipped are exactly
// those whose figure has no stats afterwards.
#include "FuzzSupport.h"
#include "exchange/ROZStatExchange.h"
#include "exchange/ROZStatFile.h"
#include "store/Database.h"
#include "store/Statement.h"

using namespace zorv;
namespace ex = zorv::exchange;

namespace {

// Whether the unit owning the figure has its own stats.
bool hasStats(store::Database &db, qint64 figureId) {
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT count(*) FROM UnitStatsTable s JOIN UnitsTable u ON u.rowid = s.FigureID WHERE u.FigureID = ?1"));
    st.bind(1, figureId);
    return st.next() && st.integer(0) > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const ex::ROZStatParse read = ex::ParseROZStatXml(fuzz::bytesOf(data, size));
    if (!read.items)
        return 0;
    for (bool userFigures : {false, true}) {
        store::Database player = fuzz::memoryPlayerDatabase();
        fuzz::mustExecute(player, QStringLiteral("INSERT INTO UnitsTable (rowid, FigureID, Name, Pieces) VALUES "
                                                 "(1, 1, 'QQ==', 1), (2, 2, 'Qg==', 2), (3, 3, 'Qw==', 1), "
                                                 "(4, 100001, 'RA==', 1)"));
        const QStringList before = fuzz::contentOf(player);
        const ex::XMLImportModule::ImportResult result =
            ex::XMLImportModule::ImportROZStats(player, *read.items, userFigures);
        if (!result.error.ok()) {
            FUZZ_CHECK(fuzz::contentOf(player) == before, "a failed import writes nothing");
            continue;
        }
        FUZZ_CHECK(result.imported + result.skipped == read.items->size(), "every item is imported or skipped");
        qint64 withoutStats = 0;
        for (const ex::StatItem &item : *read.items)
            withoutStats += !hasStats(player, item.figureId);
        FUZZ_CHECK(result.skipped == withoutStats, "the items skipped are exactly those whose figure has no stats");
    }
    return 0;
}
