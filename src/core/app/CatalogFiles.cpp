#include "CatalogFiles.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/DatabaseCopy.h"
#include "store/Integrity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

SeedResult seedFromShipped(const QString &dataDir, const QString &shippedDir) {
    if (QDir::cleanPath(dataDir) == QDir::cleanPath(shippedDir) || QFile::exists(catalogPath(dataDir)))
        return SeedResult::NotNeeded;
    const QString shipped = catalogPath(shippedDir);
    if (!QFile::exists(shipped))
        return SeedResult::NothingShipped;
    if (!ensureDataDir(dataDir))
        return SeedResult::CopyFailed;
    const QString catalog = catalogPath(dataDir);
    const QString partial = catalog + QStringLiteral(".part");
    QFile::remove(partial);
    // The copy takes the shipped file's permissions, which may be read-only.
    if (!QFile::copy(shipped, partial) ||
        !QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther) ||
        !QFile::rename(partial, catalog)) {
        QFile::remove(partial);
        return SeedResult::CopyFailed;
    }
    return SeedResult::Copied;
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
    // Through the online backup: beside the backup's name and renamed, so a
    // half copy never carries it.
    if (!store::CopyDatabaseFile(catalog, backup, error))
        return BackupResult::CopyFailed;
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

RestoreResult restoreFromBackup(store::Database &db, const QString &dataDir) {
    const QString file = catalogPath(dataDir);
    const QString backup = backupPath(dataDir);
    if (!QFile::exists(backup))
        return {RestoreResult::NoBackup, {}};
    QStringList problems;
    if (!store::IsSoundDatabaseFile(backup, &problems))
        return {RestoreResult::CopyFailed, QStringLiteral("The backup is damaged: %1").arg(problems.join(u' '))};
    // The backup's pages replace the catalog's in one write transaction of db:
    // a failure leaves the catalog as it was, and every other connection to it
    // reads the restored catalog from its next statement on.
    QString reason;
    if (db.isOpen() && store::RestoreDatabase(db, backup, &reason))
        return {RestoreResult::Restored, {}};
    // A sound catalog that did not take them stays as it was.
    if (db.isOpen() && store::IsSoundDatabaseFile(file))
        return {RestoreResult::CopyFailed, reason};
    // A catalog that cannot be opened or written as a database is replaced as a
    // file: a copy of the backup beside it, renamed over it in one step.
    ensureDataDir(dataDir);
    const QString incoming = file + QStringLiteral(".restore");
    if (QFileInfo::exists(incoming) && !QFile::remove(incoming))
        return {RestoreResult::CopyFailed, QStringLiteral("%1 is in the way.").arg(QDir::toNativeSeparators(incoming))};
    if (!store::CopyDatabaseFile(backup, incoming, &reason))
        return {RestoreResult::CopyFailed, reason};
    db.close();
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(incoming);
        if (!db.open(file))
            return {RestoreResult::CatalogLost, db.lastError().message};
        return {RestoreResult::CopyFailed, reason};
    }
    if (!db.open(file))
        return {RestoreResult::CatalogLost, db.lastError().message};
    return {RestoreResult::Restored, {}};
}

} // namespace zorv::CatalogFiles
