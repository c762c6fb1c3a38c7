/*
 * Runs a window that builds a set out of whole formations and single units. The first page gives
 * side, year, armies and limits, and the second offers the pieces and shows the set so far. mStock
 * decides whether an add is accepted and keeps the entries and totals; the built list, the unit
 * amounts and the totals are updated after it, so the stock must change first. Saving writes the
 * rows of the built list and closes the window. Editing refills the same stock from a stored set
 * before the window is shown.
 */
#include "FormationManagerWindow.h"

#include "FormationOrderPage.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "battlesets/ArmyListModel.h"
#include "battlesets/BattleSetStore.h"
#include "battlesets/BuilderWidgets.h"
#include "battlesets/SetDesignationPage.h"
#include "collection/PlayerDBWindow.h"
#include "common/ListRoles.h"
#include "formations/BuiltListModel.h"
#include "formations/FormationSetStore.h"
#include "formations/FormationTreeModel.h"
#include "formations/UnitStockModel.h"
#include "widgets/MilTab.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::gui {

namespace Store = formations::FormationSetStore;
namespace W = BuilderWidgets;
using formations::FormationStock;

FormationManagerWindow *FormationManagerWindow::OpenNew(PlayerDBWindow &owner) {
    auto *w = owner.childWindows().add(new FormationManagerWindow(owner));
    w->show();
    return w;
}

// The window joins the owner's child windows only after the set has loaded, so a failed load can
// simply delete it. The left-out message waits until after show(), so that it appears over a
// visible window.
FormationManagerWindow *FormationManagerWindow::OpenForEdit(PlayerDBWindow &owner, qint64 setId) {
    auto *w = new FormationManagerWindow(owner);
    if (!w->SetEditMode(setId)) {
        delete w;
        return nullptr;
    }
    owner.childWindows().add(w);
    w->show();
    w->tellLeftOut();
    return w;
}

// The models are made in the initializer list because buildWindow() hands them to the pages.
// RepopArmyList() and refreshFits() come last because both read the side from the designation
// page, which buildWindow() creates.
FormationManagerWindow::FormationManagerWindow(PlayerDBWindow &owner)
    : QMainWindow(&owner, Qt::Window), mParent(owner), mApp(owner.app()), mDB(owner.GetDatabase()),
      mLease(owner.OpenedBattleManager()), mArmies(new battlesets::ArmyListModel(this)),
      mUnits(new formations::UnitStockModel(this)), mFormations(new formations::FormationTreeModel(this)),
      mBuilt(new formations::BuiltListModel(this)) {
    setObjectName(QStringLiteral("FormationManagerWindow"));
    setWindowTitle(QStringLiteral("Formationset Manager Window"));
    // The window frees itself when closed, so a pointer returned by OpenNew() or OpenForEdit()
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    mArmies->setLogoCache(&mApp.LogoCache());
    buildWindow();
    mApp.installMenuBar(this);
    RepopArmyList();
    refreshFits();
}

FormationManagerWindow::~FormationManagerWindow() = default;

void FormationManagerWindow::buildWindow() {
    resize(900, 640);
    setMinimumSize(760, 520);
    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 4, 0, 6);
    tabber = new MilTab(central);
    tabber->setObjectName(QStringLiteral("tabber"));
    tabber->setAccessibleName(QStringLiteral("Builder pages"));
    tabber->AddTab(QStringLiteral("Designation"));
    tabber->AddTab(QStringLiteral("Order of Battle"));
    tabber->setFlipPlayer([this] { mApp.PlayFlip(); });
    connect(tabber, &MilTab::TabSelected, this, &FormationManagerWindow::tabber_TabSelected);
    pager = new QStackedWidget(central);
    pager->setObjectName(QStringLiteral("pager"));
    mDesignation =
        new SetDesignationPage({QStringLiteral("Formationset Name:"), QStringLiteral("Formationset tactics:"),
                                QStringLiteral("Load Units and Formations  List")},
                               pager);
    mDesignation->ArmyList->setModel(mArmies);
    mOrder = new FormationOrderPage(mFormations, mUnits, mBuilt, pager);
    pager->addWidget(mDesignation);
    pager->addWidget(mOrder);
    SaveTheSetButton = W::button(central, "SaveTheSetButton", QStringLiteral("Save Formationset"));
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addStretch(1);
    bottom->addWidget(SaveTheSetButton);
    box->addWidget(tabber);
    box->addWidget(pager, 1);
    box->addLayout(bottom);
    setCentralWidget(central);

    // A new side changes which armies are listed and which entries fit. The formation list is left
    // as it is until the load button is pressed.
    connect(mDesignation, &SetDesignationPage::sideChosen, this, [this] {
        RepopArmyList();
        refreshFits();
    });
    // A new year only re-marks the entries of the set at once. The units follow when the order tab
    // is next selected or the load button is pressed, the formations only with the button.
    connect(mDesignation, &SetDesignationPage::yearChosen, this, [this](int year) {
        mSelectedYear = year;
        refreshFits();
    });
    connect(mDesignation->LoadUnitsButton, &QPushButton::clicked, this, [this] {
        LoadUnitsList();
        LoadFormationsList();
    });
    connect(SaveTheSetButton, &QPushButton::clicked, this, &FormationManagerWindow::DoSaveFormation);

    // Gives an invalid index when nothing is selected, so users of the row number test isValid()
    // first. The slots below capture the lambda by value because it is a local that is gone when
    // buildWindow() returns.
    auto selectedRow = [](QTreeView *list) {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? QModelIndex() : rows.first();
    };
    connect(mOrder->UseFormButton, &QPushButton::clicked, this,
            [this, selectedRow] { DoAddFormation(selectedRow(mOrder->FormList)); });
    // A double click can land in any column, while a formation is looked up through column 0. Rows
    // that are no formation, such as the figure lines beneath one, are ignored.
    connect(mOrder->FormList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (mFormations->formationAt(index.siblingAtColumn(0)))
            DoAddFormation(index);
    });
    connect(mOrder->AddFromUnits, &QPushButton::clicked, this, [this, selectedRow] {
        if (const QModelIndex row = selectedRow(mOrder->UnitList); row.isValid())
            DoAddUnit(row.row());
    });
    connect(mOrder->UnitList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { DoAddUnit(index.row()); });
    connect(mOrder->UseFormButton1, &QPushButton::clicked, this, &FormationManagerWindow::DoDropEntry);
    // lineAt() gives null for a row that is not a figure line, and then no card is shown.
    connect(mOrder->CardShowOne, &QPushButton::clicked, this, [this, selectedRow] {
        if (const auto *line = mFormations->lineAt(selectedRow(mOrder->FormList)))
            ShowCard(line->figureId);
    });
    connect(mOrder->CardShowTwo, &QPushButton::clicked, this, [this, selectedRow] {
        if (const QModelIndex row = selectedRow(mOrder->UnitList); row.isValid())
            ShowCard(mUnits->rowAt(row.row()).unit.figureId);
    });
}

// Units are read again each time the order page is selected, so armies ticked or a year chosen on
// the first page take effect without the load button.
void FormationManagerWindow::tabber_TabSelected(int index) {
    pager->setCurrentIndex(index);
    if (index == OrderTab)
        LoadUnitsList();
}

void FormationManagerWindow::RepopArmyList() {
    mDesignation->ArmyList->setUpdatesEnabled(false);
    mArmies->setArmies(battlesets::BattleSetStore::ArmiesOfSide(mDB, mApp.Figures(), mDesignation->isAxis()));
    mDesignation->ArmyList->setUpdatesEnabled(true);
}

// The stock takes the units first because the model is then loaded from the stock. An empty result
// still replaces the old list and beeps, unless SetEditMode() has set mQuiet.
void FormationManagerWindow::LoadUnitsList() {
    const QList<formations::StockUnit> units = Store::StockUnits(mDB, mArmies->checkedIds(), mSelectedYear);
    mStock.setUnits(units);
    mUnits->load(mStock);
    if (units.isEmpty() && !mQuiet)
        mApp.interaction().beep();
}

void FormationManagerWindow::LoadFormationsList() {
    mFormations->setFormations(Store::Formations(mApp.Figures(), mDesignation->isAxis(), mSelectedYear));
}

// Reads the fields anew for each add, so a limit typed between two adds counts for the second. The
// public members keep the values last used.
formations::FormationLimits FormationManagerWindow::readLimits() {
    const auto limits =
        formations::FormationLimits::fromFields(mDesignation->PointsLimit->text(), mDesignation->UnitsLimit->text());
    mStartPoint = limits.points;
    mUnitLimit = limits.units;
    return limits;
}

// Turns the stock's answer into feedback and tells the caller whether to stop. Only Added gives
// false. A limit paints its own box, while running out of figures gives a message and leaves both
// boxes plain, as the callers cleared them beforehand.
bool FormationManagerWindow::refused(FormationStock::AddResult result, const formations::FormationLimits &limits) {
    switch (result) {
    case FormationStock::AddResult::Added: return false;
    case FormationStock::AddResult::PointsLimit:
        mOrder->paintBoxes(true, false, W::refusalText(true, limits.points, 0));
        mApp.interaction().beep();
        return true;
    case FormationStock::AddResult::UnitsLimit:
        mOrder->paintBoxes(false, true, W::refusalText(false, limits.units, 0));
        mApp.interaction().beep();
        return true;
    case FormationStock::AddResult::OutOfFigures:
        mApp.interaction().inform(this, QStringLiteral("Out of figures.. Sorry!"));
        return true;
    }
    return true;
}

void FormationManagerWindow::refreshFits() {
    mBuilt->setSetChoice(mSelectedYear, mDesignation->side());
}

void FormationManagerWindow::tellLeftOut() {
    if (mLeftOut.isEmpty())
        return;
    MessageRequest r;
    r.title = windowTitle();
    r.message = battlesets::LeftOut::message();
    r.explanation = mLeftOut.explanation();
    r.icon = MessageRequest::Icon::Warning;
    mApp.interaction().message(this, r);
}

// Call this only right after the stock has answered Added, since it takes the stock's last entry
// to be the new one. Appending that one row leaves the order of the other rows in the built list
// alone.
void FormationManagerWindow::entryAdded() {
    mBuilt->appendRow(mStock.entries().last());
    mUnits->refreshAmounts(mStock);
    mOrder->setTotals(mStock.mBuildCost, mStock.mUnitCount);
}

// The row may be given by any of its columns. A row that is no formation returns false with no
// beep and no repainting.
bool FormationManagerWindow::DoAddFormation(const QModelIndex &formationRow) {
    const formations::Formation *f = mFormations->formationAt(formationRow.siblingAtColumn(0));
    if (!f)
        return false;
    const auto limits = readLimits();
    // Clears the mark of an earlier refusal before trying, so a red box always belongs to the
    // latest attempt.
    mOrder->paintBoxes(false, false);
    if (refused(mStock.DoAddFormation(*f, Store::FormationDemand(mApp.Figures(), f->id), limits), limits))
        return false;
    entryAdded();
    return true;
}

// The range check also covers an invalid index, whose row is -1. The model row is translated to a
// unit id because the stock knows units by id, not by their place in a sortable list.
bool FormationManagerWindow::DoAddUnit(int unitRow) {
    if (unitRow < 0 || unitRow >= mUnits->rowCount())
        return false;
    const auto limits = readLimits();
    mOrder->paintBoxes(false, false);
    if (refused(mStock.DoAddUnit(mUnits->rowAt(unitRow).unit.unitId, limits), limits))
        return false;
    entryAdded();
    return true;
}

// The key links the list row to its stock entry, since sorting can give the two different orders.
// The row is removed only once the stock has dropped the entry, so list and stock stay in step. A
// drop also clears any refusal mark, because the totals it spoke of have changed.
void FormationManagerWindow::DoDropEntry() {
    const QModelIndexList rows = mOrder->BuiltList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    if (!mStock.DoDropEntry(mBuilt->rowAt(row).key))
        return;
    mBuilt->removeRowAt(row);
    mUnits->refreshAmounts(mStock);
    mOrder->setTotals(mStock.mBuildCost, mStock.mUnitCount);
    mOrder->paintBoxes(false, false);
}

void FormationManagerWindow::ShowCard(qint64 figureId) {
    mApp.ShowGlobalInspector(figureId);
}

void FormationManagerWindow::BattleSetError(const QString &text) {
    MessageRequest r;
    r.message = QStringLiteral("An Error Occured while saving");
    r.explanation = text;
    r.icon = MessageRequest::Icon::Warning;
    mApp.interaction().message(this, r);
}

// Checks the name first, then that the set has entries, and returns true only when the set was
// stored. On each failure the window stays open with its contents, so the user can correct them
// and try again.
bool FormationManagerWindow::DoSaveFormation() {
    // A name made only of blanks counts as missing, though an accepted name is stored as typed.
    if (mDesignation->BattleNameEdit->text().trimmed().isEmpty()) {
        mApp.interaction().beep();
        BattleSetError(QStringLiteral("No name has been given to the Formation."));
        tabber->SelectTab(DesignationTab);
        // The pager is switched directly as well, so the page is in front before its name field
        // takes the focus.
        pager->setCurrentIndex(DesignationTab);
        mDesignation->BattleNameEdit->setFocus();
        return false;
    }
    if (mBuilt->rowCount() == 0) {
        mApp.interaction().beep();
        BattleSetError(QStringLiteral("No Units have been selected for this Formation."));
        return false;
    }
    battlesets::SetHeader header;
    header.isAxis = mDesignation->isAxis();
    header.name = mDesignation->BattleNameEdit->text();
    header.tactics = mDesignation->TacticsEdit->toPlainText();
    header.value = mStock.mBuildCost;
    header.year = mSelectedYear;
    // An edited set keeps the army list it was stored with, whatever is ticked now. Only a new set
    // takes its armies from the ticks.
    header.activeArmies = mEditMode ? mActiveList : battlesets::JoinIds(mArmies->checkedIds());
    // The list's order is the order the entries are saved in.
    const battlesets::SaveResult saved =
        Store::SaveFormationSet(mDB, header, mBuilt->rows(), mEditMode ? mSavedFormationID : 0);
    if (!saved.ok()) {
        mApp.interaction().reportFailure(this, QStringLiteral("An Error Occured while saving"), saved.error);
        return false;
    }
    // The parent's list is reloaded before closing. Returning after close() works because
    // WA_DeleteOnClose deletes the window later, from the event loop.
    mParent.ReloadFormationsList();
    close();
    return true;
}

// Meant for a freshly built window, as it adds to mStock and mLeftOut without emptying them. A
// missing set returns false before any member has changed.
bool FormationManagerWindow::SetEditMode(qint64 setId) {
    const std::optional<Store::StoredFormationSet> stored = Store::LoadFormationSet(mDB, setId);
    if (!stored) {
        mApp.interaction().beep();
        return false;
    }
    mEditMode = true;
    mSavedFormationID = setId;
    mDesignation->BattleNameEdit->setText(stored->header.name);
    // A year the pop-up does not offer shows the nearest entry; the stored
    // year itself is used for loading and saving.
    mSelectedYear = stored->header.year;
    mDesignation->showYear(mSelectedYear);
    mActiveList = stored->header.activeArmies;
    // Side 0 is the Axis. The side must be set before RepopArmyList() and LoadFormationsList(),
    // which both ask the page for it.
    mDesignation->setSide(stored->header.isAxis ? 0 : 1);
    RepopArmyList();
    mTactics = stored->header.tactics;
    mDesignation->TacticsEdit->setPlainText(mTactics);
    // Both lists are loaded before the entries are restored, because LoadUnitsList() gives the
    // stock its units.
    mQuiet = true;
    LoadFormationsList();
    LoadUnitsList();
    mQuiet = false;
    // Every stored entry comes back as it was saved, also one from another year
    // or side (marked) and one the stock or the limits would refuse now; only a
    // unit whose collection row has gone or a formation the catalog no longer
    // has is left out, and the user is told which when the window opens.
    QList<qint64> unitIds, formationIds;
    // Sorts the ids by kind and keeps repeats: entries for unit 5, unit 5 and formation 2 give
    // unitIds 5, 5 and formationIds 2.
    for (const Store::StoredEntry &e : stored->entries)
        (e.isFormation ? formationIds : unitIds) << (e.isFormation ? e.formationId : e.unitId);
    const QList<formations::Formation> stockedFormations = Store::FormationsById(mApp.Figures(), formationIds);
    QList<qint64> figures;
    QHash<qint64, QList<QPair<qint64, int>>> demands;
    // Keeps each formation's demand of figures and amounts for the restore below, and gathers the
    // figures of all of them. A single collection query can then fetch both the single units and
    // the pieces the formations may draw on.
    for (const formations::Formation &f : stockedFormations) {
        demands.insert(f.id, Store::FormationDemand(mApp.Figures(), f.id));
        for (const auto &[figure, amount] : std::as_const(demands[f.id]))
            figures << figure;
    }
    const QList<formations::StockUnit> collection = Store::CollectionUnits(mDB, unitIds, figures);
    // Goes through the entries in stored order, so the stock, and the built list filled from it,
    // start out in the order that was saved.
    for (const Store::StoredEntry &e : stored->entries) {
        if (e.isFormation) {
            const auto f = std::find_if(stockedFormations.cbegin(), stockedFormations.cend(),
                                        [&e](const formations::Formation &x) { return x.id == e.formationId; });
            if (f == stockedFormations.cend())
                mLeftOut.formations << e.formationId;
            else
                mStock.RestoreFormation(*f, demands.value(f->id), collection);
        } else {
            const auto u = std::find_if(collection.cbegin(), collection.cend(),
                                        [&e](const formations::StockUnit &x) { return x.unitId == e.unitId; });
            // Missing units are counted by id. If unit 7 is gone and was stored three times, the
            // first entry appends {7, 1} and the next two raise it to {7, 3}.
            if (u == collection.cend()) {
                // A unit added n times is stored as n rows of one piece.
                auto seen = std::find_if(mLeftOut.units.begin(), mLeftOut.units.end(),
                                         [&e](const QPair<qint64, int> &x) { return x.first == e.unitId; });
                if (seen == mLeftOut.units.end())
                    mLeftOut.units.append({e.unitId, 1});
                else
                    ++seen->second;
            } else
                mStock.RestoreUnit(*u);
        }
    }
    mBuilt->setRows(mStock.entries());
    // The unit list was loaded before the entries were restored, so its amounts must be refreshed
    // to take them into account.
    mUnits->refreshAmounts(mStock);
    mOrder->setTotals(mStock.mBuildCost, mStock.mUnitCount);
    refreshFits();
    mOrder->paintBoxes(false, false);
    return true;
}

} // namespace zorv::gui
