/*
 * Runs the window in which a battle set is put together, edited or prepared from a scenario.
 * mLists holds the offered and the selected units; the models shared by both order pages show its
 * content, and ListSync brings them up to date along with the fit marks and totals, so a change to
 * mLists has to be followed by it. Dragging goes the other way: the selected model's order is
 * copied back into mLists by a timer and once more before a save. An edit or a scenario is loaded
 * before the window is registered and shown, because a failed load deletes it.
 */
#include "BattleManagerWindow.h"

#include "BattleHistoryPage.h"
#include "BattleStatCard.h"
#include "BuilderWidgets.h"
#include "OrderOfBattlePage.h"
#include "ReorderList.h"
#include "SetDesignationPage.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "battlesets/ArmyListModel.h"
#include "battlesets/AvailableUnitsModel.h"
#include "battlesets/BattleSetStore.h"
#include "battlesets/ScenarioBattleSet.h"
#include "battlesets/SelectedUnitsModel.h"
#include "cards/SAListManager.h"
#include "collection/PlayerDBWindow.h"
#include "collection/StatShowWindow.h"
#include "widgets/MilTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

namespace Store = battlesets::BattleSetStore;
namespace W = BuilderWidgets;
namespace SB = battlesets::ScenarioBattleSet;

// Nothing has to be loaded here that could fail, so the window is registered at once and the
// result is not null.
BattleManagerWindow *BattleManagerWindow::OpenNew(PlayerDBWindow &owner) {
    auto *w = owner.childWindows().add(new BattleManagerWindow(owner));
    w->show();
    return w;
}

BattleManagerWindow *BattleManagerWindow::OpenForEdit(PlayerDBWindow &owner, qint64 setId) {
    auto *w = new BattleManagerWindow(owner);
    if (!w->SetEditMode(setId)) {
        // The window has not been registered or shown yet, so a plain delete is enough and no
        // child window entry has to be undone.
        delete w;
        return nullptr;
    }
    owner.childWindows().add(w);
    w->show();
    // Told after show(), so that the message appears over a builder the user can already see.
    w->tellLeftOut();
    return w;
}

BattleManagerWindow *BattleManagerWindow::OpenForScenario(PlayerDBWindow &owner, qint64 scenarioId, int side) {
    auto *w = new BattleManagerWindow(owner);
    if (!w->SetupForScenario(scenarioId, side)) {
        delete w;
        return nullptr;
    }
    owner.childWindows().add(w);
    w->show();
    return w;
}

BattleManagerWindow::BattleManagerWindow(PlayerDBWindow &owner)
    : QMainWindow(&owner, Qt::Window), mParent(owner), mApp(owner.app()), mDB(owner.GetDatabase()),
      mLease(owner.OpenedBattleManager()), mArmies(new battlesets::ArmyListModel(this)),
      mAvailable(new battlesets::AvailableUnitsModel(this)), mSelected(new battlesets::SelectedUnitsModel(this)) {
    setObjectName(QStringLiteral("BattleManagerWindow"));
    setWindowTitle(QStringLiteral("Battleset Manager Window"));
    // Closing the window also deletes it, so a pointer returned by one of the openers must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    mArmies->setLogoCache(&mApp.LogoCache());
    buildWindow();
    mApp.installMenuBar(this);
    // Needs the designation page and its side choice, so it can run only after buildWindow().
    RepopArmyList();
    RecalculateTotals();
}

BattleManagerWindow::~BattleManagerWindow() = default;

void BattleManagerWindow::buildWindow() {
    resize(940, 660);
    setMinimumSize(800, 560);
    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 4, 0, 6);
    tabber = new MilTab(central);
    tabber->setObjectName(QStringLiteral("tabber"));
    tabber->setAccessibleName(QStringLiteral("Builder pages"));
    // Three tabs for four pages: the history page is in the pager from the start, but its tab is
    // added by SetEditMode, since reports belong to a stored set.
    for (const char *caption : {"Designation", "Order of Battle", "OB with Stats"})
        tabber->AddTab(QString::fromLatin1(caption));
    tabber->setFlipPlayer([this] { mApp.PlayFlip(); });
    connect(tabber, &MilTab::TabSelected, this, &BattleManagerWindow::tabber_TabSelected);

    pager = new QStackedWidget(central);
    pager->setObjectName(QStringLiteral("pager"));
    mDesignation = new SetDesignationPage(
        {QStringLiteral("Battleset Name:"), QStringLiteral("Battleset tactics:"), QStringLiteral("Load Unit List")},
        pager);
    mDesignation->ArmyList->setModel(mArmies);
    mOrder = new OrderOfBattlePage(OrderOfBattlePage::Kind::Plain, mAvailable, mSelected, pager);
    mStats = new OrderOfBattlePage(OrderOfBattlePage::Kind::WithStats, mAvailable, mSelected, pager);
    mHistory = new BattleHistoryPage(pager);
    // The pages go in by the order of the Tab enum, because tabber_TabSelected uses a tab's index
    // directly as the page index. A page added in another place would show under the wrong tab.
    for (QWidget *page : {static_cast<QWidget *>(mDesignation), static_cast<QWidget *>(mOrder),
                          static_cast<QWidget *>(mStats), static_cast<QWidget *>(mHistory)})
        pager->addWidget(page);

    SaveTheSetButton = W::button(central, "SaveTheSetButton", QStringLiteral("Save Battleset"));
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addStretch(1);
    bottom->addWidget(SaveTheSetButton);
    box->addWidget(tabber);
    box->addWidget(pager, 1);
    box->addLayout(bottom);
    setCentralWidget(central);

    SyncListTimer = new QTimer(this);
    SyncListTimer->setObjectName(QStringLiteral("SyncListTimer"));
    // Restarting a running timer replaces its pending timeout, so several reorder signals in one
    // pass of the event loop lead to one sync, made after the drop has been handled.
    SyncListTimer->setSingleShot(true);
    SyncListTimer->setInterval(0);
    connect(SyncListTimer, &QTimer::timeout, this, [this] { mLists.DragListSync(mSelected->unitIds()); });

    // A new side changes the armies on offer and the fit marks. Units already loaded or selected
    // stay until the user loads the list again.
    connect(mDesignation, &SetDesignationPage::sideChosen, this, [this] {
        RepopArmyList();
        refreshFits();
    });
    // The year takes effect on the marks at once, but on the offered units only with the next load
    // or draft.
    connect(mDesignation, &SetDesignationPage::yearChosen, this, [this](int year) {
        mSelectedYear = year;
        refreshFits();
    });
    connect(mDesignation->LoadUnitsButton, &QPushButton::clicked, this, &BattleManagerWindow::LoadUnitsArray);
    connect(SaveTheSetButton, &QPushButton::clicked, this, &BattleManagerWindow::DoSaveBattleSet);
    connect(mHistory->SaveBattleReportButton, &QPushButton::clicked, this, &BattleManagerWindow::DoSaveBattleSetReport);
    connectPage(mOrder);
    connectPage(mStats);
    for (OrderOfBattlePage *page : {mOrder, mStats}) {
        page->DraftButton->setEnabled(true);
        connect(page->DraftButton, &QPushButton::clicked, this, &BattleManagerWindow::DoDrafting);
    }
    mOrder->Card->clear();
    mOrder->Card->setRozShown(mApp.mUseROZ);
}

// Both pages feed the same handlers, and so the same lists. They differ in which unit the stat
// card request means: the plain page uses the unit last chosen, the page with stats its current
// selection among the available units.
void BattleManagerWindow::connectPage(OrderOfBattlePage *page) {
    connect(page, &OrderOfBattlePage::addRequested, this, &BattleManagerWindow::MoveHandler);
    connect(page, &OrderOfBattlePage::removeRequested, this, &BattleManagerWindow::RemoveHandler);
    connect(page, &OrderOfBattlePage::reordered, SyncListTimer, qOverload<>(&QTimer::start));
    if (page->kind() == OrderOfBattlePage::Kind::Plain) {
        connect(page, &OrderOfBattlePage::unitChosen, this, &BattleManagerWindow::ShowCurrentStats);
        connect(page, &OrderOfBattlePage::viewStatCardRequested, this, [this] {
            // mLastShowID starts at -1, so the request does nothing until a unit has been chosen.
            if (mLastShowID > 0)
                showStatWindow(mLastShowID);
        });
    } else {
        connect(page, &OrderOfBattlePage::viewStatCardRequested, this, [this] {
            // An id of 0 means that no available unit is selected; the user hears a beep instead.
            if (const qint64 unit = mStats->selectedAvailableUnit())
                showStatWindow(unit);
            else
                mApp.interaction().beep();
        });
    }
}

// The stat columns are fetched when their page is entered, not with each load, so they must be
// filled in here. LoadUnitsSTList ends with ListSync itself, which is why that branch does not
// call it.
void BattleManagerWindow::tabber_TabSelected(int index) {
    pager->setCurrentIndex(index);
    if (index == OrderTab)
        ListSync();
    else if (index == StatsTab)
        LoadUnitsSTList();
}

void BattleManagerWindow::RepopArmyList() {
    // Updates are held back while the rows are replaced, so the view repaints once, with the new
    // armies.
    mDesignation->ArmyList->setUpdatesEnabled(false);
    mArmies->setArmies(Store::ArmiesOfSide(mDB, mApp.Figures(), mDesignation->isAxis()));
    mDesignation->ArmyList->setUpdatesEnabled(true);
}

void BattleManagerWindow::LoadUnitsArray() {
    showLoaded(Store::AvailableUnits(mDB, mArmies->checkedIds(), mSelectedYear));
}

void BattleManagerWindow::LoadScenarioArray(const QList<qint64> &figureIds) {
    showLoaded(SB::ScenarioUnits(mDB, mArmies->checkedIds(), mSelectedYear, figureIds));
}

void BattleManagerWindow::showLoaded(QList<battlesets::BSUnitObject> units) {
    // A false result ends the load here, with the models and totals left as they were. The units
    // have been moved from by then and must not be read again.
    if (!mLists.LoadUnitsArray(std::move(units)))
        return;
    mAvailable->setUnits(mLists.available());
    // New rows need their stat columns now if that page is in front; otherwise they get them when
    // its tab is selected.
    if (pager->currentIndex() == StatsTab)
        LoadUnitsSTList();
    ListSync();
}

bool BattleManagerWindow::SetupForScenario(qint64 scenarioId, int side) {
    mDesignation->setSide(side);
    // The armies of the side must be in the model before checkOnly can tick those of the scenario.
    // If the scenario turns out to be missing, OpenForScenario deletes the half prepared window.
    RepopArmyList();
    const std::optional<SB::ScenarioSide> scenario = SB::ReadScenarioSide(mDB, scenarioId, side);
    if (!scenario) {
        mApp.interaction().beep();
        return false;
    }
    mScenarioSet = true;
    // A year the pop-up does not offer shows the nearest entry; the units are
    // those up to the scenario's own year.
    mSelectedYear = scenario->year;
    mDesignation->showYear(mSelectedYear);
    mDesignation->PointsLimit->setText(QString::number(scenario->points));
    mDesignation->UnitsLimit->setText(QString::number(scenario->unitMax));
    mDesignation->BattleNameEdit->setText(scenario->setName());
    // Has to come before the units are loaded, since both ways of loading ask the model for the
    // checked armies.
    mArmies->checkOnly(scenario->armies);
    if (scenario->hasUnitList()) {
        // Kept for DoDrafting, which reads the units anew. It stays unset when the scenario has no
        // list, which is different from a list without entries.
        mScenarioFigures = scenario->listedFigures;
        LoadScenarioArray(scenario->listedFigures);
    } else {
        LoadUnitsArray();
    }
    ListSync();
    // The disabled widgets still hold the side, limits and armies, and later moves, drafts and the
    // save read them from there. Locking them last freezes the values just filled in.
    for (QWidget *locked : std::initializer_list<QWidget *>{
             mDesignation->Factionradio[0], mDesignation->Factionradio[1], mDesignation->YearPopup,
             mDesignation->PointsLimit, mDesignation->UnitsLimit, mDesignation->ArmyList})
        locked->setEnabled(false);
    // This button loads without a figure list, so a click would bring back units that the scenario
    // does not list.
    mDesignation->LoadUnitsButton->hide();
    return true;
}

void BattleManagerWindow::DoDrafting() {
    // A refusal shown for an earlier move says nothing about the drafted set, so its marks go
    // first.
    paintBoxes(false, false);
    mLists.Clear();
    // The pool is read again from the database, not taken from the list on show, so armies or a
    // year changed since the last load count in the draft.
    mLists.LoadUnitsArray(SB::DraftUnits(mDB, mArmies->checkedIds(), mSelectedYear, mScenarioFigures));
    mAvailable->setUnits(mLists.available());
    int unitsLimit = SB::NoUnitsLimit;
    if (mScenarioSet) {
        // The scenario's limits are locked: the draft keeps within both.
        unitsLimit = battlesets::BattleLimits::fromField(mDesignation->UnitsLimit->text());
    } else {
        // Elsewhere the draft leaves the units limit open; the field says so.
        mDesignation->UnitsLimit->setText(QStringLiteral("0"));
    }
    const SB::DraftResult result = SB::Draft(mLists, SB::DraftLimit(mDesignation->PointsLimit->text()),
                                             QRandomGenerator::global()->generate(), unitsLimit);
    qCInfo(lcDraft) << "draft added" << result.added << "pieces";
    if (pager->currentIndex() == StatsTab)
        LoadUnitsSTList();
    ListSync();
}

// The columns are worked out from mLists.available(), so mAvailable must have been given that same
// list by setUnits beforehand, as showLoaded and DoDrafting do.
void BattleManagerWindow::LoadUnitsSTList() {
    mAvailable->setStats(Store::UnitStatColumns(mDB, mApp.Figures(), mApp.mOwnStats, mLists.available()));
    ListSync();
}

// The order matters: refreshFits asks mSelected for its unit ids, so the selected model has to be
// synced first or the marks would be worked out for the previous selection.
void BattleManagerWindow::ListSync() {
    mAvailable->updateCounts(mLists.available());
    mSelected->sync(mLists.selected());
    refreshFits();
    RecalculateTotals();
}

// This only marks units. One that does not fit the year or side stays in the set and is saved with
// it.
void BattleManagerWindow::refreshFits() {
    const bool axis = mDesignation->isAxis();
    mSelected->setFits(Store::UnitFits(mDB, mSelected->unitIds(), mSelectedYear, axis), mSelectedYear, axis);
}

void BattleManagerWindow::tellLeftOut() {
    if (mLeftOut.isEmpty())
        return;
    MessageRequest r;
    r.title = windowTitle();
    r.message = battlesets::LeftOut::message();
    r.explanation = mLeftOut.explanation();
    r.icon = MessageRequest::Icon::Warning;
    mApp.interaction().message(this, r);
}

// Both pages get the totals, whichever is in front, so switching between them needs no new sum.
void BattleManagerWindow::RecalculateTotals() {
    for (OrderOfBattlePage *page : {mOrder, mStats})
        page->setTotals(mLists.mCurrentCost, mLists.mCurrentUnits, mLists.mCurrAvailCost);
}

void BattleManagerWindow::paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why) {
    mOrder->paintBoxes(pointsRefused, unitsRefused, why);
    mStats->paintBoxes(pointsRefused, unitsRefused, why);
}

// The limits are read from their fields on each move, so an edited limit counts from the next one.
// A move may succeed in part: with 5 asked for and 3 fitting, outcome.added is 3, the refusal is
// shown and the lists are synced all the same.
void BattleManagerWindow::MoveHandler(qint64 unitId, int amount) {
    // Done before the id is tested, so that even a request without a unit removes the previous
    // refusal.
    paintBoxes(false, false);
    if (unitId <= 0)
        return;
    const auto limits =
        battlesets::BattleLimits::fromFields(mDesignation->UnitsLimit->text(), mDesignation->PointsLimit->text());
    const battlesets::MoveOutcome outcome = mLists.MoveHandler(unitId, amount, limits);
    QString why;
    // When both limits stop the move, both boxes are painted but the text names the points limit.
    if (outcome.stoppedByPoints || outcome.stoppedByUnits)
        why = W::refusalText(outcome.stoppedByPoints, outcome.stoppedByPoints ? limits.points : limits.units,
                             outcome.added);
    paintBoxes(outcome.stoppedByPoints, outcome.stoppedByUnits, why);
    if (outcome.added > 0)
        ListSync();
}

void BattleManagerWindow::RemoveHandler(qint64 unitId, int amount) {
    paintBoxes(false, false);
    // Taking units out is not held to the limits; the display is synced only when the lists report
    // a change.
    if (unitId > 0 && mLists.RemoveHandler(unitId, amount))
        ListSync();
}

void BattleManagerWindow::ShowCurrentStats(qint64 unitId) {
    // Stored before the lookup, so the id is remembered even when no stats are found and the card
    // stays empty.
    mLastShowID = unitId;
    BattleStatCard *card = mOrder->Card;
    card->clear();
    const auto stats = cards::SAListManager::getStatsOB(unitId, mDB, mApp.Figures(), mApp.mOwnStats);
    if (stats)
        card->showStats(*stats, mApp.mUseROZ);
}

void BattleManagerWindow::showStatWindow(qint64 unitId) {
    // Kept by the main window, like its own stat windows, so it goes before
    // the connection and the registry it uses.
    if (StatShowWindow *w = StatShowWindow::ShowInspector(mDB, mApp.Figures(), unitId, {mApp.mOwnStats, mApp.mUseROZ},
                                                          mParent.inspectors(), mApp.interaction(), &mParent))
        mParent.childWindows().add(w);
}

// For refusals the user can put right in the builder. Database errors go through reportFailure
// instead, which also receives the error itself.
void BattleManagerWindow::saveError(const QString &explanation) {
    MessageRequest r;
    r.message = QStringLiteral("An Error Occured while saving");
    r.explanation = explanation;
    r.icon = MessageRequest::Icon::Warning;
    mApp.interaction().message(this, r);
}

// Nothing is written until both checks have passed, and each failure leaves the builder open with
// its lists unchanged.
bool BattleManagerWindow::DoSaveBattleSet() {
    if (mLists.selected().isEmpty()) {
        mApp.interaction().beep();
        saveError(QStringLiteral("No Units have been selected for this Battleset."));
        return false;
    }
    if (mDesignation->BattleNameEdit->text().trimmed().isEmpty()) {
        mApp.interaction().beep();
        saveError(QStringLiteral("No name has been given to the Battleset."));
        tabber->SelectTab(DesignationTab);
        // The field's page is brought to the front before the field takes the focus, so the user
        // can type the name straight away.
        pager->setCurrentIndex(DesignationTab);
        mDesignation->BattleNameEdit->setFocus();
        return false;
    }
    // The order of the selected list is the order the units are saved in.
    mLists.DragListSync(mSelected->unitIds());
    battlesets::SetHeader header;
    header.isAxis = mDesignation->isAxis();
    header.name = mDesignation->BattleNameEdit->text();
    header.tactics = mDesignation->TacticsEdit->toPlainText();
    header.value = mLists.mCurrentCost;
    header.year = mSelectedYear;
    // An edit writes back the army list the set was stored with, whatever is ticked now; a new set
    // takes the ticked armies.
    header.activeArmies = mEditMode ? mActiveList : battlesets::JoinIds(mArmies->checkedIds());
    QList<QPair<qint64, int>> units;
    for (const battlesets::BSUnitObject &u : mLists.selected())
        units.append({u.mID, u.mCurrCount});
    // The last argument tells the two cases apart: the stored set's id for an edit, 0 for a new
    // set.
    const battlesets::SaveResult saved = Store::SaveBattleSet(mDB, header, units, mEditMode ? mSavedSetID : 0);
    if (!saved.ok()) {
        mApp.interaction().reportFailure(this, QStringLiteral("An Error Occured while saving"), saved.error);
        return false;
    }
    mParent.ReloadBattleSetList();
    // Because of WA_DeleteOnClose the window is deleted later, from the event loop, so this call
    // can still return normally.
    close();
    return true;
}

// A report is tied to the id of a stored set, so it is refused outside edit mode. It goes to the
// database at once, without waiting for the set to be saved, and the builder stays open.
bool BattleManagerWindow::DoSaveBattleSetReport() {
    if (!mEditMode)
        return false;
    const store::DbError error = Store::SaveBattleReport(
        mDB, mSavedSetID, mHistory->GameDate->date(), mHistory->OpName->text(), mHistory->GameComment->toPlainText());
    if (!error.ok()) {
        mApp.interaction().reportFailure(this, QStringLiteral("An Error Occured while saving"), error);
        return false;
    }
    // The entry is cleared only after a successful save, so a failure does not cost the user the
    // typed text. The list is then read back from the database.
    mHistory->clearEntry();
    mHistory->showReports(Store::BattleReports(mDB, mSavedSetID));
    return true;
}

// Year and side are set before the units are loaded, and the offered units are loaded before the
// stored ones are looked up among them. Call this once per window, since each successful run adds
// another history tab.
bool BattleManagerWindow::SetEditMode(qint64 setId) {
    const std::optional<Store::StoredBattleSet> stored = Store::LoadBattleSet(mDB, setId);
    if (!stored) {
        mApp.interaction().beep();
        return false;
    }
    mEditMode = true;
    mSavedSetID = setId;
    mDesignation->BattleNameEdit->setText(stored->header.name);
    // A year the pop-up does not offer shows the nearest entry; the stored
    // year itself is what the units are loaded and the set is saved with.
    mSelectedYear = stored->header.year;
    mDesignation->showYear(mSelectedYear);
    mActiveList = stored->header.activeArmies;
    mDesignation->setSide(stored->header.isAxis ? 0 : 1);
    RepopArmyList();
    mTactics = stored->header.tactics;
    LoadUnitsArray();
    // Every stored unit still in the collection comes back, also one from a
    // later year or the other side (the set was built or stored that way); it
    // is marked and saved with the set. Only units whose collection row has
    // gone are left out, and the user is told which when the window opens.
    QList<qint64> elsewhere;
    // Say the set holds units 7 and 9 and only 7 is on offer: 9 goes into elsewhere and is fetched
    // by its id. If that finds nothing, 9 ends up in mLeftOut.
    for (const auto &[id, count] : stored->units)
        if (!mLists.availableUnit(id))
            elsewhere << id;
    mLeftOut.units = mLists.LoadStoredUnits(stored->units, Store::UnitsById(mDB, elsewhere));
    mAvailable->updateCounts(mLists.available());
    ListSync();
    mDesignation->TacticsEdit->setPlainText(mTactics);
    // This becomes the fourth tab, index 3, which matches HistoryTab and the place of mHistory in
    // the pager.
    tabber->AddTab(QStringLiteral("Battle History"));
    mHistory->showReports(Store::BattleReports(mDB, mSavedSetID));
    return true;
}

} // namespace zorv::gui
