/*
 * Builds and runs the catalog editor's form for one figure at a time: pick a set, pick one of its
 * figures, then change, add or delete it. Choosing a set refills the figure list, choosing a
 * figure copies its row into the form, and gatherInput turns the form back into the input that the
 * FigureEdits functions check and write. After a save the list is read again from the catalog, so
 * it shows what was stored. mShownPicture and mPictureChanged carry the picture's state from
 * loading to saving. Set export runs as a job through mJobs, while import hands the chosen file to
 * the set import page.
 */
#include "FiguresPage.h"

#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "FirstLetterTyping.h"
#include "JobProgress.h"
#include "SAOrderList.h"
#include "SetImportPage.h"
#include "app/App.h"
#include "app/Artwork.h"
#include "app/DocumentsFolder.h"
#include "app/Interaction.h"
#include "catalog/CatalogLists.h"
#include "catalog/SAListText.h"
#include "catalog/SetExport.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"
#include "widgets/FigureList.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <string>

namespace zorv::gui {

namespace {

namespace K = KelvoPictureStuff;
using catalog::EditResult;
using Field = catalog::FigureEdits::Field;
namespace FigTags = tags::CatalogFigList;

using namespace CatalogWidgets;

// The export's save dialog and the import's open dialog share this filter, so a file written by
// one is listed by the other.
const QString SetFileFilter = QStringLiteral("Scenario XML-file (*.xml)");

} // namespace

// Construction makes the controls but reads no sets, figures or abilities; those lists stay empty
// until WindowOpened or TabSelected fills them.
FiguresPage::FiguresPage(FigureWindow &window) : CatalogPage(window), mJobs(new JobProgress(&window)) {
    setObjectName(QStringLiteral("FiguresPage"));
    buildControls();
}

FiguresPage::~FiguresPage() = default;

// Works in four stages: controls, layouts, connections, then the event filters and tab chain. The
// connections come after the fixed fill of AvailPopup and after both ability models are set, and
// the closing updateEnabling gives the buttons their first state, since no signal has arrived yet
// to do so.
void FiguresPage::buildControls() {
    App &app = mWindow.app();
    SetPopup = popup(this, "SetPopup", 20);
    FigList = named(new FigureList(this), "FigList");
    FigList->setCatalog(&mWindow.catalog());
    FigList->setLogoCache(&app.LogoCache());
    FigList->setAccessibleName(QStringLiteral("Available Figures"));
    FigList->setMinimumWidth(300);

    FigureName = Latin1Mark::attach(field(this, "FigureName", 64));
    FigureCost = digitsField(this, "FigureCost", 3, 60);
    AvailPopup = popup(this, "AvailPopup", 10);
    // The row index itself is the stored availability: Common is 0, Uncommon 1 and Rare 2.
    // gatherInput saves currentIndex() and FigList_Change selects by the same number, so
    // reordering these texts would change the meaning of existing figures.
    AvailPopup->addItems({QStringLiteral("Common"), QStringLiteral("Uncommon"), QStringLiteral("Rare")});
    ArmyPopup = popup(this, "ArmyPopup");
    SetItemPopup = popup(this, "SetItemPopup", 10);
    TypePopup = popup(this, "TypePopup");
    YearEdit = digitsField(this, "YearEdit", 4, 60);
    FigurePictureWell = named(new DropImageWell(this), "FigurePictureWell");
    FigurePictureWell->SetPixSize(148);
    FigurePictureWell->setInteraction(&app.interaction());
    FigurePictureWell->setAccessibleName(QStringLiteral("Figure picture:"));
    FigurePictureWell->setFixedSize(FigurePictureWell->sizeHint());
    Browsefiles = button(this, "Browsefiles", QStringLiteral("Browse..."), "Browse for a figure picture");

    auto *stats = named(new QGroupBox(this), "StatsBox");
    SpeedEdit = field(stats, "SpeedEdit", 1, 40);
    FDefEdit = field(stats, "FDefEdit", 2, 40);
    RDefEdit = field(stats, "RDefEdit", 2, 40);
    // Index i means the same range everywhere: AI[i] and AT[i] are the attack values at short,
    // medium and long range for i = 0, 1 and 2, and heads[] below follows the same order.
    const char *ranges[] = {"short", "medium", "long"};
    for (int i = 0; i < 3; ++i) {
        // For i = 0 the object names are AI1 and AT1, for i = 2 they are AI3 and AT3. The pointer
        // from c_str() belongs to a temporary string that lives only until the field() call
        // returns.
        AI[i] = field(stats, ("AI" + std::to_string(i + 1)).c_str(), 2, 40);
        AT[i] = field(stats, ("AT" + std::to_string(i + 1)).c_str(), 2, 40);
        AI[i]->setAccessibleName(QStringLiteral("Attack against soldiers, %1 range").arg(QLatin1String(ranges[i])));
        AT[i]->setAccessibleName(QStringLiteral("Attack against vehicles, %1 range").arg(QLatin1String(ranges[i])));
    }
    SpeedEdit->setAccessibleName(QStringLiteral("Speed:"));
    FDefEdit->setAccessibleName(QStringLiteral("Front defence"));
    RDefEdit->setAccessibleName(QStringLiteral("Rear defence"));
    // Column 0 holds the captions and markers. Speed takes row 0, the two defence values row 1,
    // the range headings row 2, and the attacks rows 3 and 4, where range i sits in column 1 + i
    // under its heading.
    auto *statGrid = new QGridLayout(stats);
    statGrid->addWidget(label(QStringLiteral("Speed:"), SpeedEdit, stats), 0, 0);
    statGrid->addWidget(SpeedEdit, 0, 1);
    statGrid->addWidget(label(QStringLiteral("Defence:"), FDefEdit, stats), 1, 0);
    statGrid->addWidget(FDefEdit, 1, 1);
    statGrid->addWidget(new QLabel(QStringLiteral("/"), stats), 1, 2, Qt::AlignCenter);
    statGrid->addWidget(RDefEdit, 1, 3);
    const char *heads[] = {"Short", "Medium", "Long"};
    for (int i = 0; i < 3; ++i)
        statGrid->addWidget(new QLabel(QLatin1String(heads[i]), stats), 2, 1 + i, Qt::AlignCenter);
    // The row markers, at the height of a row of fields.
    auto marker = [stats](const char *picture, const QString &meaning) {
        auto *l = new QLabel(stats);
        l->setPixmap(Artwork::get(QLatin1String(picture)).scaledToHeight(24, Qt::SmoothTransformation));
        l->setToolTip(meaning);
        l->setAccessibleName(meaning);
        return l;
    };
    QLabel *statp1 = marker("statp1", QStringLiteral("Attack against soldiers"));
    QLabel *statp2 = marker("statp2", QStringLiteral("Attack against vehicles"));
    statGrid->addWidget(statp1, 3, 0);
    statGrid->addWidget(statp2, 4, 0);
    for (int i = 0; i < 3; ++i) {
        statGrid->addWidget(AI[i], 3, 1 + i);
        statGrid->addWidget(AT[i], 4, 1 + i);
    }

    mAvailSAs = new SAModel(QStringLiteral("Available SAs"), this);
    mAllocSAs = new SAModel(QStringLiteral("Alloocated SAs"), this);
    // Only the allocated list can be reordered, because its row order is what GrabSAOrder writes
    // into the figure.
    mAllocSAs->setReorderable(true);
    AvailSAList = named(new QListView(this), "AvailSAList");
    AvailSAList->setModel(mAvailSAs);
    AvailSAList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AvailSAList->setToolTip(QStringLiteral("Doubleclick to add this SA to the unit"));
    AvailSAList->setAccessibleName(QStringLiteral("Available SAs"));
    AvailSAList->setAccessibleDescription(QStringLiteral("Return adds the selected SA to the figure"));
    AllocSAList = named(new SAOrderList(this), "AllocSAList");
    AllocSAList->setModel(mAllocSAs);
    AllocSAList->setAccessibleName(QStringLiteral("Alloocated SAs"));
    DeleteSAButton = button(this, "DeleteSAButton", QStringLiteral("-"));
    DeleteSAButton->setAccessibleName(QStringLiteral("Remove this SA"));
    DeleteSAButton->setMaximumWidth(40);
    SAExpo = named(new QPlainTextEdit(this), "SAExpo");
    SAExpo->setReadOnly(true);
    SAExpo->setTabChangesFocus(true);
    SAExpo->setAccessibleName(QStringLiteral("Special ability text"));
    SAExpo->setMaximumHeight(90);

    NewFigButton = button(this, "NewFigButton", QStringLiteral("Save as new"), "Save as new figure");
    UpdateFigButton = button(this, "UpdateFigButton", QStringLiteral("Update"), "Update figure");
    DeleteFigButton = button(this, "DeleteFigButton", QStringLiteral("Delete"), "Delete figure");
    ImportSetButton = button(this, "ImportSetButton", QStringLiteral("Import Set"));
    BevelButton11 = button(this, "BevelButton11", QStringLiteral("Export Set"));
    PrintSetButton = button(this, "PrintSetButton", QStringLiteral("Print Set"));
    PushButton1 = button(this, "PushButton1", QStringLiteral("Fix:QA"));

    // Left: the set and its figures.
    auto *left = new QVBoxLayout;
    auto *setRow = new QHBoxLayout;
    setRow->addWidget(label(QStringLiteral("Show figures\nfrom set:"), SetPopup, this));
    setRow->addWidget(SetPopup, 1);
    left->addLayout(setRow);
    left->addWidget(new QLabel(QStringLiteral("Available Figures"), this));
    left->addWidget(FigList, 1);

    // Middle: the figure's fields, picture and stats.
    auto *fields = new QGridLayout;
    // r moves on only with the last widget of a row: Name is row 0, Cost and Year share row 1, and
    // Availability follows in row 2. A field added beside another must leave the increment to the
    // last one.
    int r = 0;
    fields->addWidget(label(QStringLiteral("Name:"), FigureName, this), r, 0);
    fields->addWidget(FigureName, r++, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Cost:"), FigureCost, this), r, 0);
    fields->addWidget(FigureCost, r, 1);
    fields->addWidget(label(QStringLiteral("Year:"), YearEdit, this), r, 2);
    fields->addWidget(YearEdit, r++, 3);
    fields->addWidget(label(QStringLiteral("Availability:"), AvailPopup, this), r, 0);
    fields->addWidget(AvailPopup, r++, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Army:"), ArmyPopup, this), r, 0);
    fields->addWidget(ArmyPopup, r++, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Item#:"), SetItemPopup, this), r, 0);
    fields->addWidget(SetItemPopup, r++, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Type:"), TypePopup, this), r, 0);
    fields->addWidget(TypePopup, r++, 1, 1, 3);
    auto *pictureBox = new QGridLayout;
    pictureBox->addWidget(new QLabel(QStringLiteral("Picture:"), this), 0, 0, 1, 2);
    pictureBox->addWidget(FigurePictureWell, 1, 0, 3, 1);
    pictureBox->addWidget(new QLabel(QStringLiteral("Drop an image file here..."), this), 1, 1);
    pictureBox->addWidget(new QLabel(QStringLiteral("...or browse"), this), 2, 1);
    pictureBox->addWidget(Browsefiles, 3, 1, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addLayout(pictureBox);
    middle->addWidget(stats);
    middle->addStretch(1);

    // Right: the abilities.
    auto *right = new QGridLayout;
    right->addWidget(label(QStringLiteral("SAs:"), AllocSAList, this), 0, 0);
    right->addWidget(new QLabel(QStringLiteral("Alloocated SAs"), this), 0, 1);
    right->addWidget(AllocSAList, 1, 0, 1, 2);
    right->addWidget(DeleteSAButton, 2, 1, Qt::AlignRight);
    right->addWidget(label(QStringLiteral("Available SAs"), AvailSAList, this), 3, 0, 1, 2);
    right->addWidget(AvailSAList, 4, 0, 1, 2);
    right->addWidget(SAExpo, 5, 0, 1, 2);
    right->setRowStretch(1, 1);
    right->setRowStretch(4, 2);

    // The column layouts were made without a parent; addLayout passes each to the layout it joins,
    // and the outermost one, made on this page, ends up owning the whole tree.
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(middle, 3);
    columns->addLayout(right, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ImportSetButton, BevelButton11, PrintSetButton, PushButton1})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton *b : {DeleteFigButton, UpdateFigButton, NewFigButton})
        buttons->addWidget(b);
    auto *page = new QVBoxLayout(this);
    page->addLayout(columns, 1);
    page->addLayout(buttons);

    // Runs for a choice by the user and for a change of index in code, which is why RepopSetPopup
    // blocks the signal while it refills.
    connect(SetPopup, &QComboBox::currentIndexChanged, this, &FiguresPage::SetPopup_Change);
    connect(PrintSetButton, &QPushButton::clicked, this, [this] {
        // The mode has to be set before the call, since DoPrintFigureDB takes no argument that
        // says what to print.
        mWindow.mPrintMode = FigureWindow::PrintSetMode;
        mWindow.DoPrintFigureDB();
    });
    connect(FigList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FiguresPage::FigList_Change);
    // A selection model clears itself without emitting selectionChanged when its model is reset,
    // so the buttons must follow the reset as well. Otherwise Update and Delete could stay enabled
    // after a reload with nothing selected.
    connect(FigList->model(), &QAbstractItemModel::modelReset, this, &FiguresPage::updateEnabling);
    connect(FigList->model(), &QAbstractItemModel::rowsRemoved, this, &FiguresPage::updateEnabling);
    connect(Browsefiles, &QPushButton::clicked, FigurePictureWell, &DropImageWell::browse);
    // An image put in by the user marks the picture as changed, so gatherInput encodes the new
    // image instead of reusing the string that was loaded with the figure.
    connect(FigurePictureWell, &DropImageWell::InsertAction, this, [this] {
        mPictureChanged = true;
        update();
    });
    // Activation covers the Return key as well as the double click, so the keyboard adds an
    // ability through the same path as the mouse.
    connect(AvailSAList, &QListView::activated, this, [this](const QModelIndex &i) { AddThisToAllocSAList(i.row()); });
    // Setting a model on a view gives it a new selection model, so the connections to
    // selectionModel() must stay below the setModel calls; made earlier, they would listen to an
    // object the view no longer uses.
    connect(AvailSAList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { showSAText(i); });
    connect(AllocSAList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        // The current index becomes invalid when the list is emptied. Returning here keeps the
        // selection in the available list and the ability text as they are.
        if (!i.isValid())
            return;
        AvailSAList->clearSelection();
        showSAText(i);
    });
    connect(AllocSAList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FiguresPage::updateEnabling);
    connect(AllocSAList, &SAOrderList::moveRequested, this, [this](int from, int to) {
        mAllocSAs->moveRowTo(from, to);
        // The moved ability stays current at its new row, so the next move request acts on the
        // same ability and not on the one that took its place.
        AllocSAList->setCurrentIndex(mAllocSAs->index(to, 0));
    });
    connect(DeleteSAButton, &QPushButton::clicked, this, &FiguresPage::RemoveSelectedSA);
    connect(AllocSAList, &SAOrderList::removeRequested, this, &FiguresPage::RemoveSelectedSA);
    connect(NewFigButton, &QPushButton::clicked, this, &FiguresPage::DoSaveNewFigure);
    connect(UpdateFigButton, &QPushButton::clicked, this, &FiguresPage::DoFigureUpdate);
    connect(DeleteFigButton, &QPushButton::clicked, this, &FiguresPage::DeleteFigButton_Action);
    connect(ImportSetButton, &QPushButton::clicked, this, &FiguresPage::DoSetImport);
    connect(BevelButton11, &QPushButton::clicked, this, &FiguresPage::DoSetExport);
    // Success gives no sign; the user gets a message only when createQATable reports a problem.
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        if (!catalog::FigureEdits::createQATable(mWindow.catalog()).ok())
            mWindow.app().interaction().inform(this, QStringLiteral("Nu blev det feL!"));
    });
    // Key presses arrive at the list itself and context menu requests at its viewport, so both are
    // watched. The allocated list needs only its viewport watched, because its keys are not
    // filtered here.
    AvailSAList->installEventFilter(this);
    AvailSAList->viewport()->installEventFilter(this);
    // Column by column, each from the top, and the buttons along the bottom.
    setTabChain({SetPopup,      FigList,        FigureName,   FigureCost,      YearEdit,
                 AvailPopup,    ArmyPopup,      SetItemPopup, TypePopup,       FigurePictureWell,
                 Browsefiles,   SpeedEdit,      FDefEdit,     RDefEdit,        AI[0],
                 AI[1],         AI[2],          AT[0],        AT[1],           AT[2],
                 AllocSAList,   DeleteSAButton, AvailSAList,  SAExpo,          ImportSetButton,
                 BevelButton11, PrintSetButton, PushButton1,  DeleteFigButton, UpdateFigButton,
                 NewFigButton});
    AllocSAList->viewport()->installEventFilter(this);
    updateEnabling();
}

// Filling the sets also fills the figure list, through SetPopup_Change, so no separate call for
// the figures is needed.
void FiguresPage::WindowOpened() {
    LoadFigureDBInformation();
    RepopAvailSAs();
}

// Coming back to the tab starts afresh: the first set is chosen again and entries not yet saved
// are dropped. InterfaceClear is still needed after the reload, because the set change leaves the
// stats, the ability text and the allocated abilities alone.
void FiguresPage::TabSelected() {
    LoadFigureDBInformation();
    RepopAvailSAs();
    InterfaceClear();
}

// Ids held by the pop-ups and lists belong to the catalog that was replaced, so everything is read
// again as if the tab had just been opened.
void FiguresPage::CatalogReplaced() {
    TabSelected();
}

// The one place that decides which buttons are usable. Update and Delete need a selected figure,
// and the remove button needs a selected allocated ability; code that changes either selection
// without a signal has to call this itself.
void FiguresPage::updateEnabling() {
    const bool figure = selectedFigureRow() >= 0;
    UpdateFigButton->setEnabled(figure);
    DeleteFigButton->setEnabled(figure);
    DeleteSAButton->setEnabled(AllocSAList->selectionModel()->hasSelection());
}

// Pop-ups ------------------------------------------------------------------

std::optional<qint64> FiguresPage::chosenId(const QComboBox *popup) {
    // No chosen row gives an empty optional and not 0, so callers can tell "nothing chosen" from a
    // real id.
    if (popup->currentIndex() < 0)
        return std::nullopt;
    return popup->currentData().toLongLong();
}

// An id that is not among the rows leaves the pop-up's choice unchanged.
void FiguresPage::SetPopupToRowTag(QComboBox *popup, qint64 id) {
    const int row = popup->findData(id);
    if (row >= 0)
        popup->setCurrentIndex(row);
}

void FiguresPage::LoadFigureDBInformation() {
    RepopSetPopup();
    RepopArmyPopup();
    RepopTypePopup();
}

void FiguresPage::RepopSetPopup() {
    {
        // clear() and the first addItem both change the current index. Without the blocker each
        // change would run SetPopup_Change and load figures while the list is half filled.
        const QSignalBlocker quiet(SetPopup);
        SetPopup->clear();
        for (const catalog::SetRow &s : catalog::CatalogLists::sets(mWindow.catalog()))
            SetPopup->addItem(s.name, s.id);
    }
    // Choosing the first row, as the refill does, runs the set change.
    if (SetPopup->count() > 0)
        SetPopup->setCurrentIndex(0);
    // Called directly because QComboBox emits nothing when row 0 is already current. It also
    // covers a catalog without sets, where no row can be chosen but the old figures and numbers
    // still have to go.
    SetPopup_Change();
}

// Each row shows the army's label and carries its id as data, which chosenId reads back. With no
// armies the index is -1 and chosenId returns nothing.
void FiguresPage::RepopArmyPopup() {
    ArmyPopup->clear();
    for (const catalog::ArmyRow &a : catalog::CatalogLists::armies(mWindow.catalog()))
        ArmyPopup->addItem(a.label(), a.id);
    ArmyPopup->setCurrentIndex(ArmyPopup->count() > 0 ? 0 : -1);
}

void FiguresPage::RepopTypePopup() {
    TypePopup->clear();
    for (const catalog::TypeRow &t : catalog::CatalogLists::types(mWindow.catalog()))
        TypePopup->addItem(t.name, t.id);
    TypePopup->setCurrentIndex(TypePopup->count() > 0 ? 0 : -1);
}

void FiguresPage::fillItemPopup(int count) {
    // A count of 3 gives the rows 1, 2 and 3, each with its number as data, so row 0 stands for
    // number 1. A count of zero or less leaves the pop-up empty.
    SetItemPopup->clear();
    for (int n = 1; n <= count; ++n)
        SetItemPopup->addItem(QString::number(n), n);
}

// In a set of 10, number 4 is found at row 3. Number 12 is not found, so it is added as row 10 and
// chosen; the row stays until the set is chosen again, and a second figure numbered 12 finds it
// there. A missing number of 0 or below is not added, and the index becomes -1.
void FiguresPage::chooseNumber(int number) {
    int row = SetItemPopup->findData(number);
    if (row < 0 && number > 0) {
        // A figure numbered above its set's count keeps its number: it is
        // offered as an extra row rather than being renumbered silently.
        SetItemPopup->addItem(QStringLiteral("%1 (above the set's count)").arg(number), number);
        row = SetItemPopup->count() - 1;
    }
    SetItemPopup->setCurrentIndex(row);
}

// Empties the number pop-up first, so a set without a known count offers no numbers from the set
// before it. The form is reset before the figures load, since its values belonged to a figure of
// the previous set.
void FiguresPage::SetPopup_Change() {
    const std::optional<qint64> set = chosenId(SetPopup);
    const std::optional<int> count = set ? catalog::CatalogLists::setCount(mWindow.catalog(), *set) : std::nullopt;
    SetItemPopup->clear();
    SetDefaults();
    if (count) {
        fillItemPopup(*count);
        SetItemPopup->setCurrentIndex(SetItemPopup->count() > 0 ? 0 : -1);
    }
    LoadArmyUnits();
}

// The figure list ----------------------------------------------------------

void FiguresPage::LoadArmyUnits() {
    // Clearing comes before the check for a set, so with no set chosen the list ends up empty
    // instead of showing the last set's figures. Rows are replaced as a whole, so the selection is
    // lost and callers that want it back must restore it.
    FigList->model()->clear();
    FigList->scrollToTop();
    const std::optional<qint64> set = chosenId(SetPopup);
    if (!set)
        return;
    FigList->model()->setRows(catalog::CatalogLists::figureRows(mWindow.catalog(), *set));
    updateEnabling();
}

// Returns -1 when nothing is selected, which the callers test before they use the row.
int FiguresPage::selectedFigureRow() const {
    const QModelIndexList rows = FigList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Copies the selected figure into the form. With nothing selected it only updates the buttons and
// leaves the fields as they are, which lets their values outlive a reload or a delete.
void FiguresPage::FigList_Change() {
    updateEnabling();
    const int row = selectedFigureRow();
    if (row < 0)
        return;
    const QModelIndex index = FigList->model()->index(row, 0);
    // The list row carries the figure's plain values under TagRole + n, so those fields fill
    // without a query. The picture and the ability rows are fetched from the catalog.
    auto tag = [&](int n) { return index.data(TagRole + n); };
    const std::optional<QString> picture =
        catalog::CatalogLists::figurePicture(mWindow.catalog(), tag(FigTags::FigureId).toLongLong());
    // An empty optional means no picture record came back for this id. The form is then cleared,
    // so it doesn't go on showing the previously selected figure under the new selection.
    if (!picture) {
        InterfaceClear();
        return;
    }
    FigureName->setText(index.data().toString());
    FigureCost->setText(tag(FigTags::Cost).toString());
    YearEdit->setText(tag(FigTags::Year).toString());
    FigurePictureWell->SetImage(K::StringToPicture(*picture));
    // Keeps the stored string only when it decoded to an image. An empty mShownPicture tells
    // gatherInput that there is nothing to reuse.
    mShownPicture = FigurePictureWell->GetImage().isNull() ? QString() : *picture;
    mPictureChanged = false;
    SetPopupToRowTag(ArmyPopup, tag(FigTags::ArmyId).toLongLong());
    SetPopupToRowTag(TypePopup, tag(FigTags::TypeId).toLongLong());
    chooseNumber(tag(FigTags::Number).toInt());
    // The pop-up has rows 0 to 2 only. A stored 5 is shown as row 2, Rare, and a stored -1 as row
    // 0, Common; saving the figure then writes the row shown.
    AvailPopup->setCurrentIndex(std::clamp(tag(FigTags::Availability).toInt(), 0, 2));
    SpeedEdit->setText(tag(FigTags::Speed).toString());
    FDefEdit->setText(tag(FigTags::DefFront).toString());
    RDefEdit->setText(tag(FigTags::DefRear).toString());
    const int ai[] = {FigTags::AI1, FigTags::AI2, FigTags::AI3};
    const int at[] = {FigTags::AT1, FigTags::AT2, FigTags::AT3};
    for (int i = 0; i < 3; ++i) {
        AI[i]->setText(tag(ai[i]).toString());
        AT[i]->setText(tag(at[i]).toString());
    }
    SAExpo->clear();
    FillSAAllocListFromSATag(tag(FigTags::SAList).toString());
    update();
}

// The reset for a change of set. It covers the picture, name, cost, year and pop-ups, but not the
// stats or the allocated abilities, which InterfaceClear handles. An empty pop-up gets index -1.
void FiguresPage::SetDefaults() {
    FigurePictureWell->Clear();
    mShownPicture.clear();
    FigureName->clear();
    FigureCost->clear();
    YearEdit->clear();
    for (QComboBox *popup : {AvailPopup, ArmyPopup, SetItemPopup, TypePopup})
        popup->setCurrentIndex(popup->count() > 0 ? 0 : -1);
}

// Empties the form, including stats and abilities, but keeps the chosen army and set. The
// selection in the figure list is not touched, so a figure may still be selected beside an empty
// form.
void FiguresPage::InterfaceClear() {
    for (QLineEdit *f : {FigureName, FigureCost, YearEdit, SpeedEdit, FDefEdit, RDefEdit})
        f->clear();
    for (int i = 0; i < 3; ++i) {
        AI[i]->clear();
        AT[i]->clear();
    }
    FigurePictureWell->Clear();
    mShownPicture.clear();
    SAExpo->clear();
    for (QComboBox *popup : {AvailPopup, SetItemPopup, TypePopup})
        popup->setCurrentIndex(popup->count() > 0 ? 0 : -1);
    mAllocSAs->clearRows();
    updateEnabling();
}

// Saving -------------------------------------------------------------------

catalog::FigureEdits::FigureInput FiguresPage::gatherInput() {
    // Collects the form as typed: the text fields go in unparsed, and judging them is left to
    // check, saveNew and update. Pop-ups without a choice give availability 0 and number 1, while
    // army, set and type stay empty optionals.
    catalog::FigureEdits::FigureInput in;
    in.name = FigureName->text();
    in.cost = FigureCost->text();
    in.year = YearEdit->text();
    in.availability = std::max(0, AvailPopup->currentIndex());
    in.armyId = chosenId(ArmyPopup);
    in.setId = chosenId(SetPopup);
    in.typeId = chosenId(TypePopup);
    in.number = SetItemPopup->currentIndex() >= 0 ? SetItemPopup->currentData().toInt() : 1;
    in.speed = SpeedEdit->text();
    in.defFront = FDefEdit->text();
    in.defRear = RDefEdit->text();
    for (int i = 0; i < 3; ++i) {
        in.ai[i] = AI[i]->text();
        in.at[i] = AT[i]->text();
    }
    in.saList = GrabSAOrder();
    // With no image in the well, the picture keeps the input's default. An image that was loaded
    // and not replaced goes back as the exact string it came from, so saving other fields does not
    // re-encode it. A new image, or one with no remembered string, is encoded.
    const QImage picture = FigurePictureWell->GetImage();
    if (!picture.isNull())
        in.picture = !mPictureChanged && !mShownPicture.isEmpty() ? mShownPicture : K::PictureToString(picture);
    return in;
}

// Moves the focus to the field a check complained about. Fields without a case here leave the
// focus where it is.
void FiguresPage::focusField(int field) {
    switch (Field(field)) {
    case Field::Name: FigureName->setFocus(); break;
    case Field::Cost: FigureCost->setFocus(); break;
    case Field::Year: YearEdit->setFocus(); break;
    case Field::Picture: FigurePictureWell->setFocus(); break;
    default: break;
    }
}

void FiguresPage::DoSaveNewFigure() {
    using namespace catalog::FigureEdits;
    // Checked before the placeholder picture is put in, so a refused entry leaves the picture well
    // as the user had it.
    if (const EditResult checked = check(gatherInput()); !checked.ok()) {
        focusField(checked.field);
        mWindow.ShowErrorAlert(checked.message);
        return;
    }
    // A new figure without a picture gets the "noimage" artwork. The flag makes gatherInput encode
    // it, and the form is gathered again below because the input checked above did not contain it.
    if (FigurePictureWell->GetImage().isNull()) {
        FigurePictureWell->SetImage(Artwork::get(QStringLiteral("noimage")).toImage());
        mPictureChanged = true;
    }
    const EditResult saved = saveNew(mWindow.catalog(), gatherInput());
    if (!saved.ok()) {
        focusField(saved.field);
        mWindow.ShowErrorAlert(saved.failed() ? saved.error.message : saved.message);
        return;
    }
    // The fields keep their values, so the next figure of a set is quick to enter.
    LoadArmyUnits();
}

// Writes the form over the selected figure. Unlike a new figure, it gets no placeholder picture,
// and a failed check only beeps and moves the focus, without an alert.
void FiguresPage::DoFigureUpdate() {
    using namespace catalog::FigureEdits;
    const int row = selectedFigureRow();
    if (row < 0)
        return;
    const catalog::FigureEdits::FigureInput in = gatherInput();
    if (const EditResult checked = check(in); !checked.ok()) {
        mWindow.app().interaction().beep();
        focusField(checked.field);
        return;
    }
    // The id comes from the list row and not from the form, so the selection alone decides which
    // figure is overwritten.
    const qint64 id = FigList->model()->rowAt(row).tag(FigTags::FigureId).toLongLong();
    const EditResult updated = catalog::FigureEdits::update(mWindow.catalog(), id, in);
    if (updated.failed()) {
        mWindow.ShowErrorAlert(updated.error.message);
        return;
    }
    // A failure carries an error to show; a refusal may come without any text, and then a beep and
    // the focus on the field are the only answer.
    if (updated.refused()) {
        if (updated.message.isEmpty()) {
            mWindow.app().interaction().beep();
            focusField(updated.field);
        } else {
            mWindow.ShowErrorAlert(updated.message);
        }
        return;
    }
    InterfaceClear();
    LoadArmyUnits();
    // The reload dropped the selection, so the same row number is selected again, which refills
    // the form from the catalog. The row is matched by position and not by id, and nothing is
    // selected if the list has become too short.
    if (row < FigList->model()->rowCount()) {
        const QModelIndex again = FigList->model()->index(row, 0);
        FigList->setCurrentIndex(again);
        FigList->scrollTo(again);
    }
}

// Tests the selection before asking, so the warning never appears with nothing to delete. The
// deletion itself is in DoDeleteFigure, which does not ask.
void FiguresPage::DeleteFigButton_Action() {
    if (selectedFigureRow() < 0)
        return;
    if (mWindow.app().interaction().confirm(
            &mWindow, QStringLiteral("Deletion Warning!"), QStringLiteral("Are you sure?"),
            QStringLiteral("Deleting this figure cannot be undone."), QStringLiteral("Delete figure")))
        DoDeleteFigure();
}

void FiguresPage::DoDeleteFigure() {
    const int row = selectedFigureRow();
    if (row < 0)
        return;
    // The catalog is changed first and the list row goes only after that has worked, so a failure
    // leaves the figure visible and selected.
    const EditResult removed = catalog::FigureEdits::remove(
        mWindow.catalog(), FigList->model()->rowAt(row).tag(FigTags::FigureId).toLongLong());
    if (!removed.ok()) {
        mWindow.app().interaction().reportFailure(&mWindow, QStringLiteral("The figure was not deleted."),
                                                  removed.error);
        return;
    }
    FigList->selectionModel()->clear(); // nothing selected: the next row is not armed for a delete
    FigList->model()->removeRows(row, 1);
}

// Special abilities --------------------------------------------------------

void FiguresPage::RepopAvailSAs() {
    mAvailSAs->setRows(catalog::CatalogLists::abilities(mWindow.catalog()));
}

// Ignores a row outside the list. A copy of the row is appended at the end, so the available list
// keeps its entry and the new ability comes last in the figure's order.
void FiguresPage::AddThisToAllocSAList(int availRow) {
    if (availRow < 0 || availRow >= mAvailSAs->rowCount())
        return;
    // The same ability may be listed twice; the editor does not refuse it.
    mAllocSAs->appendRow(mAvailSAs->rowAt(availRow));
}

// Serves the button, the list's own remove request and the context menu. With no selection it
// removes nothing.
void FiguresPage::RemoveSelectedSA() {
    const QModelIndexList rows = AllocSAList->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        mAllocSAs->removeRowAt(rows.first().row());
    updateEnabling();
}

QString FiguresPage::GrabSAOrder() const {
    // Ids are collected from top to bottom, duplicates included: rows with ids 7, 3 and 7 are
    // joined as 7, 3, 7. FillSAAllocListFromSATag takes the text back into rows when the figure is
    // selected.
    QList<qint64> ids;
    for (const catalog::SARow &row : mAllocSAs->rows())
        ids << row.id;
    return catalog::SAListText::join(ids);
}

void FiguresPage::FillSAAllocListFromSATag(const QString &saList) {
    mAllocSAs->setRows(catalog::CatalogLists::allocatedAbilities(mWindow.catalog(), saList));
    updateEnabling();
}

// An invalid index leaves the last text standing; clearing it is up to FigList_Change and
// InterfaceClear.
void FiguresPage::showSAText(const QModelIndex &index) {
    if (index.isValid())
        SAExpo->setPlainText(index.data(TagRole + tags::SAList::Text).toString());
}

void FiguresPage::AvailSAList_KeyDown(QKeyEvent *event, bool &handled) {
    handled = SelectByFirstLetter(AvailSAList, event);
}

// Gives the available list selection by first letter, and both ability lists their context menus.
// Other events go on to CatalogPage.
bool FiguresPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == AvailSAList && event->type() == QEvent::KeyPress) {
        bool handled = false;
        AvailSAList_KeyDown(static_cast<QKeyEvent *>(event), handled);
        // A key that chose no row is passed on, so arrows and Return still work as usual in the
        // list.
        return handled;
    }
    if (event->type() == QEvent::ContextMenu &&
        (watched == AvailSAList->viewport() || watched == AllocSAList->viewport())) {
        const bool avail = watched == AvailSAList->viewport();
        QListView *list = avail ? AvailSAList : static_cast<QListView *>(AllocSAList);
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QModelIndex at = list->indexAt(menuEvent->pos());
        // A click below the last row opens no menu, but the event still counts as handled.
        if (!at.isValid())
            return true;
        // The row under the pointer becomes current before the menu opens, because
        // RemoveSelectedSA works on the selection and not on the clicked position.
        list->setCurrentIndex(at);
        QMenu menu(this);
        menu.setObjectName(avail ? QStringLiteral("AvailSACMM") : QStringLiteral("SAAllocCMM"));
        QAction *item =
            menu.addAction(avail ? QStringLiteral("Add this SA to figure") : QStringLiteral("Remove this SA"));
        // exec() waits for the menu to close and returns null when it is dismissed, which never
        // equals item, so nothing is changed then.
        if (menu.exec(menuEvent->globalPos()) == item) {
            if (avail)
                AddThisToAllocSAList(at.row());
            else
                RemoveSelectedSA();
        }
        return true;
    }
    return CatalogPage::eventFilter(watched, event);
}

// The set exchange file ----------------------------------------------------

bool FiguresPage::isBusy() const {
    // Export and import both refuse to start while a job runs; export beeps, import simply
    // returns.
    return mJobs->isRunning();
}

void FiguresPage::DoSetExport() {
    const std::optional<qint64> set = chosenId(SetPopup);
    if (!set || isBusy()) {
        mWindow.app().interaction().beep();
        return;
    }
    Interaction &ui = mWindow.app().interaction();
    const QString suggested =
        QDir(DocumentsFolder()).filePath(catalog::SetExport::suggestedFileName(SetPopup->currentText()));
    const QString file = ui.saveFile(&mWindow, QStringLiteral("Export Set as XML-file"), SetFileFilter, suggested);
    if (file.isEmpty())
        return;
    // The job and its completion handler share the result, and the shared pointer keeps it alive
    // after this function has returned.
    auto result = std::make_shared<catalog::SetExport::ExportResult>();
    const QString catalogFile = mWindow.catalog().path();
    const qint64 setId = *set;
    // The job gets copies of the catalog's path, the set id and the file name, not the window's
    // Database or the pop-up, so choosing another set meanwhile does not change what is exported.
    // A cancelled export is not reported as an error.
    mJobs->start(
        QStringLiteral("Export this Set."),
        [=](JobControl &control) { *result = catalog::SetExport::exportSet(catalogFile, setId, file, control); },
        [this, result] {
            if (!result->ok && !result->cancelled)
                mWindow.app().interaction().inform(&mWindow, QStringLiteral("Error exporting set"), result->error);
        });
}

void FiguresPage::DoSetImport() {
    if (isBusy())
        return;
    const QString file = mWindow.app().interaction().openFile(&mWindow, QStringLiteral("Import a Set from XML-file"),
                                                              SetFileFilter, DocumentsFolder());
    if (file.isEmpty())
        return;
    // Nothing is written to the catalog here; the file's path goes to the import page, which takes
    // over from this point.
    mWindow.setImportPage()->ReadFile(file);
}

} // namespace zorv::gui
