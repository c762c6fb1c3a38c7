/*
 * Runs the trading post: catalog figures on one side, the player's trading list on the other, with
 * edits going to the database. Figures are added by a double click or by a drop that eventFilter
 * catches on the list's viewport, and both end in AddToTradingList. Adding reloads the whole
 * trading list, whereas changing a count or removing an entry writes to the database first and
 * then adjusts the one row in the model. A refused write therefore leaves the view as it was. The
 * selected row of the view is used directly as the index into the model.
 */
#include "TradingPostPage.h"

#include "PlayerDBWindow.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "collection/FigListRows.h"
#include "collection/TradeListModel.h"
#include "collection/TradingPost.h"
#include "common/FigureListModel.h"
#include "common/MacRoman.h"
#include "export/CollectionExports.h"
#include "widgets/FigureList.h"
#include "widgets/ListColumns.h"
#include "widgets/PageWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

namespace TP = collection::TradingPost;
using collection::TradeListModel;

TradingPostPage::TradingPostPage(PlayerDBWindow &window)
    : QWidget(&window), mWindow(window), mTrades(new TradeListModel(this)) {
    setObjectName(QStringLiteral("TradingPostPage"));
    mTrades->setLogoProvider(collection::smallLogoProvider(window.app().LogoCache()));
    const QFont courier = ListColumns::courier(11);

    MyFigureList = new FigureList(this);
    MyFigureList->setObjectName(QStringLiteral("MyFigureList"));
    MyFigureList->setAccessibleName(QStringLiteral("Available Figures"));
    MyFigureList->setHeading(QStringLiteral("Available Figures"));
    MyFigureList->setFont(courier);
    MyFigureList->setRowHeight(48);
    MyFigureList->setCatalog(&window.app().Figures());
    MyFigureList->setLogoCache(&window.app().LogoCache());
    // Must be the same type that eventFilter looks for, or drops on the trading list would be
    // refused.
    MyFigureList->setDragType(QString::fromLatin1(DragType));
    connect(MyFigureList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The row under the click supplies the figure id from its tag; the selection is only
        // tested for being non-empty.
        if (MyFigureList->selectionModel()->hasSelection())
            AddToTradingList(MyFigureList->model()->rowAt(index.row()).tag(tags::FigureList::FigureId).toLongLong());
    });

    TradeList = PageWidgets::rowList(this, "TradeList", mTrades);
    TradeList->setAccessibleName(QStringLiteral("Trading list"));
    TradeList->setFont(courier);
    TradeList->setIconSize(QSize(16, 16));
    TradeList->setSortingEnabled(true);
    // Section -1 means no column is marked as sorted until the user clicks a header.
    TradeList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    TradeList->header()->setStretchLastSection(false);
    TradeList->header()->setSectionResizeMode(TradeListModel::Name, QHeaderView::Stretch);
    ListColumns::fit(TradeList, {{TradeListModel::IHave, 60, false}, {TradeListModel::Count, 60}});
    // Drag, drop and mouse events of an item view are delivered to its viewport, so drops are
    // enabled and the filter is installed there and not on TradeList itself.
    TradeList->viewport()->setAcceptDrops(true);
    TradeList->viewport()->installEventFilter(this);
    connect(TradeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TradingPostPage::selectionChanged);
    // The model calls this when an entry's selling flag is to change, and the returned bool tells
    // it whether the database took the change. The failure is reported here because the model has
    // no access to the window.
    mTrades->setSellingWriter([this](qint64 figureId, bool selling) {
        if (TP::SetSelling(mWindow.GetDatabase(), figureId, selling))
            return true;
        mWindow.ReportWriteFailure(QStringLiteral("The trading list could not be changed."));
        return false;
    });

    using PageWidgets::button;
    RemovetradingItemButton = button(this, "RemovetradingItemButton", QStringLiteral("Remove Item"));
    ClipListTrader = button(this, "ClipListTrader", QStringLiteral("List To Clipboard"));
    TradingWebpageButton = button(this, "TradingWebpageButton", QStringLiteral("Make Webpage"));
    Addtotradebutton = button(this, "Addtotradebutton", QStringLiteral("+"));
    substractfromTradingList = button(this, "substractfromTradingList", QStringLiteral("-"));
    connect(TradingWebpageButton, &QPushButton::clicked, this,
            [this] { CollectionExports::MakeTradingListWebpageExport(mWindow); });
    connect(RemovetradingItemButton, &QPushButton::clicked, this, &TradingPostPage::RemoveSelectedItem);
    connect(ClipListTrader, &QPushButton::clicked, this, &TradingPostPage::ClipListTrader_Action);
    connect(Addtotradebutton, &QPushButton::clicked, this, &TradingPostPage::AddOneToTradingCount);
    connect(substractfromTradingList, &QPushButton::clicked, this, &TradingPostPage::DeductOneFromTradingCount);

    auto *right = new QVBoxLayout;
    right->addWidget(TradeList, 1);
    auto *counts = new QHBoxLayout;
    counts->addWidget(Addtotradebutton);
    counts->addWidget(substractfromTradingList);
    counts->addStretch(1);
    counts->addWidget(RemovetradingItemButton);
    right->addLayout(counts);
    auto *out = new QHBoxLayout;
    out->addStretch(1);
    out->addWidget(ClipListTrader);
    out->addWidget(TradingWebpageButton);
    right->addLayout(out);
    auto *page = new QHBoxLayout(this);
    page->addWidget(MyFigureList, 1);
    page->addLayout(right, 1);
    // Nothing is selected yet, so this disables the buttons that act on a row. It has to come
    // after they are created.
    selectionChanged();
}

void TradingPostPage::Reload() {
    ReloadForTradingList();
    ReloadMyTradingList();
}

void TradingPostPage::ReloadForTradingList() {
    // Emptying the list and scrolling up first makes the new rows start at the top, whatever the
    // old position was.
    MyFigureList->model()->clear();
    MyFigureList->scrollToTop();
    // Painting is held back while the rows are put in, so the list is redrawn once.
    MyFigureList->setUpdatesEnabled(false);
    MyFigureList->model()->setRows(TP::ReadForTradingList(mWindow.app().Figures()));
    MyFigureList->setUpdatesEnabled(true);
}

void TradingPostPage::ReloadMyTradingList() {
    TradeList->setUpdatesEnabled(false);
    mTrades->load(mWindow.GetDatabase(), mWindow.app().Figures());
    // The entries come in the order of the load, so the mark of an earlier sort is removed.
    TradeList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    ListColumns::fit(TradeList, {{TradeListModel::IHave, 60, false}, {TradeListModel::Count, 60}});
    TradeList->setUpdatesEnabled(true);
    // Called by hand because Qt's selection model emits no selectionChanged when a model reset
    // clears it; the buttons could otherwise stay enabled with no row selected.
    selectionChanged();
}

void TradingPostPage::AddToTradingList(qint64 figureId) {
    // Ownership is looked up at the moment of adding and stored with the entry as its initial
    // offer state.
    if (!TP::AddEntry(mWindow.GetDatabase(), figureId, mWindow.HasThisFigure(figureId))) {
        // A figure that is listed already is refused by the unique index: a beep
        // says so. Anything else is a failure the player must hear about.
        if (TP::AlreadyListed(mWindow.GetDatabase()))
            mWindow.app().interaction().beep();
        else
            mWindow.ReportWriteFailure(QStringLiteral("The figure could not be entered on the trading list."));
        return;
    }
    ReloadMyTradingList();
}

int TradingPostPage::selectedRow() const {
    const QModelIndexList rows = TradeList->selectionModel()->selectedRows();
    // Gives -1 when nothing is selected; callers test for that before they touch the model. The
    // result is valid as an index into mTrades only while no sorting or filtering proxy stands
    // between the model and the view.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TradingPostPage::selectionChanged() {
    const bool selected = selectedRow() >= 0;
    for (QPushButton *b : {RemovetradingItemButton, Addtotradebutton, substractfromTradingList})
        b->setEnabled(selected);
}

void TradingPostPage::AddOneToTradingCount() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const int amount = mTrades->entry(row).amount + 1;
    // The database goes first and the model follows only on success, so the list cannot show a
    // count that was not stored.
    if (!TP::SetAmount(mWindow.GetDatabase(), mTrades->entry(row).figureId, amount)) {
        mWindow.ReportWriteFailure(QStringLiteral("The count could not be changed."));
        return;
    }
    mTrades->setAmount(row, amount);
}

void TradingPostPage::DeductOneFromTradingCount() {
    const int row = selectedRow();
    // The count stops at 1: an entry of 2 drops to 1, and a further click does nothing. Taking a
    // figure off the list is left to RemoveSelectedItem.
    if (row < 0 || mTrades->entry(row).amount <= 1)
        return;
    const int amount = mTrades->entry(row).amount - 1;
    if (!TP::SetAmount(mWindow.GetDatabase(), mTrades->entry(row).figureId, amount)) {
        mWindow.ReportWriteFailure(QStringLiteral("The count could not be changed."));
        return;
    }
    mTrades->setAmount(row, amount);
}

void TradingPostPage::RemoveSelectedItem() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The entry is read for its figure id before removeEntry takes the row away; afterwards the
    // same row number may belong to the next entry.
    if (!TP::RemoveEntry(mWindow.GetDatabase(), mTrades->entry(row).figureId)) {
        mWindow.ReportWriteFailure(QStringLiteral("The figure could not be removed from the trading list."));
        return;
    }
    mTrades->removeEntry(row);
}

void TradingPostPage::ClipListTrader_Action() {
    // The text is built from the database and the catalog, not from the view, so neither the
    // selection nor the sorting on screen affects it.
    const QString text = TP::ClipListText(mWindow.GetDatabase(), mWindow.app().Figures());
    // The text passes through the MacRoman filter before it reaches the clipboard.
    QApplication::clipboard()->setText(MacRoman::filter(text));
}

bool TradingPostPage::eventFilter(QObject *watched, QEvent *event) {
    // Events of other watched objects go to the base class; below this point a result of true
    // means the event ends here, and false lets the list handle it as usual.
    if (watched != TradeList->viewport())
        return QWidget::eventFilter(watched, event);
    const QByteArray type(DragType);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases because QDragEnterEvent derives from QDragMoveEvent. The move
        // has to be answered as well as the enter, since Qt asks again while the pointer travels
        // over the viewport.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasFormat(QString::fromLatin1(type)))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true also for foreign data keeps the view from giving its own answer to the
        // drag.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasFormat(QString::fromLatin1(type)))
            return true;
        drop->acceptProposedAction();
        // The dragged data is the figure id written as decimal text: " 42 " is trimmed and becomes
        // 42.
        AddToTradingList(drop->mimeData()->data(QString::fromLatin1(type)).trimmed().toLongLong());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // Removing by a double click made with the contextual gesture: the right
        // button, or Control held with the left one. Control's first click
        // toggled the row's selection off, so the row under the pointer is
        // selected again before it goes.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool contextual = mouse->button() == Qt::RightButton ||
                                (mouse->button() == Qt::LeftButton && mouse->modifiers() & Qt::ControlModifier);
        // indexAt expects viewport coordinates, which the event already has because it was sent to
        // the viewport. Below the last row the index is invalid and the click is left to the view.
        const QModelIndex index = TradeList->indexAt(mouse->position().toPoint());
        if (!contextual || !index.isValid())
            return false;
        // RemoveSelectedItem works on the selection and not on an index, so the clicked row has to
        // be the sole selected one. ClearAndSelect drops other rows, and Rows extends the
        // selection across the columns, which selectedRows needs to report the row.
        TradeList->selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        RemoveSelectedItem();
        return true;
    }
    default: return false;
    }
}

} // namespace zorv::gui
