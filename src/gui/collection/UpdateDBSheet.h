#pragma once

#include "store/DbError.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace zorv {
class BackgroundJob;
}

namespace zorv::store {
class Database;
} // namespace zorv::store

namespace zorv::gui {

class Interaction;

// The progress sheet of a player database upgrade. The constructor backs the
// file up; a second after the sheet is shown (StartTimer) the steps run on a
// BackgroundJob with its own connections to the player database and the
// catalog, each announced on the progress bar as it begins, so the sheet stays
// drawn and the bar moves however large the database is. Each step stamps its
// progress in its own transaction (PlayerDBUpgrade); the last one stamps the
// program's version. The sheet closes a second after the last step (CloseTimer).
// Accepted: upgraded and stamped. Rejected: the backup or a step failed; the
// database then keeps every finished step and resumes after it next time.
class UpdateDBSheet : public QDialog {
    Q_OBJECT
public:
    UpdateDBSheet(store::Database &db, store::Database &catalog, const store::PlayerDBUpgrade::VersionCheck &check,
                  const QString &newVersion, Interaction &interaction, QWidget *parent = nullptr);
    ~UpdateDBSheet() override;

    bool DoDBBackup(const QString &oldVersion);
    bool backupMade() const { return mBackupMade; }
    int stepCount() const { return mStepCount; }
    bool isRunning() const;

    // The delays of StartTimer and CloseTimer (1000 ms each); tests shorten them.
    void setDelays(int startMs, int closeMs);

signals:
    // The backup could not be made: the program should quit without upgrading.
    void quitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    // The user cannot dismiss the sheet: it closes itself when the chain ends.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void DoFixes();
    void PBStep(int stepsBegun);
    void workerFinished();
    void fail(const QString &message, const QString &explanation);

    QString mPlayerFile, mCatalogFile;
    store::PlayerDBUpgrade::VersionCheck mCheck;
    Interaction &mInteraction;
    int mStepCount = 0;
    QLabel *mInfo;
    QProgressBar *mBar;
    QTimer *mStartTimer, *mCloseTimer;
    BackgroundJob *mJob = nullptr;
    store::UpgradeRunResult mResult; // written by the worker, read after it finished
    bool mBackupMade = false;
    bool mStarted = false;
    bool mClosing = false;
};

// What the main window does after its upgrade check.
enum class UpdateOutcome { Continue, CloseWindow, QuitProgram };

// The main window's upgrade check of an open (not new) player database: refuses
// early test versions ("Too old alpha database to update."), does nothing for
// the current, a newer or an unknown version, and otherwise runs UpdateDBSheet
// window-modally on window.
UpdateOutcome CheckAndPerformDBUpdates(store::Database &db, store::Database &catalog, Interaction &interaction,
                                       QWidget *window);

} // namespace zorv::gui
