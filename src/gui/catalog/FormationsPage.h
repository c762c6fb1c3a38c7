#pragma once

#include "CatalogPage.h"
#include "catalog/CatalogLists.h"
#include "catalog/EditResult.h"
#include "catalog/FormationEdits.h"
#include "catalog/RulesLists.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace zorv::catalog {
class FormationLineModel;
}

namespace zorv::gui {

// Page 4, "Formations": named groups of figures with a cost, side, year and
// flavour text. The lines of the selected formation are a working copy
// (FormationLineList) built from the chosen army's figures; "Update" stores
// the formation and its lines together.
class FormationsPage : public CatalogPage {
    Q_OBJECT

public:
    explicit FormationsPage(FigureWindow &window);

    void TabSelected() override;
    void CatalogReplaced() override { TabSelected(); }

    void RepopulateFormationList();
    void PopulateFormationArmyPopup();
    void PopulateFormationFigureList(qint64 armyId);
    void PopulateFormationLineList(qint64 formationId);
    // The army pop-up and both figure lists work only while a formation is selected.
    void ActiveStateCheck();
    void DoSaveNewFormation();
    void DoFormationUpdate();
    // "Delete": asks, then DoDeleteFormation.
    void DeleteFigButton1_Action();
    void DoDeleteFormation();
    void DoMoveToFormation();
    void FormationAddOne();
    void FormationRemoveOne();
    // "New": empties the form and the lines and deselects the formation.
    void CleanForm();

    int sideID() const { return mSideID; }

private:
    void FormationList_Change();
    void setSide(int side);
    void updateEnabling();
    catalog::FormationEdits::FormationInput gatherInput() const;
    // Beeps (when asked) and moves the focus for a refused check, or shows a
    // failure; true when the edit was done.
    bool reported(const catalog::EditResult &result, bool beepOnRefusal);
    // Reloads the formations and selects the one with id, if listed.
    void reloadAndSelect(qint64 id);

    catalog::FormationListModel *mFormations;
    catalog::FormationFigureListModel *mFigures;
    catalog::FormationLineModel *mLines;
    QTreeView *FormationList, *FormationFigureList, *FormationLineList;
    QComboBox *FormationArmyPopup;
    QLineEdit *FormationNationality, *FormationName, *FormationCost, *FormationYear;
    QPlainTextEdit *FlavorText;
    QRadioButton *SideRadio[3];
    QButtonGroup *mSideGroup;
    QPushButton *DeleteFigButton11, *FormPlus, *FormPlus1, *NewFigButton1, *UpdateFigButton1, *DeleteFigButton1,
        *CleanFormButton;
    // The side chosen with the SideRadio buttons (FormationSide).
    int mSideID = 0;
};

} // namespace zorv::gui
