/*
 * Edits the catalog's formations: a list on the left, the chosen formation's fields in the middle,
 * and on the right an army's figures above the formation's lines. Selecting a formation copies its
 * fields and lines out of the catalog; moving figures across and changing counts alters only
 * mLines. Update sends fields and lines to FormationEdits together, while saving as new sends just
 * the fields. Both then reload the list and select the stored record by its id, which fills the
 * form again. Which controls are enabled follows from the selections in the three lists.
 */
#include "FormationsPage.h"

#include "CatalogWidgets.h"
#include "ColumnShare.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/FormationLineModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace Edits = catalog::FormationEdits;

FormationsPage::FormationsPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("FormationsPage"));
    setAccessibleName(QStringLiteral("Formations"));
    mFormations = new catalog::FormationListModel(QStringLiteral("Available Formations"), this);
    mFigures = new catalog::FormationFigureListModel(QStringLiteral("Available Figures"), this);
    mLines = new catalog::FormationLineModel(this);

    FormationList = list(this, "FormationList", mFormations);
    askForWholeRows(FormationList, 360); // each entry ends with its cost
    FormationNationality = Latin1Mark::attach(field(this, "FormationNationality", 64));
    FormationName = Latin1Mark::attach(field(this, "FormationName", 64));
    FormationCost = digitsField(this, "FormationCost", 3, 60);
    FormationYear = digitsField(this, "FormationYear", 4, 60);
    FormationCost->setAccessibleName(QStringLiteral("Formation cost:"));
    FormationYear->setAccessibleName(QStringLiteral("Formation year:"));
    FlavorText = Latin1Mark::attach(named(new QPlainTextEdit(this), "FlavorText"));
    FlavorText->setTabChangesFocus(true);
    auto *sides = named(new QGroupBox(QStringLiteral("Side:"), this), "SideBox");
    auto *sideRow = new QHBoxLayout(sides);
    mSideGroup = new QButtonGroup(this);
    // The index of a name is the button's id in mSideGroup and the value kept in mSideID: 0 Axis,
    // 1 Allies, 2 Neutral. Reordering the names would change the meaning of sides already stored.
    const char *sideNames[] = {"Axis", "Allies", "Neutral"};
    for (int i = 0; i < 3; ++i) {
        SideRadio[i] = new QRadioButton(QLatin1String(sideNames[i]), sides);
        SideRadio[i]->setObjectName(QStringLiteral("SideRadio%1").arg(i));
        mSideGroup->addButton(SideRadio[i], i);
        sideRow->addWidget(SideRadio[i]);
    }
    // Checked before idToggled is connected below, so the lambda does not run for it; mSideID
    // starts at 0 and agrees with this button.
    SideRadio[0]->setChecked(true);
    NewFigButton1 = button(this, "NewFigButton1", QStringLiteral("Save as new"), "Save as new formation");
    UpdateFigButton1 = button(this, "UpdateFigButton1", QStringLiteral("Update"), "Update formation");
    DeleteFigButton1 = button(this, "DeleteFigButton1", QStringLiteral("Delete"), "Delete formation");
    CleanFormButton = button(this, "CleanFormButton", QStringLiteral("New"), "New formation");

    ElidedComboBox *armies = popup(this, "FormationArmyPopup");
    armies->fitRowsUpTo(32); // an army's usual name shows whole
    FormationArmyPopup = armies;
    FormationFigureList = list(this, "FormationFigureList", mFigures);
    FormationFigureList->setAccessibleName(QStringLiteral("Figures of the army"));
    FormationFigureList->setAccessibleDescription(QStringLiteral("Return or a double click moves the figure into "
                                                                 "the formation"));
    DeleteFigButton11 = button(this, "DeleteFigButton11", QStringLiteral("Move >>"));
    FormationLineList = list(this, "FormationLineList", mLines);
    FormationLineList->setAccessibleName(QStringLiteral("Figures of the formation"));
    new ColumnShare(FormationLineList, 0.2);
    FormPlus = button(this, "FormPlus", QStringLiteral("+"));
    FormPlus->setAccessibleName(QStringLiteral("One more of this figure"));
    FormPlus1 = button(this, "FormPlus1", QStringLiteral("-"));
    FormPlus1->setAccessibleName(QStringLiteral("One less of this figure"));

    // Left: the formations.
    auto *left = new QVBoxLayout;
    left->addWidget(FormationList, 1);
    // Middle: the formation's fields.
    auto *form = new QGridLayout;
    // r moves on with the last widget of each row: nationality takes row 0, name 1, cost and year
    // share 2, the sides 3, the flavour text's label 4, the text 5 and the buttons 6. Only the
    // text's row has a stretch, so it takes the spare height.
    int r = 0;
    form->addWidget(label(QStringLiteral("Formation Nationality:"), FormationNationality, this), r, 0);
    form->addWidget(FormationNationality, r++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Formation Name:"), FormationName, this), r, 0);
    form->addWidget(FormationName, r++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Cost:"), FormationCost, this), r, 0);
    form->addWidget(FormationCost, r, 1);
    form->addWidget(label(QStringLiteral("Year:"), FormationYear, this), r, 2);
    form->addWidget(FormationYear, r++, 3);
    form->addWidget(sides, r++, 0, 1, 4);
    form->addWidget(label(QStringLiteral("Formation Flavortext:"), FlavorText, this), r++, 0, 1, 4);
    form->addWidget(FlavorText, r, 0, 1, 4);
    form->setRowStretch(r++, 1);
    auto *formButtons = new QHBoxLayout;
    for (QPushButton *b : {CleanFormButton, DeleteFigButton1, UpdateFigButton1, NewFigButton1})
        formButtons->addWidget(b);
    form->addLayout(formButtons, r, 0, 1, 4);
    // Right: the army's figures and the formation's lines.
    auto *figures = new QGridLayout;
    figures->addWidget(label(QStringLiteral("Select Army:"), FormationArmyPopup, this), 0, 0);
    figures->addWidget(FormationArmyPopup, 0, 1, 1, 2);
    figures->addWidget(FormationFigureList, 1, 0, 1, 3);
    figures->addWidget(DeleteFigButton11, 2, 2);
    figures->addWidget(FormationLineList, 3, 0, 1, 3);
    auto *plusMinus = new QHBoxLayout;
    plusMinus->addStretch(1);
    plusMinus->addWidget(FormPlus);
    plusMinus->addWidget(FormPlus1);
    figures->addLayout(plusMinus, 4, 0, 1, 3);
    figures->setRowStretch(1, 1);
    figures->setRowStretch(3, 1);

    auto *page = new QHBoxLayout(this);
    page->addLayout(left, 3);
    page->addLayout(form, 3);
    page->addLayout(figures, 3);

    connect(FormationList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormationsPage::FormationList_Change);
    // An index of -1 means that no army is chosen, and the figures then stay as they are. Filling
    // the pop-up does not come through here, since PopulateFormationArmyPopup blocks its signals.
    connect(FormationArmyPopup, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            PopulateFormationFigureList(FormationArmyPopup->itemData(index).toLongLong());
    });
    connect(FormationFigureList, &QTreeView::activated, this, &FormationsPage::DoMoveToFormation);
    // Toggled, not clicked: a screen reader's toggle and the arrow keys choose a button without a click.
    connect(mSideGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Choosing a button also reports the one that is switched off; only the one switched on
        // gives the new side.
        if (on)
            mSideID = id;
    });
    for (QTreeView *view : {FormationList, FormationFigureList, FormationLineList})
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FormationsPage::updateEnabling);
    // A model reset empties the view's selection without sending selectionChanged, so without
    // these connections the buttons would stay enabled for a row that is gone.
    for (QAbstractItemModel *m :
         {static_cast<QAbstractItemModel *>(mFormations), static_cast<QAbstractItemModel *>(mFigures),
          static_cast<QAbstractItemModel *>(mLines)}) {
        connect(m, &QAbstractItemModel::modelReset, this, &FormationsPage::updateEnabling);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &FormationsPage::updateEnabling);
    }
    connect(DeleteFigButton11, &QPushButton::clicked, this, &FormationsPage::DoMoveToFormation);
    connect(FormPlus, &QPushButton::clicked, this, &FormationsPage::FormationAddOne);
    connect(FormPlus1, &QPushButton::clicked, this, &FormationsPage::FormationRemoveOne);
    connect(NewFigButton1, &QPushButton::clicked, this, &FormationsPage::DoSaveNewFormation);
    connect(UpdateFigButton1, &QPushButton::clicked, this, &FormationsPage::DoFormationUpdate);
    connect(DeleteFigButton1, &QPushButton::clicked, this, &FormationsPage::DeleteFigButton1_Action);
    connect(CleanFormButton, &QPushButton::clicked, this, &FormationsPage::CleanForm);
    setTabChain({FormationList, FormationNationality, FormationName, FormationCost, FormationYear, SideRadio[0],
                 SideRadio[1], SideRadio[2], FlavorText, CleanFormButton, DeleteFigButton1, UpdateFigButton1,
                 NewFigButton1, FormationArmyPopup, FormationFigureList, DeleteFigButton11, FormationLineList, FormPlus,
                 FormPlus1});
    ActiveStateCheck();
}

// Runs at each visit, so changes made to the catalog elsewhere show up. The reload deselects the
// formation and drops line changes not yet stored, while the typed fields stay.
void FormationsPage::TabSelected() {
    RepopulateFormationList();
    PopulateFormationArmyPopup();
    ActiveStateCheck();
}

// Unlike updateEnabling, this also switches the pop-up and the two lists on the right, so it is
// the one to call when the formation selection may have changed; updateEnabling is enough after
// choosing a figure or a line.
void FormationsPage::ActiveStateCheck() {
    const bool formation = selectedRow(FormationList) >= 0;
    for (QWidget *w : {static_cast<QWidget *>(FormationArmyPopup), static_cast<QWidget *>(FormationFigureList),
                       static_cast<QWidget *>(FormationLineList)})
        w->setEnabled(formation);
    updateEnabling();
}

// Besides a formation, the move button needs a selected figure, and the plus and minus buttons
// need a selected line. Saving as new and starting a new form are left out because they need no
// formation.
void FormationsPage::updateEnabling() {
    const bool formation = selectedRow(FormationList) >= 0;
    UpdateFigButton1->setEnabled(formation);
    DeleteFigButton1->setEnabled(formation);
    DeleteFigButton11->setEnabled(formation && selectedRow(FormationFigureList) >= 0);
    const bool line = formation && selectedRow(FormationLineList) >= 0;
    FormPlus->setEnabled(line);
    FormPlus1->setEnabled(line);
}

// Lists --------------------------------------------------------------------

void FormationsPage::RepopulateFormationList() {
    mFormations->setRows(catalog::RulesLists::formations(mWindow.catalog()));
    // No formation is selected now, so the lines belong to none.
    mLines->clearRows();
    ActiveStateCheck();
}

void FormationsPage::PopulateFormationArmyPopup() {
    // Keeps clear, addItem and setCurrentIndex from firing the pop-up's handler, which would query
    // figures while the pop-up is half filled. The direct call below loads the first army's
    // figures once instead.
    const QSignalBlocker quiet(FormationArmyPopup);
    FormationArmyPopup->clear();
    for (const catalog::ArmyRow &a : catalog::CatalogLists::armies(mWindow.catalog()))
        FormationArmyPopup->addItem(a.label(), a.id);
    FormationArmyPopup->setCurrentIndex(FormationArmyPopup->count() > 0 ? 0 : -1);
    if (FormationArmyPopup->count() > 0)
        PopulateFormationFigureList(FormationArmyPopup->itemData(0).toLongLong());
    else
        mFigures->clearRows();
}

void FormationsPage::PopulateFormationFigureList(qint64 armyId) {
    mFigures->setRows(catalog::RulesLists::armyFigures(mWindow.catalog(), armyId));
    FormationFigureList->scrollToTop();
}

// Replaces the working copy with the stored lines: additions and counts not yet stored with Update
// are lost.
void FormationsPage::PopulateFormationLineList(qint64 formationId) {
    mLines->setRows(catalog::RulesLists::formationLines(mWindow.catalog(), formationId));
}

void FormationsPage::setSide(int side) {
    // SideRadio has three entries, so this check guards the index as well. A side of 3, say,
    // leaves both the checked button and mSideID as they were.
    if (side < 0 || side > 2)
        return;
    mSideID = side;
    SideRadio[side]->setChecked(true);
}

void FormationsPage::FormationList_Change() {
    // Comes before the early return, so that deselecting also disables the right side.
    ActiveStateCheck();
    const int row = selectedRow(FormationList);
    if (row < 0)
        return;
    const catalog::FormationRow &f = mFormations->rowAt(row);
    FormationNationality->setText(f.nationality);
    FormationName->setText(f.name);
    FormationCost->setText(QString::number(f.cost));
    FlavorText->setPlainText(f.flavorText);
    FormationYear->setText(QString::number(f.year));
    setSide(f.side);
    PopulateFormationLineList(f.id);
}

// The working copy ---------------------------------------------------------

void FormationsPage::DoMoveToFormation() {
    // Both selections are checked here too, because a double click or Return arrives without
    // passing the button that updateEnabling switches.
    const int row = selectedRow(FormationFigureList);
    if (row < 0 || selectedRow(FormationList) < 0)
        return;
    const catalog::FormationFigureRow &figure = mFigures->rowAt(row);
    mLines->addFigure(figure.figureId, figure.name);
}

void FormationsPage::FormationAddOne() {
    mLines->addOne(selectedRow(FormationLineList));
}

void FormationsPage::FormationRemoveOne() {
    mLines->removeOne(selectedRow(FormationLineList));
}

// The side is not reset, so the next formation starts with the side chosen last.
void FormationsPage::CleanForm() {
    for (QLineEdit *f : {FormationCost, FormationName, FormationNationality, FormationYear})
        f->clear();
    FlavorText->clear();
    mLines->clearRows();
    // The selectionChanged sent from here runs FormationList_Change, which returns when it finds
    // no row, so the emptied fields stay empty.
    FormationList->clearSelection();
    // Clearing the selection leaves the current index behind; without this the keyboard would
    // still start from the old row.
    FormationList->setCurrentIndex({});
    ActiveStateCheck();
}

// Saving -------------------------------------------------------------------

Edits::FormationInput FormationsPage::gatherInput() const {
    // The braces fill FormationInput by position, so the order must follow its declaration. Cost
    // and year go as text for FormationEdits to check.
    return {FormationNationality->text(), FormationName->text(),     FormationCost->text(),
            FormationYear->text(),        FlavorText->toPlainText(), mSideID};
}

bool FormationsPage::reported(const EditResult &result, bool beepOnRefusal) {
    if (result.ok())
        return true;
    // A refusal without a message is shown by moving the focus; one with a message, like a
    // failure, goes to the alert below.
    if (result.refused() && result.message.isEmpty()) {
        if (beepOnRefusal)
            mWindow.app().interaction().beep();
        switch (Edits::Field(result.field)) {
        case Edits::Field::Nationality: FormationNationality->setFocus(); break;
        case Edits::Field::Name: FormationName->setFocus(); break;
        case Edits::Field::Cost: FormationCost->setFocus(); break;
        case Edits::Field::Year: FormationYear->setFocus(); break;
        default: break;
        }
        return false;
    }
    mWindow.ShowErrorAlert(result.failed() ? result.error.message : result.message);
    return false;
}

void FormationsPage::reloadAndSelect(qint64 id) {
    RepopulateFormationList();
    // The reload may put the formation at another row, so it is found again by id. Selecting it
    // runs FormationList_Change, which shows the values as stored.
    const int row = mFormations->findRow([id](const catalog::FormationRow &f) { return f.id == id; });
    if (row >= 0)
        selectRow(FormationList, row);
}

void FormationsPage::DoSaveNewFormation() {
    // The lines are not passed, since figures can be moved only into a formation that is already
    // listed. After the save the new entry is selected, ready to receive lines that Update then
    // stores.
    const EditResult saved = Edits::saveNew(mWindow.catalog(), gatherInput());
    if (reported(saved, true))
        reloadAndSelect(saved.id);
}

void FormationsPage::DoFormationUpdate() {
    const int row = selectedRow(FormationList);
    if (row < 0)
        return;
    // Copied before the update, because reloadAndSelect replaces the rows and the row number may
    // then belong to another formation.
    const qint64 id = mFormations->rowAt(row).id;
    const EditResult updated = Edits::update(mWindow.catalog(), id, gatherInput(), mLines->rows());
    // Only a year out of range beeps here; the other checks move the focus.
    if (reported(updated, Edits::Field(updated.field) == Edits::Field::Year))
        reloadAndSelect(id);
}

void FormationsPage::DeleteFigButton1_Action() {
    if (selectedRow(FormationList) < 0)
        return;
    if (mWindow.app().interaction().confirm(
            &mWindow, QStringLiteral("Deletion Warning!"), QStringLiteral("Are you sure?"),
            QStringLiteral("Deleting this formation cannot be undone."), QStringLiteral("Delete formation")))
        DoDeleteFormation();
}

void FormationsPage::DoDeleteFormation() {
    // Looks the row up itself and asks nothing, as it can be called without going through
    // DeleteFigButton1_Action.
    const int row = selectedRow(FormationList);
    if (row < 0)
        return;
    const EditResult removed = Edits::remove(mWindow.catalog(), mFormations->rowAt(row).id);
    // Stopping here keeps the list in step with the catalog: the row goes only once its formation
    // is deleted there.
    if (!removed.ok()) {
        mWindow.app().interaction().reportFailure(&mWindow, QStringLiteral("The formation was not deleted."),
                                                  removed.error);
        return;
    }
    removeDeletedRow(FormationList, mFormations, row);
    mLines->clearRows();
    ActiveStateCheck();
}

} // namespace zorv::gui
