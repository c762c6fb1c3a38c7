/*
 * Puts two unit lists, the buttons for adding and removing, and three totals on one page, arranged
 * in one of two ways by mKind. Selecting a row switches the buttons and emits unitChosen; buttons,
 * double clicks and the context menu end in addRequested or removeRequested, which carry a unit id
 * and an amount and leave the models alone. The receiver reports back through setTotals and
 * paintBoxes. There is no Qt layout for the page itself: layoutPage computes the geometry from the
 * page size, mSplitX and mSplitY, and runs on a resize and on a splitter drag.
 */
#include "OrderOfBattlePage.h"

#include "BattleStatCard.h"
#include "BuilderWidgets.h"
#include "ReorderList.h"
#include "battlesets/AvailableUnitsModel.h"
#include "battlesets/SelectedUnitsModel.h"
#include "common/ListRoles.h"
#include "widgets/DragRectangle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/HoDragRect.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

namespace zorv::gui {

namespace W = BuilderWidgets;
using battlesets::AvailableUnitsModel;
using battlesets::SelectedUnitsModel;

namespace {

constexpr int Margin = 6;
// Height of a row of controls. The add and remove buttons take 4 less, 22 pixels.
constexpr int ButtonHeight = 26;
constexpr int SplitterBottomMargin = 150;

// The control names of the two pages.
struct Names {
    // Both tables below fill these members by position, so a swapped pair still compiles and gives
    // controls the wrong names. The ninth entry, for example, becomes valueBox. An entry missing
    // at the end would leave a null name.
    const char *unitList, *activeList, *addOne, *addAll, *removeOne, *removeAll, *viewStats, *draft;
    const char *valueBox, *unitBox, *availBox, *totals, *units, *avail, *availLabel, *hSplit, *menu, *refusal;
};
constexpr Names PlainNames{"UnitList",
                           "ActiveList",
                           "addOneUnitToSetButton",
                           "Addallunitsoftypebutton",
                           "Deleteonallocatedunit",
                           "DeleteAllallocatedunits",
                           "ViewStatsButton",
                           "Addallunitsoftypebutton1",
                           "ValueBox",
                           "UnitBox",
                           "URect1",
                           "TotalsField",
                           "UnitsStat",
                           "AvailTotal",
                           "UStat",
                           "HoDragster",
                           "AvCMM",
                           "RefusalStat"};
// No entry equals its counterpart in PlainNames, so a lookup by object name can tell the two pages
// apart.
constexpr Names StatNames{"UnitListST",
                          "ActiveListST",
                          "addOneUnitToSetButtonSt",
                          "AddallunitsoftypebuttonST",
                          "DeleteonallocatedunitST",
                          "DeleteAllallocatedunitsST",
                          "ViewStatCardButtonST",
                          "Addallunitsoftypebutton11",
                          "ValueBoxST",
                          "UnitBoxST",
                          "URect1ST",
                          "TotalsFieldST",
                          "UnitsStatST",
                          "AvailTotalST",
                          "UStatST",
                          "StatHoDrag",
                          "AvCMMST",
                          "RefusalStatST"};

// Gives the box its layout, so call it once for a box. The box becomes the parent of the label and
// deletes it.
QLabel *boxValue(QFrame *box, const char *name) {
    auto *value = new QLabel(QStringLiteral("0"), box);
    value->setObjectName(QLatin1String(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(value);
    return value;
}

} // namespace

// Both models are used without a null check, so they must be given and must outlive the page's use
// of them. mKind has to be set before build, which chooses names, columns and controls by it.
OrderOfBattlePage::OrderOfBattlePage(Kind kind, AvailableUnitsModel *available, SelectedUnitsModel *selected,
                                     QWidget *parent)
    : QWidget(parent), mKind(kind), mAvailable(available), mSelected(selected) {
    setObjectName(kind == Kind::Plain ? QStringLiteral("OrderOfBattlePage") : QStringLiteral("OBWithStatsPage"));
    build();
    // Has to follow build: it asks both lists for their selection models, which exist once the
    // models are set. With nothing selected, the four add and remove buttons start disabled.
    updateButtons();
}

void OrderOfBattlePage::build() {
    const Names &n = mKind == Kind::Plain ? PlainNames : StatNames;
    const bool stats = mKind == Kind::WithStats;

    UnitList = new QTreeView(this);
    W::setUpList(UnitList, n.unitList, QStringLiteral("Available units"));
    // Comes before the header and selection code below: setting a model creates the header's
    // sections and replaces the selection model, so earlier section settings or connections would
    // be lost or invalid.
    UnitList->setModel(mAvailable);
    UnitList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Switching sorting on sorts at once by the indicator's column. With -1 no column is chosen,
    // so the list starts without a sort column until the user clicks a heading.
    UnitList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    UnitList->setSortingEnabled(true);
    QHeaderView *h = UnitList->header();
    h->setSectionResizeMode(AvailableUnitsModel::Name, QHeaderView::Stretch);
    for (int c = 1; c < AvailableUnitsModel::ColumnCount; ++c) {
        h->resizeSection(c, c < AvailableUnitsModel::PlainColumns ? 50 : 42);
        // The plain page shows the same model but hides the columns from PlainColumns on, so a new
        // stat column must be placed after the plain ones.
        UnitList->setColumnHidden(c, !stats && c >= AvailableUnitsModel::PlainColumns);
    }

    ActiveList = new ReorderList(this);
    W::setUpList(ActiveList, n.activeList, QStringLiteral("Selected units"));
    ActiveList->setUnitsModel(mSelected);
    ActiveList->header()->setSectionResizeMode(SelectedUnitsModel::Name, QHeaderView::Stretch);
    for (int c = 1; c < SelectedUnitsModel::ColumnCount; ++c)
        ActiveList->header()->resizeSection(c, 50);

    addOne = W::button(this, n.addOne, QStringLiteral("+"));
    addAll = W::button(this, n.addAll, QStringLiteral("++"));
    removeOne = W::button(this, n.removeOne, QStringLiteral("-"));
    removeAll = W::button(this, n.removeAll, QStringLiteral("--"));
    addOne->setAccessibleName(QStringLiteral("Add one piece"));
    addAll->setAccessibleName(QStringLiteral("Add all pieces"));
    removeOne->setAccessibleName(QStringLiteral("Remove one piece"));
    removeAll->setAccessibleName(QStringLiteral("Remove the unit"));
    ViewStats = W::button(this, n.viewStats, QStringLiteral("View Stat Card"));
    DraftButton = W::button(this, n.draft, QStringLiteral("Draft My Deck"));
    // Off until the builder that offers the random draft switches it on.
    DraftButton->setEnabled(false);

    ValueLabel = W::label(this, stats ? "ValueLabelST" : "ValueLabel", QStringLiteral("Army Value:"));
    UnitsLabel = W::label(this, stats ? "UnitsLabelST" : "UnitsLabel", QStringLiteral("Units:"));
    UStat = W::label(this, n.availLabel, QStringLiteral("Available Value:"));
    ValueBox = W::totalsBox(this, n.valueBox);
    UnitBox = W::totalsBox(this, n.unitBox);
    URect1 = W::totalsBox(this, n.availBox);
    TotalsField = boxValue(ValueBox, n.totals);
    UnitsStat = boxValue(UnitBox, n.units);
    AvailTotal = boxValue(URect1, n.avail);
    // The buddies are set here and not in the label calls above, because the value labels did not
    // exist yet at that point.
    ValueLabel->setBuddy(TotalsField);
    UnitsLabel->setBuddy(UnitsStat);
    UStat->setBuddy(AvailTotal);
    // Goes through showTotal even for zeros, so the values have their accessible names before the
    // first real totals arrive.
    setTotals(0, 0, 0);
    RefusalStat = W::refusalLine(this, n.refusal);

    HSplit = new HoDragRect(this);
    HSplit->setObjectName(QLatin1String(n.hSplit));
    // Each splitter says what it divides: the plain page has two.
    HSplit->setAccessibleName(stats ? QStringLiteral("Splitter between available and selected units")
                                    : QStringLiteral("Splitter above the stat card"));
    // From the first drag on, layoutPage stops recomputing the split from the page size. The flag
    // is shared, so on the plain page moving one bar also freezes the other where it stands.
    connect(HSplit, &HoDragRect::Dragged, this, [this](int top) {
        mSplitterMoved = true;
        mSplitY = top;
        layoutPage();
    });
    // VSplit and Card stay null on the page with stats; code that touches them must check the kind
    // first, as layoutPage does.
    if (!stats) {
        VSplit = new DragRectangle(this);
        VSplit->setObjectName(QStringLiteral("DRect"));
        VSplit->setAccessibleName(QStringLiteral("Splitter between available and selected units"));
        connect(VSplit, &DragRectangle::Dragged, this, [this](int left) {
            mSplitterMoved = true;
            mSplitX = left;
            layoutPage();
        });
        Card = new BattleStatCard(this);
    }

    AvCMM = new QMenu(this);
    AvCMM->setObjectName(QLatin1String(n.menu));
    // The action carries no data: its text is what menuChosen takes apart.
    connect(AvCMM, &QMenu::triggered, this, [this](QAction *a) { menuChosen(a->text()); });

    // Reads the id through the model's role, so one lambda serves both lists. It gives 0 for an
    // empty selection, and the handlers below then emit no unitChosen.
    auto unitOf = [](QTreeView *list) -> qint64 {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? 0 : rows.first().data(zorv::TagRole + tags::BattleUnits::UnitId).toLongLong();
    };
    connect(UnitList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, unitOf] {
        updateButtons();
        if (const qint64 id = unitOf(UnitList))
            emit unitChosen(id);
    });
    connect(ActiveList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, unitOf] {
        updateButtons();
        if (const qint64 id = unitOf(ActiveList))
            emit unitChosen(id);
    });
    // Rows that go away (a reload, a unit leaving the set) take their selection along.
    for (QAbstractItemModel *m :
         {static_cast<QAbstractItemModel *>(mAvailable), static_cast<QAbstractItemModel *>(mSelected)}) {
        // A model reset clears the selection without a selectionChanged signal, so the buttons
        // would stay enabled for a row that is gone. These connections are made after the views
        // got their models, so the views have dealt with the change first.
        connect(m, &QAbstractItemModel::modelReset, this, &OrderOfBattlePage::updateButtons);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &OrderOfBattlePage::updateButtons);
    }
    connect(UnitList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit addRequested(index.data(zorv::TagRole + tags::BattleUnits::UnitId).toLongLong(), 1);
    });
    connect(UnitList, &QWidget::customContextMenuRequested, this, &OrderOfBattlePage::showContextMenu);
    // Catches the menu key before the list turns it into a menu request at a position of its own;
    // see eventFilter.
    UnitList->installEventFilter(this);
    connect(addOne, &QPushButton::clicked, this, [this] { emit addRequested(selectedAvailableUnit(), 1); });
    // The amount -1 stands for all pieces here and for the whole unit in removeAll below.
    connect(addAll, &QPushButton::clicked, this, [this] { emit addRequested(selectedAvailableUnit(), -1); });
    connect(removeOne, &QPushButton::clicked, this, [this] { emit removeRequested(selectedSetUnit(), 1); });
    connect(removeAll, &QPushButton::clicked, this, [this] { emit removeRequested(selectedSetUnit(), -1); });
    connect(ViewStats, &QPushButton::clicked, this, &OrderOfBattlePage::viewStatCardRequested);
    connect(ActiveList, &ReorderList::reordered, this, &OrderOfBattlePage::reordered);
}

qint64 OrderOfBattlePage::selectedAvailableUnit() const {
    const QModelIndexList rows = UnitList->selectionModel()->selectedRows();
    // The view shows mAvailable directly, with no proxy between, so a view row is also a model
    // row. Putting a proxy in would require mapping the index here, in selectedSetUnit and in
    // showContextMenu.
    return rows.isEmpty() ? 0 : mAvailable->unitId(rows.first().row());
}

qint64 OrderOfBattlePage::selectedSetUnit() const {
    const QModelIndexList rows = ActiveList->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : mSelected->rowAt(rows.first().row()).mID;
}

void OrderOfBattlePage::updateButtons() {
    // The two lists are judged separately: with a row selected in both, all four buttons are
    // enabled.
    const bool available = UnitList->selectionModel()->hasSelection();
    const bool inSet = ActiveList->selectionModel()->hasSelection();
    addOne->setEnabled(available);
    addAll->setEnabled(available);
    removeOne->setEnabled(inSet);
    removeAll->setEnabled(inSet);
}

void OrderOfBattlePage::setTotals(int cost, int units, int availableCost) {
    W::showTotal(TotalsField, QStringLiteral("Army Value"), cost);
    W::showTotal(UnitsStat, QStringLiteral("Units"), units);
    W::showTotal(AvailTotal, QStringLiteral("Available Value"), availableCost);
}

void OrderOfBattlePage::paintBoxes(bool pointsRefused, bool unitsRefused, const QString &why) {
    // Both boxes are set on each call, so a box refused by an earlier add goes back to normal when
    // this one did not refuse. An empty why also clears the refusal line.
    W::markRefusal(ValueBox, TotalsField, pointsRefused, why);
    W::markRefusal(UnitBox, UnitsStat, unitsRefused, why);
    RefusalStat->setText(why);
}

QMenu *OrderOfBattlePage::contextMenuFor(qint64 unitId, int available) {
    // Remembered because popup returns before the user has chosen; menuChosen runs later and takes
    // the unit from here. A second call replaces both the unit and the entries, since the one menu
    // is reused.
    mMenuUnit = unitId;
    AvCMM->clear();
    // With available at 2 the menu reads "Add 1 unit", "Add 2 unit", "Remove from Battleset"; with
    // 0 just the last is left. menuChosen splits these texts at the spaces, so rewording or
    // translating them breaks it.
    for (int n = 1; n <= available; ++n)
        AvCMM->addAction(QStringLiteral("Add ") + QString::number(n) + QStringLiteral(" unit"));
    AvCMM->addAction(QStringLiteral("Remove from Battleset"));
    return AvCMM;
}

void OrderOfBattlePage::showContextMenu(const QPoint &pos) {
    const QModelIndex index = UnitList->indexAt(pos);
    // A click below the last row hits no unit and opens no menu.
    if (!index.isValid())
        return;
    // Selects the row first, so that the buttons and unitChosen follow the unit the menu is about.
    UnitList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const auto &unit = mAvailable->rowAt(index.row());
    contextMenuFor(unit.mID, unit.mCurrCount)->popup(UnitList->viewport()->mapToGlobal(pos));
}

bool OrderOfBattlePage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == UnitList && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The centre of the current row is in viewport coordinates, as showContextMenu expects
        // from the mouse signal too, so both ways share that method.
        if (const QModelIndex current = UnitList->currentIndex(); current.isValid())
            showContextMenu(UnitList->visualRect(current).center());
        // Swallowed even without a current row; otherwise the list would go on to send its own
        // menu request.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderOfBattlePage::menuChosen(const QString &text) {
    // The entry's first word is the action, its second the number of pieces.
    const QString action = text.section(QLatin1Char(' '), 0, 0);
    // "Add 2 unit" gives the action "Add" and the amount 2. "Remove from Battleset" has no number
    // and asks for the whole unit with -1.
    if (action == QLatin1String("Add"))
        emit addRequested(mMenuUnit, text.section(QLatin1Char(' '), 1, 1).toInt());
    else if (action == QLatin1String("Remove"))
        emit removeRequested(mMenuUnit, -1);
}

void OrderOfBattlePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

void OrderOfBattlePage::layoutPage() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const int bw = 44; // "+" and friends
    if (mKind == Kind::Plain) {
        // Until the user moves a splitter, the lists keep their share of the page.
        if (!mSplitterMoved) {
            // On a page 800 by 600 this gives mSplitX 400, unless MinLeft is larger, and mSplitY
            // 270. After a drag the last pixel values are kept, even when the page is resized.
            mSplitX = std::max(DragRectangle::MinLeft, w / 2);
            mSplitY = h * 45 / 100;
        }
        const int leftWidth = mSplitX - 5 - Margin;
        // The 26 leaves room for a gap of 4 and the 22 pixel buttons. With mSplitY 270 the list is
        // 238 high and ends at 244, and the buttons run from 248 to 270, where the bar begins. The
        // minimum of 40 keeps the height from going negative on a small page.
        UnitList->setGeometry(Margin, Margin, leftWidth, std::max(40, mSplitY - 26 - Margin));
        // QRect::bottom() is top + height - 1, hence the + 1 before the gap.
        const int rowY = UnitList->geometry().bottom() + 1 + 4;
        addOne->setGeometry(Margin, rowY, bw, ButtonHeight - 4);
        addAll->setGeometry(Margin + bw + 4, rowY, bw, ButtonHeight - 4);
        ViewStats->setGeometry(Margin + leftWidth - 130, rowY, 130, ButtonHeight - 4);
        HSplit->setGeometry(Margin, mSplitY, leftWidth, 6);
        // The bar is 6 high, so starting at + 12 leaves 6 pixels free below it.
        Card->setGeometry(Margin, mSplitY + 12, leftWidth, std::max(60, h - Margin - (mSplitY + 12)));
        VSplit->setGeometry(mSplitX, Margin, 6, h - 2 * Margin);
        const int x0 = mSplitX + 14, rw = std::max(100, w - x0 - Margin);
        // Room for four rows under the list: remove buttons with the refusal line, set totals,
        // available total, draft button. A further row needs a higher count here. At height 600
        // the list gets 468 pixels and the rows start at 478, 508, 538 and 568.
        const int bottomRows = 4 * (ButtonHeight + 4);
        ActiveList->setGeometry(x0, Margin, rw, std::max(60, h - Margin - bottomRows - Margin));
        int y = ActiveList->geometry().bottom() + 1 + 4;
        removeOne->setGeometry(x0, y, bw, ButtonHeight - 4);
        removeAll->setGeometry(x0 + bw + 4, y, bw, ButtonHeight - 4);
        RefusalStat->setGeometry(x0 + 2 * bw + 16, y, std::max(40, rw - 2 * bw - 16), ButtonHeight - 4);
        y += ButtonHeight + 4;
        ValueLabel->setGeometry(x0, y, 90, ButtonHeight);
        ValueBox->setGeometry(x0 + 92, y, 70, ButtonHeight);
        UnitsLabel->setGeometry(x0 + 170, y, 50, ButtonHeight);
        UnitBox->setGeometry(x0 + 222, y, 50, ButtonHeight);
        y += ButtonHeight + 4;
        UStat->setGeometry(x0, y, 120, ButtonHeight);
        URect1->setGeometry(x0 + 122, y, 70, ButtonHeight);
        y += ButtonHeight + 4;
        DraftButton->setGeometry(x0, y, 140, ButtonHeight - 2);
    } else {
        if (!mSplitterMoved)
            mSplitY = h * 55 / 100;
        const int fw = w - 2 * Margin;
        UnitList->setGeometry(Margin, Margin, fw, std::max(40, mSplitY - 26 - Margin));
        const int rowY = UnitList->geometry().bottom() + 1 + 4;
        addOne->setGeometry(Margin, rowY, bw, ButtonHeight - 4);
        addAll->setGeometry(Margin + bw + 4, rowY, bw, ButtonHeight - 4);
        UStat->setGeometry(Margin + 2 * bw + 16, rowY, 120, ButtonHeight - 4);
        URect1->setGeometry(Margin + 2 * bw + 138, rowY, 70, ButtonHeight - 4);
        ViewStats->setGeometry(Margin + fw - 130, rowY, 130, ButtonHeight - 4);
        HSplit->setGeometry(Margin, mSplitY, fw, 6);
        // Here a single row lies along the bottom edge, and the set's list fills what is left
        // between the bar and a gap of 4 above that row. At height 600 the row starts at 568, and
        // the list runs from 342 to 564.
        const int bottom = h - Margin - ButtonHeight;
        ActiveList->setGeometry(Margin, mSplitY + 12, fw, std::max(40, bottom - 4 - (mSplitY + 12)));
        const int y = bottom;
        removeOne->setGeometry(Margin, y, bw, ButtonHeight - 4);
        removeAll->setGeometry(Margin + bw + 4, y, bw, ButtonHeight - 4);
        ValueLabel->setGeometry(Margin + 2 * bw + 16, y, 90, ButtonHeight - 2);
        ValueBox->setGeometry(Margin + 2 * bw + 108, y, 70, ButtonHeight - 2);
        UnitsLabel->setGeometry(Margin + 2 * bw + 186, y, 50, ButtonHeight - 2);
        UnitBox->setGeometry(Margin + 2 * bw + 238, y, 50, ButtonHeight - 2);
        const int refusalX = Margin + 2 * bw + 296;
        // The line takes what is left between the units box and the draft button: 148 is that
        // button's 140 plus a gap of 8. At width 800 it runs from 390 to 646. On a narrow page the
        // minimum of 40 wins, and the two can overlap.
        RefusalStat->setGeometry(refusalX, y, std::max(40, Margin + fw - 148 - refusalX), ButtonHeight - 2);
        DraftButton->setGeometry(Margin + fw - 140, y, 140, ButtonHeight - 2);
    }
    if (!mSplitterMoved) {
        // The bar never moves above where it starts, and keeps 150 pixels above the bottom.
        HSplit->Setup(HSplit->y(), SplitterBottomMargin);
    }
}

} // namespace zorv::gui
