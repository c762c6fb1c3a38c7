#pragma once

#include "app/ChildWindows.h"
#include "app/WindowLease.h"
#include "cards/InspectorRegistry.h"
#include "store/Database.h"

#include <QMainWindow>

class QStackedWidget;
class QTimer;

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
    App &app() { return mApp; }
    QString file() const { return mFile; }

    // Builders and editors opened from this window hold a lease for their whole
    // life; while one is held the window refuses to close.
    WindowLease OpenedBattleManager() { return mBOCounter.take(); }
    int openBuilders() const { return mBOCounter.held(); }
    // The builders and editors opened from here; they go with this window.
    ChildWindows &childWindows() { return mChildWindows; }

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
    // The print state of this window (mPrintMode and friends) and its print jobs.
    PrintJobStarter &printing() { return *mPrinting; }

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
    void FirstRunTImer_Action();

    App &mApp;
    QString mFile;
    store::Database mDB;
    LeaseCounter mBOCounter;
    bool mUpgrading = false;
    ChildWindows mChildWindows; // after mDB: they are deleted before the connection closes
    cards::InspectorRegistry mInspectors;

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
};

} // namespace zorv::gui
