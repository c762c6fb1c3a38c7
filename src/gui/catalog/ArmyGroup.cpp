/*
 * Edits the armies of the catalog: a selected row fills the fields and picture wells, and the
 * buttons send their contents to SetInfoEdits to save, update or delete. After a successful edit
 * the list is read again from the catalog. The stored picture strings and two change flags are
 * kept beside the wells, so a picture the user did not touch is written back as it was stored. A
 * refused or failed edit leaves the list as it is.
 */
#include "ArmyGroup.h"

#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Artwork.h"
#include "app/Interaction.h"
#include "catalog/SetInfoEdits.h"
#include "store/CatalogIds.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace Edits = catalog::SetInfoEdits;
namespace K = KelvoPictureStuff;

namespace {
// Pixel size given to both wells; the preview is 48 + 8 = 56 pixels square, which leaves room for
// its frame.
constexpr int LogoSize = 48;
}

ArmyGroup::ArmyGroup(FigureWindow &window, QWidget *parent)
    : QGroupBox(QStringLiteral("Armies:"), parent), mWindow(window) {
    setObjectName(QStringLiteral("ArmiesGroup"));
    mArmies = new catalog::ArmyListModel(QStringLiteral("Current Armies"), this);
    ArmyList = list(this, "ArmyList", mArmies);
    CountryEdit = Latin1Mark::attach(field(this, "CountryEdit", 64));
    // Four characters are typed here, but a stored short name may be longer
    // ("Western Union"): the field has the room to show it whole.
    CountryShortName = Latin1Mark::attach(field(this, "CountryShortName", 4));
    IsAxisCheckBox = named(new QCheckBox(QStringLiteral("Is part of Axis"), this), "IsAxisCheckBox");
    IsNeutralCheckBox = named(new QCheckBox(QStringLiteral("Neutral"), this), "IsNeutralCheckBox");
    IsNeutralCheckBox->setAccessibleName(QStringLiteral("Neutral army"));
    NonOfficialArmyCheckbox =
        named(new QCheckBox(QStringLiteral("Non official Army"), this), "NonOfficialArmyCheckbox");
    Interaction *ui = &window.app().interaction();
    ArmyImageWell = named(new DropImageWell(this), "ArmyImageWell");
    MaskImageWell = named(new DropImageWell(this), "MaskImageWell");
    for (DropImageWell *well : {ArmyImageWell, MaskImageWell}) {
        well->SetPixSize(LogoSize);
        well->setInteraction(ui);
        well->setFixedSize(well->sizeHint());
    }
    ArmyImageWell->setAccessibleName(QStringLiteral("Army picture:"));
    MaskImageWell->setAccessibleName(QStringLiteral("Mask:"));
    BevelButton14 = button(this, "BevelButton14", QStringLiteral("Browse..."));
    BevelButton14->setAccessibleName(QStringLiteral("Browse for the logo"));
    BevelButton16 = button(this, "BevelButton16", QStringLiteral("Browse..."));
    BevelButton16->setAccessibleName(QStringLiteral("Browse for the mask"));
    ShowView = named(new QLabel(this), "ShowView");
    ShowView->setFixedSize(LogoSize + 8, LogoSize + 8);
    ShowView->setAlignment(Qt::AlignCenter);
    ShowView->setFrameStyle(QFrame::Box);
    ShowView->setAccessibleName(QStringLiteral("Logo preview"));
    BevelButton7 = button(this, "BevelButton7", QStringLiteral("Save as new"), "Save as new army");
    BevelButton8 = button(this, "BevelButton8", QStringLiteral("Update"), "Update army");
    BevelButton15 = button(this, "BevelButton15", QStringLiteral("Delete"), "Delete army");

    auto *grid = new QGridLayout(this);
    grid->addWidget(ArmyList, 0, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("Country:"), CountryEdit, this), 1, 0);
    grid->addWidget(CountryEdit, 1, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Short name:"), CountryShortName, this), 2, 0);
    grid->addWidget(CountryShortName, 2, 1, 1, 2);
    grid->addWidget(IsAxisCheckBox, 3, 0, 1, 2);
    grid->addWidget(IsNeutralCheckBox, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Picture:"), this), 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Mask:"), this), 4, 1);
    grid->addWidget(ArmyImageWell, 5, 0);
    grid->addWidget(MaskImageWell, 5, 1);
    grid->addWidget(ShowView, 5, 2);
    grid->addWidget(BevelButton14, 6, 0);
    grid->addWidget(BevelButton16, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Drop an image file here...\n...or browse"), this), 7, 0, 1, 4);
    grid->addWidget(NonOfficialArmyCheckbox, 8, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BevelButton7, BevelButton8, BevelButton15})
        buttons->addWidget(b);
    grid->addLayout(buttons, 9, 0, 1, 4);
    grid->setRowStretch(0, 1);

    // Connected after list() has set the model, since setting a model gives the view a new
    // selection model.
    connect(ArmyList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ArmyGroup::ArmyList_Change);
    // A selection model clears itself on a model reset without emitting selectionChanged, so the
    // buttons need this second trigger to go off.
    connect(mArmies, &QAbstractItemModel::modelReset, this, &ArmyGroup::updateEnabling);
    connect(BevelButton14, &QPushButton::clicked, ArmyImageWell, &DropImageWell::browse);
    connect(BevelButton16, &QPushButton::clicked, MaskImageWell, &DropImageWell::browse);
    // The flag tells wellPicture that the stored string no longer stands for what the well shows.
    // The preview is drawn again for either well because it combines both.
    connect(ArmyImageWell, &DropImageWell::InsertAction, this, [this] {
        mLogoChanged = true;
        ShowViewRender();
    });
    connect(MaskImageWell, &DropImageWell::InsertAction, this, [this] {
        mMaskChanged = true;
        ShowViewRender();
    });
    connect(BevelButton7, &QPushButton::clicked, this, &ArmyGroup::SaveArmyAsNew);
    connect(BevelButton8, &QPushButton::clicked, this, &ArmyGroup::UpdateArmy);
    connect(BevelButton15, &QPushButton::clicked, this, &ArmyGroup::DeleteArmy);
    setTabChain({ArmyList, CountryEdit, CountryShortName, IsAxisCheckBox, IsNeutralCheckBox, ArmyImageWell,
                 MaskImageWell, BevelButton14, BevelButton16, NonOfficialArmyCheckbox, BevelButton7, BevelButton8,
                 BevelButton15});
    updateEnabling();
}

QWidget *ArmyGroup::firstControl() const {
    return ArmyList;
}

int ArmyGroup::selectedRow() const {
    const QModelIndexList rows = ArmyList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Update and Delete need a selected row. "Save as new" stays enabled, as it works from the fields
// alone.
void ArmyGroup::updateEnabling() {
    const bool army = selectedRow() >= 0;
    BevelButton8->setEnabled(army);
    BevelButton15->setEnabled(army);
}

void ArmyGroup::RepopulateArmyList() {
    mArmies->setRows(catalog::CatalogLists::armies(mWindow.catalog()));
}

void ArmyGroup::tickNonOfficial() {
    NonOfficialArmyCheckbox->setChecked(true);
}

// Losing the selection only switches the buttons; the fields keep their contents, which can still
// be saved as a new army.
void ArmyGroup::ArmyList_Change() {
    updateEnabling();
    const int row = selectedRow();
    if (row < 0)
        return;
    ClearViewRender();
    const catalog::ArmyRow &a = mArmies->rowAt(row);
    IsAxisCheckBox->setChecked(a.isAxis);
    IsNeutralCheckBox->setChecked(a.isNeutral);
    CountryEdit->setText(a.name);
    CountryShortName->setText(a.shortName);
    ArmyImageWell->SetImage(K::StringToPicture(a.picture));
    MaskImageWell->SetImage(K::StringToPicture(a.mask));
    // The stored string is remembered only if it gave a picture. Otherwise it stays empty, and a
    // picture put in the well later is encoded afresh.
    mShownLogo = ArmyImageWell->GetImage().isNull() ? QString() : a.picture;
    mShownMask = MaskImageWell->GetImage().isNull() ? QString() : a.mask;
    // Reset after both wells are filled, so the flags count only changes made since this row was
    // shown.
    mLogoChanged = mMaskChanged = false;
    ShowViewRender();
    // The tick is worked out from the army's id; the row's other values are shown as they are.
    NonOfficialArmyCheckbox->setChecked(!store::isOfficialId(a.id));
}

void ArmyGroup::ShowViewRender() {
    const QImage logo = ArmyImageWell->GetImage();
    if (logo.isNull()) {
        ClearViewRender();
        return;
    }
    ShowView->setPixmap(QPixmap::fromImage(K::FixAndFilterArmyLogo(logo, MaskImageWell->GetImage())));
}

void ArmyGroup::ClearViewRender() {
    ShowView->clear();
}

// An empty well gives an empty string, even if a stored picture was shown before. An unchanged
// well gives back the stored string, which spares it a decode and encode round trip. In the
// remaining cases the well's image is encoded: a changed picture, or one with no stored string
// behind it.
QString ArmyGroup::wellPicture(DropImageWell *well, const QString &shown, bool changed) const {
    const QImage picture = well->GetImage();
    if (picture.isNull())
        return {};
    return !changed && !shown.isEmpty() ? shown : K::PictureToString(picture);
}

void ArmyGroup::SaveArmyAsNew() {
    Interaction &ui = mWindow.app().interaction();
    // The two empty strings are picture and mask, filled in below once the placeholder logo has
    // been decided on.
    Edits::ArmyInput in{CountryEdit->text(),
                        CountryShortName->text(),
                        IsAxisCheckBox->isChecked(),
                        IsNeutralCheckBox->isChecked(),
                        {},
                        {},
                        !NonOfficialArmyCheckbox->isChecked()};
    // A new army without a logo gets the "noimage" artwork, but only if its trimmed name has two
    // characters or more: " US " gets it, "U" does not. A name that is too short thus leaves the
    // well empty.
    if (in.name.trimmed().size() >= 2 && ArmyImageWell->GetImage().isNull()) {
        ArmyImageWell->SetImage(Artwork::get(QStringLiteral("noimage")).toImage());
        // Without the flag, wellPicture would return a non-empty mShownLogo in place of the
        // placeholder.
        mLogoChanged = true;
    }
    in.picture = wellPicture(ArmyImageWell, mShownLogo, mLogoChanged);
    in.mask = wellPicture(MaskImageWell, mShownMask, mMaskChanged);
    const EditResult saved = Edits::saveArmy(mWindow.catalog(), in);
    // A refusal without a message is answered with a beep and the focus in the name field. The
    // check below handles what is left: a failure shows the error's text, a refusal its own
    // message.
    if (saved.refused() && saved.message.isEmpty()) {
        ui.beep();
        CountryEdit->setFocus();
        return;
    }
    if (!saved.ok()) {
        mWindow.ShowErrorAlert(saved.failed() ? saved.error.message : saved.message);
        return;
    }
    RepopulateArmyList();
}

// Writes the fields over the selected army, which is found by the id in its row. Unlike
// SaveArmyAsNew, it puts no placeholder in an empty logo well, so an empty picture string is
// passed on. The "Non official Army" tick is not read either; the last value of the input is a
// fixed false.
void ArmyGroup::UpdateArmy() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const Edits::ArmyInput in{CountryEdit->text(),
                              CountryShortName->text(),
                              IsAxisCheckBox->isChecked(),
                              IsNeutralCheckBox->isChecked(),
                              wellPicture(ArmyImageWell, mShownLogo, mLogoChanged),
                              wellPicture(MaskImageWell, mShownMask, mMaskChanged),
                              false};
    const EditResult updated = Edits::updateArmy(mWindow.catalog(), mArmies->rowAt(row).id, in);
    if (updated.refused()) {
        mWindow.app().interaction().beep();
        // The refusal names the field at fault; everything but the logo sends the focus to the
        // name.
        if (updated.field == int(Edits::Field::ArmyLogo))
            ArmyImageWell->setFocus();
        else
            CountryEdit->setFocus();
        return;
    }
    if (updated.failed()) {
        mWindow.ShowErrorAlert(updated.error.message);
        return;
    }
    RepopulateArmyList();
}

// A refusal is told with its own message, while a failure goes to reportFailure with the error. In
// both cases the list is not read again and the row stays selected.
void ArmyGroup::DeleteArmy() {
    const int row = selectedRow();
    if (row < 0)
        return;
    Interaction &ui = mWindow.app().interaction();
    const EditResult removed = Edits::deleteArmy(mWindow.catalog(), mArmies->rowAt(row).id);
    if (removed.refused()) {
        ui.beep();
        ui.inform(&mWindow, removed.message);
        return;
    }
    if (removed.failed()) {
        ui.reportFailure(&mWindow, QStringLiteral("The army was not deleted."), removed.error);
        return;
    }
    RepopulateArmyList();
}

} // namespace zorv::gui
