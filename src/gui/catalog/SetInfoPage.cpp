/*
 * Fills three boxes side by side: sets, unit types and an ArmyGroup. In the first two, selecting a
 * row copies it into the fields below the list, and the buttons hand those fields to SetInfoEdits,
 * which works on the window's catalog. A list row stands for a catalog row only through
 * rowAt(row).id, so each list is read again after a successful save or update, and loses its row
 * only after a successful delete. Saves and updates report trouble through reported(); the two
 * deletes show their own messages.
 */
#include "SetInfoPage.h"

#include "ArmyGroup.h"
#include "CatalogWidgets.h"
#include "FigureWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/SetInfoEdits.h"
#include "store/CatalogIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>

namespace zorv::gui {

using namespace CatalogWidgets;
using catalog::EditResult;
namespace Edits = catalog::SetInfoEdits;

// The models come first because the lists are built on them, and the signals are connected once
// all widgets exist, since the handlers touch fields and buttons of both boxes.
SetInfoPage::SetInfoPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("SetInfoPage"));
    mSets = new catalog::SetListModel(QStringLiteral("Current Sets"), this);
    mTypes = new catalog::TypeListModel(QStringLiteral("Unit Types"), this);

    auto *sets = named(new QGroupBox(QStringLiteral("Sets:"), this), "SetsGroup");
    SetList = list(sets, "SetList", mSets);
    SetNameEdit = Latin1Mark::attach(field(sets, "SetNameEdit", 64));
    SetCountEdit = digitsField(sets, "SetCountEdit", 3, 60);
    SetNumber = digitsField(sets, "SetNumber", 3, 60);
    NonOfficialSetCheck = named(new QCheckBox(QStringLiteral("Non official Set"), sets), "NonOfficialSetCheck");
    BevelButton2 = button(sets, "BevelButton2", QStringLiteral("Save as new"), "Save as new set");
    BevelButton3 = button(sets, "BevelButton3", QStringLiteral("Update"), "Update set");
    BevelButton1 = button(sets, "BevelButton1", QStringLiteral("Delete"), "Delete set");
    auto *setGrid = new QGridLayout(sets);
    setGrid->addWidget(SetList, 0, 0, 1, 3);
    setGrid->addWidget(label(QStringLiteral("Set name:"), SetNameEdit, sets), 1, 0);
    setGrid->addWidget(SetNameEdit, 1, 1, 1, 2);
    setGrid->addWidget(label(QStringLiteral("Item count:"), SetCountEdit, sets), 2, 0);
    setGrid->addWidget(SetCountEdit, 2, 1);
    setGrid->addWidget(label(QStringLiteral("Set number:"), SetNumber, sets), 3, 0);
    setGrid->addWidget(SetNumber, 3, 1);
    setGrid->addWidget(NonOfficialSetCheck, 4, 0, 1, 3);
    auto *setButtons = new QHBoxLayout;
    for (QPushButton *b : {BevelButton2, BevelButton3, BevelButton1})
        setButtons->addWidget(b);
    setGrid->addLayout(setButtons, 5, 0, 1, 3);
    setGrid->setRowStretch(0, 1);

    auto *types = named(new QGroupBox(QStringLiteral("Unit Types:"), this), "TypesGroup");
    TypeList = list(types, "TypeList", mTypes);
    TypeNameEdit = Latin1Mark::attach(field(types, "TypeNameEdit", 64));
    NonOfficialTypeCheck = named(new QCheckBox(QStringLiteral("Non Official Type"), types), "NonOfficialTypeCheck");
    BevelButton5 = button(types, "BevelButton5", QStringLiteral("Save as new"), "Save as new unit type");
    BevelButton6 = button(types, "BevelButton6", QStringLiteral("Update"), "Update unit type");
    BevelButton4 = button(types, "BevelButton4", QStringLiteral("Delete"), "Delete unit type");
    auto *typeGrid = new QGridLayout(types);
    typeGrid->addWidget(TypeList, 0, 0, 1, 2);
    typeGrid->addWidget(label(QStringLiteral("Unit Type:"), TypeNameEdit, types), 1, 0);
    typeGrid->addWidget(TypeNameEdit, 1, 1);
    typeGrid->addWidget(NonOfficialTypeCheck, 2, 0, 1, 2);
    auto *typeButtons = new QHBoxLayout;
    for (QPushButton *b : {BevelButton5, BevelButton6, BevelButton4})
        typeButtons->addWidget(b);
    typeGrid->addLayout(typeButtons, 3, 0, 1, 2);
    typeGrid->setRowStretch(0, 1);

    mArmies = new ArmyGroup(window, this);

    auto *page = new QHBoxLayout(this);
    page->addWidget(sets, 1);
    page->addWidget(types, 1);
    page->addWidget(mArmies, 1);

    // A view gets a new selection model when setModel is called, so these connections hold only
    // while each list keeps the model it was built with.
    connect(SetList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SetInfoPage::SetList_Change);
    connect(TypeList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SetInfoPage::TypeList_Change);
    connect(BevelButton2, &QPushButton::clicked, this, &SetInfoPage::SaveSetAsNew);
    connect(BevelButton3, &QPushButton::clicked, this, &SetInfoPage::UpdateSet);
    connect(BevelButton1, &QPushButton::clicked, this, &SetInfoPage::DeleteSet);
    connect(BevelButton5, &QPushButton::clicked, this, &SetInfoPage::SaveTypeAsNew);
    connect(BevelButton6, &QPushButton::clicked, this, &SetInfoPage::UpdateType);
    connect(BevelButton4, &QPushButton::clicked, this, &SetInfoPage::DeleteType);
    // A model reset clears the selection without emitting selectionChanged, so the selection
    // handlers alone could leave Update and Delete enabled with no row behind them. The casts give
    // the two different model classes one common type for the loop.
    for (QAbstractItemModel *m :
         {static_cast<QAbstractItemModel *>(mSets), static_cast<QAbstractItemModel *>(mTypes)}) {
        connect(m, &QAbstractItemModel::modelReset, this, &SetInfoPage::updateEnabling);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &SetInfoPage::updateEnabling);
    }
    // The three boxes from left to right, each from the top.
    setTabChain({SetList, SetNameEdit, SetCountEdit, SetNumber, NonOfficialSetCheck, BevelButton2, BevelButton3,
                 BevelButton1, TypeList, TypeNameEdit, NonOfficialTypeCheck, BevelButton5, BevelButton6, BevelButton4,
                 mArmies->firstControl()});
    // Only the unit types are loaded here; the sets wait for TabSelected or another call of
    // RepopulateSetList. The enabling is then set once by hand, so Update and Delete start out
    // disabled while nothing is selected.
    RepopulateTypeList();
    updateEnabling();
}

// Each box is ticked after its list is reloaded. SetList_Change and TypeList_Change also set these
// boxes from the selected row, so ticking last makes "non official" the state that the next "Save
// as new" starts from.
void SetInfoPage::TabSelected() {
    RepopulateSetList();
    NonOfficialSetCheck->setChecked(true);
    RepopulateTypeList();
    NonOfficialTypeCheck->setChecked(true);
    mArmies->RepopulateArmyList();
    mArmies->tickNonOfficial();
}

// The rows on show carry ids from the former catalog, so all three lists are read again. Unlike
// TabSelected, this leaves the "non official" boxes alone.
void SetInfoPage::CatalogReplaced() {
    RepopulateSetList();
    RepopulateTypeList();
    mArmies->RepopulateArmyList();
}

// Gives the first selected row, or -1 when there is none. Callers must test for a negative value
// before passing it to rowAt.
int SetInfoPage::selectedRow(const QTreeView *list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Update and Delete need a row to take an id from. "Save as new" works from the fields alone, so
// its buttons are not touched here.
void SetInfoPage::updateEnabling() {
    const bool set = selectedRow(SetList) >= 0, type = selectedRow(TypeList) >= 0;
    BevelButton3->setEnabled(set);
    BevelButton1->setEnabled(set);
    BevelButton6->setEnabled(type);
    BevelButton4->setEnabled(type);
}

// Puts the focus on the field the edit objected to, then shows the reason: for a failed edit the
// database error's message, for a refused one the result's own. A result whose field is SetCount,
// for example, leaves the user in the item count. Fields without a case here leave the focus where
// it is.
bool SetInfoPage::reported(const EditResult &result) {
    if (result.ok())
        return true;
    switch (Edits::Field(result.field)) {
    case Edits::Field::SetName: SetNameEdit->setFocus(); break;
    case Edits::Field::SetCount: SetCountEdit->setFocus(); break;
    case Edits::Field::SetNumber: SetNumber->setFocus(); break;
    case Edits::Field::TypeName: TypeNameEdit->setFocus(); break;
    default: break;
    }
    mWindow.ShowErrorAlert(result.failed() ? result.error.message : result.message);
    return false;
}

// Sets ---------------------------------------------------------------------

void SetInfoPage::RepopulateSetList() {
    mSets->setRows(catalog::CatalogLists::sets(mWindow.catalog()));
}

// Losing the selection does not clear the fields: what they hold stays and can still be saved as a
// new set.
void SetInfoPage::SetList_Change() {
    updateEnabling();
    const int row = selectedRow(SetList);
    if (row < 0)
        return;
    const catalog::SetRow &set = mSets->rowAt(row);
    SetNameEdit->setText(set.name);
    SetCountEdit->setText(QString::number(set.count));
    SetNumber->setText(QString::number(set.number));
    // The official state is not stored in a column read here but follows from the id: an official
    // id unticks the box, any other ticks it.
    NonOfficialSetCheck->setChecked(!store::isOfficialId(set.id));
}

// Needs no selection. The box says "non official" while the last member of SetInput asks for an
// official row, hence the negation: a ticked box passes false. Count and number go over as text,
// just as typed.
void SetInfoPage::SaveSetAsNew() {
    const Edits::SetInput in{SetNameEdit->text(), SetCountEdit->text(), SetNumber->text(),
                             !NonOfficialSetCheck->isChecked()};
    if (reported(Edits::saveSet(mWindow.catalog(), in)))
        RepopulateSetList();
}

// Writes the fields to the selected set under its existing id. The last member is a fixed false,
// so ticking or unticking the box has no influence on an update.
void SetInfoPage::UpdateSet() {
    const int row = selectedRow(SetList);
    if (row < 0)
        return;
    const Edits::SetInput in{SetNameEdit->text(), SetCountEdit->text(), SetNumber->text(), false};
    if (reported(Edits::updateSet(mWindow.catalog(), mSets->rowAt(row).id, in)))
        RepopulateSetList();
}

// An empty set goes without a question. One with figures beeps and asks first, because its figures
// are deleted with it, and declining leaves everything as it was.
void SetInfoPage::DeleteSet() {
    const int row = selectedRow(SetList);
    if (row < 0)
        return;
    const qint64 id = mSets->rowAt(row).id;
    Interaction &ui = mWindow.app().interaction();
    if (Edits::figuresInSet(mWindow.catalog(), id) > 0) {
        ui.beep();
        if (!ui.confirm(&mWindow, QString(), QStringLiteral("This Set is not empty."),
                        QStringLiteral("Deleting this set will delete all it's member units as well."),
                        QStringLiteral("Delete")))
            return;
    }
    const EditResult removed = Edits::deleteSet(mWindow.catalog(), id);
    if (!removed.ok()) {
        ui.reportFailure(&mWindow, QStringLiteral("The set was not deleted."), removed.error);
        return;
    }
    // Reached only once the catalog has dropped the set, so after a failure the row is still
    // listed.
    removeDeletedRow(SetList, mSets, row);
}

// Unit types ---------------------------------------------------------------

void SetInfoPage::RepopulateTypeList() {
    mTypes->setRows(catalog::CatalogLists::types(mWindow.catalog()));
}

// Works as SetList_Change does: with no row selected, the name and the box keep their contents.
void SetInfoPage::TypeList_Change() {
    updateEnabling();
    const int row = selectedRow(TypeList);
    if (row < 0)
        return;
    TypeNameEdit->setText(mTypes->rowAt(row).name);
    NonOfficialTypeCheck->setChecked(!store::isOfficialId(mTypes->rowAt(row).id));
}

void SetInfoPage::SaveTypeAsNew() {
    if (reported(Edits::saveType(mWindow.catalog(), TypeNameEdit->text(), !NonOfficialTypeCheck->isChecked())))
        RepopulateTypeList();
}

// The row test stands first in the condition, so rowAt is never called with -1. Only the name is
// passed on; as with sets, the box plays no part in an update.
void SetInfoPage::UpdateType() {
    const int row = selectedRow(TypeList);
    if (row >= 0 && reported(Edits::updateType(mWindow.catalog(), mTypes->rowAt(row).id, TypeNameEdit->text())))
        RepopulateTypeList();
}

// There is no question beforehand, because deleteType can refuse, as it does for a type still in
// use. A refusal is told as plain information and a database failure as an error; both return
// early and keep the row in the list.
void SetInfoPage::DeleteType() {
    const int row = selectedRow(TypeList);
    if (row < 0)
        return;
    const EditResult removed = Edits::deleteType(mWindow.catalog(), mTypes->rowAt(row).id);
    Interaction &ui = mWindow.app().interaction();
    if (removed.refused()) {
        ui.beep();
        ui.inform(&mWindow, removed.message);
        return;
    }
    if (removed.failed()) {
        ui.reportFailure(&mWindow, QStringLiteral("The unit type was not deleted."), removed.error);
        return;
    }
    removeDeletedRow(TypeList, mTypes, row);
}

} // namespace zorv::gui
