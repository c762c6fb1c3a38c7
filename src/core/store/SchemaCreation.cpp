#include "SchemaCreation.h"

#include "Database.h"
#include "Transaction.h"

#include <QFile>
#include <QFileInfo>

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

bool createDatabaseFile(Database &db, const QString &file, const QStringList &statements, DbError *error) {
    auto fail = [&](const DbError &err) {
        if (error)
            *error = err;
        db.close();
        return false;
    };
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return fail({SQLITE_CANTOPEN, QStringLiteral("Could not replace the existing file %1").arg(file)});
    if (!db.open(file, Database::OpenMode::ReadWriteCreate))
        return fail(db.lastError());
    Transaction tx(db);
    if (!tx.isActive())
        return fail(db.lastError());
    if (runStatements(db, statements) != SQLITE_OK)
        return fail(db.lastError());
    if (tx.commit() != SQLITE_OK)
        return fail(db.lastError());
    if (error)
        *error = {};
    return true;
}

} // namespace zorv::store
