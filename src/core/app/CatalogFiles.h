#pragma once

#include <QString>

namespace zorv::store {
class Database;
}

// The catalog's files in the program's data folder: Figures.mdb and its
// one-time backup Figures_backup.mdb.
namespace zorv::CatalogFiles {

QString catalogPath(const QString &dataDir);
QString backupPath(const QString &dataDir);

// Creates the data folder when missing. False when it cannot be made.
bool ensureDataDir(const QString &dataDir);

// An installed program's first start: copies the catalog shipped in
// shippedDir into dataDir when dataDir has none. The copy is made beside its
// name and renamed into place, and the user may write it whatever the shipped
// file's permissions; the shipped file is only read. Nothing is done when the
// two folders are one, or when dataDir already has a catalog.
enum class SeedResult { NotNeeded, Copied, NothingShipped, CopyFailed };
SeedResult seedFromShipped(const QString &dataDir, const QString &shippedDir);

// Copies the catalog to the backup when there is no backup yet. The backup is
// thus the catalog as found at the first start that had a sound one; it is never
// refreshed. Nothing is copied (and nothing is said) when there is no catalog,
// or when the catalog fails its quick check: a later restore must not bring
// back a damaged file. The next start tries again.
enum class BackupResult { AlreadyThere, Made, NoCatalog, CatalogDamaged, CopyFailed };
// CopyFailed puts the system's reason in *error.
BackupResult makeBackupOnce(const QString &dataDir, QString *error = nullptr);

// True when there is a backup and it passes its quick check.
bool hasSoundBackup(const QString &dataDir);

enum class OpenResult { Opened, Created, OpenFailed, CreateFailed };

// Connects db to the catalog, creating an empty catalog when there is none.
OpenResult openOrCreate(store::Database &db, const QString &dataDir);

// What a restore did. Only Restored changed the catalog: without a backup, with a
// damaged one, or when the copy cannot be made or put in place, the catalog
// stays as it was and db stays connected to it. CatalogLost: the copy was put in
// place but cannot be opened (nor can the catalog it replaced).
struct RestoreResult {
    enum Outcome { Restored, NoBackup, CopyFailed, CatalogLost };
    Outcome outcome = CopyFailed;
    QString reason; // why the copy failed or the catalog was lost
};

// Replaces the catalog by its backup. An open catalog takes the backup's pages in
// one write transaction of db (SQLite's online backup), so its connections stay
// open and never see half of either; a catalog that is not a sound database is
// replaced as a file, by a copy renamed over it in one step, and db reconnected.
// Either way there is never a moment without a whole catalog.
RestoreResult restoreFromBackup(store::Database &db, const QString &dataDir);

} // namespace zorv::CatalogFiles
