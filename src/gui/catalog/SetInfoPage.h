#pragma once

#include "CatalogPage.h"
#include "catalog/CatalogLists.h"
#include "catalog/EditResult.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace zorv::gui {

class ArmyGroup;

// Page 2, "Set Info": sets and unit types side by side with the armies
// (ArmyGroup). A set is deleted with its figures; a type or army that a figure
// uses stays. The "non official" boxes decide the id of a new row and are
// ticked each time the tab is chosen.
class SetInfoPage : public CatalogPage {
    Q_OBJECT

public:
    explicit SetInfoPage(FigureWindow &window);

    void TabSelected() override;
    void CatalogReplaced() override;

    void RepopulateSetList();
    void SaveSetAsNew();
    void UpdateSet();
    void DeleteSet();
    void RepopulateTypeList();
    void SaveTypeAsNew();
    void UpdateType();
    void DeleteType();
    ArmyGroup *armies() const { return mArmies; }

private:
    void SetList_Change();
    void TypeList_Change();
    void updateEnabling();
    // Shows a refused or failed edit; true when the edit was done.
    bool reported(const catalog::EditResult &result);
    static int selectedRow(const QTreeView *list);

    catalog::SetListModel *mSets;
    catalog::TypeListModel *mTypes;
    QTreeView *SetList, *TypeList;
    QLineEdit *SetNameEdit, *SetCountEdit, *SetNumber, *TypeNameEdit;
    QCheckBox *NonOfficialSetCheck, *NonOfficialTypeCheck;
    QPushButton *BevelButton1, *BevelButton2, *BevelButton3, *BevelButton4, *BevelButton5, *BevelButton6;
    ArmyGroup *mArmies;
};

} // namespace zorv::gui
