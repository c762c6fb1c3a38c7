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

// Replaces the catalog by its backup and reconnects db; false when the catalog
// cannot be opened afterwards. The copy is made beside the catalog and renamed
// over it in one step; without a backup, or when the copy fails, the catalog
// stays as it was.
bool restoreFromBackup(store::Database &db, const QString &dataDir);

} // namespace zorv::CatalogFiles
