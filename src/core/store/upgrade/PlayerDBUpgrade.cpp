#include "PlayerDBUpgrade.h"

#include "Version.h"
#include "common/BackgroundJob.h"
#include "store/Database.h"
#include "store/DatabaseCopy.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorv::store {

namespace {

bool isReadOnly(Database &db) {
    return !db.isOpen() || sqlite3_db_readonly(db.handle(), "main") == 1;
}

int readUserVersion(Database &db) {
    Statement st = db.prepare(QStringLiteral("PRAGMA user_version"));
    return st.next() ? st.toInt(0) : 0;
}

} // namespace

PlayerDBUpgrade::VersionCheck PlayerDBUpgrade::CheckVersion(Database &db) {
    VersionCheck result;
    if (!db.isOpen())
        return result;
    if (!db.tableExists(QStringLiteral("PlayerInfoTable"))) {
        // A file whose schema cannot be read is damaged; one without the table is new.
        result.outcome = db.lastError().ok() ? Check::NewDatabase : Check::Unreadable;
        return result;
    }
    Statement st = db.prepare(QStringLiteral("SELECT ProgramVersion FROM PlayerInfoTable"));
    if (!st.next()) {
        result.outcome = st.error().ok() && st.isValid() ? Check::NewDatabase : Check::Unreadable;
        return result;
    }
    result.storedVersion = st.text(0);
    result.entry = DBUpdateModules::entryForVersion(result.storedVersion);
    if (result.entry < 0) {
        result.outcome = Check::Refused;
        return result;
    }
    if (result.entry == 0) {
        result.outcome = Check::UpToDate;
        return result;
    }
    // Between the steps that have no version of their own, the place is in the header.
    const int start = DBUpdateModules::chainStart(result.entry);
    const int next = readUserVersion(db) - ResumeMark;
    if (next > start && DBUpdateModules::versionAtChainIndex(next, {}).isNull() &&
        next < DBUpdateModules::fullChain().size())
        result.stepsDone = next - start;
    result.outcome = isReadOnly(db) ? Check::ReadOnly : Check::NeedsUpgrade;
    return result;
}

QString PlayerDBUpgrade::backupFileName(const QString &databaseFile, const QString &storedVersion) {
    const QFileInfo info(databaseFile);
    const QString name = info.fileName();
    return info.dir().filePath(name.left(qMax<qsizetype>(0, name.size() - 4)) + QLatin1Char('_') + storedVersion +
                               QStringLiteral(".pdb"));
}

bool PlayerDBUpgrade::DoDBBackup(const QString &databaseFile, const QString &storedVersion, QString *error) {
    const QString target = backupFileName(databaseFile, storedVersion);
    if (QFileInfo::exists(target))
        return true;
    // Through the online backup: beside the target and renamed, so a
    // half-written backup never carries the name.
    return CopyDatabaseFile(databaseFile, target, error);
}

PlayerDBUpgrade::PlayerDBUpgrade(Database &db, Database &catalog, int entry, int stepsDone)
    : m_db(db), m_catalog(catalog) {
    const int start = DBUpdateModules::chainStart(entry);
    if (start < 0)
        return;
    const int skip = qBound(0, stepsDone, int(DBUpdateModules::fullChain().size()) - start);
    m_firstChainIndex = start + skip;
    m_steps = DBUpdateModules::fullChain().mid(m_firstChainIndex);
}

QString PlayerDBUpgrade::nextStepName() const {
    return atEnd() ? QString() : QString::fromLatin1(m_steps[m_done].name);
}

bool PlayerDBUpgrade::recordProgress(int nextChainIndex) {
    const QString version = DBUpdateModules::versionAtChainIndex(nextChainIndex, Version::shortVersion());
    if (version.isNull())
        return m_db.execute(QStringLiteral("PRAGMA user_version=%1").arg(ResumeMark + nextChainIndex)) == SQLITE_OK;
    Statement st = m_db.prepare(QStringLiteral("UPDATE PlayerInfoTable SET ProgramVersion=?1"));
    st.bind(1, version);
    if (st.exec() != SQLITE_OK) {
        m_db.setError(st.error().code, st.error().message);
        return false;
    }
    return m_db.execute(QStringLiteral("PRAGMA user_version=0")) == SQLITE_OK;
}

bool PlayerDBUpgrade::runNextStep() {
    if (atEnd())
        return false;
    // A read-only file would take the transaction and drop every write silently.
    if (isReadOnly(m_db)) {
        m_error = {SQLITE_READONLY, QStringLiteral("The database cannot be written")};
        return false;
    }
    Transaction tx(m_db);
    if (!tx.isActive()) {
        m_error = m_db.lastError();
        return false;
    }
    // A step that fails is rolled back whole (the transaction's destructor),
    // its progress unrecorded: the file stays at the last finished step.
    if (DbError e = m_steps[m_done].run(m_db, m_catalog); !e.ok()) {
        m_error = e;
        return false;
    }
    // SQLite ends a transaction by itself on some failures (a full disk, an
    // I/O error); whatever ran after that would have been kept on its own.
    if (sqlite3_get_autocommit(m_db.handle())) {
        m_error = {SQLITE_ABORT, QStringLiteral("The update step's transaction ended before the step was done")};
        return false;
    }
    if (!recordProgress(m_firstChainIndex + m_done + 1)) {
        m_error = m_db.lastError();
        return false;
    }
    if (const int rc = tx.commit(); rc != 0) {
        m_error = {rc, m_db.lastError().message};
        return false;
    }
    ++m_done;
    return true;
}

bool PlayerDBUpgrade::runAll() {
    while (!atEnd())
        if (!runNextStep())
            return false;
    return true;
}

UpgradeRunResult RunUpgrade(const QString &playerFile, const QString &catalogFile,
                            const PlayerDBUpgrade::VersionCheck &check, JobControl &control) {
    UpgradeRunResult result;
    Database db, catalog;
    if (!db.open(playerFile)) {
        result.error = db.lastError();
        return result;
    }
    // The steps copy catalog values: without the catalog they would be marked
    // done with nothing copied, so the upgrade waits for a readable catalog.
    if (!catalog.open(catalogFile, Database::OpenMode::ReadOnly)) {
        result.error = catalog.lastError();
        return result;
    }
    PlayerDBUpgrade upgrade(db, catalog, check.entry, check.stepsDone);
    while (!upgrade.atEnd()) {
        if (control.cancelled()) {
            result.cancelled = true;
            break;
        }
        control.progress(upgrade.stepsDone() + 1, upgrade.stepCount());
        if (!upgrade.runNextStep()) {
            result.error = upgrade.lastError();
            break;
        }
    }
    result.stepsDone = upgrade.stepsDone();
    return result;
}

} // namespace zorv::store
