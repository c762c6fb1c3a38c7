#pragma once

#include "app/WindowLease.h"
#include "battlesets/LeftOut.h"
#include "formations/FormationStock.h"

#include <QMainWindow>

class QModelIndex;
class QPushButton;
class QStackedWidget;

namespace zorv::store {
class Database;
}
namespace zorv::battlesets {
class ArmyListModel;
}
namespace zorv::formations {
class BuiltListModel;
class FormationTreeModel;
class UnitStockModel;
} // namespace zorv::formations

namespace zorv::gui {

class App;
class FormationOrderPage;
class MilTab;
class PlayerDBWindow;
class SetDesignationPage;

// The formation set builder ("Formationset Manager Window"): whole catalog
// formations and single owned units, drawing on one stock of owned pieces,
// within a points and a units limit (none when left empty). It works on its
// main window's connection and holds a lease on it.
class FormationManagerWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Tab { DesignationTab, OrderTab };

    // An empty builder, shown (OpenNewFormationManager).
    static FormationManagerWindow *OpenNew(PlayerDBWindow &owner);
    // The builder on a stored set, shown (EditCurrentFormationSet); nullptr
    // after a beep when the set no longer exists.
    static FormationManagerWindow *OpenForEdit(PlayerDBWindow &owner, qint64 setId);

    explicit FormationManagerWindow(PlayerDBWindow &owner);
    ~FormationManagerWindow() override;

    bool SetEditMode(qint64 setId);
    void RepopArmyList();
    void LoadUnitsList();
    void LoadFormationsList();
    // Adds the formation of a FormList row / the unit of a UnitList row; the
    // refusals beep (limits) or say "Out of figures.. Sorry!". True when added.
    bool DoAddFormation(const QModelIndex &formationRow);
    bool DoAddUnit(int unitRow);
    // Removes the selected BuiltList row and gives its pieces back.
    void DoDropEntry();
    bool DoSaveFormation();

    const formations::FormationStock &stock() const { return mStock; }
    // The stored entries that an edit could not bring back.
    const battlesets::LeftOut &leftOut() const { return mLeftOut; }
    bool isEditMode() const { return mEditMode; }
    qint64 savedSetId() const { return mSavedFormationID; }
    SetDesignationPage *designationPage() const { return mDesignation; }
    FormationOrderPage *orderPage() const { return mOrder; }
    MilTab *tabStrip() const { return tabber; }
    formations::UnitStockModel *unitModel() const { return mUnits; }
    formations::FormationTreeModel *formationModel() const { return mFormations; }
    formations::BuiltListModel *builtModel() const { return mBuilt; }

    int mSelectedYear = 1945;
    int mStartPoint = formations::FormationLimits::NoLimit;
    int mUnitLimit = formations::FormationLimits::NoLimit;

private:
    void buildWindow();
    void tabber_TabSelected(int index);
    formations::FormationLimits readLimits();
    bool refused(formations::FormationStock::AddResult result, const formations::FormationLimits &limits);
    // Marks the set's entries that do not fit its year and side.
    void refreshFits();
    void tellLeftOut();
    void entryAdded();
    void ShowCard(qint64 figureId);
    void BattleSetError(const QString &text);

    PlayerDBWindow &mParent;
    App &mApp;
    store::Database &mDB;
    WindowLease mLease;

    QString mTactics;
    qint64 mSavedFormationID = 0;
    bool mEditMode = false;
    QString mActiveList;
    // While a stored set is loaded an empty unit list does not beep.
    bool mQuiet = false;
    battlesets::LeftOut mLeftOut;
    formations::FormationStock mStock;

    battlesets::ArmyListModel *mArmies;
    formations::UnitStockModel *mUnits;
    formations::FormationTreeModel *mFormations;
    formations::BuiltListModel *mBuilt;
    MilTab *tabber = nullptr;
    QStackedWidget *pager = nullptr;
    SetDesignationPage *mDesignation = nullptr;
    FormationOrderPage *mOrder = nullptr;
    QPushButton *SaveTheSetButton = nullptr;
};

} // namespace zorv::gui
