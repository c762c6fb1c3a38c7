#pragma once

#include <QTreeView>

namespace zorv::gui {

// The map list of the battlefield page ("Available Maps"): each row shows the
// tile's list picture with the name centred beside it. Rows are dragged onto
// the grid; a double click or Return puts the row's tile into the grid's
// selected cell (tileChosen).
class MapsBaseList : public QTreeView {
    Q_OBJECT

public:
    explicit MapsBaseList(QWidget *parent = nullptr);

signals:
    void tileChosen(int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace zorv::gui
