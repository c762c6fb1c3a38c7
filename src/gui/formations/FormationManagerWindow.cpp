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

namespace zorv::gui {

namespace Store = formations::FormationSetStore;
namespace W = BuilderWidgets;
using formations::FormationStock;

FormationManagerWindow *FormationManagerWindow::OpenNew(PlayerDBWindow &owner) {
    auto *w = owner.childWindows().add(new FormationManagerWindow(owner));
    w->show();
    return w;
}

FormationManagerWindow *FormationManagerWindow::OpenForEdit(PlayerDBWindow &owner, qint64 setId) {
    auto *w = new FormationManagerWindow(owner);
    if (!w->SetEditMode(setId)) {
        delete w;
        return nullptr;
    }
    owner.childWindows().add(w);
    w->show();
    return w;
}

FormationManagerWindow::FormationManagerWindow(PlayerDBWindow &owner)
    : QMainWindow(&owner, Qt::Window), mParent(owner), mApp(owner.app()), mDB(owner.GetDatabase()),
      mLease(owner.OpenedBattleManager()), mArmies(new battlesets::ArmyListModel(this)),
      mUnits(new formations::UnitStockModel(this)), mFormations(new formations::FormationTreeModel(this)),
      mBuilt(new formations::BuiltListModel(this)) {
    setObjectName(QStringLiteral("FormationManagerWindow"));
    setWindowTitle(QStringLiteral("Formationset Manager Window"));
    setAttribute(Qt::WA_DeleteOnClose);
    mArmies->setLogoCache(&mApp.LogoCache());
    buildWindow();
    mApp.installMenuBar(this);
    RepopArmyList();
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

    connect(mDesignation, &SetDesignationPage::sideChosen, this, [this] { RepopArmyList(); });
    connect(mDesignation, &SetDesignationPage::yearChosen, this, [this](int year) { mSelectedYear = year; });
    connect(mDesignation->LoadUnitsButton, &QPushButton::clicked, this, [this] {
        LoadUnitsList();
        LoadFormationsList();
    });
    connect(SaveTheSetButton, &QPushButton::clicked, this, &FormationManagerWindow::DoSaveFormation);

    auto selectedRow = [](QTreeView *list) {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? QModelIndex() : rows.first();
    };
    connect(mOrder->UseFormButton, &QPushButton::clicked, this,
            [this, selectedRow] { DoAddFormation(selectedRow(mOrder->FormList)); });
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
    connect(mOrder->CardShowOne, &QPushButton::clicked, this, [this, selectedRow] {
        if (const auto *line = mFormations->lineAt(selectedRow(mOrder->FormList)))
            ShowCard(line->figureId);
    });
    connect(mOrder->CardShowTwo, &QPushButton::clicked, this, [this, selectedRow] {
        if (const QModelIndex row = selectedRow(mOrder->UnitList); row.isValid())
            ShowCard(mUnits->rowAt(row.row()).unit.figureId);
    });
}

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

formations::FormationLimits FormationManagerWindow::readLimits() {
    const auto limits =
        formations::FormationLimits::fromFields(mDesignation->PointsLimit->text(), mDesignation->UnitsLimit->text());
    mStartPoint = limits.points;
    mUnitLimit = limits.units;
    return limits;
}

bool FormationManagerWindow::refused(FormationStock::AddResult result) {
    switch (result) {
    case FormationStock::AddResult::Added: return false;
    case FormationStock::AddResult::PointsLimit:
        mOrder->paintBoxes(true, false);
        if (!mQuiet)
            mApp.interaction().beep();
        return true;
    case FormationStock::AddResult::UnitsLimit:
        mOrder->paintBoxes(false, true);
        if (!mQuiet)
            mApp.interaction().beep();
        return true;
    case FormationStock::AddResult::OutOfFigures:
        if (!mQuiet)
            mApp.interaction().inform(this, QStringLiteral("Out of figures.. Sorry!"));
        return true;
    }
    return true;
}

void FormationManagerWindow::entryAdded() {
    mBuilt->appendRow(mStock.entries().last());
    mUnits->refreshAmounts(mStock);
    mOrder->setTotals(mStock.mBuildCost, mStock.mUnitCount);
}

bool FormationManagerWindow::DoAddFormation(const QModelIndex &formationRow) {
    const formations::Formation *f = mFormations->formationAt(formationRow.siblingAtColumn(0));
    if (!f)
        return false;
    const auto limits = readLimits();
    mOrder->paintBoxes(false, false);
    if (refused(mStock.DoAddFormation(*f, Store::FormationDemand(mApp.Figures(), f->id), limits)))
        return false;
    entryAdded();
    return true;
}

bool FormationManagerWindow::DoAddUnit(int unitRow) {
    if (unitRow < 0 || unitRow >= mUnits->rowCount())
        return false;
    const auto limits = readLimits();
    mOrder->paintBoxes(false, false);
    if (refused(mStock.DoAddUnit(mUnits->rowAt(unitRow).unit.unitId, limits)))
        return false;
    entryAdded();
    return true;
}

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

bool FormationManagerWindow::DoSaveFormation() {
    if (mDesignation->BattleNameEdit->text().trimmed().isEmpty()) {
        mApp.interaction().beep();
        BattleSetError(QStringLiteral("No name has been given to the Formation."));
        tabber->SelectTab(DesignationTab);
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
    header.activeArmies = mEditMode ? mActiveList : battlesets::JoinIds(mArmies->checkedIds());
    // The list's order is the order the entries are saved in.
    const battlesets::SaveResult saved =
        Store::SaveFormationSet(mDB, header, mBuilt->rows(), mEditMode ? mSavedFormationID : 0);
    if (!saved.ok()) {
        mApp.interaction().reportFailure(this, QStringLiteral("An Error Occured while saving"), saved.error);
        return false;
    }
    mParent.ReloadFormationsList();
    close();
    return true;
}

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
    mDesignation->setSide(stored->header.isAxis ? 0 : 1);
    RepopArmyList();
    mTactics = stored->header.tactics;
    mDesignation->TacticsEdit->setPlainText(mTactics);
    mQuiet = true;
    LoadFormationsList();
    LoadUnitsList();
    for (const Store::StoredEntry &e : stored->entries) {
        if (e.isFormation) {
            if (const QModelIndex row = mFormations->indexOfFormation(e.formationId); row.isValid())
                DoAddFormation(row);
        } else if (const int row = mUnits->rowOfUnit(e.unitId); row >= 0) {
            DoAddUnit(row);
        }
    }
    mQuiet = false;
    mOrder->paintBoxes(false, false);
    return true;
}

} // namespace zorv::gui
