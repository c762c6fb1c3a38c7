#pragma once

#include "scenarios/ScenarioRecord.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;

namespace zorv::scenarios {
class ArmyListModel;
class AvailListModel;
class CombatGroupModel;
} // namespace zorv::scenarios

namespace zorv::gui {

class App;
class CGList;
class UnitListView;

// The "Axis" or "Allies" page of the scenario editor: the side's armies, points
// and unit limit, how units are chosen, the units offered up to the scenario's
// year and, for predefined units, their counts and combat groups.
class SidePage : public QWidget {
    Q_OBJECT

public:
    // year gives the scenario's year whenever the unit list is loaded.
    SidePage(int side, App &app, std::function<int()> year, QWidget *parent = nullptr);

    int side() const { return mSide; }
    int setupMode() const;

    // RepopulateArmList: fills the army list once, then loads the unit list.
    void RepopulateArmList();
    // LoadAvailList: the units of the checked armies up to the year, keeping checks and counts.
    void LoadAvailList();
    // ButtSetter: enables and shapes the controls for the chosen set-up mode.
    void ButtSetter();

    // Loading a stored scenario, in the editor's order: the side's set-up mode,
    // points and limit; its armies (the unit list reloads); its units; its groups.
    void setStoredFields(const scenarios::ScenarioSideRecord &side);
    void LoadArmies(const QList<qint64> &armies);
    // Stored units and group members come back also when the side's armies and
    // the year do not offer them (marked in the unit list). Both return the
    // figures left out because the catalog no longer has them, one per unit or
    // member.
    QList<qint64> LoadTroops(const QList<scenarios::ScenarioUnitRow> &units);
    QList<qint64> LoadOpList(const QList<scenarios::ScenarioGroupRow> &groups);
    // The side as it is to be stored.
    scenarios::ScenarioSideRecord record() const;

    scenarios::ArmyListModel *armies() const { return mArmies; }
    scenarios::AvailListModel *units() const { return mUnits; }
    scenarios::CombatGroupModel *groups() const { return mGroups; }

    // The unit menu (AvailCMM) for a row: opens it, or beeps on an unchecked row.
    // Returns the menu shown (it deletes itself when closed).
    QMenu *showUnitMenu(int row, const QPoint &globalPos);
    void AvailCMM_Action(int row, const QString &entry);
    // The combat group menu (UcgCMM) for a row, or the empty area when invalid.
    QMenu *showGroupMenu(const QModelIndex &row, const QPoint &globalPos);
    void UcgCMM_Action(const QString &entry);
    // Moves the selected unit copy to the end of another group (the keyboard's drag).
    void moveSelectedUnitTo(int group);

private:
    void unitCheckToggled(int row, bool checked);
    void CalcSumAndCost();
    void beep();

    int mSide;
    App &mApp;
    std::function<int()> mYear;
    scenarios::ArmyListModel *mArmies;
    scenarios::AvailListModel *mUnits;
    scenarios::CombatGroupModel *mGroups;

    QTreeView *ArmList;
    QLineEdit *PointEdit;
    QLineEdit *UnitLimitEdit;
    QComboBox *UnitSetupPopup;
    UnitListView *AvailList;
    CGList *mCGList;
};

} // namespace zorv::gui
