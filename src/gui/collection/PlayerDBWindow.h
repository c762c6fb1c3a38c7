#pragma once

#include "app/ChildWindows.h"
#include "app/WindowLease.h"
#include "cards/InspectorRegistry.h"
#include "store/Database.h"

#include <QImage>
#include <QMainWindow>

#include <memory>

class QStackedWidget;
class QTemporaryDir;
class QTimer;

namespace zorv {
class BackgroundJob;
}

namespace zorv::store {
class SnapshotKeeper;
}

namespace zorv::gui {

class App;
class MilTab;
class PrintJobStarter;
class RosterPage;
class SetListPage;
class ScenarioListPage;
class TradingPostPage;
class UnitInfoPage;

// The main window of one open player database. It owns the connection for
// its whole life and hands it to every window opened from here. Builders and
// editors opened from it are counted (mBOCounter); while one is open the
// window refuses to close, so the connection they were given stays valid.
class PlayerDBWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Page { CollectionPage, BattleSetsPage, FormationsPage, ScenariosPage, TradingPage, UnitInfoPageIndex };

    // Gives the file its ".pdb" name, connects (an empty file becomes a new
    // player database), and when connected shows the window and runs the rest of
    // the opening: flip sound, ROZ controls, title, first-run sheet or upgrade
    // check, lists, set pop-up. Returns nullptr when no window remains: the file
    // could not be connected (a beep), is not a player database (a message), or
    // its upgrade was refused or failed; a failed upgrade backup ends the program.
    static PlayerDBWindow *OpenWindow(App &app, const QString &file);

    ~PlayerDBWindow() override;

    store::Database &GetDatabase() { return mDB; }
    // Tells the user, once, that a write on this window's database failed: what
    // did not happen, with the database's reason. Nothing was changed.
    void ReportWriteFailure(const QString &whatFailed, const QString &title = {});
    App &app() { return mApp; }
    QString file() const { return mFile; }

    // A snapshot of the database before an action that changes much at once
    // (reason: "before-import", "before-fix-cards", ...). Never stands in the
    // way: a snapshot that cannot be written is told once per session.
    void TakeSnapshot(const QString &reason);
    // File → Backups...: the snapshots of this database, to restore or look at.
    void ShowBackups();
    // Whether the check run after opening found the file damaged; from then on
    // the window works read-only on it.
    bool isDamaged() const { return mDamaged; }
    // Blocks until the check run after opening has ended; for tests.
    void waitForCheck();

    // Builders and editors opened from this window hold a lease for their whole
    // life; while one is held the window refuses to close.
    WindowLease OpenedBattleManager() { return mBOCounter.take(); }
    int openBuilders() const { return mBOCounter.held(); }

    void ReloadTroopsList(qint64 unitToSelect = 0);
    void ReselectSelectedUnit();
    bool HasThisFigure(qint64 figureId);
    void ReloadBattleSetList();
    void ReloadFormationsList();
    void ReloadScenarioList();
    void ROZEnabler();

    // Page 5 for the selected roster unit; back to page 0.
    void EditUnitInfo();
    void ShowCollectionPage();
    void EditPlayerInfo();

    RosterPage *rosterPage() const { return mRoster; }
    UnitInfoPage *unitInfoPage() const { return mUnitInfo; }
    QTimer *firstRunTimer() const { return FirstRunTImer; }
    cards::InspectorRegistry &inspectors() { return mInspectors; }
    // The windows opened from here (stat windows, browsers, builders and
    // editors): deleted when they close, and with this window at the latest.
    ChildWindows &childWindows() { return mChildWindows; }
    // The print state of this window (mPrintMode and friends) and its print jobs.
    PrintJobStarter &printing() { return *mPrinting; }

    // Stat cards (gui/cards): the card of a unit, shown for a roster row, and
    // all cards printed (DoPrintROZCards starts the job DoPrintOutROZCards).
    QImage GenerateROZStatCard(qint64 unitRowId);
    void ShowROZStatCard(int rosterRow);
    void DoPrintROZCards();
    void DoPrintOutROZCards();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlayerDBWindow(App &app, const QString &file);
    // Connects (an empty file gets the player schema first); false, with a beep
    // or a message, when the file cannot be a player database here.
    bool connectDatabase();
    // The opening steps after the connection.
    enum class Opening { Open, Failed, QuitProgram };
    Opening finishOpening();
    void buildWindow();
    void wireMenus();
    void tabasco_TabSelected(int index);
    // The backups window's restore: refused while builders or editors hold the
    // connection; otherwise the current state is kept as a snapshot first.
    bool restoreSnapshot(const QString &snapshot, QString *error);
    void openSnapshotCopy(const QString &snapshot);
    // After opening, PRAGMA quick_check on a connection of its own in the
    // background; a damaged file is reported and no longer written.
    void startIntegrityCheck();
    void integrityChecked(const QStringList &problems);
    void reloadAllLists();
    void FirstRunTImer_Action();

    App &mApp;
    QString mFile;
    store::Database mDB;
    LeaseCounter mBOCounter;
    bool mUpgrading = false;
    cards::InspectorRegistry mInspectors;
    // After what its windows use (the connection, the registry), so they go first.
    ChildWindows mChildWindows;

    MilTab *tabasco = nullptr;
    QStackedWidget *Pager = nullptr;
    RosterPage *mRoster = nullptr;
    SetListPage *mBattleSets = nullptr;
    SetListPage *mFormationSets = nullptr;
    ScenarioListPage *mScenarios = nullptr;
    TradingPostPage *mTrading = nullptr;
    UnitInfoPage *mUnitInfo = nullptr;
    QTimer *FirstRunTImer = nullptr;
    PrintJobStarter *mPrinting = nullptr;
    std::unique_ptr<store::SnapshotKeeper> mSnapshots;
    std::unique_ptr<BackgroundJob> mIntegrityCheck;
    bool mDamaged = false;
    // Copies of snapshots opened to be looked at, removed with this window.
    std::unique_ptr<QTemporaryDir> mSnapshotCopies;
};

} // namespace zorv::gui
