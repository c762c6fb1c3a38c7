#include "CatalogFiles.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/Integrity.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

BackupResult makeBackupOnce(const QString &dataDir, QString *error) {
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
    QFile source(catalog);
    if (!source.copy(partial)) {
        if (error)
            *error = source.errorString();
        return BackupResult::CopyFailed;
    }
    // std::rename, not QFile::rename: when the rename fails (a full disk), the
    // latter copies instead and can leave an empty backup that is never made again.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(backup).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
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
        // The copy replaces the catalog in one rename, so there is never a
        // moment without a catalog; a failed copy leaves the catalog as it was.
        if (QFile::copy(backup, incoming) &&
            std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()) != 0)
            QFile::remove(incoming);
    }
    return db.open(file);
}

} // namespace zorv::CatalogFiles
