#pragma once

#include "DBUpdateModules.h"
#include "store/DbError.h"

#include <QList>
#include <QString>

namespace zorv {
class JobControl;
}

namespace zorv::store {

class Database;

// Brings an older player database up to date one step at a time, so that a
// progress display can show each step begin.
//
// Every step runs in its own transaction, and that transaction also records
// where the chain stands, so that a chain cut short (a crash, a kill, a
// commit the file refused) resumes at the first step not done and every step
// runs exactly once. Where the version table names the next step's start, the
// step stamps that version (after Do16FixUpdate "1.0 fc6", ... after
// Do20FixUpdate "1.0.2"; the last step stamps the program's own version).
// DoTenthFixUpdate to Do15FixUpdate have no version between them: there the
// version is left as it was and the place is kept in the file header's
// user_version (ResumeMark + the index of the next step); a version stamp
// clears it. Versions that do not know the mark read the old version and run
// the chain from its start, which only repeats steps that are safe to repeat
// (the ones before Do16FixUpdate add tables and columns and copy catalog
// values again).
class PlayerDBUpgrade {
public:
    enum class Check {
        NewDatabase,  // no PlayerInfoTable row: the first-run sheet comes instead
        UpToDate,     // the current version, a newer one or an unknown text: nothing to do
        Refused,      // an early test version that cannot be upgraded
        NeedsUpgrade, // entry holds where the chain starts, stepsDone what an earlier run did
        ReadOnly,     // needs an upgrade but the file cannot be written
        Unreadable,   // the version could not be read (a damaged file)
    };
    struct VersionCheck {
        Check outcome = Check::Unreadable;
        QString storedVersion;
        int entry = 0;
        // Steps of the entry's chain already done by an interrupted run.
        int stepsDone = 0;
    };

    static constexpr int ResumeMark = 0x5A4D5500;

    // Reads "SELECT ProgramVersion FROM PlayerInfoTable" and finds what is to be done.
    static VersionCheck CheckVersion(Database &db);

    // The backup beside the database: its name without ".pdb", "_", the stored
    // version, ".pdb" (Collection.pdb at 1.0.2 -> Collection_1.0.2.pdb).
    static QString backupFileName(const QString &databaseFile, const QString &storedVersion);
    // Copies the database to its backup name. A backup already there is kept:
    // it holds the file as it was before an earlier, interrupted attempt.
    static bool DoDBBackup(const QString &databaseFile, const QString &storedVersion, QString *error = nullptr);

    // The steps of entry from stepsDone on.
    PlayerDBUpgrade(Database &db, Database &catalog, int entry, int stepsDone = 0);

    int stepCount() const { return int(m_steps.size()); }
    int stepsDone() const { return m_done; }
    bool atEnd() const { return m_done >= m_steps.size(); }
    QString nextStepName() const;

    // Runs the next step and records its progress in one transaction: both are
    // kept or neither. False (and nothing of the step kept) when the transaction
    // could not begin, a statement of the step failed (lastError() holds the
    // database's reason), the progress could not be written, or the commit
    // failed; the chain should then stop.
    bool runNextStep();
    // Every remaining step; false at the first failure.
    bool runAll();

    const DbError &lastError() const { return m_error; }

private:
    bool recordProgress(int nextChainIndex);

    Database &m_db;
    Database &m_catalog;
    QList<DBUpdateModules::NamedStep> m_steps;
    int m_firstChainIndex = 0;
    int m_done = 0;
    DbError m_error;
};

// The upgrade as a worker thread runs it: its own connections to the player
// database and to the catalog (read-only), every remaining step of check. As
// each step begins, control hears progress(steps begun, steps to run); a cancel
// is honoured between steps (every finished step is kept, and the next opening
// resumes after it). Returns the error that stopped it, or an ok one.
struct UpgradeRunResult {
    int stepsDone = 0;
    bool cancelled = false;
    DbError error;
};
UpgradeRunResult RunUpgrade(const QString &playerFile, const QString &catalogFile,
                            const PlayerDBUpgrade::VersionCheck &check, JobControl &control);

} // namespace zorv::store
