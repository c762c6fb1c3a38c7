#include "CatalogFiles.h"

#include "store/CatalogSchema.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>

#include <cstdio>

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

void makeBackupOnce(const QString &dataDir) {
    if (!QFile::exists(backupPath(dataDir)))
        QFile::copy(catalogPath(dataDir), backupPath(dataDir));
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
