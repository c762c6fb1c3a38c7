/*
 * Lists either battle sets or formation sets, and opens the matching builder, print sheet or
 * disband call for the selected one. A single class serves both pages: the kind given to the
 * constructor is kept in mKind, passed to the model and tested wherever the two differ. Actions
 * get their id from selectedSet, where 0 means no selection. Reload refills the model and then
 * refreshes the buttons, and disbanding ends with it so the list follows the database.
 */
#include "SetListPage.h"

#include "PlayerDBWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "battlesets/BattleManagerWindow.h"
#include "collection/SetLists.h"
#include "formations/FormationManagerWindow.h"
#include "print/PrintJobStarter.h"
#include "print/PrintSetSheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {
// The parent owns the button, so nothing here deletes it. The object name is separate from the
// visible caption, which lets code find the widget even if the caption changes.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QString &help) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(help);
    return b;
}
} // namespace

// The kind is fixed for the life of the page. The page and list get different object names per
// kind, so the two instances can be told apart.
SetListPage::SetListPage(PlayerDBWindow &window, Kind kind)
    : QWidget(&window), mWindow(window), mKind(kind), mModel(new collection::SetListModel(kind, this)) {
    const bool battle = kind == Kind::BattleSets;
    setObjectName(battle ? QStringLiteral("BattleSetsPage") : QStringLiteral("FormationsPage"));
    mList = new QTreeView(this);
    mList->setObjectName(battle ? QStringLiteral("BattleSetList") : QStringLiteral("FormationSetList"));
    mList->setAccessibleName(battle ? QStringLiteral("Battle sets") : QStringLiteral("Formation sets"));
    // Has to come before the column settings and the selection connection below: the header has no
    // sections without a model, and setModel gives the view a new selection model.
    mList->setModel(mModel);
    mList->setRootIsDecorated(false);
    mList->setUniformRowHeights(true);
    mList->setAllColumnsShowFocus(true);
    mList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected, which is why the other methods simply take the first
    // selected row.
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps a double click from starting an edit in the cell, as that gesture opens the set in its
    // builder.
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont courier(QStringLiteral("Courier"));
    // If Courier is not installed, the hint asks the font matcher for another typewriter face.
    courier.setStyleHint(QFont::TypeWriter);
    mList->setFont(courier);
    QHeaderView *header = mList->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(collection::SetListModel::Name, QHeaderView::Stretch);
    header->resizeSection(collection::SetListModel::Side, 100);
    header->resizeSection(collection::SetListModel::Value, 80);
    header->resizeSection(collection::SetListModel::Year, 80);
    // Sorting starts only when a heading is clicked: the lists keep the query's order.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Set ahead of the connection, so clearing the indicator here does not call sort on the model.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, mModel,
            [this](int column, Qt::SortOrder order) { mModel->sort(column, order); });

    // The same four members are filled in either branch, so the layout and connections below need
    // no test of the kind.
    if (battle) {
        mCreate = button(this, "BattleMgrButton", "Create Battlesets",
                         "Open the battle organizer where you build armies the units in your collection.");
        mEdit = button(this, "EditBattleSetButton", "Edit Battleset", "Edit Battleset");
        mPrint = button(this, "PrintbattlesetButton", "Print Battleset", "Print this battleset.");
        mDisband = button(this, "DisbandBattleSetButton", "Disband Battleset",
                          "Disband the selected Battleset from your battleset collection.");
    } else {
        mCreate =
            button(this, "FormMgrButton", "Create Formationsets",
                   "Open the formationbased battle organizer where you build armies the units in your collection.");
        mEdit = button(this, "EditFormSetButton", "Edit Formationset", "Edit Formationset");
        mPrint = button(this, "PrintFormsetButton", "Print Formationset", "Print this formationset.");
        mDisband = button(this, "DisbandFormSetButton", "Disband Formationset",
                          "Disband the selected Formationset from your formationset collection.");
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {mCreate, mEdit, mPrint, mDisband})
        buttons->addWidget(b);
    // Takes up the spare width on the right so the buttons keep their natural size.
    buttons->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(mList, 1);
    page->addLayout(buttons);

    connect(mList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SetListPage::selectionChanged);
    connect(mDisband, &QPushButton::clicked, this, &SetListPage::DisbandSelected);
    connect(mEdit, &QPushButton::clicked, this, &SetListPage::EditCurrentSet);
    connect(mList, &QAbstractItemView::doubleClicked, this, &SetListPage::EditCurrentSet);
    connect(mCreate, &QPushButton::clicked, this, &SetListPage::OpenNewBuilder);
    connect(mPrint, &QPushButton::clicked, this, &SetListPage::PrintSelected);
    // Nothing has been selected yet, so no signal would disable the three buttons that need a set.
    selectionChanged();
}

// Override cursors form a stack, so each set needs its restore; a return added between the two
// would leave the wait cursor showing. Painting is held back over the same stretch and must
// likewise be turned on again.
void SetListPage::Reload() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mList->setUpdatesEnabled(false);
    mModel->load(mWindow.GetDatabase());
    // Removes the arrow of an earlier sort. When that changes the indicator, the connection passes
    // column -1 to the model's sort.
    mList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    mList->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // Called directly because a model reset drops the selection without a signal.
    selectionChanged();
}

// Gives 0 for no selection, which Edit, Print and Disband treat as a reason to stop.
qint64 SetListPage::selectedSet() const {
    const QModelIndexList rows = mList->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : mModel->setId(rows.first().row());
}

void SetListPage::selectionChanged() {
    const bool selected = mList->selectionModel()->hasSelection();
    mDisband->setEnabled(selected);
    mEdit->setEnabled(selected);
    mPrint->setEnabled(selected);
}

void SetListPage::OpenNewBuilder() {
    if (mKind == Kind::BattleSets)
        BattleManagerWindow::OpenNew(mWindow);
    else
        FormationManagerWindow::OpenNew(mWindow);
}

// Also runs on a double click and opens the selected set, ignoring the index the signal carries.
void SetListPage::EditCurrentSet() {
    const qint64 id = selectedSet();
    if (id == 0)
        return;
    if (mKind == Kind::BattleSets)
        BattleManagerWindow::OpenForEdit(mWindow, id);
    else
        FormationManagerWindow::OpenForEdit(mWindow, id);
}

void SetListPage::PrintSelected() {
    const qint64 id = selectedSet();
    if (id == 0)
        return;
    const bool battle = mKind == Kind::BattleSets;
    auto *sheet =
        new PrintSetSheet(battle ? PrintSetSheet::Kind::BattleSet : PrintSetSheet::Kind::FormationSet, id, &mWindow);
    // open() returns at once while the sheet is still showing, so the sheet lives on the heap and
    // deletes itself on closing. A local object would vanish as this method ends.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    PrintJobStarter &printing = mWindow.printing();
    // Printing starts when the sheet emits its request, not here; closing the sheet without one
    // prints nothing. The two slots must share one signature for the conditional to compile.
    connect(sheet, &PrintSetSheet::printRequested, &printing,
            battle ? &PrintJobStarter::PrintBattleSetsDialogStarter
                   : &PrintJobStarter::PrintFormationSetsDialogStarter);
    sheet->open();
}

void SetListPage::DisbandSelected() {
    const qint64 id = selectedSet();
    if (id == 0)
        return;
    const bool battle = mKind == Kind::BattleSets;
    MessageRequest r;
    r.title = QStringLiteral("Deletion Warning!");
    r.message = QStringLiteral("Are you sure?");
    r.explanation = battle ? QStringLiteral("Disbanding this BattleSet cannot be undone.")
                           : QStringLiteral("Disbanding this FormationSet cannot be undone.");
    // The order matters: index 0 is the disband button and 1 is Cancel, and the numbers below and
    // the test on the answer rely on it.
    r.buttons = {battle ? QStringLiteral("Disband BattleSet") : QStringLiteral("Disband FormationSet"),
                 QStringLiteral("Cancel")};
    r.defaultButton = 0;
    r.cancelButton = 1;
    r.icon = MessageRequest::Icon::Warning;
    // Any answer but 0 leaves the set alone, so a further button added after these two would not
    // disband by accident.
    if (mWindow.app().interaction().message(&mWindow, r) != 0)
        return;
    if (battle)
        collection::SetLists::DisbandBattleSet(mWindow.GetDatabase(), id);
    else
        collection::SetLists::DisbandFormationSet(mWindow.GetDatabase(), id);
    // Takes the disbanded set out of the list and, with the selection gone, disables the buttons
    // that need one.
    Reload();
}

} // namespace zorv::gui
