#pragma once

#include <QWidget>

namespace zorv::gui {

class FigureList;

// Page 4 of the main window, the trading post. Its lists and their rules are
// not part of the program yet: the page shows its controls, all disabled.
class TradingPostPage : public QWidget {
    Q_OBJECT

public:
    explicit TradingPostPage(QWidget *parent = nullptr);

    // ReloadForTradingList and ReloadMyTradingList: nothing to load yet.
    void Reload() {}
};

} // namespace zorv::gui
