#include "SchemaCreation.h"

#include "Database.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sqlite3.h>

namespace zorv::store {

int runStatements(Database &db, const QStringList &statements) {
    for (const QString &sql : statements) {
        const int rc = db.execute(sql);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

namespace {

// Where a new database is built before it takes its name: beside it, hidden.
QString buildingName(const QString &file) {
    const QFileInfo info(file);
    return info.dir().filePath(QStringLiteral(".%1.new").arg(info.fileName()));
}

void removeDatabaseFile(const QString &file) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace

bool createDatabaseFile(Database &db, const QString &file, const QStringList &statements, DbError *error) {
    // The database is built under another name and renamed into place whole,
    // so that a creation that fails (a full disk) leaves no empty or half-made
    // file under the name, and a file it replaces stays as it was.
    const QString building = buildingName(file);
    const DbError built = [&]() -> DbError {
        removeDatabaseFile(building);
        if (!db.open(building, Database::OpenMode::ReadWriteCreate))
            return db.lastError();
        Transaction tx(db);
        if (!tx.isActive())
            return db.lastError();
        if (runStatements(db, statements) != SQLITE_OK)
            return db.lastError();
        if (const int rc = tx.commit(); rc != SQLITE_OK)
            return {rc, db.lastError().message};
        return {};
    }();
    db.close();
    DbError result = built;
    // std::rename replaces the target in one step; QFile::rename would fall
    // back to copying, which can leave a partial file behind.
    if (result.ok() && std::rename(QFile::encodeName(building).constData(), QFile::encodeName(file).constData()) != 0)
        result = {SQLITE_CANTOPEN, QStringLiteral("The new database could not be named %1: %2")
                                       .arg(file, QString::fromLocal8Bit(std::strerror(errno)))};
    if (!result.ok())
        removeDatabaseFile(building);
    if (error)
        *error = result;
    return result.ok();
}

} // namespace zorv::store
