/*
 * Runs one side's page: an army list, a unit list and combat groups, each held by its own model,
 * plus the points, the unit limit and the set-up mode. The checked armies and the year decide
 * which units are offered, and the mode decides which controls work. In predefined mode, checking
 * a unit or choosing from its menu changes the unit list and the groups together, after which the
 * totals are recalculated. For a stored side, setStoredFields, LoadArmies, LoadTroops and
 * LoadOpList must run in that order; record gathers everything again.
 */
#include "SidePage.h"

#include "CGList.h"
#include "EditorFields.h"
#include "UnitListView.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "collection/FigListRows.h"
#include "scenarios/ArmyListModel.h"
#include "scenarios/AvailListModel.h"
#include "scenarios/CombatGroupModel.h"
#include "scenarios/ScenarioRules.h"
#include "scenarios/SideUnits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTreeView>

namespace zorv::gui {

using namespace scenarios;

using namespace EditorFields;

// The models are children of the page and live as long as it does. The side number ends the object
// names of the controls, so those of the two pages can be told apart.
SidePage::SidePage(int side, App &app, std::function<int()> year, QWidget *parent)
    : QWidget(parent), mSide(side), mApp(app), mYear(std::move(year)), mArmies(new ArmyListModel(side, this)),
      mUnits(new AvailListModel(this)), mGroups(new CombatGroupModel(side, this)) {
    const QString n = QString::number(side);
    const bool axis = side == AxisSide;
    setObjectName(axis ? QStringLiteral("AxisPage") : QStringLiteral("AlliesPage"));
    const collection::LogoProvider logos = collection::smallLogoProvider(app.LogoCache());
    mArmies->setLogoProvider(logos);
    mUnits->setLogoProvider(logos);
    mGroups->setLogoProvider(logos);

    ArmList = new QTreeView(this);
    ArmList->setObjectName(QStringLiteral("ArmList") + n);
    ArmList->setAccessibleName(axis ? QStringLiteral("Axis Armies") : QStringLiteral("Allied Armies"));
    ArmList->setRootIsDecorated(false);
    ArmList->setUniformRowHeights(true);
    ArmList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ArmList->setModel(mArmies);

    PointEdit = digitsField(this, QStringLiteral("PointEdit") + n, Rules::PointDigits);
    UnitLimitEdit = digitsField(this, QStringLiteral("UnitLimitEdit") + n, Rules::UnitLimitDigits);
    UnitSetupPopup = new QComboBox(this);
    UnitSetupPopup->setObjectName(QStringLiteral("UnitSetupPopup") + n);
    // The index of an entry is the set-up mode itself: setupMode returns it and record stores it,
    // so reordering these texts would change the meaning of saved scenarios.
    UnitSetupPopup->addItems({QStringLiteral("Free Unit Selection"), QStringLiteral("Select From List"),
                              QStringLiteral("Predefined Units")});

    AvailList = new UnitListView(this);
    AvailList->setObjectName(QStringLiteral("AvailList") + n);
    AvailList->setAccessibleName(axis ? QStringLiteral("Axis units") : QStringLiteral("Allied units"));
    AvailList->setModel(mUnits);
    AvailList->header()->setStretchLastSection(false);

    mCGList = new CGList(this);
    mCGList->setObjectName(QStringLiteral("CGList") + n);
    mCGList->setAccessibleName(axis ? QStringLiteral("Axis Combat Group List")
                                    : QStringLiteral("Allied Combat Group List"));
    mCGList->setGroups(mGroups);

    auto *limits = new QGridLayout;
    limits->addWidget(
        labelFor(axis ? QStringLiteral("Axis points:") : QStringLiteral("Allied points:"), PointEdit, this), 0, 0);
    limits->addWidget(PointEdit, 0, 1);
    limits->addWidget(labelFor(QStringLiteral("Unit limit:"), UnitLimitEdit, this), 1, 0);
    limits->addWidget(UnitLimitEdit, 1, 1);
    limits->addWidget(labelFor(QStringLiteral("Unit setup:"), UnitSetupPopup, this), 2, 0);
    limits->addWidget(UnitSetupPopup, 2, 1);
    limits->setColumnStretch(2, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(ArmList, 1);
    left->addLayout(limits);
    auto *page = new QHBoxLayout(this);
    page->addLayout(left, 3);
    page->addWidget(AvailList, 5);
    page->addWidget(mCGList, 4);

    // Connected last, so that filling the controls above does not call the slots while the page is
    // half built.
    connect(mArmies, &ArmyListModel::checksChanged, this, &SidePage::LoadAvailList);
    connect(mUnits, &AvailListModel::checkToggled, this, &SidePage::unitCheckToggled);
    connect(UnitSetupPopup, &QComboBox::currentIndexChanged, this, &SidePage::ButtSetter);
    connect(AvailList, &UnitListView::menuRequested, this,
            [this](const QModelIndex &row, const QPoint &at) { showUnitMenu(row.row(), at); });
    connect(mCGList, &CGList::menuRequested, this, &SidePage::showGroupMenu);
    connect(mCGList, &CGList::refused, this, &SidePage::beep);
}

int SidePage::setupMode() const {
    return UnitSetupPopup->currentIndex();
}

void SidePage::beep() {
    mApp.interaction().beep();
}

void SidePage::RepopulateArmList() {
    mArmies->load(mApp.Figures());
    LoadAvailList();
}

void SidePage::LoadAvailList() {
    // A checked unit that the armies and the year no longer offer stays, marked,
    // with its copies in the combat groups: only the user takes units out.
    AvailList->setUpdatesEnabled(false);
    // The year and the checked armies are asked for afresh on each reload. Painting is off
    // meanwhile, so the view does not redraw for intermediate states.
    mUnits->reload(ReadAvailUnits(mApp.Figures(), mYear(), mArmies->checkedArmies()));
    AvailList->setUpdatesEnabled(true);
}

// Free selection switches the unit list off and leaves points and limit to the user. Select From
// List enables the unit list as well. Predefined units add the count column and the groups, and
// lock points and limit, because there CalcSumAndCost fills them from the units.
void SidePage::ButtSetter() {
    const int mode = setupMode();
    AvailList->setEnabled(mode != FreeUnitSelection);
    const bool predefined = mode == PredefinedUnits;
    // The count column is switched before the header is sized, because the sizes below address the
    // columns by number.
    mUnits->setCountColumn(predefined);
    if (predefined) {
        SideUnits::NormaliseCounts(*mUnits);
        AvailList->header()->setSectionResizeMode(AvailListModel::Unit, QHeaderView::Stretch);
        AvailList->header()->resizeSection(AvailListModel::Count, 60);
    } else {
        AvailList->header()->setSectionResizeMode(AvailListModel::Unit, QHeaderView::Stretch);
    }
    PointEdit->setEnabled(!predefined);
    UnitLimitEdit->setEnabled(!predefined);
    mCGList->setEnabled(predefined);
}

// Outside predefined mode a check is only a mark in the list, with no groups or totals to keep in
// step. The selected group is passed along for the unit's copies.
void SidePage::unitCheckToggled(int row, bool checked) {
    if (setupMode() != PredefinedUnits)
        return;
    SideUnits::UnitChecked(*mUnits, *mGroups, row, checked, mCGList->selectedGroup());
    CalcSumAndCost();
}

// Overwrites both fields, the unit limit with the number of units. It has to run after a change to
// mUnits, as it reads the totals from there.
void SidePage::CalcSumAndCost() {
    const SideUnits::Totals t = SideUnits::CalcSumAndCost(*mUnits);
    PointEdit->setText(QString::number(t.points));
    UnitLimitEdit->setText(QString::number(t.units));
}

// Returns null without a sound when the mode is wrong or the row is out of range, and null with a
// beep when the unit is not checked.
QMenu *SidePage::showUnitMenu(int row, const QPoint &globalPos) {
    // The unit menu belongs to predefined units, where the counts are shown.
    if (setupMode() != PredefinedUnits || row < 0 || row >= mUnits->rowCount())
        return nullptr;
    // A right-click may hit a row other than the current one, so the row is selected first to show
    // which unit the menu is for.
    AvailList->selectionModel()->setCurrentIndex(mUnits->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!mUnits->rowAt(row).checked) {
        beep();
        return nullptr;
    }
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AvailCMM"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The entries depend on the unit's present count. Each action keeps its own copy of the row
    // and the text, since the menu stays open after this method has returned.
    for (const QString &entry : SideUnits::MenuEntries(mUnits->rowAt(row).countValue()))
        menu->addAction(entry, this, [this, row, entry] { AvailCMM_Action(row, entry); });
    menu->popup(globalPos);
    return menu;
}

// A refused entry changes no totals, so the fields are recalculated only when ApplyMenuEntry
// reports success.
void SidePage::AvailCMM_Action(int row, const QString &entry) {
    if (SideUnits::ApplyMenuEntry(*mUnits, *mGroups, row, entry, mCGList->selectedGroup()))
        CalcSumAndCost();
    else
        beep();
}

QMenu *SidePage::showGroupMenu(const QModelIndex &row, const QPoint &globalPos) {
    if (setupMode() != PredefinedUnits)
        return nullptr;
    // The actions work on the selected row, not on the one passed in, so a clicked row must be
    // selected first. A click on the empty area leaves the selection as it was.
    if (row.isValid())
        mCGList->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("UcgCMM"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QStringList entries{QStringLiteral("Add Group")};
    if (row.isValid())
        entries << QStringLiteral("Remove Group");
    entries << QStringLiteral("Delete All Groups") << QStringLiteral("Create Unit Pool");
    for (const QString &entry : entries)
        menu->addAction(entry, this, [this, entry] { UcgCMM_Action(entry); });
    // The keyboard's way of dragging a unit: move it to the end of a group.
    if (mGroups->unitOf(row) >= 0) {
        QMenu *moveTo = menu->addMenu(tr("Move to"));
        moveTo->setObjectName(QStringLiteral("MoveToGroupMenu"));
        // Each action keeps the group's number, not its name, so groups with equal names stay
        // distinct.
        for (int g = 0; g < mGroups->groupCount(); ++g)
            moveTo->addAction(mGroups->group(g).name, this, [this, g] { moveSelectedUnitTo(g); });
    }
    menu->popup(globalPos);
    return menu;
}

// Chooses the action by the entry's text, so the strings here must match those in showGroupMenu
// letter for letter; an unknown text does nothing.
void SidePage::UcgCMM_Action(const QString &entry) {
    if (entry == QLatin1String("Add Group")) {
        const int g = mGroups->AddCombatGroup();
        // The new group becomes the selected one, and so the group handed on when a unit is
        // checked next.
        mCGList->selectionModel()->setCurrentIndex(mGroups->groupIndex(g), QItemSelectionModel::ClearAndSelect);
    } else if (entry == QLatin1String("Remove Group")) {
        const QModelIndex selected = mCGList->selectedRow();
        // unitOf is negative for a group's own row, so a selected unit does not take its whole
        // group away.
        if (selected.isValid() && mGroups->unitOf(selected) < 0)
            mGroups->DeleteGroup(mGroups->groupOf(selected));
    } else if (entry == QLatin1String("Delete All Groups")) {
        // Without a selected row nothing is asked and nothing is deleted.
        if (!mCGList->selectedRow().isValid())
            return;
        if (mApp.interaction().confirm(this, QStringLiteral("Deletion Warning!"), QStringLiteral("Are you sure?"),
                                       QStringLiteral("Deleting this Combat Group setup cannot be undone."),
                                       QStringLiteral("Delete")))
            mGroups->ZapAllGroups();
    } else if (entry == QLatin1String("Create Unit Pool")) {
        mGroups->MakePoolGroup(SideUnits::PoolUnits(*mUnits, *mGroups));
    }
}

// The group's size is the position just past its last unit: with four units at 0 to 3 the moved
// one goes to 4. The range checks come first in the condition, so group() is not called with a bad
// number.
void SidePage::moveSelectedUnitTo(int group) {
    const QModelIndex selected = mCGList->selectedRow();
    const int from = mGroups->groupOf(selected), unit = mGroups->unitOf(selected);
    if (unit < 0 || group < 0 || group >= mGroups->groupCount() ||
        !mGroups->moveUnit(from, unit, group, int(mGroups->group(group).units.size())))
        beep();
}

void SidePage::setStoredFields(const ScenarioSideRecord &side) {
    UnitSetupPopup->setCurrentIndex(Rules::ClampChoice(side.setup));
    // Setting the index calls ButtSetter only when the index changes, so the direct call covers a
    // stored mode equal to the current one.
    ButtSetter();
    PointEdit->setText(QString::number(side.points));
    UnitLimitEdit->setText(QString::number(side.unitMax));
}

void SidePage::LoadArmies(const QList<qint64> &armies) {
    // A stored army this side does not offer stays, so saving keeps it; the
    // rows are added even when the catalog could not be read for their names.
    (void)mArmies->keepStoredArmies(mApp.Figures(), armies);
    // Comes after keepStoredArmies, so that stored armies which the side does not offer have rows
    // to check.
    mArmies->setCheckedArmies(armies);
    LoadAvailList();
}

// Needs the mode from setStoredFields and the unit list from LoadArmies. Units in the list are
// checked at once; the others are collected, read from the catalog in one go and added as outside
// units.
QList<qint64> SidePage::LoadTroops(const QList<ScenarioUnitRow> &units) {
    if (setupMode() == FreeUnitSelection)
        return {};
    const bool predefined = setupMode() == PredefinedUnits;
    QList<ScenarioUnitRow> elsewhere;
    for (const ScenarioUnitRow &u : units) {
        const int row = mUnits->rowOfFigure(u.figureId);
        // The count matters only for predefined units; in Select From List a stored count of 0
        // still brings the check back.
        if (predefined && u.count < 1) {
            // A predefined unit without pieces is not part of the side.
            mUnits->setChecked(row, false);
            mUnits->setCount(row, QString());
            continue;
        }
        if (row < 0) {
            elsewhere << u;
            continue;
        }
        mUnits->setChecked(row, true);
        mUnits->setCount(row, QString::number(u.count));
    }
    // Stored units that the armies and the year do not offer stay in the
    // scenario, marked; only a figure the catalog no longer has is left out.
    QList<qint64> ids;
    for (const ScenarioUnitRow &u : std::as_const(elsewhere))
        ids << u.figureId;
    QList<AvailUnit> found = ReadFiguresById(mApp.Figures(), ids);
    // The catalog entries get their counts from the stored rows. If a figure is stored twice, with
    // 2 and then 3, the later 3 stays.
    for (AvailUnit &f : found)
        for (const ScenarioUnitRow &u : std::as_const(elsewhere))
            if (u.figureId == f.figureId)
                f.count = QString::number(u.count);
    mUnits->addOutside(found);
    // A figure still without a row after addOutside was not found in the catalog. It is listed
    // once per stored row, so repeats are kept for the editor's message.
    QList<qint64> leftOut;
    for (const ScenarioUnitRow &u : std::as_const(elsewhere))
        if (mUnits->rowOfFigure(u.figureId) < 0)
            leftOut << u.figureId;
    return leftOut;
}

// Must follow LoadTroops, because a member is taken from the unit list first and from the catalog
// only if it is not there.
QList<qint64> SidePage::LoadOpList(const QList<ScenarioGroupRow> &groups) {
    if (setupMode() == FreeUnitSelection)
        return {};
    // Members whose unit is not in the list come from the catalog as they are.
    QList<qint64> unlisted;
    for (const ScenarioGroupRow &g : groups)
        if (mUnits->rowOfFigure(g.figureId) < 0 && !unlisted.contains(g.figureId))
            unlisted << g.figureId;
    // Read once for all groups before the rows are loaded, so that the callback below needs no
    // catalog query per member.
    const QList<AvailUnit> catalogUnits = ReadFiguresById(mApp.Figures(), unlisted);
    QList<qint64> leftOut;
    mGroups->loadRows(groups, [&](qint64 figureId) -> std::optional<UnitCopy> {
        if (std::optional<UnitCopy> listed = SideUnits::MakeUGObjectFromFigID(*mUnits, figureId))
            return listed;
        for (const AvailUnit &u : catalogUnits)
            if (u.figureId == figureId)
                return SideUnits::MakeUnit(u);
        // Noted per member, not per figure: a lost figure with three copies in the groups appears
        // three times. The empty result tells loadRows that there is no unit to place.
        leftOut << figureId;
        return std::nullopt;
    });
    return leftOut;
}

// An empty points or limit field is stored as 0, which is what toInt gives for it. Checked units
// and groups are written whatever the mode; opList tells LoadScenario whether to load the groups
// again.
ScenarioSideRecord SidePage::record() const {
    ScenarioSideRecord r;
    r.setup = setupMode();
    r.points = PointEdit->text().toInt();
    r.unitMax = UnitLimitEdit->text().toInt();
    r.armies = mArmies->checkedArmies();
    for (int row : mUnits->checkedRows())
        r.units << ScenarioUnitRow{mUnits->rowAt(row).figureId, mUnits->rowAt(row).countValue()};
    r.groups = mGroups->storedRows();
    r.opList = mGroups->HasOpList();
    return r;
}

} // namespace zorv::gui
