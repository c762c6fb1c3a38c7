/*
 * Shows one unit of the player's collection for editing and writes it back. EditUnitInfo loads the
 * stored record into mEditURS, remembers the row in mUnit and fills the widgets; DoSaveUnitInfo
 * copies that record, overlays what the widgets hold and stores it. Special abilities take a
 * shorter road: DoSaveSA, DoUpdateSA and DoDeleteSA write to the database at once, then reload the
 * list and the name box from it. mEditURS doubles as the sign that a unit is open, so EditUnitInfo
 * has to succeed before DoSaveUnitInfo does anything.
 */
#include "UnitInfoPage.h"

#include "PlayerDBWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "collection/Collection.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"
#include "widgets/PageWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

namespace Store = collection::UnitInfoStore;
namespace SATag = tags::UnitSAList;

using PageWidgets::field;
using PageWidgets::label;
using PageWidgets::named;

// buildControls has to run first: the widget pointers have no initial value, and ROZEnabler calls
// setVisible through them.
UnitInfoPage::UnitInfoPage(PlayerDBWindow &window) : QWidget(&window), mWindow(window) {
    setObjectName(QStringLiteral("UnitInfoPage"));
    buildControls();
    ROZEnabler(window.app().mUseROZ);
}

// Creates the widgets, then lays them out and connects them. Widgets whose parent is StatsGroup
// are disabled together with it.
void UnitInfoPage::buildControls() {
    unitnamestat = label(this, "unitnamestat", {});
    QFont bold = unitnamestat->font();
    bold.setBold(true);
    unitnamestat->setFont(bold);
    StaticText4 = label(this, "StaticText4", QStringLiteral("Comments on this unit:"));
    UnitCommentEdit = Latin1Mark::attach(named(new QPlainTextEdit(this), "UnitCommentEdit"));
    ForSaleCheck = named(new QCheckBox(QStringLiteral("Is for sale?"), this), "ForSaleCheck");
    Stat1 = label(this, "Stat1", QStringLiteral("Asked price:"));
    PriceEdit = Latin1Mark::attach(field(this, "PriceEdit", 8));
    Stat2 = label(this, "Stat2", QStringLiteral("(Example: $9.95 or 15 EURO) "));
    SaveUnitInfoButton = named(new QPushButton(QStringLiteral("Save Unit Info"), this), "SaveUnitInfoButton");
    BackToMyInfo = named(new QPushButton(QStringLiteral("Back"), this), "BackToMyInfo");
    UseStats = named(new QCheckBox(QStringLiteral("Enable ROZ Stats?"), this), "UseStats");

    StatsGroup = named(new QGroupBox(this), "StatsGroup");
    SpeedEdit = field(StatsGroup, "SpeedEdit", 1);
    FDefEdit = field(StatsGroup, "FDefEdit", 2);
    RDefEdit = field(StatsGroup, "RDefEdit", 2);
    // Indexes 0 to 2 are the AI row and 3 to 5 the AT row, both in the order short, medium, long.
    // The layout, the accessible names, EditUnitInfo and DoSaveUnitInfo rely on this split.
    for (int i = 0; i < 6; ++i) {
        ATStat[i] = new QLineEdit(StatsGroup);
        ATStat[i]->setObjectName(QStringLiteral("ATStat%1").arg(i));
        FieldLimit::apply(ATStat[i], 2);
        ATStat[i]->setMaximumWidth(40);
    }
    for (QLineEdit *f : {SpeedEdit, FDefEdit, RDefEdit})
        f->setMaximumWidth(40);
    ROZImageWell = named(new DropImageWell(StatsGroup), "ROZImageWell");
    ROZImageWell->SetPixSize(200);
    ROZImageWell->setInteraction(&mWindow.app().interaction());
    const char *rozTexts[] = {"Drop Image ...", "Or browse ...", "ROZ Card Image", "ROZ War Zone(s):"};
    for (int i = 0; i < 4; ++i) {
        ROZStat[i] = new QLabel(QString::fromLatin1(rozTexts[i]), StatsGroup);
        ROZStat[i]->setObjectName(QStringLiteral("ROZStat%1").arg(i));
    }
    ROZButton2 = named(new QPushButton(QStringLiteral("Browse..."), StatsGroup), "ROZButton2");
    ROZButton1 = named(new QPushButton(QStringLiteral("clear"), StatsGroup), "ROZButton1");
    WarZones = field(StatsGroup, "WarZones", 32);

    mSAs = new QStandardItemModel(0, 1, this);
    mSAs->setHorizontalHeaderLabels({QStringLiteral("Special Abilities")});
    SAList = named(new QTreeView(StatsGroup), "SAList");
    SAList->setModel(mSAs);
    SAList->setRootIsDecorated(false);
    SAList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SAList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The heading does not sort: the abilities keep their stored order.
    SAList->header()->setSectionsClickable(false);
    SANameCombo = named(new QComboBox(StatsGroup), "SANameCombo");
    SANameCombo->setEditable(true);
    SANameCombo->setInsertPolicy(QComboBox::NoInsert);
    Latin1Mark::attach(SANameCombo);
    SADescEdit = Latin1Mark::attach(named(new QPlainTextEdit(StatsGroup), "SADescEdit"));
    SaveSAButton = named(new QPushButton(QStringLiteral("Save New SA"), StatsGroup), "SaveSAButton");
    DeleteSAButton = named(new QPushButton(QStringLiteral("Delete SA"), StatsGroup), "DeleteSAButton");
    UpdateSAButton = named(new QPushButton(QStringLiteral("Update SA"), StatsGroup), "UpdateSAButton");

    // Stats group: values on the left, card image in the middle, abilities on the right.
    auto *values = new QGridLayout;
    values->addWidget(label(StatsGroup, "StaticText5", QStringLiteral("Speed:")), 0, 0);
    values->addWidget(SpeedEdit, 0, 1);
    values->addWidget(label(StatsGroup, "StaticText6", QStringLiteral("Defence:")), 1, 0);
    values->addWidget(FDefEdit, 1, 1);
    values->addWidget(label(StatsGroup, "StaticText7", QStringLiteral("/")), 1, 2);
    values->addWidget(RDefEdit, 1, 3);
    values->addWidget(label(StatsGroup, "StaticText8", QStringLiteral("Short")), 2, 1);
    values->addWidget(label(StatsGroup, "StaticText9", QStringLiteral("Medium")), 2, 2);
    values->addWidget(label(StatsGroup, "StaticText10", QStringLiteral("Long")), 2, 3);
    values->addWidget(new QLabel(QStringLiteral("AI:"), StatsGroup), 3, 0);
    values->addWidget(new QLabel(QStringLiteral("AT:"), StatsGroup), 4, 0);
    // Fills rows 3 and 4 from column 1 on: index 4 gives row 3 + 4 / 3 = 4 and column 1 + 4 % 3 =
    // 2, which is AT under Medium.
    for (int i = 0; i < 6; ++i)
        values->addWidget(ATStat[i], 3 + i / 3, 1 + i % 3);
    values->addWidget(ROZStat[3], 5, 0, 1, 4);
    values->addWidget(WarZones, 6, 0, 1, 4);
    values->setRowStretch(7, 1);

    auto *card = new QVBoxLayout;
    card->addWidget(ROZStat[2]);
    card->addWidget(ROZImageWell);
    card->addWidget(ROZStat[0]);
    card->addWidget(ROZStat[1]);
    auto *cardButtons = new QHBoxLayout;
    cardButtons->addWidget(ROZButton2);
    cardButtons->addWidget(ROZButton1);
    card->addLayout(cardButtons);
    card->addStretch(1);

    auto *abilities = new QGridLayout;
    abilities->addWidget(label(StatsGroup, "StaticText16", QStringLiteral("Special Abilities (SA):")), 0, 0, 1, 3);
    abilities->addWidget(SAList, 1, 0, 1, 3);
    abilities->addWidget(label(StatsGroup, "StaticText14", QStringLiteral("Name:")), 2, 0);
    abilities->addWidget(SANameCombo, 2, 1, 1, 2);
    abilities->addWidget(label(StatsGroup, "StaticText15", QStringLiteral("Description:")), 3, 0, 1, 3);
    abilities->addWidget(SADescEdit, 4, 0, 1, 3);
    abilities->addWidget(SaveSAButton, 5, 0);
    abilities->addWidget(UpdateSAButton, 5, 1);
    abilities->addWidget(DeleteSAButton, 5, 2);

    auto *group = new QHBoxLayout(StatsGroup);
    group->addLayout(values);
    group->addLayout(card);
    group->addLayout(abilities, 1);

    auto *top = new QGridLayout;
    top->addWidget(unitnamestat, 0, 0, 1, 4);
    top->addWidget(StaticText4, 1, 0, 1, 4);
    top->addWidget(UnitCommentEdit, 2, 0, 3, 1);
    top->addWidget(ForSaleCheck, 2, 1, 1, 3);
    top->addWidget(Stat1, 3, 1);
    top->addWidget(PriceEdit, 3, 2);
    top->addWidget(Stat2, 3, 3);
    top->addWidget(UseStats, 4, 1, 1, 3);
    top->setColumnStretch(0, 1);
    UnitCommentEdit->setMaximumHeight(90);
    PriceEdit->setMaximumWidth(80);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BackToMyInfo);
    buttons->addWidget(SaveUnitInfoButton);
    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(StatsGroup, 1);
    page->addLayout(buttons);

    // toggled is emitted on a change of state, not on every setChecked call, so EditUnitInfo
    // repeats this enabling itself.
    connect(ForSaleCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w :
             {static_cast<QWidget *>(Stat1), static_cast<QWidget *>(PriceEdit), static_cast<QWidget *>(Stat2)})
            w->setEnabled(on);
    });
    connect(UseStats, &QCheckBox::toggled, this, &UnitInfoPage::useStatsChanged);
    connect(ROZButton2, &QPushButton::clicked, ROZImageWell, &DropImageWell::browse);
    connect(ROZButton1, &QPushButton::clicked, ROZImageWell, &DropImageWell::Clear);
    connect(ROZImageWell, &DropImageWell::InsertAction, this, [this] { update(); });
    connect(SAList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &UnitInfoPage::SAList_Change);
    // activated reports a choice made by the user, not a change made in code, so refilling the box
    // or calling setEditText in SAList_Change does not overwrite the description.
    connect(SANameCombo, &QComboBox::activated, this, [this](int index) {
        SADescEdit->setPlainText(SANameCombo->itemData(index, TagRole + tags::SANameCombo::Text).toString());
    });
    connect(SaveSAButton, &QPushButton::clicked, this, &UnitInfoPage::DoSaveSA);
    connect(UpdateSAButton, &QPushButton::clicked, this, &UnitInfoPage::DoUpdateSA);
    connect(DeleteSAButton, &QPushButton::clicked, this, &UnitInfoPage::DoDeleteSA);
    connect(SaveUnitInfoButton, &QPushButton::clicked, this, &UnitInfoPage::DoSaveUnitInfo);
    // Back goes to the collection page without calling DoSaveUnitInfo, so edits in the unit's
    // fields are not stored. Abilities changed through the three SA buttons have been written by
    // then.
    connect(BackToMyInfo, &QPushButton::clicked, &mWindow, &PlayerDBWindow::ShowCollectionPage);
    SAList_Change();

    // Fields without a caption of their own are named for screen readers.
    StaticText4->setBuddy(UnitCommentEdit);
    Stat1->setBuddy(PriceEdit);
    SpeedEdit->setAccessibleName(QStringLiteral("Speed"));
    FDefEdit->setAccessibleName(QStringLiteral("Front defence"));
    RDefEdit->setAccessibleName(QStringLiteral("Rear defence"));
    const char *ranges[] = {"short", "medium", "long"};
    for (int i = 0; i < 6; ++i)
        ATStat[i]->setAccessibleName(
            QStringLiteral("%1 %2 range")
                .arg(i < 3 ? QStringLiteral("Attack against soldiers") : QStringLiteral("Attack against vehicles"),
                     QLatin1String(ranges[i % 3])));
    WarZones->setAccessibleName(QStringLiteral("War zones"));
    SAList->setAccessibleName(QStringLiteral("Special Abilities (SA):"));
    SANameCombo->setAccessibleName(QStringLiteral("Special ability name"));
    SANameCombo->lineEdit()->setAccessibleName(QStringLiteral("Special ability name"));
    SANameCombo->view()->setAccessibleName(QStringLiteral("Special ability names"));
    SADescEdit->setAccessibleName(QStringLiteral("Description:"));
}

// Shows or hides the card image controls and the war zones with their captions. Hidden fields keep
// their content, so DoSaveUnitInfo still stores it. The number fields and the abilities are not
// affected.
void UnitInfoPage::ROZEnabler(bool roz) {
    for (QLabel *l : ROZStat)
        l->setVisible(roz);
    for (QWidget *w : {static_cast<QWidget *>(ROZButton1), static_cast<QWidget *>(ROZButton2),
                       static_cast<QWidget *>(WarZones), static_cast<QWidget *>(ROZImageWell)})
        w->setVisible(roz);
}

// Disabling StatsGroup already disables its children in Qt. The listed fields get the state on
// themselves as well, and a child disabled that way does not come back with its parent, so they
// must be switched on here too. The Update and Delete buttons are left out because SAList_Change
// decides about them.
void UnitInfoPage::setStatsEnabled(bool on) {
    StatsGroup->setEnabled(on);
    for (QWidget *w :
         {static_cast<QWidget *>(SpeedEdit), static_cast<QWidget *>(FDefEdit), static_cast<QWidget *>(RDefEdit),
          static_cast<QWidget *>(SADescEdit), static_cast<QWidget *>(SANameCombo), static_cast<QWidget *>(WarZones)})
        w->setEnabled(on);
    for (QLineEdit *f : ATStat)
        f->setEnabled(on);
}

// Switching the stats off leaves the typed values in the disabled fields; DoSaveUnitInfo drops
// them if the box is still off by then. Switching on reloads the ability names, which also empties
// the name field.
void UnitInfoPage::useStatsChanged(bool on) {
    setStatsEnabled(on);
    if (on)
        RepopAvailSAs();
}

void UnitInfoPage::clearStatFields() {
    for (QLineEdit *f : {SpeedEdit, FDefEdit, RDefEdit, WarZones})
        f->clear();
    for (QLineEdit *f : ATStat)
        f->clear();
    SADescEdit->clear();
    SANameCombo->clear();
    SANameCombo->clearEditText();
    ROZImageWell->Clear();
}

// When the load fails, mEditURS is left empty, which makes DoSaveUnitInfo return at once, while
// mUnit and the widgets keep their earlier values.
bool UnitInfoPage::EditUnitInfo(qint64 unitRowId) {
    mEditURS = Store::Load(mWindow.GetDatabase(), unitRowId);
    if (!mEditURS) {
        mWindow.app().interaction().beep();
        return false;
    }
    mUnit = unitRowId;
    const collection::UnitInfo &info = *mEditURS;
    UnitCommentEdit->setPlainText(info.comment);
    ForSaleCheck->setChecked(info.forSale);
    // Set by hand because setChecked emits nothing when the state stays the same. On a fresh page
    // the box is already off, so a unit that is not for sale would otherwise keep its price fields
    // enabled.
    for (QWidget *w : {static_cast<QWidget *>(Stat1), static_cast<QWidget *>(PriceEdit), static_cast<QWidget *>(Stat2)})
        w->setEnabled(info.forSale);
    PriceEdit->setText(info.price);
    unitnamestat->setText(info.name);
    {
        // With the signal let through, useStatsChanged could query the ability names here, just
        // for clearStatFields to drop them again. The calls to setStatsEnabled and RepopAvailSAs
        // below do its work, also when the box does not change.
        const QSignalBlocker block(UseStats);
        UseStats->setChecked(info.stats.has_value());
    }
    setStatsEnabled(info.stats.has_value());
    // Has to come before the values are filled in. For a unit without stats nothing follows, so
    // the fields stay empty.
    clearStatFields();
    if (info.stats) {
        const collection::UnitStats &s = *info.stats;
        SpeedEdit->setText(s.speed);
        FDefEdit->setText(QString::number(s.defFront));
        RDefEdit->setText(QString::number(s.defRear));
        for (int i = 0; i < 3; ++i) {
            ATStat[i]->setText(s.ai[i]);
            ATStat[3 + i]->setText(s.at[i]);
        }
        WarZones->setText(s.warZones);
        if (!s.cardPicture.isEmpty())
            ROZImageWell->SetImage(KelvoPictureStuff::StringToPicture(s.cardPicture));
        RepopAvailSAs();
    }
    // Runs for units without stats too, so the list does not keep the previous unit's abilities.
    // It reads by mUnit, which is set above.
    RepopulateSAList();
    return true;
}

// Rebuilds the list from the database. Removing the rows drops the selection, and the closing
// SAList_Change call disables Update and Delete until a row is picked again. The name and
// description fields are left alone.
void UnitInfoPage::RepopulateSAList() {
    mSAs->removeRows(0, mSAs->rowCount());
    for (const collection::UnitSA &sa : Store::UnitAbilities(mWindow.GetDatabase(), mUnit)) {
        auto *item = new QStandardItem(sa.header);
        item->setData(sa.rowid, TagRole + SATag::SAId);
        item->setData(sa.text, TagRole + SATag::Text);
        mSAs->appendRow(item);
    }
    SAList_Change();
}

void UnitInfoPage::RepopAvailSAs() {
    SANameCombo->clear();
    for (const auto &[header, text] : Store::AvailableAbilities(mWindow.GetDatabase())) {
        SANameCombo->addItem(header);
        SANameCombo->setItemData(SANameCombo->count() - 1, text, TagRole + tags::SANameCombo::Text);
    }
    // Qt makes the first item added to an empty box current; -1 takes that back, so no ability
    // looks chosen.
    SANameCombo->setCurrentIndex(-1);
    SANameCombo->clearEditText();
}

// Returns the selected row or -1. The tree shows mSAs directly, without a proxy, so the row number
// is valid in the model as well.
int UnitInfoPage::selectedSA() const {
    const QModelIndexList rows = SAList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Copies the selected ability into the edit fields, where DoUpdateSA picks it up after editing.
// With no selection it disables the two buttons and leaves the fields alone, so text typed for a
// new ability survives.
void UnitInfoPage::SAList_Change() {
    const int row = selectedSA();
    DeleteSAButton->setEnabled(row >= 0);
    UpdateSAButton->setEnabled(row >= 0);
    if (row < 0)
        return;
    const QModelIndex index = mSAs->index(row, 0);
    SANameCombo->setEditText(index.data().toString());
    SADescEdit->setPlainText(index.data(TagRole + SATag::Text).toString());
}

// For input refused before anything is written. Writes that fail go to ReportWriteFailure of the
// main window instead.
void UnitInfoPage::ShowErrorAlert(const QString &message) {
    Interaction &ui = mWindow.app().interaction();
    ui.beep();
    MessageRequest r;
    r.title = QStringLiteral("Could not save!");
    r.message = message;
    r.explanation = QStringLiteral("Please correct and try to save again.");
    r.icon = MessageRequest::Icon::Warning;
    ui.message(&mWindow, r);
}

// Stores the name and description as an ability of mUnit without waiting for Save Unit Info. A
// refused name or a failed write returns early with both fields intact; after success both are
// emptied.
void UnitInfoPage::DoSaveSA() {
    const QString name = SANameCombo->currentText();
    if (!Store::isValidSAName(name)) {
        mWindow.app().interaction().beep();
        SANameCombo->setFocus();
        ShowErrorAlert(QString::fromLatin1(Store::InvalidSANameMessage));
        return;
    }
    if (!Store::DoSaveSA(mWindow.GetDatabase(), mUnit, name, SADescEdit->toPlainText())) {
        mWindow.ReportWriteFailure(QStringLiteral("The special ability could not be saved."),
                                   QStringLiteral("Could not save!"));
        return;
    }
    // Reading the list again, rather than appending a row, gives the new item the row id it was
    // stored under.
    RepopulateSAList();
    SADescEdit->clear();
    RepopAvailSAs();
}

// Stores both fields under the selected ability's row id, so a changed name goes to the same row.
// The id has to be read before RepopulateSAList throws the items away.
void UnitInfoPage::DoUpdateSA() {
    const int row = selectedSA();
    if (row < 0)
        return;
    const QString name = SANameCombo->currentText();
    if (!Store::isValidSAName(name)) {
        mWindow.app().interaction().beep();
        SANameCombo->setFocus();
        ShowErrorAlert(QString::fromLatin1(Store::InvalidSANameMessage));
        return;
    }
    if (!Store::DoUpdateSA(mWindow.GetDatabase(), mSAs->index(row, 0).data(TagRole + SATag::SAId).toLongLong(), name,
                           SADescEdit->toPlainText())) {
        mWindow.ReportWriteFailure(QStringLiteral("The special ability could not be saved."),
                                   QStringLiteral("Could not save!"));
        return;
    }
    RepopulateSAList();
    SADescEdit->clear();
    RepopAvailSAs();
}

// Deletes by row id, without a question to the user here. RepopAvailSAs empties the name field
// afterwards; the description field keeps its text.
void UnitInfoPage::DoDeleteSA() {
    const int row = selectedSA();
    if (row < 0)
        return;
    if (!Store::DoDeleteSA(mWindow.GetDatabase(), mSAs->index(row, 0).data(TagRole + SATag::SAId).toLongLong())) {
        mWindow.ReportWriteFailure(QStringLiteral("The special ability could not be deleted."));
        return;
    }
    RepopulateSAList();
    RepopAvailSAs();
}

void UnitInfoPage::DoSaveUnitInfo() {
    if (!mEditURS)
        return;
    // Starting from the loaded record keeps the members that the page does not edit, such as the
    // name.
    collection::UnitInfo info = *mEditURS;
    info.comment = UnitCommentEdit->toPlainText();
    info.forSale = ForSaleCheck->isChecked();
    info.price = info.forSale ? PriceEdit->text() : QString();
    // The abilities are rebuilt from the list when the stats are on and stay empty when they are
    // off.
    info.abilities.clear();
    if (UseStats->isChecked()) {
        collection::UnitStats s;
        s.speed = SpeedEdit->text();
        s.defFront = collection::Collection::countValue(FDefEdit->text());
        s.defRear = collection::Collection::countValue(RDefEdit->text());
        for (int i = 0; i < 3; ++i) {
            s.ai[i] = ATStat[i]->text();
            s.at[i] = ATStat[3 + i]->text();
        }
        // A missing image is stored as an empty string, the value EditUnitInfo tests for before it
        // decodes.
        const QImage card = ROZImageWell->GetImage();
        s.cardPicture = card.isNull() ? QString() : KelvoPictureStuff::PictureToString(card);
        s.warZones = WarZones->text();
        info.stats = s;
        // Taken from the list, not from the edit fields: a name or description typed but not yet
        // saved with Save New SA or Update SA is not part of the record.
        for (int row = 0; row < mSAs->rowCount(); ++row) {
            const QModelIndex index = mSAs->index(row, 0);
            info.abilities.append({index.data(TagRole + SATag::SAId).toLongLong(), index.data().toString(),
                                   index.data(TagRole + SATag::Text).toString()});
        }
    } else {
        info.stats.reset();
    }
    if (!Store::DoSaveUnitInfo(mWindow.GetDatabase(), mUnit, info)) {
        // Nothing was stored: keep the page so the typing is not lost.
        mWindow.ReportWriteFailure(QStringLiteral("The unit information could not be stored."),
                                   QStringLiteral("Could not save!"));
        return;
    }
    // Reset after a successful write and not sooner: after a failure the record has to remain, or
    // another press of Save would return at once. From here on a save does nothing until
    // EditUnitInfo has loaded a unit.
    mEditURS.reset();
    mWindow.ShowCollectionPage();
}

} // namespace zorv::gui
