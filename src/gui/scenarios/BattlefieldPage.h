#pragma once

#include "scenarios/MapTiles.h"
#include "scenarios/ScenarioRecord.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zorv::scenarios {
class MapTileModel;
}

namespace zorv::gui {

class App;
class CompassControl;
class MapGrid;
class MapsBaseList;

// The "Battlefield" page: the catalog's map tiles, the 8 x 8 grid they are laid
// out on, and the compass.
class BattlefieldPage : public QWidget {
    Q_OBJECT

public:
    // openWindow shows a window the editor is answerable for (the preview).
    BattlefieldPage(App &app, std::function<void(QWidget *)> openWindow, QWidget *parent = nullptr);

    // LoadMaps: fills the map list the first time it is needed.
    void LoadMaps();
    bool mapsLoaded() const { return mLoaded; }
    // LoadMapElements: the stored cells on the grid.
    void LoadMapElements(const QList<scenarios::ScenarioMapRow> &rows);
    QList<scenarios::ScenarioMapRow> storedRows() const;

    // GetPreviewMapLayout with its messages ("Map is Missing!!" per blank cell,
    // "Out of memory making preview..."); a null picture when there is none.
    QImage previewPicture();

    // The compass: the rotation and the button standing for it.
    void setNorth(int degrees);
    int north() const;

    MapGrid *grid() const { return MapDesigner; }
    MapsBaseList *mapList() const { return MapList; }
    const QList<scenarios::MapTile> &tiles() const;

private:
    void PreviewMapButton_Action();
    void showName(const QString &name);

    App &mApp;
    std::function<void(QWidget *)> mOpenWindow;
    scenarios::MapTileModel *mTiles;
    bool mLoaded = false;
    MapsBaseList *MapList;
    MapGrid *MapDesigner;
    QLabel *MapElementNameStat;
    QPushButton *FlipMapButton, *Clearcellbutton, *ClearAllButton, *PreviewMapButton;
    CompassControl *Compass;
    QList<QRadioButton *> CRa;
};

} // namespace zorv::gui
