#pragma once

#include "DBUpdateModules.h"
#include "store/DbError.h"

#include <QList>
#include <QString>

namespace zorv::store {

class Database;

// Brings an older player database up to date one step at a time, so that a
// progress display can show each step begin. Every step runs in its own
// transaction: an upgrade that stops part-way leaves the database at the end
// of the last finished step, and the version stamp is only written once the
// whole chain has run (StampVersion), so the next opening resumes the chain.
class PlayerDBUpgrade {
public:
    enum class Check {
        NewDatabase,  // no PlayerInfoTable row: the first-run sheet comes instead
        UpToDate,     // the current version, a newer one or an unknown text: nothing to do
        Refused,      // an early test version that cannot be upgraded
        NeedsUpgrade, // entry holds where the chain starts
        ReadOnly,     // needs an upgrade but the file cannot be written
        Unreadable,   // the version could not be read (a damaged file)
    };
    struct VersionCheck {
        Check outcome = Check::Unreadable;
        QString storedVersion;
        int entry = 0;
    };

    // Reads "SELECT ProgramVersion FROM PlayerInfoTable" and finds what is to be done.
    static VersionCheck CheckVersion(Database &db);

    // The backup beside the database: its name without ".pdb", "_", the stored
    // version, ".pdb" (Collection.pdb at 1.0.2 -> Collection_1.0.2.pdb).
    static QString backupFileName(const QString &databaseFile, const QString &storedVersion);
    // Copies the database to its backup name. A backup already there is kept:
    // it holds the file as it was before an earlier, interrupted attempt.
    static bool DoDBBackup(const QString &databaseFile, const QString &storedVersion, QString *error = nullptr);

    PlayerDBUpgrade(Database &db, Database &catalog, int entry);

    int stepCount() const { return int(m_steps.size()); }
    int stepsDone() const { return m_done; }
    bool atEnd() const { return m_done >= m_steps.size(); }
    QString nextStepName() const;

    // Runs the next step in one transaction. False (and nothing of the step
    // kept) when its transaction could not begin or commit; the chain should
    // then stop without stamping.
    bool runNextStep();
    // Every remaining step, then the stamp. False at the first failure.
    bool runAll();

    // Stamps PlayerInfoTable.ProgramVersion with the program's short version.
    static bool StampVersion(Database &db);

    const DbError &lastError() const { return m_error; }

private:
    Database &m_db;
    Database &m_catalog;
    QList<DBUpdateModules::NamedStep> m_steps;
    int m_done = 0;
    DbError m_error;
};

} // namespace zorv::store
