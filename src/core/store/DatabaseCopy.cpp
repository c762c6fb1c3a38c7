#include "DatabaseCopy.h"

#include "Database.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace zorv::store {

namespace {

// How long a copy waits for a writer's exclusive lock to go (a commit in progress).
constexpr int BusyWaitMs = 2000;
constexpr int BusyStepMs = 20;
constexpr qint64 MappedBytes = qint64(1) << 30;

QString messageOf(sqlite3 *db, int rc) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

void setError(QString *error, const QString &message) {
    if (error)
        *error = message;
}

// Runs a backup from source's main database into destination's; the result
// code of the whole copy (SQLITE_OK or the failure) and its message.
int runBackup(sqlite3 *destination, sqlite3 *source, QString *message) {
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup) {
        const int rc = sqlite3_errcode(destination);
        *message = messageOf(destination, rc);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    int rc = SQLITE_OK;
    for (int waited = 0;;) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= BusyWaitMs)
            break;
        sqlite3_sleep(BusyStepMs);
        waited += BusyStepMs;
    }
    // finish gives the error of the destination when a step failed there.
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finished == SQLITE_OK)
        return SQLITE_OK;
    const int failed = rc == SQLITE_DONE ? finished : rc;
    *message = finished != SQLITE_OK ? messageOf(destination, finished) : QString::fromUtf8(sqlite3_errstr(failed));
    return failed;
}

void removePartial(const QString &partial) {
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
}

} // namespace

bool CopyDatabase(Database &source, const QString &target, QString *error) {
    if (!source.isOpen()) {
        setError(error, QStringLiteral("The database to copy is not open."));
        return false;
    }
    const QString partial = target + QStringLiteral(".part");
    removePartial(partial);
    // A connection of its own that reads the file through a memory map, without
    // changing how the caller's connection reads. It sees what the caller's
    // sees: the last commit.
    Database reader;
    if (!source.path().isEmpty() && reader.open(source.path(), Database::OpenMode::ReadOnly))
        reader.execute(QStringLiteral("PRAGMA mmap_size=%1").arg(MappedBytes));
    sqlite3 *copy = nullptr;
    const QByteArray partialName = partial.toUtf8();
    int rc = sqlite3_open_v2(partialName.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString message;
    // The copy is nobody's database until it is renamed: it needs no journal
    // and no sync of its own. A copy cut short by a crash keeps the partial name
    // and is never taken for a snapshot; one that the disk lost in a power cut
    // fails the check every snapshot passes before it is offered for a restore.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        message = messageOf(copy, rc);
    else
        rc = runBackup(copy, reader.isOpen() ? reader.handle() : source.handle(), &message);
    // Closed before the rename: every write of the copy has reached the file when it takes the name.
    if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        message = QStringLiteral("The copy could not be closed.");
    }
    if (rc == SQLITE_OK &&
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        rc = SQLITE_CANTOPEN;
        message = QStringLiteral("The copy could not be named %1.").arg(target);
    }
    if (rc != SQLITE_OK) {
        removePartial(partial);
        setError(error, message);
        return false;
    }
    return true;
}

bool CopyDatabaseFile(const QString &source, const QString &target, QString *error) {
    Database db;
    if (!db.open(source, Database::OpenMode::ReadOnly)) {
        setError(error, db.lastError().message);
        return false;
    }
    return CopyDatabase(db, target, error);
}

bool RestoreDatabase(Database &live, const QString &from, QString *error) {
    if (!live.isOpen()) {
        setError(error, QStringLiteral("The database to restore into is not open."));
        return false;
    }
    Database snapshot;
    if (!snapshot.open(from, Database::OpenMode::ReadOnly)) {
        setError(error, snapshot.lastError().message);
        return false;
    }
    QString message;
    if (runBackup(live.handle(), snapshot.handle(), &message) != SQLITE_OK) {
        setError(error, message);
        return false;
    }
    return true;
}

bool SameDatabaseContent(const QString &a, const QString &b) {
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    // Header bytes 24-27 count the file's changes, 40-43 its schema changes,
    // 92-99 name the change and the library version that wrote it: a copy
    // rewrites them. A real change of the schema shows in its table's pages.
    const auto masked = [](QByteArray block, qint64 offset) {
        for (qint64 i : {24, 25, 26, 27, 40, 41, 42, 43, 92, 93, 94, 95, 96, 97, 98, 99})
            if (i >= offset && i - offset < block.size())
                block[i - offset] = 0;
        return block;
    };
    constexpr qint64 Block = 1 << 16;
    for (qint64 offset = 0; offset < first.size(); offset += Block) {
        QByteArray x = first.read(Block), y = second.read(Block);
        if (offset == 0) {
            x = masked(x, 0);
            y = masked(y, 0);
        }
        if (x != y)
            return false;
    }
    return true;
}

} // namespace zorv::store
