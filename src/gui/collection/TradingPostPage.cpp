#include "TradingPostPage.h"

#include "widgets/FigureList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorv::gui {

TradingPostPage::TradingPostPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TradingPostPage"));
    auto *figures = new FigureList(this);
    figures->setObjectName(QStringLiteral("MyFigureList"));
    auto *trades = new QTreeView(this);
    trades->setObjectName(QStringLiteral("TradeList"));
    auto *buttons = new QHBoxLayout;
    const struct { const char *name, *caption; } controls[] = {
        {"RemovetradingItemButton", "Remove Item"}, {"ClipListTrader", "List To Clipboard"},
        {"TradingWebpageButton", "Make Webpage"},   {"Addtotradebutton", "+"},
        {"substractfromTradingList", "-"},
    };
    for (const auto &c : controls) {
        auto *b = new QPushButton(QString::fromLatin1(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(figures, 1);
    lists->addWidget(trades, 2);
    auto *page = new QVBoxLayout(this);
    page->addLayout(lists, 1);
    page->addLayout(buttons);
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
}

} // namespace zorv::gui
