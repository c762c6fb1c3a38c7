#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace zorv::store {
class Database;
class PlayerDBUpgrade;
} // namespace zorv::store

namespace zorv::gui {

class Interaction;

// The progress sheet of a player database upgrade. The constructor backs the
// file up; a second after the sheet is shown (StartTimer) the steps run one per
// turn of the event loop, each announced on the progress bar before it starts;
// then the version is stamped and the sheet closes a second later (CloseTimer).
// Accepted: upgraded and stamped. Rejected: the backup or a step failed; the
// database then keeps its old stamp (and every finished step).
class UpdateDBSheet : public QDialog {
    Q_OBJECT
public:
    UpdateDBSheet(store::Database &db, store::Database &catalog, const QString &oldVersion, const QString &newVersion,
                  int entry, Interaction &interaction, QWidget *parent = nullptr);
    ~UpdateDBSheet() override;

    bool DoDBBackup(const QString &oldVersion);
    bool backupMade() const { return mBackupMade; }
    int stepCount() const;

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
    void PBStep();
    void runNextStep();
    void fail(const QString &message, const QString &explanation);

    store::Database &mDB;
    Interaction &mInteraction;
    std::unique_ptr<store::PlayerDBUpgrade> mUpgrade;
    QLabel *mInfo;
    QProgressBar *mBar;
    QTimer *mStartTimer, *mCloseTimer;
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
