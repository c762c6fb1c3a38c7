#pragma once

#include "widgets/AVList.h"

namespace zorv::gui {

// A side's unit list (AvailList). A right-click or the menu key asks for the
// unit menu of the row under the pointer or of the current row.
class UnitListView : public AVList {
    Q_OBJECT

public:
    explicit UnitListView(QWidget *parent = nullptr);

signals:
    void menuRequested(const QModelIndex &row, const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace zorv::gui
