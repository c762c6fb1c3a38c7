#pragma once

#include "app/WindowLease.h"
#include "battlesets/BattleSetLists.h"
#include "battlesets/LeftOut.h"

#include <QMainWindow>

#include <optional>

class QPushButton;
class QStackedWidget;
class QTimer;

namespace zorv::store {
class Database;
}
namespace zorv::battlesets {
class ArmyListModel;
class AvailableUnitsModel;
class SelectedUnitsModel;
} // namespace zorv::battlesets

namespace zorv::gui {

class App;
class BattleHistoryPage;
class MilTab;
class OrderOfBattlePage;
class PlayerDBWindow;
class SetDesignationPage;

// The battle set builder: a side, armies and a year, the owned units to choose
// from, the set within a points and a units limit, its tactics, and (for a
// stored set) its battle history. It works on its main window's connection and
// holds a lease on it, so the main window stays open while the builder is.
class BattleManagerWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Tab { DesignationTab, OrderTab, StatsTab, HistoryTab };

    // An empty builder, shown (OpenNewBattleManager).
    static BattleManagerWindow *OpenNew(PlayerDBWindow &owner);
    // The builder on a stored set, shown (EditCurrentBattleSet); nullptr after
    // a beep when the set no longer exists.
    static BattleManagerWindow *OpenForEdit(PlayerDBWindow &owner, qint64 setId);

    // A new set for one side of a stored scenario (0 Axis, 1 Allies), shown;
    // nullptr after a beep when the scenario no longer exists.
    static BattleManagerWindow *OpenForScenario(PlayerDBWindow &owner, qint64 scenarioId, int side);

    explicit BattleManagerWindow(PlayerDBWindow &owner);
    ~BattleManagerWindow() override;

    // Loads a stored set for editing; false (after a beep) when it does not exist.
    bool SetEditMode(qint64 setId);

    // Prepares a new set for one side of a scenario: its side, armies, year and
    // limits set and locked, its name "Scenario: " and the operation name, and
    // only its listed units offered when it has a unit list. False (after a
    // beep) when the scenario is not there.
    bool SetupForScenario(qint64 scenarioId, int side);
    bool isScenarioSet() const { return mScenarioSet; }

    void RepopArmyList();
    void LoadUnitsArray();
    // The owned units of the given figures (a scenario's unit list).
    void LoadScenarioArray(const QList<qint64> &figureIds);
    // "Draft My Deck": empties the set and fills it at random up to the points
    // limit from every owned piece offered (only a scenario's listed units,
    // when it has a list). In a builder prepared from a scenario the draft
    // keeps within both locked limits and leaves their fields as they are;
    // elsewhere it ignores the units limit, whose field becomes "0".
    void DoDrafting();
    void MoveHandler(qint64 unitId, int amount);
    void RemoveHandler(qint64 unitId, int amount);
    void ShowCurrentStats(qint64 unitId);
    // Saves the set and closes the builder; false when it stays open.
    bool DoSaveBattleSet();
    bool DoSaveBattleSetReport();

    const battlesets::BattleSetLists &lists() const { return mLists; }
    // The stored units that an edit could not bring back (no longer in the collection).
    const battlesets::LeftOut &leftOut() const { return mLeftOut; }
    bool isEditMode() const { return mEditMode; }
    qint64 savedSetId() const { return mSavedSetID; }
    int selectedYear() const { return mSelectedYear; }
    SetDesignationPage *designationPage() const { return mDesignation; }
    OrderOfBattlePage *orderPage() const { return mOrder; }
    OrderOfBattlePage *statsPage() const { return mStats; }
    BattleHistoryPage *historyPage() const { return mHistory; }
    MilTab *tabStrip() const { return tabber; }

private:
    void buildWindow();
    void connectPage(OrderOfBattlePage *page);
    void tabber_TabSelected(int index);
    void ListSync();
    void RecalculateTotals();
    void LoadUnitsSTList();
    void showLoaded(QList<battlesets::BSUnitObject> units);
    void paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why = {});
    // Marks the selected units that do not fit the set's year and side.
    void refreshFits();
    // Tells the user which stored units could not be brought back.
    void tellLeftOut();
    void showStatWindow(qint64 unitId);
    void saveError(const QString &explanation);

    PlayerDBWindow &mParent;
    App &mApp;
    store::Database &mDB;
    WindowLease mLease;

    int mSelectedYear = 1945;
    bool mEditMode = false;
    qint64 mSavedSetID = 0;
    QString mTactics;
    QString mActiveList;
    bool mScenarioSet = false;
    // The figures a scenario lists for the side; the draft takes only these.
    std::optional<QList<qint64>> mScenarioFigures;
    qint64 mLastShowID = -1;
    battlesets::LeftOut mLeftOut;
    battlesets::BattleSetLists mLists;

    battlesets::ArmyListModel *mArmies;
    battlesets::AvailableUnitsModel *mAvailable;
    battlesets::SelectedUnitsModel *mSelected;
    MilTab *tabber = nullptr;
    QStackedWidget *pager = nullptr;
    SetDesignationPage *mDesignation = nullptr;
    OrderOfBattlePage *mOrder = nullptr;
    OrderOfBattlePage *mStats = nullptr;
    BattleHistoryPage *mHistory = nullptr;
    QPushButton *SaveTheSetButton = nullptr;
    QTimer *SyncListTimer = nullptr;
};

} // namespace zorv::gui
