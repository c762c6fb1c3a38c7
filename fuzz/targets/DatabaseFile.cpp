// A player database or a catalog that may be any file at all. Opening either
// succeeds or fails with SQLite's code and message. The checks the program makes
// when it opens a player database (new or not, which version, which upgrade) and
// the lists its main window loads read the file without writing a byte; an
// upgrade that runs either reports its error or leaves a database that needs
// none. Opened as the catalog, the same file fails with a message or gives the
// set pop-up and a figure list without writing either.
#include "FuzzSupport.h"
#include "app/CatalogFiles.h"
#include "collection/CatalogSets.h"
#include "collection/FigListRows.h"
#include "collection/PlayerInfo.h"
#include "collection/RosterModel.h"
#include "collection/ScenarioListModel.h"
#include "collection/SetListModel.h"
#include "common/FigureListModel.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace zorv;
using store::Database;
using store::PlayerDBUpgrade;

namespace {

QByteArray hashOf(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1);
}

void removeWithCompanions(const QString &file) {
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

void checkFailedOpen(const Database &db) {
    FUZZ_CHECK(!db.isOpen(), "a failed open leaves no connection");
    FUZZ_CHECK(db.lastError().code != 0 && !db.lastError().message.isEmpty(), "a failed open says why");
}

// The empty catalog the upgrade copies from; made once.
Database &upgradeCatalog() {
    static Database catalog = [] {
        const QString file = fuzz::scratchDir() + QStringLiteral("/UpgradeCatalog.mdb");
        Database db;
        FUZZ_CHECK(store::CatalogSchema::CreateTheDatabase(file) && db.open(file), "the upgrade catalog is made");
        return db;
    }();
    return catalog;
}

void checkPlayerDatabase(const QString &file) {
    Database db;
    if (!db.open(file))
        return checkFailedOpen(db);
    const QByteArray before = hashOf(file);
    const bool firstRun = collection::PlayerInfoStore::IsFirstRun(db);
    const PlayerDBUpgrade::VersionCheck check = PlayerDBUpgrade::CheckVersion(db);
    FUZZ_CHECK(check.outcome != PlayerDBUpgrade::Check::NewDatabase || firstRun,
               "a database the version check finds new asks for the player information");
    collection::RosterModel roster;
    roster.load(db);
    collection::SetListModel battleSets(collection::SetListModel::Kind::BattleSets);
    battleSets.load(db);
    collection::SetListModel formationSets(collection::SetListModel::Kind::FormationSets);
    formationSets.load(db);
    collection::ScenarioListModel scenarios;
    scenarios.load(db);
    FUZZ_CHECK(hashOf(file) == before, "opening, checking and listing write nothing");

    if (check.outcome != PlayerDBUpgrade::Check::NeedsUpgrade)
        return;
    PlayerDBUpgrade upgrade(db, upgradeCatalog(), check.entry);
    if (!upgrade.runAll()) {
        FUZZ_CHECK(upgrade.lastError().code != 0, "a failed upgrade says why");
        return;
    }
    FUZZ_CHECK(PlayerDBUpgrade::CheckVersion(db).outcome == PlayerDBUpgrade::Check::UpToDate,
               "an upgraded database needs no upgrade");
}

void checkCatalog(const QString &dataDir) {
    const QString file = CatalogFiles::catalogPath(dataDir);
    Database db;
    const CatalogFiles::OpenResult result = CatalogFiles::openOrCreate(db, dataDir);
    FUZZ_CHECK(result != CatalogFiles::OpenResult::Created && result != CatalogFiles::OpenResult::CreateFailed,
               "a catalog that is there is opened, never made anew");
    if (result != CatalogFiles::OpenResult::Opened)
        return checkFailedOpen(db);
    const QByteArray before = hashOf(file);
    const QList<collection::CatalogSet> sets = collection::catalogSets(db);
    if (!sets.isEmpty())
        collection::figureRows(collection::readFigList(db, sets.first().rowid, {}).figures);
    FUZZ_CHECK(hashOf(file) == before, "reading the catalog writes nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString player = fuzz::scratchDir() + QStringLiteral("/Player.pdb");
    removeWithCompanions(player);
    fuzz::writeFile(player, bytes);
    checkPlayerDatabase(player);

    const QString dataDir = fuzz::scratchDir() + QStringLiteral("/data");
    QDir().mkpath(dataDir);
    removeWithCompanions(CatalogFiles::catalogPath(dataDir));
    fuzz::writeFile(CatalogFiles::catalogPath(dataDir), bytes);
    checkCatalog(dataDir);
    return 0;
}
