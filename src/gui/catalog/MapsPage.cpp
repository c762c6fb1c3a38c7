/*
 * Edits the catalog's maps: a list beside a form with the map's name, picture, identification
 * corner and non-official mark. Selecting a map copies its record into the form; saving, updating
 * and deleting go through MapEdits, after which the list is reloaded or loses the row. The picture
 * is held twice, as the image in the well and as the stored string in mShownPicture, and
 * mPictureChanged tells wellPicture whether that string still belongs to the image. Losing the
 * selection does not empty the form.
 */
#include "MapsPage.h"

#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/MapEdits.h"
#include "store/CatalogIds.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace K = KelvoPictureStuff;
namespace MapTags = tags::MapList;

namespace {

constexpr int TileWidth = 300, TileHeight = 168;

// The rectangle the corner buttons stand at, drawn between them.
class CornerFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        // In the 140 by 90 frame this draws from column 10 to 129 and from row 10 to 79, which
        // leaves 10 pixels free on each side. drawRect puts the right and bottom edges one pixel
        // beyond the rectangle, hence 11 there.
        p.drawRect(rect().adjusted(10, 10, -11, -11));
    }
};

} // namespace

MapsPage::MapsPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("MapsPage"));
    mMaps = new catalog::MapListModel(QStringLiteral("Available Maps"), this);
    MapList = list(this, "MapList", mMaps);
    MapNameEdit = Latin1Mark::attach(field(this, "MapNameEdit", 64));
    MapWell = named(new DropImageWell(this), "MapWell");
    MapWell->SetWideSize(TileWidth, TileHeight);
    MapWell->setInteraction(&window.app().interaction());
    MapWell->setAccessibleName(QStringLiteral("Map image:"));
    MapWell->setFixedSize(MapWell->sizeHint());
    BrowseMaptilesbutton =
        button(this, "BrowseMaptilesbutton", QStringLiteral("Browse..."), "Browse for a map picture");
    NonOfficialMapCheck = named(new QCheckBox(QStringLiteral("Non official map"), this), "NonOfficialMapCheck");
    SaveNewMapButton = button(this, "SaveNewMapButton", QStringLiteral("SaveAsNew"), "Save as new map");
    UpdateMapButton = button(this, "UpdateMapButton", QStringLiteral("Update"), "Update map");
    DeleteMapButton = button(this, "DeleteMapButton", QStringLiteral("Delete"), "Delete map");
    PrinMapsButton = button(this, "PrinMapsButton", QStringLiteral("Print Maps"));

    auto *frame = new CornerFrame(this);
    frame->setFixedSize(140, 90);
    auto *corners = new QGridLayout(frame);
    corners->setContentsMargins(0, 0, 0, 0);
    mCorners = new QButtonGroup(this);
    const char *cornerNames[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int i = 0; i < 4; ++i) {
        Cornradio[i] = new QRadioButton(frame);
        Cornradio[i]->setObjectName(QStringLiteral("Cornradio%1").arg(i));
        Cornradio[i]->setAccessibleName(QStringLiteral("Identification corner %1").arg(QLatin1String(cornerNames[i])));
        mCorners->addButton(Cornradio[i], i);
        // The row is i / 2 and the column i % 2: button 2 gets row 1, column 0 and so stands at
        // the bottom left, as cornerNames says. The same index is the corner number saved with the
        // map.
        corners->addWidget(Cornradio[i], i / 2, i % 2,
                           (i / 2 ? Qt::AlignBottom : Qt::AlignTop) | (i % 2 ? Qt::AlignRight : Qt::AlignLeft));
    }
    Cornradio[0]->setChecked(true);
    auto *cornerText = new QLabel(QStringLiteral("The identification corner is the corner of the map where the "
                                                 "mapname is written. This is used to identify the rotation of the "
                                                 "map in the scenario builder map layout."),
                                  this);
    cornerText->setWordWrap(true);

    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Map name:"), MapNameEdit, this), 0, 0);
    fields->addWidget(MapNameEdit, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Map image:"), this), 1, 0, Qt::AlignTop);
    fields->addWidget(MapWell, 1, 1, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Drop an image file here..."), this), 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("...or browse"), this), 2, 2);
    fields->addWidget(BrowseMaptilesbutton, 3, 2, Qt::AlignTop);
    fields->addWidget(new QLabel(QStringLiteral("identification\ncorner:"), this), 4, 0, Qt::AlignTop);
    fields->addWidget(frame, 4, 1);
    fields->addWidget(cornerText, 5, 0, 1, 3);
    fields->addWidget(NonOfficialMapCheck, 6, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(PrinMapsButton);
    buttons->addStretch(1);
    for (QPushButton *b : {DeleteMapButton, UpdateMapButton, SaveNewMapButton})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch(1);
    right->addLayout(buttons);
    auto *page = new QHBoxLayout(this);
    page->addWidget(MapList, 1);
    page->addLayout(right, 2);

    connect(MapList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MapsPage::MapList_Change);
    // A reset drops the selection without sending selectionChanged, so this connection is what
    // switches Update and Delete off after LoadMaps.
    connect(mMaps, &QAbstractItemModel::modelReset, this, &MapsPage::updateEnabling);
    connect(mMaps, &QAbstractItemModel::rowsRemoved, this, &MapsPage::updateEnabling);
    // Toggled, not clicked: a screen reader's toggle and the arrow keys choose a button without a click.
    connect(mCorners, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            mCornerID = id;
    });
    connect(BrowseMaptilesbutton, &QPushButton::clicked, MapWell, &DropImageWell::browse);
    connect(PrinMapsButton, &QPushButton::clicked, this, [this] {
        // The mode has to be set first, since DoPrintFigureDB takes no argument that says what to
        // print.
        mWindow.mPrintMode = FigureWindow::PrintMapsMode;
        mWindow.DoPrintFigureDB();
    });
    connect(MapWell, &DropImageWell::InsertAction, this, [this] {
        // From now on mShownPicture no longer matches the image, so wellPicture has to encode it.
        // The file name also replaces the typed map name, if one can be derived.
        mPictureChanged = true;
        SetNameToFileName(MapWell->GetFileName());
        update();
    });
    connect(SaveNewMapButton, &QPushButton::clicked, this, &MapsPage::DoSaveNewMap);
    connect(UpdateMapButton, &QPushButton::clicked, this, &MapsPage::DoMapUpdate);
    connect(DeleteMapButton, &QPushButton::clicked, this, &MapsPage::DeleteMapButton_Action);
    setTabChain({MapList, MapNameEdit, MapWell, BrowseMaptilesbutton, Cornradio[0], Cornradio[1], Cornradio[2],
                 Cornradio[3], NonOfficialMapCheck, PrinMapsButton, DeleteMapButton, UpdateMapButton,
                 SaveNewMapButton});
    updateEnabling();
}

void MapsPage::TabSelected() {
    // A filled list is kept, so returning to the tab preserves the selection and unsaved input;
    // CatalogReplaced reloads regardless. While the catalog has no maps, each visit loads again.
    if (mMaps->rowCount() > 0)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LoadMaps();
    QGuiApplication::restoreOverrideCursor();
    NonOfficialMapCheck->setChecked(true);
}

void MapsPage::CatalogReplaced() {
    LoadMaps();
}

void MapsPage::LoadMaps() {
    // New rows mean no selection, but the form and mShownPicture stay as they are and still belong
    // together.
    mMaps->setRows(catalog::CatalogLists::maps(mWindow.catalog()));
}

int MapsPage::selectedRow() const {
    const QModelIndexList rows = MapList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MapsPage::updateEnabling() {
    const bool map = selectedRow() >= 0;
    UpdateMapButton->setEnabled(map);
    DeleteMapButton->setEnabled(map);
}

void MapsPage::MapList_Change() {
    updateEnabling();
    const int row = selectedRow();
    if (row < 0)
        return;
    const catalog::MapRow &map = mMaps->rowAt(row);
    MapNameEdit->setText(map.name);
    // The stored corner becomes an index into Cornradio, so it is forced into 0 to 3: 7 becomes 3
    // and -1 becomes 0.
    mCornerID = std::clamp(map.corner, 0, 3);
    Cornradio[mCornerID]->setChecked(true);
    // The stored tile is already 300 x 168: the well keeps it as it is.
    MapWell->SetImage(mMaps->index(row, 0).data(TagRole + MapTags::Picture).value<QImage>());
    // Kept only when the well holds an image, so wellPicture cannot return the text of a picture
    // that is not shown.
    mShownPicture = MapWell->GetImage().isNull() ? QString() : map.picture;
    mPictureChanged = false;
    // Whether a map is official is told by its id, not by a mark in the row.
    NonOfficialMapCheck->setChecked(!store::isOfficialId(map.id));
    update();
}

void MapsPage::SetNameToFileName(const QString &fileName) {
    const QString name = catalog::MapEdits::nameFromFileName(fileName);
    if (!name.isEmpty())
        MapNameEdit->setText(name);
}

QString MapsPage::wellPicture() const {
    const QImage picture = MapWell->GetImage();
    if (picture.isNull())
        return {};
    // The stored string is reused while the picture is untouched, which saves encoding it and
    // leaves the picture text unchanged when only the name or corner is edited.
    return !mPictureChanged && !mShownPicture.isEmpty() ? mShownPicture : K::PictureToString(picture);
}

void MapsPage::DoSaveNewMap() {
    // The checkbox asks for non official while the last value means the opposite, hence the
    // negation.
    const EditResult saved = catalog::MapEdits::saveNew(
        mWindow.catalog(), {MapNameEdit->text(), mCornerID, wellPicture(), !NonOfficialMapCheck->isChecked()});
    if (!saved.ok()) {
        if (saved.field == int(catalog::MapEdits::Field::Name))
            MapNameEdit->setFocus();
        mWindow.ShowErrorAlert(saved.failed() ? saved.error.message : saved.message);
        return;
    }
    LoadMaps();
}

void MapsPage::DoMapUpdate() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The last value is a constant and the checkbox is not read: the map is edited under its
    // existing id, from which MapList_Change derives the mark.
    const EditResult updated = catalog::MapEdits::update(mWindow.catalog(), mMaps->rowAt(row).id,
                                                         {MapNameEdit->text(), mCornerID, wellPicture(), false});
    if (updated.refused() && updated.message.isEmpty()) {
        // Such a refusal brings no text to show, so a beep and the focus stand in for the alert.
        mWindow.app().interaction().beep();
        if (updated.field == int(catalog::MapEdits::Field::Name))
            MapNameEdit->setFocus();
        return;
    }
    if (!updated.ok()) {
        mWindow.ShowErrorAlert(updated.failed() ? updated.error.message : updated.message);
        return;
    }
    LoadMaps();
}

void MapsPage::DeleteMapButton_Action() {
    if (selectedRow() < 0)
        return;
    if (mWindow.app().interaction().confirm(
            &mWindow, QStringLiteral("Deletion Warning!"), QStringLiteral("Are you sure?"),
            QStringLiteral("Deleting this map cannot be undone."), QStringLiteral("Delete map")))
        DoDeleteMap();
}

void MapsPage::DoDeleteMap() {
    // Looked up anew, since the prompt has run in between and the method can also be called
    // without it.
    const int row = selectedRow();
    if (row < 0)
        return;
    const EditResult removed = catalog::MapEdits::remove(mWindow.catalog(), mMaps->rowAt(row).id);
    // The row leaves the list only after the catalog has dropped the map, so a failure keeps both
    // in step.
    if (!removed.ok()) {
        mWindow.app().interaction().reportFailure(&mWindow, QStringLiteral("The map was not deleted."), removed.error);
        return;
    }
    removeDeletedRow(MapList, mMaps, row);
}

} // namespace zorv::gui
