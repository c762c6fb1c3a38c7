#include "PlayerDBUpgrade.h"

#include "Version.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zorv::store {

namespace {

bool isReadOnly(Database &db) {
    return !db.isOpen() || sqlite3_db_readonly(db.handle(), "main") == 1;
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
    if (result.entry < 0)
        result.outcome = Check::Refused;
    else if (result.entry == 0)
        result.outcome = Check::UpToDate;
    else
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
    // Copy beside the target and rename, so a half-written backup never carries the name.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile source(databaseFile);
    if (!source.copy(partial)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("Could not name the backup %1").arg(target);
        return false;
    }
    return true;
}

PlayerDBUpgrade::PlayerDBUpgrade(Database &db, Database &catalog, int entry)
    : m_db(db), m_catalog(catalog), m_steps(DBUpdateModules::stepsForEntry(entry)) {}

QString PlayerDBUpgrade::nextStepName() const {
    return atEnd() ? QString() : QString::fromLatin1(m_steps[m_done].name);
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
    m_steps[m_done].run(m_db, m_catalog);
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
    if (!StampVersion(m_db)) {
        m_error = m_db.lastError();
        return false;
    }
    return true;
}

bool PlayerDBUpgrade::StampVersion(Database &db) {
    if (isReadOnly(db))
        return false;
    Transaction tx(db);
    if (!tx.isActive())
        return false;
    Statement st = db.prepare(QStringLiteral("UPDATE PlayerInfoTable SET ProgramVersion=?1"));
    st.bind(1, Version::shortVersion());
    if (st.exec() != 0)
        return false;
    return tx.commit() == 0;
}

} // namespace zorv::store
