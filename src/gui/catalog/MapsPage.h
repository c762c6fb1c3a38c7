#pragma once

#include "CatalogPage.h"
#include "catalog/CatalogLists.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace zorv::gui {

class DropImageWell;

// Page 1, "Maps": the catalog's map tiles, each a 300 x 168 picture with its
// name and the identification corner (the corner where the name is printed).
class MapsPage : public CatalogPage {
    Q_OBJECT

public:
    explicit MapsPage(FigureWindow &window);

    void TabSelected() override;
    void CatalogReplaced() override;

    void LoadMaps();
    void DoSaveNewMap();
    void DoMapUpdate();
    void DeleteMapButton_Action();
    void DoDeleteMap();
    void SetNameToFileName(const QString &fileName);

    // The identification corner last chosen: 0 top left, 1 top right, 2 bottom
    // left, 3 bottom right.
    int mCornerID = 0;

private:
    void MapList_Change();
    void updateEnabling();
    int selectedRow() const;
    QString wellPicture() const;

    catalog::MapListModel *mMaps;
    QTreeView *MapList;
    QLineEdit *MapNameEdit;
    QRadioButton *Cornradio[4];
    QButtonGroup *mCorners;
    DropImageWell *MapWell;
    QCheckBox *NonOfficialMapCheck;
    QPushButton *SaveNewMapButton, *UpdateMapButton, *DeleteMapButton, *BrowseMaptilesbutton, *PrinMapsButton;
    QString mShownPicture;
    bool mPictureChanged = false;
};

} // namespace zorv::gui
