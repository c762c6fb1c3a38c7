#pragma once

#include "scenarios/MapLayout.h"
#include "scenarios/MapTiles.h"

#include <QHash>
#include <QImage>
#include <QWidget>

namespace zorv::gui {

// The battlefield grid (MapDesigner): 8 x 8 cells of 60 x 31 pixels, each holding
// at most one map tile, drawn from the tiles' list pictures.
//
// Mouse: a press selects the cell under it; a right-click empties it; a tile
// pressed and moved more than 2 pixels follows the pointer and lands in the cell
// where it is released (outside every cell it is dropped). Map list rows are
// dropped on the cell under the pointer ("Maps" data).
// Keyboard: the arrow keys choose the cell, Ctrl+arrow moves its tile one cell
// (exchanging it with a tile there), Delete empties it.
class MapGrid : public QWidget {
    Q_OBJECT

public:
    explicit MapGrid(QWidget *parent = nullptr);

    // The map list's tiles, which the cells' list rows point into.
    void setTiles(const QList<scenarios::MapTile> *tiles);
    const scenarios::MapLayout &mapLayout() const { return mLayout; }
    void setMapLayout(const scenarios::MapLayout &layout);

    int selectedCell() const { return mSelected; }
    bool HasSelection() const { return mSelected >= 0; }
    int hoverCell() const { return mHover; }
    // Highlights a cell and raises ItemSelected; -1 clears the selection.
    void selectCell(int cell);
    void UnselectElements();

    // SetDropImage: the tile goes into the highlighted cell; beeps without one.
    void SetDropImage(int tile);
    // The tile goes into the selected cell (a double click in the map list).
    bool placeInSelected(int tile);
    void FlipSelectedElement();
    void ClearSelectedElement();
    void ClearAll();

    QSize sizeHint() const override { return scenarios::MapGridGeometry::ControlSize; }

signals:
    void ItemSelected(const QString &name, int cell, bool flipped);
    // Something was refused (the system beep).
    void refused();
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QImage plotImage(const scenarios::MapCell &cell) const;
    void changed();
    void describeSelection();

    scenarios::MapLayout mLayout;
    const QList<scenarios::MapTile> *mTiles = nullptr;
    int mSelected = -1;
    int mHover = -1;        // the cell under a map list drag
    bool mListDrag = false; // a map list row is being dragged over the grid
    // A tile being moved with the mouse.
    bool mPressed = false;
    bool mDragged = false;
    int mDraggedElement = -1;
    scenarios::MapCell mDragCell;
    QPoint mStart;
    QPoint mOffset; // cell origin minus the press position
    QPoint mPointer;
    mutable QHash<qint64, QImage> mPlotCache; // by tile row and flip
};

} // namespace zorv::gui
