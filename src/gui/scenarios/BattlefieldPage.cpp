/*
 * Joins a tile list, a map grid and a compass into one editing page. Choosing a tile in the list
 * puts its row number into the grid's selected cell, and the grid reports names and refusals back.
 * List and grid share the rows of mTiles, which LoadMaps() fills once, so stored cells can be
 * placed only after that. The compass holds the north direction, and the eight radio buttons
 * merely set it in steps of 45 degrees.
 */
#include "BattlefieldPage.h"

#include "CompassControl.h"
#include "MapGrid.h"
#include "MapPreviewWindow.h"
#include "MapsBaseList.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "scenarios/MapLayout.h"
#include "scenarios/MapPreview.h"
#include "scenarios/ScenarioRules.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace zorv::gui {

using namespace scenarios;

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

BattlefieldPage::BattlefieldPage(App &app, std::function<void(QWidget *)> openWindow, QWidget *parent)
    : QWidget(parent), mApp(app), mOpenWindow(std::move(openWindow)), mTiles(new MapTileModel(this)) {
    setObjectName(QStringLiteral("BattlefieldPage"));
    MapList = new MapsBaseList(this);
    MapList->setObjectName(QStringLiteral("MapList"));
    MapList->setAccessibleName(QStringLiteral("Available Maps"));
    MapList->setModel(mTiles);
    MapList->setMinimumWidth(260);

    MapDesigner = new MapGrid(this);
    MapDesigner->setObjectName(QStringLiteral("MapDesigner"));
    // The grid gets the address of the model's own list, so the model must live as long as the
    // grid uses it.
    MapDesigner->setTiles(&mTiles->rows());
    MapElementNameStat = new QLabel(this);
    MapElementNameStat->setObjectName(QStringLiteral("MapElementNameStat"));
    MapElementNameStat->setMinimumWidth(200);
    FlipMapButton = button(this, "FlipMapButton", QStringLiteral("Flip map"));
    Clearcellbutton = button(this, "Clearcellbutton", QStringLiteral("Clear"));
    ClearAllButton = button(this, "ClearAllButton", QStringLiteral("Clear All"));
    PreviewMapButton = button(this, "PreviewMapButton", QStringLiteral("Preview"));

    // The compass with its eight direction buttons around it, each where its direction points.
    auto *rose = new QWidget(this);
    rose->setObjectName(QStringLiteral("CompassRose"));
    rose->setFixedSize(280, 200);
    Compass = new CompassControl(rose);
    Compass->setObjectName(QStringLiteral("Compass"));
    Compass->move(90, 50);
    auto *directions = new QButtonGroup(this);
    for (int k = 0; k < 8; ++k) {
        auto *radio = new QRadioButton(QStringLiteral("%1°").arg(k * 45), rose);
        radio->setObjectName(QStringLiteral("CRa%1").arg(k));
        radio->setAccessibleName(tr("North at %1 degrees").arg(k * 45));
        // No layout manages the rose, so the button must be given its size here before its centre
        // can be worked out below.
        radio->adjustSize();
        // The angle runs clockwise from the top, hence sine for x and cosine, subtracted because y
        // grows downwards, for y. Around the centre (140, 100), k = 0 gives (140, 18), k = 1 gives
        // (214, 42) and k = 2 gives (245, 100).
        const double a = k * std::numbers::pi / 4;
        const QPoint centre(140 + int(std::lround(105 * std::sin(a))), 100 - int(std::lround(82 * std::cos(a))));
        // move() places the top left corner, so half the size is taken off to centre the button on
        // its point.
        radio->move(centre - QPoint(radio->width() / 2, radio->height() / 2));
        directions->addButton(radio, k);
        CRa << radio;
    }
    // Checked before the connection is made, so this does not turn the compass.
    CRa[0]->setChecked(true);
    // Toggled, not clicked: a screen reader's toggle and the arrow keys choose a button without a click.
    connect(directions, &QButtonGroup::idToggled, this, [this](int k, bool on) {
        if (on)
            Compass->SetRotation(k * 45);
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {FlipMapButton, Clearcellbutton, ClearAllButton, PreviewMapButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(MapDesigner);
    right->addWidget(MapElementNameStat);
    right->addLayout(buttons);
    right->addWidget(rose, 0, Qt::AlignLeft);
    right->addStretch(1);
    auto *page = new QHBoxLayout(this);
    page->addWidget(MapList, 1);
    page->addLayout(right);

    // The row number is what the grid stores for a tile; false means that it could not be placed,
    // and the user hears a beep.
    connect(MapList, &MapsBaseList::tileChosen, this, [this](int row) {
        if (!MapDesigner->placeInSelected(row))
            mApp.interaction().beep();
    });
    connect(MapDesigner, &MapGrid::ItemSelected, this, [this](const QString &name) { showName(name); });
    connect(MapDesigner, &MapGrid::refused, this, [this] { mApp.interaction().beep(); });
    connect(FlipMapButton, &QPushButton::clicked, MapDesigner, &MapGrid::FlipSelectedElement);
    connect(Clearcellbutton, &QPushButton::clicked, MapDesigner, &MapGrid::ClearSelectedElement);
    connect(ClearAllButton, &QPushButton::clicked, MapDesigner, &MapGrid::ClearAll);
    connect(PreviewMapButton, &QPushButton::clicked, this, &BattlefieldPage::PreviewMapButton_Action);
}

const QList<MapTile> &BattlefieldPage::tiles() const {
    return mTiles->rows();
}

void BattlefieldPage::showName(const QString &name) {
    MapElementNameStat->setText(name);
}

// Reading the tiles is slow enough for a wait cursor, so it is put off until first needed and done
// once; later calls return at once.
void BattlefieldPage::LoadMaps() {
    if (mLoaded)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    MapList->setUpdatesEnabled(false);
    mTiles->setRows(ReadMapTiles(mApp.Figures()));
    MapList->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    mLoaded = true;
    // Handed over again after the rows were replaced, so that the grid works from the loaded
    // tiles.
    MapDesigner->setTiles(&mTiles->rows());
}

// The tiles come first because load() matches the stored rows against them; with an empty list
// there would be nothing to match. A copy of the layout is changed and then set back, which gives
// the grid the new cells in one step.
void BattlefieldPage::LoadMapElements(const QList<ScenarioMapRow> &rows) {
    LoadMaps();
    MapLayout layout = MapDesigner->mapLayout();
    layout.load(rows, mTiles->rows());
    MapDesigner->setMapLayout(layout);
}

QList<ScenarioMapRow> BattlefieldPage::storedRows() const {
    return MapDesigner->mapLayout().storedRows(mTiles->rows());
}

QImage BattlefieldPage::previewPicture() {
    const QList<MapTile> &tiles = mTiles->rows();
    // The lambda gives a null picture for an index outside the tile list, so a bad cell can't read
    // past its end.
    const MapPreview preview = GetPreviewMapLayout(MapDesigner->mapLayout(), [&tiles](int tile) {
        return tile >= 0 && tile < tiles.size() ? tiles[tile].picture : QImage();
    });
    // The message is shown once for each missing cell: three of them mean three messages, before
    // the picture is returned.
    for (int k = 0; k < preview.missingCells.size(); ++k)
        mApp.interaction().inform(this, QStringLiteral("Map is Missing!!"));
    if (preview.outOfMemory)
        mApp.interaction().inform(this, QStringLiteral("Out of memory making preview..."));
    return preview.picture;
}

void BattlefieldPage::PreviewMapButton_Action() {
    if (MapDesigner->mapLayout().isEmpty()) {
        mApp.interaction().beep();
        return;
    }
    const QImage picture = previewPicture();
    // No further message is needed here, as previewPicture() has already told the user what it
    // found.
    if (picture.isNull())
        return;
    // The window is made without a parent and the page keeps no pointer to it; from here on the
    // callback is in charge of it.
    mOpenWindow(new MapPreviewWindow(picture));
}

void BattlefieldPage::setNorth(int degrees) {
    // The button first: choosing it turns north to its 45 degrees, and a stored
    // north between two buttons is then set as it is.
    CRa[Rules::CompassButtonFor(degrees)]->setChecked(true);
    // Also needed when that button was already checked: no toggle is sent then, and the compass
    // would keep its old angle.
    Compass->SetRotation(degrees);
}

// Read from the compass and not from the buttons, which know only multiples of 45 degrees.
int BattlefieldPage::north() const {
    return Compass->GetDegrees();
}

} // namespace zorv::gui
