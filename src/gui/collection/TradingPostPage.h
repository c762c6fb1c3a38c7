#pragma once

#include <QWidget>

class QPushButton;
class QTreeView;

namespace zorv::collection {
class TradeListModel;
}

namespace zorv::gui {

class FigureList;
class PlayerDBWindow;

// Page 4 of the main window, the trading post: every catalog figure on the
// left (MyFigureList), the player's trading list on the right (TradeList).
// Figures come over by drag and drop ("Trad" data) or a double click.
class TradingPostPage : public QWidget {
    Q_OBJECT

public:
    static constexpr const char *DragType = "Trad";

    explicit TradingPostPage(PlayerDBWindow &window);

    void ReloadForTradingList();
    void ReloadMyTradingList();
    // Both lists, as the tab does.
    void Reload();
    // Enters a figure, offered when owned; beeps when it is listed already.
    void AddToTradingList(qint64 figureId);
    void AddOneToTradingCount();
    void DeductOneFromTradingCount();
    void RemoveSelectedItem();
    void ClipListTrader_Action();

    collection::TradeListModel *model() const { return mTrades; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedRow() const;
    void selectionChanged();

    PlayerDBWindow &mWindow;
    collection::TradeListModel *mTrades;
    FigureList *MyFigureList;
    QTreeView *TradeList;
    QPushButton *RemovetradingItemButton, *ClipListTrader, *TradingWebpageButton, *Addtotradebutton,
        *substractfromTradingList;
};

} // namespace zorv::gui
