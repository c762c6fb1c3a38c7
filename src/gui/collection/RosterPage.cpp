/*
 * Lets the user keep a roster of owned units above a splitter and pick new figures from a chosen
 * set below it. Selecting a row in either list drives the shared stat panel and decides which
 * buttons work. Changes to a unit go to the database first and reach the roster model only when
 * the write succeeded, so the list shows what is stored. The roster must be loaded before the
 * figure list, because the figure list is read against the figures the roster model owns. Adding a
 * figure moves it from the lower list to the roster, and disbanding a unit reads the lower list
 * again.
 */
#include "RosterPage.h"

#include "PlayerDBWindow.h"
#include "StatPanel.h"
#include "StatShowWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "cards/ROZCard.h"
#include "collection/CatalogSets.h"
#include "collection/Collection.h"
#include "collection/FigListRows.h"
#include "collection/RosterModel.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "export/CollectionExports.h"
#include "widgets/FigureList.h"
#include "widgets/HoDragRect.h"
#include "widgets/ListColumns.h"
#include "widgets/PageWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

namespace C = collection::Collection;
using collection::RosterModel;

namespace {

using PageWidgets::button;
using PageWidgets::label;

// Page layout: the splitter's distance from the controls it moves.
constexpr int Margin = 6;
constexpr int ButtonColumnWidth = 150;
// Shared by the three rows of the lower left block so that they end at one edge: the pop-up starts
// 66 in and is 194 wide, the Add button starts 88 in and is 172 wide, and both end 260 from the
// margin like the list.
constexpr int FigListWidth = 260;
constexpr int CountRowHeight = 30;
constexpr int SplitterBottomMargin = 150;

} // namespace

// The model must exist before buildControls hands it to the view, and the controls before
// ROZEnabler touches them. No selection signal has fired yet, so RoosterList_Change is called by
// hand to put the buttons and the panel in their "nothing selected" state. Neither list is filled
// here; that takes ReloadTroopsList and RepopSetPopup.
RosterPage::RosterPage(PlayerDBWindow &window) : QWidget(&window), mWindow(window), mTroops(new RosterModel(this)) {
    setObjectName(QStringLiteral("RosterPage"));
    mTroops->setLogoProvider(collection::smallLogoProvider(window.app().LogoCache()));
    buildControls();
    ROZEnabler(window.app().mUseROZ);
    RoosterList_Change();
}

void RosterPage::buildControls() {
    RoosterList = PageWidgets::rowList(this, "RoosterList", mTroops, true);
    RoosterList->setFont(ListColumns::courier(11));
    RoosterList->setItemDelegateForColumn(RosterModel::SetInformation,
                                          new ListColumns::ElideMiddleDelegate(RoosterList));
    RoosterList->setIconSize(QSize(16, 16));
    RoosterList->setStyleSheet(QStringLiteral("QTreeView::item { height: 18px; }"));
    RoosterList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of an item view arrive at its viewport, so the filter for the double click has
    // to sit there and not on the view.
    RoosterList->viewport()->installEventFilter(this);
    QHeaderView *header = RoosterList->header();
    header->setStretchLastSection(false);
    // The unit name takes the width the other columns leave; fitRosterColumns sets those.
    header->setSectionResizeMode(RosterModel::UnitName, QHeaderView::Stretch);
    fitRosterColumns();
    RoosterList->setSortingEnabled(true);
    RoosterList->sortByColumn(RosterModel::Country, Qt::AscendingOrder);
    // The selection model belongs to the model now set on the view. Setting another model would
    // create a new one and leave this connection behind.
    connect(RoosterList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RosterPage::RoosterList_Change);
    connect(RoosterList, &QWidget::customContextMenuRequested, this, &RosterPage::RoosterList_ContextMenu);

    HoDragster = new HoDragRect(this);
    HoDragster->setObjectName(QStringLiteral("HoDragster"));
    connect(HoDragster, &HoDragRect::Dragged, this, &RosterPage::HoDragster_Dragged);

    setstat = label(this, "setstat", QStringLiteral("Show set:"));
    SetPopup = new QComboBox(this);
    SetPopup->setObjectName(QStringLiteral("SetPopup"));
    // Fires on changes by code too, which is why RepopSetPopup blocks the pop-up's signals while
    // it fills it.
    connect(SetPopup, &QComboBox::currentIndexChanged, this, [this] { LoadArmyUnits(); });

    FigList = new FigureList(this);
    FigList->setObjectName(QStringLiteral("FigList"));
    FigList->setAccessibleName(QStringLiteral("Available figures not in collection"));
    FigList->setHeading(QStringLiteral("Available figures not in collection"));
    FigList->setFont(ListColumns::courier(11));
    FigList->setRowHeight(48);
    FigList->setCatalog(&mWindow.app().Figures());
    FigList->setLogoCache(&mWindow.app().LogoCache());
    FigList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FigList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RosterPage::FigList_Change);
    connect(FigList, &QWidget::customContextMenuRequested, this, &RosterPage::FigList_ContextMenu);

    StaticText2 = label(this, "StaticText2", QStringLiteral("Count:"));
    CountEdit = new QLineEdit(QStringLiteral("1"), this);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->setMaxLength(2);
    // The pattern also accepts an empty text, so the user can clear the field before typing.
    // Whether the count is usable is decided by ValidateAdds on every change.
    CountEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), CountEdit));
    CountEdit->installEventFilter(this);
    connect(CountEdit, &QLineEdit::textChanged, this, &RosterPage::ValidateAdds);
    AddButton =
        button(this, "AddButton", QStringLiteral("Add Unit(s)"), QStringLiteral("Add this unit to your collection"));
    connect(AddButton, &QPushButton::clicked, this, &RosterPage::AddButton_Action);

    // The stat panel and the "Stats Not Entered" frame share one rectangle in layoutPage. Code
    // that shows one has to hide the other.
    Inforect = new StatPanel(this);
    NoStatExistRect = new QFrame(this);
    NoStatExistRect->setObjectName(QStringLiteral("NoStatExistRect"));
    NoStatExistRect->setFrameShape(QFrame::StyledPanel);
    auto *noStats = new QVBoxLayout(NoStatExistRect);
    auto *noStatsText = new QLabel(QStringLiteral("Stats\nNot\nEntered"), NoStatExistRect);
    noStatsText->setAlignment(Qt::AlignCenter);
    noStats->addWidget(noStatsText);
    NoStatExistRect->hide();

    mButtons = new QWidget(this);
    auto *col = new QVBoxLayout(mButtons);
    col->setContentsMargins(0, Margin, Margin, Margin);
    col->setSpacing(2);
    AddFigureButon = button(mButtons, "AddFigureButon", QStringLiteral("Add Figure"),
                            QStringLiteral("Add one more figure of this kind to your collection"));
    RemoveFigureButton = button(mButtons, "RemoveFigureButton", QStringLiteral("Remove Figure"),
                                QStringLiteral("Remove one figure of this kind from your collection"));
    DisbandUnitButton = button(mButtons, "DisbandUnitButton", QStringLiteral("Disband Unit"),
                               QStringLiteral("Remove all units of this type from your collection"));
    UnitInfoEditButton = button(mButtons, "UnitInfoEditButton", QStringLiteral("Edit Unit Info"),
                                QStringLiteral("Edit your personal information on this unit"));
    StaticText3 = label(mButtons, "StaticText3", QStringLiteral("Ranking:"));
    RankSlider = new QSlider(Qt::Horizontal, mButtons);
    RankSlider->setObjectName(QStringLiteral("RankSlider"));
    // The same scale as the stored ranking, which RoosterList_Change puts on the slider
    // unconverted.
    RankSlider->setRange(0, 5);
    RankSlider->setPageStep(1);
    RankStat = label(mButtons, "RankStat", C::RankText(0));
    BevelButton2 = button(mButtons, "BevelButton2", QStringLiteral("Fix Cards"),
                          QStringLiteral("Fix the problem where updated cards doesnt show with updated info."));
    BevelButton1 = button(mButtons, "BevelButton1", QStringLiteral("Export To Text"),
                          QStringLiteral("Exports a list of your figures and count to a textfile."));
    makeWebpageButton = button(mButtons, "makeWebpageButton", QStringLiteral("Make WebPage"),
                               QStringLiteral("Make a webpage of all your figures."));
    EditPlayerButton = button(mButtons, "EditPlayerButton", QStringLiteral("Edit Player Info"),
                              QStringLiteral("Edit your personal player information."));
    ViewStatsButton = button(mButtons, "ViewStatsButton", QStringLiteral("Show Stat Card"));
    ShowROZCard = button(mButtons, "ShowROZCard", QStringLiteral("Show ROZ Card"));
    PrintROZCardsButton = button(mButtons, "PrintROZCardsButton", QStringLiteral("Print ROZ Cards"),
                                 QStringLiteral("Print ROZ Game cards"));
    ExporHHRSTats = button(mButtons, "ExporHHRSTats", QStringLiteral("Export ROZ Stats"),
                           QStringLiteral("Exportstats and ROZ info to an XML file"));
    ImportHHRSTats = button(mButtons, "ImportHHRSTats", QStringLiteral("Import ROZ Stats"),
                            QStringLiteral("Import stats from ROZ stat export file"));
    StaticText1 = label(mButtons, "StaticText1", QStringLiteral("Search card:"));
    SeekCard = new QLineEdit(mButtons);
    SeekCard->setObjectName(QStringLiteral("SeekCard"));
    SeekCard->setMaxLength(2);
    SeekCard->installEventFilter(this);

    // Screen readers name the fields by the labels beside them.
    StaticText2->setBuddy(CountEdit);
    StaticText3->setBuddy(RankSlider);
    StaticText1->setBuddy(SeekCard);
    RoosterList->setAccessibleName(QStringLiteral("Collection"));

    // "Show ROZ Card" waits for a selected unit with stats of its own.
    ShowROZCard->setEnabled(false);

    for (QWidget *w : {static_cast<QWidget *>(AddFigureButon), static_cast<QWidget *>(RemoveFigureButton),
                       static_cast<QWidget *>(DisbandUnitButton), static_cast<QWidget *>(UnitInfoEditButton)})
        col->addWidget(w);
    auto *rank = new QHBoxLayout;
    rank->addWidget(StaticText3);
    rank->addWidget(RankStat, 1);
    col->addLayout(rank);
    col->addWidget(RankSlider);
    for (QPushButton *b : {BevelButton2, BevelButton1, makeWebpageButton, EditPlayerButton, ViewStatsButton,
                           ShowROZCard, PrintROZCardsButton, ExporHHRSTats, ImportHHRSTats})
        col->addWidget(b);
    col->addStretch(1);
    auto *seek = new QHBoxLayout;
    seek->addWidget(StaticText1);
    seek->addWidget(SeekCard);
    col->addLayout(seek);

    connect(ShowROZCard, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            mWindow.ShowROZStatCard(selectedRow());
    });
    connect(PrintROZCardsButton, &QPushButton::clicked, this, [this] { mWindow.DoPrintROZCards(); });
    // A direct connection would hand the clicked signal's checked flag to the row parameter, where
    // false becomes row 0. The lambda passes -1, meaning the selected row, and acts only when
    // exactly one row is selected.
    connect(AddFigureButon, &QPushButton::clicked, this, [this] {
        if (selectedRowCount() == 1)
            AddFigureToSelectedUnit(-1);
    });
    connect(RemoveFigureButton, &QPushButton::clicked, this, [this] {
        if (selectedRowCount() == 1)
            removeOneWithGuard();
    });
    connect(DisbandUnitButton, &QPushButton::clicked, this, &RosterPage::disbandWithGuard);
    connect(UnitInfoEditButton, &QPushButton::clicked, &mWindow, &PlayerDBWindow::EditUnitInfo);
    // The slider tracks by default, so a drag stores each value it reports on the way: pulling
    // from 0 to 3 can write 1, 2 and 3.
    connect(RankSlider, &QSlider::valueChanged, this, &RosterPage::RankSlider_ValueChanged);
    connect(BevelButton2, &QPushButton::clicked, this, &RosterPage::FixCards);
    connect(EditPlayerButton, &QPushButton::clicked, &mWindow, &PlayerDBWindow::EditPlayerInfo);
    connect(ViewStatsButton, &QPushButton::clicked, this, &RosterPage::ViewStatsButton_Action);
    connect(BevelButton1, &QPushButton::clicked, this, [this] { CollectionExports::MakeTextFileExport(mWindow); });
    connect(makeWebpageButton, &QPushButton::clicked, this,
            [this] { CollectionExports::MakeFullWebpageExport(mWindow); });
    connect(ExporHHRSTats, &QPushButton::clicked, this, [this] { CollectionExports::DoExportROZStats(mWindow); });
    connect(ImportHHRSTats, &QPushButton::clicked, this, [this] { CollectionExports::DoImportROZStats(mWindow); });

    FigCMM = new QMenu(this);
    FigCMM->setObjectName(QStringLiteral("FigCMM"));
    FigCMM->addAction(QStringLiteral("Add 1 Figure"))->setData(1);
    // The handler below reads the count back from the title, so the number must stay the second
    // word: "Add 12 Figures" gives "12".
    for (int n = 2; n <= 30; ++n)
        FigCMM->addAction(QStringLiteral("Add ") + QString::number(n) + QStringLiteral(" Figures"))->setData(n);
    connect(FigCMM, &QMenu::triggered, this, [this](QAction *a) {
        // The count is the item's second word.
        CountEdit->setText(a->text().section(QLatin1Char(' '), 1, 1));
        addChosenFigure();
    });

    // These actions need no check for a single row, because RoosterList_ContextMenu selects just
    // the row under the pointer before the menu opens.
    UnitCMM = new QMenu(this);
    UnitCMM->setObjectName(QStringLiteral("UnitCMM"));
    connect(UnitCMM->addAction(QStringLiteral("Add Figure")), &QAction::triggered, this,
            [this] { AddFigureToSelectedUnit(-1); });
    connect(UnitCMM->addAction(QStringLiteral("Remove Figure")), &QAction::triggered, this,
            &RosterPage::removeOneWithGuard);
    connect(UnitCMM->addAction(QStringLiteral("Disband Figure(s)")), &QAction::triggered, this,
            &RosterPage::disbandWithGuard);

    HoDragster->Setup(mSplitY, SplitterBottomMargin);
}

void RosterPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// Places everything by hand from the page size and mSplitY; it runs on each resize and each
// splitter move. At a width of 800, left is 644: the roster spans 6 to 644, the stats 272 to 644,
// and the button column starts at 650.
void RosterPage::layoutPage() {
    const int w = width(), h = height();
    const int left = w - ButtonColumnWidth - Margin; // width of the lists' area
    const int y = mSplitY;
    RoosterList->setGeometry(Margin, Margin, left - Margin, y - Margin - 5);
    HoDragster->setGeometry(Margin, y, left - Margin, 6);
    setstat->setGeometry(Margin, y + 14, 64, 22);
    SetPopup->setGeometry(Margin + 66, y + 14, FigListWidth - 66, 22);
    const int figBottom = h - CountRowHeight - Margin;
    // With a height of 600 and the splitter at 300, the list starts at 336 and ends at 564, so it
    // is 228 high. On a low page the difference turns negative, and the maximum keeps the height
    // at 0.
    FigList->setGeometry(Margin, y + 36, FigListWidth, std::max(0, figBottom - (y + 36)));
    StaticText2->setGeometry(Margin, h - CountRowHeight, 46, 24);
    CountEdit->setGeometry(Margin + 48, h - CountRowHeight, 34, 24);
    AddButton->setGeometry(Margin + 88, h - CountRowHeight - 1, FigListWidth - 88, 26);
    const QRect stats(Margin + FigListWidth + Margin, y + 14, left - FigListWidth - 2 * Margin,
                      std::max(0, h - Margin - (y + 14)));
    Inforect->setGeometry(stats);
    NoStatExistRect->setGeometry(stats);
    mButtons->setGeometry(left + Margin, 0, ButtonColumnWidth, h);
}

// Only the stored position changes here; layoutPage moves the bar together with all that depends
// on it.
void RosterPage::HoDragster_Dragged(int newTop) {
    mSplitY = newTop;
    layoutPage();
}

// ---- the roster

int RosterPage::selectedRowCount() const {
    return int(RoosterList->selectionModel()->selectedRows().size());
}

// Prefers the current row, which is where the user last acted, but only while it is selected: a
// row can stay current after its selection was cleared. Otherwise the first selected row counts,
// and -1 means none. Row numbers hold only until the next load, so they are not to be kept across
// one.
int RosterPage::selectedRow() const {
    const QItemSelectionModel *sel = RoosterList->selectionModel();
    const QModelIndex current = sel->currentIndex();
    if (current.isValid() && sel->isRowSelected(current.row()))
        return current.row();
    const QModelIndexList rows = sel->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Returns 0 for "no unit", the same value that tells ReloadTroopsList to select nothing.
qint64 RosterPage::selectedUnit() const {
    const int row = selectedRow();
    return row < 0 ? 0 : mTroops->unit(row).rowid;
}

const QString &RosterPage::ignoreList() const {
    return mTroops->ignoreList();
}

// Reads the roster again and selects the given unit; with 0, or a unit that is no longer there,
// nothing is selected. The figure list is left alone, so a caller whose change makes a figure
// available again has to call LoadArmyUnits afterwards.
void RosterPage::ReloadTroopsList(qint64 unitToSelect) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RoosterList->setUpdatesEnabled(false);
    RoosterList->clearSelection();
    mTroops->load(mWindow.GetDatabase());
    RoosterList->scrollToTop();
    if (unitToSelect != 0) {
        const int row = mTroops->rowOfUnit(unitToSelect);
        if (row >= 0) {
            const QModelIndex index = mTroops->index(row, 0);
            RoosterList->scrollTo(index, QAbstractItemView::PositionAtTop);
            RoosterList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
        }
    }
    // Fitted after the load, since the widths depend on the values now in the list.
    fitRosterColumns();
    RoosterList->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // A model reset drops the selection without a selectionChanged signal, so buttons and panel
    // are brought up to date here in any case.
    RoosterList_Change();
}

void RosterPage::fitRosterColumns() {
    // The designed widths, wider where a heading or a value would be cut; set
    // names may be long and are cut in the middle, keeping the n/m after them.
    ListColumns::fit(RoosterList, {{RosterModel::Country, 70},
                                   {RosterModel::SetInformation, 150, false},
                                   {RosterModel::Cost, 50},
                                   {RosterModel::Year, 50},
                                   {RosterModel::Count, 50},
                                   {RosterModel::Rank, 50}});
}

// Makes the page show the selected unit afresh, for instance after its stats changed. Selecting a
// row that is already selected sends no signal, so it is cleared first; the row is read before
// that, because afterwards there is none.
void RosterPage::ReselectSelectedUnit() {
    const int row = selectedRow();
    if (row < 0)
        return;
    RoosterList->clearSelection();
    RoosterList->selectionModel()->setCurrentIndex(mTroops->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Runs on each roster selection change and after each reload. It first returns everything to the
// empty state, so that the early return for "no row" leaves nothing of the previous unit behind,
// and then fills in the unit from selectedRow.
void RosterPage::RoosterList_Change() {
    const int count = selectedRowCount();
    for (QWidget *w : {static_cast<QWidget *>(DisbandUnitButton), static_cast<QWidget *>(AddFigureButon),
                       static_cast<QWidget *>(RemoveFigureButton), static_cast<QWidget *>(UnitInfoEditButton),
                       static_cast<QWidget *>(RankSlider)})
        w->setEnabled(count > 0);
    ShowROZCard->setEnabled(false);
    Inforect->show();
    NoStatExistRect->hide();
    Inforect->ClearStat1Shower();
    const int row = selectedRow();
    if (row < 0)
        return;
    const collection::RosterRow &unit = mTroops->unit(row);
    {
        // Showing the stored ranking is not a change of it.
        const QSignalBlocker block(RankSlider);
        RankSlider->setValue(unit.ranking);
    }
    RankStat->setText(C::RankText(unit.ranking));
    App &app = mWindow.app();
    // The ROZ card needs both the user's own stats switched on and a stats row for this unit;
    // otherwise the button keeps the disabled state set above.
    if (app.mOwnStats)
        ShowROZCard->setEnabled(cards::HasOneStatsRow(mWindow.GetDatabase(), unit.rowid));
    // False means there are no stats to show for the unit, and the "Stats Not Entered" frame takes
    // the panel's place.
    if (!Inforect->ShowTheUnitStats(unit.rowid, mWindow.GetDatabase(), app.Figures(), app.mOwnStats, app.mUseROZ)) {
        Inforect->hide();
        NoStatExistRect->show();
    }
}

// A negative row stands for the selected one. The database is written before the model: if going
// from 3 to 4 fails, the list still shows the stored 3.
void RosterPage::AddFigureToSelectedUnit(int row) {
    if (row < 0)
        row = selectedRow();
    if (row < 0 || row >= mTroops->rowCount())
        return;
    const collection::RosterRow &unit = mTroops->unit(row);
    const int pieces = unit.pieces + 1;
    if (!C::SetPieces(mWindow.GetDatabase(), unit.rowid, pieces)) {
        mWindow.ReportWriteFailure(QStringLiteral("The count of this unit could not be changed."));
        return;
    }
    mTroops->setPieces(row, pieces);
}

void RosterPage::SubstractFigureFromSelectedUnit() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const collection::RosterRow &unit = mTroops->unit(row);
    const int pieces = unit.pieces - 1;
    // The last figure cannot be taken away here: with one piece left the result would be 0, so it
    // beeps and writes nothing. Removing the unit itself goes through disbandWithGuard.
    if (pieces < 1) {
        mWindow.app().interaction().beep();
        return;
    }
    if (!C::SetPieces(mWindow.GetDatabase(), unit.rowid, pieces)) {
        mWindow.ReportWriteFailure(QStringLiteral("The count of this unit could not be changed."));
        return;
    }
    mTroops->setPieces(row, pieces);
}

// The way in for the button, the menu and the double click, so that all three are checked against
// the battle sets before the count goes down. SubstractFigureFromSelectedUnit makes no such check
// itself.
void RosterPage::removeOneWithGuard() {
    const int row = selectedRow();
    if (row < 0)
        return;
    QString names;
    if (!C::ValidateAgainstBattleSets(mWindow.GetDatabase(), mTroops->unit(row).rowid, mTroops->unit(row).pieces,
                                      &names)) {
        ShowBelongsToBattleSetWarning(names);
        return;
    }
    SubstractFigureFromSelectedUnit();
}

void RosterPage::disbandWithGuard() {
    const qint64 unit = selectedUnit();
    if (unit == 0)
        return;
    QString names;
    // Asked with a count of 1 whatever the unit holds, unlike removeOneWithGuard, which passes the
    // current number of pieces.
    if (!C::ValidateAgainstBattleSets(mWindow.GetDatabase(), unit, 1, &names)) {
        ShowBelongsToBattleSetWarning(names);
        return;
    }
    // Only after a real removal: the figures may now be offered again. The roster has been
    // reloaded by then, so the owned figures the list is compared with are current.
    if (RemoveUnitFromList())
        LoadArmyUnits();
}

void RosterPage::ShowBelongsToBattleSetWarning(const QString &names) {
    MessageRequest r;
    r.message = QStringLiteral("Cannot remove this figure from collection.");
    r.explanation = C::belongsToBattleSetExplanation(names);
    r.icon = MessageRequest::Icon::Warning;
    mWindow.app().interaction().message(&mWindow, r);
}

// Returns true only when the unit is gone from the database. No selection, a declined question and
// a failed write all return false and leave the roster as it was.
bool RosterPage::RemoveUnitFromList() {
    const qint64 unit = selectedUnit();
    if (unit == 0)
        return false;
    if (!mWindow.app().interaction().confirm(
            &mWindow, QStringLiteral("Deletion Warning"), QStringLiteral("Delete this from collection?"),
            QStringLiteral("The unit will removed from you collection."), QStringLiteral("Delete")))
        return false;
    if (!C::RemoveUnit(mWindow.GetDatabase(), unit)) {
        mWindow.ReportWriteFailure(QStringLiteral("The unit could not be removed from the collection."));
        return false;
    }
    ReloadTroopsList(0);
    return true;
}

void RosterPage::RankSlider_ValueChanged(int value) {
    UpdateRanking(value);
}

// Stores first and updates the model only on success, so on failure the model still holds the old
// ranking. With 2 stored and the slider moved to 4, a failed write puts slider and text back to 2.
void RosterPage::UpdateRanking(int value) {
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!C::UpdateRanking(mWindow.GetDatabase(), mTroops->unit(row).rowid, value)) {
        // The slider goes back to the ranking that is stored.
        const int stored = mTroops->unit(row).ranking;
        {
            // Without the block, setting the slider back would call UpdateRanking again and try
            // another write.
            const QSignalBlocker block(RankSlider);
            RankSlider->setValue(stored);
        }
        RankStat->setText(C::RankText(stored));
        mWindow.ReportWriteFailure(QStringLiteral("The ranking of this unit could not be changed."));
        return;
    }
    mTroops->setRanking(row, value);
    RankStat->setText(C::RankText(value));
}

void RosterPage::FixCards() {
    mWindow.TakeSnapshot(QStringLiteral("before-fix-cards"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fixed = C::FixCards(mWindow.GetDatabase(), mWindow.app().Figures());
    // Restored before the result is looked at, so that a failure message does not appear under the
    // wait cursor. Override cursors stack, and each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    if (!fixed) {
        mWindow.ReportWriteFailure(QStringLiteral("The cards could not be brought up to date."));
        return;
    }
    ReloadTroopsList(0);
}

void RosterPage::RoosterList_ContextMenu(const QPoint &pos) {
    const QModelIndex index = RoosterList->indexAt(pos);
    if (!index.isValid())
        return;
    // The menu's actions work on the selection, so the row under the pointer has to become the
    // selected one first.
    RoosterList->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The position is given in viewport coordinates, so the viewport does the mapping and not the
    // view.
    UnitCMM->popup(RoosterList->viewport()->mapToGlobal(pos));
}

void RosterPage::ViewStatsButton_Action() {
    const qint64 unit = selectedUnit();
    App &app = mWindow.app();
    if (unit == 0) {
        app.interaction().beep();
        return;
    }
    // A null result means there is no window to register. A window returned is handed to the
    // player window's child list, which deletes it at the latest when the player window goes.
    if (StatShowWindow *w =
            StatShowWindow::ShowInspector(mWindow.GetDatabase(), app.Figures(), unit, {app.mOwnStats, app.mUseROZ},
                                          mWindow.inspectors(), app.interaction(), &mWindow))
        mWindow.childWindows().add(w);
}

// ---- the figures of the chosen set

void RosterPage::RepopSetPopup() {
    // An empty combo box makes its first added item current at once. Unblocked, that would run
    // LoadArmyUnits before the item has its set id, and the id would be read as 0. The list is
    // loaded once at the end instead.
    const QSignalBlocker block(SetPopup);
    SetPopup->clear();
    for (const collection::CatalogSet &set : collection::catalogSets(mWindow.app().Figures())) {
        SetPopup->addItem(set.name);
        SetPopup->setItemData(SetPopup->count() - 1, set.rowid, TagRole + tags::SetPopup::SetId);
    }
    if (SetPopup->count() > 0)
        SetPopup->setCurrentIndex(0);
    LoadArmyUnits();
}

// Fills the figure list for the set chosen in the pop-up, leaving it empty when there are no sets.
// The owned figures come from the roster model and not from the database, so the roster must be up
// to date first.
void RosterPage::LoadArmyUnits() {
    FigList->model()->clear();
    FigList->scrollToTop();
    if (SetPopup->count() > 0) {
        const qint64 setId = SetPopup->currentData(TagRole + tags::SetPopup::SetId).toLongLong();
        const collection::FigListLoad load =
            collection::readFigList(mWindow.app().Figures(), setId, mTroops->ownedFigureIds());
        // AddOneUnit passes this number on with the figure, so it has to belong to the set whose
        // figures are listed.
        if (load.setNumber)
            mCurrentSetNumber = *load.setNumber;
        FigList->setUpdatesEnabled(false);
        FigList->model()->setRows(load.rows);
        FigList->setUpdatesEnabled(true);
    }
    ValidateAdds();
}

int RosterPage::selectedFigureRow() const {
    const QModelIndexList rows = FigList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The row must be valid; the callers check it with selectedFigureRow before.
collection::FigureChoice RosterPage::chosenFigure(int row) const {
    return collection::figureFromRow(FigList->model()->rowAt(row));
}

// Runs on every change of the count or the figure selection. The button is switched off first, so
// it stays off when no figure is chosen.
void RosterPage::ValidateAdds() {
    AddButton->setEnabled(false);
    const int row = selectedFigureRow();
    if (row < 0)
        return;
    const collection::FigureChoice figure = chosenFigure(row);
    AddButton->setEnabled(C::ValidateAdds(mWindow.GetDatabase(), &figure, CountEdit->text()));
}

void RosterPage::FigList_Change() {
    const int row = selectedFigureRow();
    // Clearing the roster selection runs RoosterList_Change at once, which empties the stat panel.
    // It therefore has to happen before the figure's stats are shown below, or they would be
    // wiped.
    if (row >= 0 && RoosterList->selectionModel()->hasSelection())
        RoosterList->clearSelection();
    // Before the early return, so that losing the selection also disables the Add button.
    ValidateAdds();
    if (row < 0)
        return;
    // With the count focused and selected, the user can type a number over it and press Enter,
    // which eventFilter turns into an add.
    CountEdit->setFocus();
    CountEdit->selectAll();
    namespace Stat = tags::RosterFigList;
    const FigureRow &r = FigList->model()->rowAt(row);
    QStringList attack;
    // The order matters: ShowSystemStats gets one list with the three AI values at positions 0 to
    // 2 and the three AT values at 3 to 5.
    for (int tag : {Stat::AI1, Stat::AI2, Stat::AI3, Stat::AT1, Stat::AT2, Stat::AT3})
        attack << r.tag(tag).toString();
    Inforect->show();
    NoStatExistRect->hide();
    Inforect->ShowSystemStats(r.tag(Stat::Speed).toString(), r.tag(Stat::DefFront).toInt(),
                              r.tag(Stat::DefRear).toInt(), attack, r.tag(Stat::SAList).toString(),
                              mWindow.app().Figures());
}

// Returns the new unit's row id, or 0 when no figure is chosen or nothing was stored. The Add
// button is off from here on until ValidateAdds decides again.
qint64 RosterPage::AddOneUnit() {
    AddButton->setEnabled(false);
    const int row = selectedFigureRow();
    if (row < 0)
        return 0;
    return C::AddOneUnit(mWindow.GetDatabase(), mWindow.app().Figures(), chosenFigure(row),
                         C::countValue(CountEdit->text()), mCurrentSetNumber);
}

void RosterPage::AddButton_Action() {
    if (selectedFigureRow() >= 0)
        addChosenFigure();
}

// Common end of the Add button, the Enter key and the count menu. The count goes back to 1 only
// after AddOneUnit has read it, and the new unit ends up selected in the roster.
void RosterPage::addChosenFigure() {
    const int row = selectedFigureRow();
    if (row < 0)
        return;
    const qint64 unit = AddOneUnit();
    CountEdit->setText(QStringLiteral("1"));
    if (unit == 0) {
        // Nothing was stored: the figure stays where it can be chosen again.
        mWindow.ReportWriteFailure(QStringLiteral("The figure could not be added to your collection."));
        ValidateAdds();
        return;
    }
    // The figure leaves the list before the new unit is selected: the list's
    // own move to a neighbouring row would otherwise clear the roster selection.
    {
        const QSignalBlocker block(FigList->selectionModel());
        FigList->model()->removeRows(row, 1);
        FigList->clearSelection();
    }
    ValidateAdds();
    ReloadTroopsList(unit);
}

void RosterPage::FigList_ContextMenu(const QPoint &pos) {
    const QModelIndex index = FigList->indexAt(pos);
    if (!index.isValid())
        return;
    // Cleared first so that picking the figure already selected still counts as a change and runs
    // FigList_Change, which takes the selection off the roster.
    FigList->clearSelection();
    FigList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    FigCMM->popup(FigList->viewport()->mapToGlobal(pos));
}

// Looks the typed number up in the listed figures. -2 is ignored without a sound, another negative
// result beeps, and a hit is selected, which through FigList_Change also moves the focus to the
// count field.
void RosterPage::SeekCard_Return() {
    const int row = C::SeekCard(*FigList->model(), SeekCard->text());
    if (row == -2)
        return; // outside 1..99
    if (row < 0) {
        mWindow.app().interaction().beep();
        return;
    }
    FigList->clearSelection();
    const QModelIndex index = FigList->model()->index(row, 0);
    FigList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    FigList->scrollTo(index, QAbstractItemView::PositionAtTop);
    SeekCard->clear();
}

// Watches three widgets: the count field, the search field and the roster's viewport. Returning
// true keeps the event from the widget; whatever is not handled here goes on to the base class.
bool RosterPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter adds only while the Add button is enabled, so the keyboard follows the same checks
        // as the mouse.
        if (watched == CountEdit && enter && AddButton->isEnabled()) {
            AddButton_Action();
            return true;
        }
        if (watched == SeekCard && enter)
            SeekCard_Return(); // the key goes on to the field as well
    }
    // Removing one figure by a double click made with the contextual gesture:
    // Control held with the left button (the right button's press already opens
    // the unit menu). The first click of it toggled the row's selection, so the
    // row under the pointer is made the one selected row.
    if (watched == RoosterList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool contextual = mouse->button() == Qt::RightButton ||
                                (mouse->button() == Qt::LeftButton && mouse->modifiers() & Qt::ControlModifier);
        const QModelIndex index = RoosterList->indexAt(mouse->position().toPoint());
        // A double click on the empty area below the rows has no valid index and removes nothing.
        if (contextual && index.isValid()) {
            RoosterList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
            removeOneWithGuard();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Changes only what is visible. Whether ShowROZCard can be pressed is decided separately by
// RoosterList_Change for the selected unit.
void RosterPage::ROZEnabler(bool roz) {
    for (QWidget *w : {ShowROZCard, ExporHHRSTats, ImportHHRSTats, PrintROZCardsButton})
        w->setVisible(roz);
    Inforect->setRozShown(roz);
}

} // namespace zorv::gui
