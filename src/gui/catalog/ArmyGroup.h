#pragma once

#include "catalog/CatalogLists.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace zorv::gui {

class DropImageWell;
class FigureWindow;

// The "Armies:" box of the "Set Info" page: the armies with their names, side,
// logo and mask, and a preview of the masked logo (ShowView).
class ArmyGroup : public QGroupBox {
    Q_OBJECT

public:
    ArmyGroup(FigureWindow &window, QWidget *parent);

    void RepopulateArmyList();
    void tickNonOfficial();
    void SaveArmyAsNew();
    void UpdateArmy();
    void DeleteArmy();
    // The preview: the logo well's picture with the mask well's picture as its
    // mask (black opaque, white transparent; no mask shows the logo whole).
    void ShowViewRender();
    void ClearViewRender();
    // Where Tab enters the box.
    QWidget *firstControl() const;

private:
    void ArmyList_Change();
    void updateEnabling();
    int selectedRow() const;
    // The picture string a well holds: the stored one while it shows that, else encoded.
    QString wellPicture(DropImageWell *well, const QString &shown, bool changed) const;

    FigureWindow &mWindow;
    catalog::ArmyListModel *mArmies;
    QTreeView *ArmyList;
    QLineEdit *CountryEdit, *CountryShortName;
    QCheckBox *IsAxisCheckBox, *IsNeutralCheckBox, *NonOfficialArmyCheckbox;
    DropImageWell *ArmyImageWell, *MaskImageWell;
    QPushButton *BevelButton14, *BevelButton16;
    QLabel *ShowView;
    QPushButton *BevelButton7, *BevelButton8, *BevelButton15;
    QString mShownLogo, mShownMask;
    bool mLogoChanged = false, mMaskChanged = false;
};

} // namespace zorv::gui
