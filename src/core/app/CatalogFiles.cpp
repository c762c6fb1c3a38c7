#include "CatalogFiles.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/Integrity.h"

#include <QDir>
#include <QFile>

namespace zorv::CatalogFiles {

QString catalogPath(const QString &dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Figures.mdb"));
}

QString backupPath(const QString &dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Figures_backup.mdb"));
}

bool ensureDataDir(const QString &dataDir) {
    return QDir().mkpath(dataDir);
}

BackupResult makeBackupOnce(const QString &dataDir) {
    const QString backup = backupPath(dataDir);
    if (QFile::exists(backup))
        return BackupResult::AlreadyThere;
    const QString catalog = catalogPath(dataDir);
    if (!QFile::exists(catalog))
        return BackupResult::NoCatalog;
    // A damaged catalog is not kept: restoring it later would bring the damage back.
    if (!store::IsSoundDatabaseFile(catalog))
        return BackupResult::CatalogDamaged;
    // Copied beside the backup's name and renamed, so a half copy never carries it.
    const QString partial = backup + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(catalog, partial))
        return BackupResult::CopyFailed;
    if (!QFile::rename(partial, backup)) {
        QFile::remove(partial);
        return BackupResult::CopyFailed;
    }
    return BackupResult::Made;
}

bool hasSoundBackup(const QString &dataDir) {
    return QFile::exists(backupPath(dataDir)) && store::IsSoundDatabaseFile(backupPath(dataDir));
}

OpenResult openOrCreate(store::Database &db, const QString &dataDir) {
    const QString file = catalogPath(dataDir);
    if (QFile::exists(file))
        return db.open(file) ? OpenResult::Opened : OpenResult::OpenFailed;
    if (!store::CatalogSchema::CreateTheDatabase(file))
        return OpenResult::CreateFailed;
    return db.open(file) ? OpenResult::Created : OpenResult::CreateFailed;
}

bool restoreFromBackup(store::Database &db, const QString &dataDir) {
    ensureDataDir(dataDir);
    const QString file = catalogPath(dataDir);
    const QString backup = backupPath(dataDir);
    db.close();
    if (QFile::exists(backup)) {
        const QString incoming = file + QStringLiteral(".restore");
        QFile::remove(incoming);
        if (QFile::copy(backup, incoming)) {
            QFile::remove(file);
            QFile::rename(incoming, file);
        }
    }
    return db.open(file);
}

} // namespace zorv::CatalogFiles
