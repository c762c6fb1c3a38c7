/*
 * Shows a layout of map tiles as a grid and edits it by mouse, keyboard and drops from a list.
 * Input handlers alter the layout, then select a cell, which announces its contents, and then
 * report the change, which repaints and tells listeners. A tile being moved is held outside the
 * layout between the start of the move and the release. Pictures come from a borrowed tile list
 * through a cache of scaled plots.
 */
#include "MapGrid.h"

#include "scenarios/MapPreview.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace zorv::gui {

using namespace scenarios;
namespace G = scenarios::MapGridGeometry;

MapGrid::MapGrid(QWidget *parent) : QWidget(parent) {
    setFixedSize(G::ControlSize);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAccessibleName(tr("Battlefield grid"));
    describeSelection();
}

// The list is kept by pointer, so it must outlive its use here. Cached plots are keyed by row, and
// a row may now mean another tile, so they are dropped. Call this again whenever rows change.
void MapGrid::setTiles(const QList<MapTile> *tiles) {
    mTiles = tiles;
    mPlotCache.clear();
    update();
}

void MapGrid::setMapLayout(const MapLayout &layout) {
    mLayout = layout;
    // The old selection belongs to the old layout, so it is cleared and announced before
    // layoutChanged goes out.
    selectCell(-1);
    changed();
}

void MapGrid::changed() {
    describeSelection();
    update();
    emit layoutChanged();
}

void MapGrid::describeSelection() {
    QString text;
    if (mSelected < 0) {
        text = tr("No cell selected");
    } else {
        const MapCell &c = mLayout.cell(mSelected);
        text = tr("Row %1, column %2: ").arg(mSelected / G::Columns + 1).arg(mSelected % G::Columns + 1);
        text += c.hasMap() ? (c.flipped ? tr("%1, flipped").arg(c.name) : c.name) : tr("empty");
    }
    // Both selectCell and changed come through here, often one after the other; comparing first
    // keeps screen readers from being told the same text twice.
    if (text != accessibleDescription()) {
        setAccessibleDescription(text);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void MapGrid::selectCell(int cell) {
    // -1 is a valid argument and means no cell; anything else outside the grid is ignored without
    // a signal.
    if (cell < -1 || cell >= G::CellCount)
        return;
    mSelected = cell;
    describeSelection();
    update();
    if (cell < 0) {
        emit ItemSelected(QString(), -1, false);
        return;
    }
    const MapCell &c = mLayout.cell(cell);
    emit ItemSelected(c.name, cell, c.flipped);
}

void MapGrid::UnselectElements() {
    if (mSelected >= 0)
        selectCell(-1);
}

// Uses the hovered cell as its target, so mHover must be set beforehand, as dropEvent does.
// Without a target or with a row outside the tile list the layout stays as it was.
void MapGrid::SetDropImage(int tile) {
    if (mHover < 0 || !mTiles || tile < 0 || tile >= mTiles->size()) {
        emit refused();
        return;
    }
    const int cell = mHover;
    mHover = -1;
    mLayout.place(cell, tile, mTiles->at(tile).name);
    // Selected after the tile is placed, so that ItemSelected carries the new name and not the
    // cell's former contents.
    selectCell(cell);
    changed();
}

bool MapGrid::placeInSelected(int tile) {
    if (mSelected < 0 || !mTiles || tile < 0 || tile >= mTiles->size())
        return false;
    mLayout.place(mSelected, tile, mTiles->at(tile).name);
    // The cell is already selected, but selecting it again sends ItemSelected with its new
    // contents.
    selectCell(mSelected);
    changed();
    return true;
}

void MapGrid::FlipSelectedElement() {
    if (!mLayout.hasMap(mSelected)) {
        emit refused();
        return;
    }
    mLayout.flip(mSelected);
    selectCell(mSelected);
    changed();
}

void MapGrid::ClearSelectedElement() {
    if (mSelected < 0)
        return;
    mLayout.clear(mSelected);
    selectCell(-1);
    changed();
}

void MapGrid::ClearAll() {
    mLayout.clearAll();
    selectCell(-1);
    changed();
}

QImage MapGrid::plotImage(const MapCell &cell) const {
    if (!cell.hasMap() || !mTiles || cell.tile >= mTiles->size())
        return {};
    // Two keys per tile row, even for upright and odd for flipped: row 3 gives 6 and 7.
    const qint64 key = qint64(cell.tile) * 2 + (cell.flipped ? 1 : 0);
    auto it = mPlotCache.constFind(key);
    if (it == mPlotCache.cend())
        it = mPlotCache.insert(key, MakePlotImage(mTiles->at(cell.tile).listPicture, G::CellSize, cell.flipped));
    return *it;
}

void MapGrid::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The grid base: dark ground ruled with light lines.
    p.fillRect(rect(), QColor(0x65, 0x65, 0x65));
    p.setPen(QColor(0xCF, 0xCF, 0xCF));
    for (int k = 1; k <= G::Columns; ++k)
        p.drawLine(k * G::CellSize.width(), 0, k * G::CellSize.width(), height());
    for (int k = 1; k <= G::Rows; ++k)
        p.drawLine(0, k * G::CellSize.height(), width(), k * G::CellSize.height());
    for (int i = 0; i < G::CellCount; ++i) {
        const QImage plot = plotImage(mLayout.cell(i));
        if (!plot.isNull())
            p.drawImage(G::CellRect(i).topLeft(), plot);
    }
    // While a map is dragged in, the frame marks where it would land (nowhere on a ruling line).
    const int frame = mListDrag ? mHover : mSelected;
    if (frame >= 0) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(G::CellRect(frame).adjusted(1, 1, -1, -1));
    }
    // Drawn last, so the moving tile lies above the other tiles and the frame.
    if (mDragged) {
        const QImage plot = plotImage(mDragCell);
        if (!plot.isNull())
            p.drawImage(mPointer + mOffset, plot);
    }
}

void MapGrid::mousePressEvent(QMouseEvent *event) {
    setFocus(Qt::MouseFocusReason);
    mPressed = false;
    mDragged = false;
    const int cell = G::CellAt(event->position().toPoint());
    // The old selection ends even when the press hits no cell, so clicking a ruling line
    // deselects.
    if (mSelected >= 0)
        selectCell(-1);
    if (cell < 0) {
        update();
        return;
    }
    if (event->button() == Qt::RightButton) {
        mLayout.clear(cell);
        changed();
    } else if (event->button() == Qt::LeftButton && mLayout.hasMap(cell)) {
        mPressed = true;
        mDraggedElement = cell;
        mDragCell = mLayout.cell(cell);
        mStart = event->position().toPoint();
        // Keeps the tile under the pointer where it was gripped. With a cell corner at (60, 31)
        // and a press at (70, 40) the offset is (-10, -9), so a pointer at (100, 100) draws the
        // tile at (90, 91).
        mOffset = G::CellRect(cell).topLeft() - mStart;
    }
    selectCell(cell);
}

void MapGrid::mouseMoveEvent(QMouseEvent *event) {
    if (!mPressed)
        return;
    mPointer = event->position().toPoint();
    if (!mDragged) {
        // Both distances must stay within 2 pixels to count as a click; 3 pixels on either axis
        // start the move.
        if (std::abs(mPointer.x() - mStart.x()) <= 2 && std::abs(mPointer.y() - mStart.y()) <= 2)
            return;
        // The move begins: the tile leaves its cell.
        mDragged = true;
        // The copy in mDragCell was made at the press, so the tile can leave the layout now and
        // isn't painted twice.
        mLayout.take(mDraggedElement);
        selectCell(-1);
        setCursor(Qt::SizeAllCursor);
        changed();
    }
    update();
}

void MapGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (!mPressed)
        return;
    mPressed = false;
    if (!mDragged)
        return;
    mDragged = false;
    unsetCursor();
    const int cell = G::CellAt(event->position().toPoint());
    // Released outside the cells, the tile is not put back: it left the layout when the move
    // began.
    if (cell >= 0) {
        mLayout.put(cell, mDragCell);
        selectCell(cell);
    }
    mDragCell = {};
    changed();
}

void MapGrid::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // A mouse press chooses its own cell. Focus gained otherwise starts at the first cell, so the
    // arrow keys have a visible place to begin.
    if (event->reason() != Qt::MouseFocusReason && mSelected < 0)
        selectCell(0);
}

void MapGrid::keyPressEvent(QKeyEvent *event) {
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: ClearSelectedElement(); return;
    default: QWidget::keyPressEvent(event); return;
    }
    const int from = mSelected < 0 ? 0 : mSelected;
    // Column and row are checked apart so that a step never wraps. With 8 columns, cell 8 is
    // column 0 of row 1; Left gives column -1 and is refused instead of reaching cell 7.
    const int column = from % G::Columns + dx, row = from / G::Columns + dy;
    if (column < 0 || column >= G::Columns || row < 0 || row >= G::Rows) {
        emit refused();
        return;
    }
    const int to = row * G::Columns + column;
    if (event->modifiers() & Qt::ControlModifier) {
        if (!mLayout.hasMap(from)) {
            emit refused();
            return;
        }
        // The selection follows the tile, so repeated Ctrl+arrow presses carry the same tile
        // onward.
        mLayout.swap(from, to);
        selectCell(to);
        changed();
        return;
    }
    selectCell(to);
}

void MapGrid::dragEnterEvent(QDragEnterEvent *event) {
    // Acceptable when the drag names a map list row.
    if (MapTileModel::rowFromMime(event->mimeData()) >= 0) {
        mListDrag = true;
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MapGrid::dragMoveEvent(QDragMoveEvent *event) {
    const int cell = G::CellAt(event->position().toPoint());
    // Move events arrive far more often than the cell changes, so repainting waits for a new cell.
    if (cell != mHover) {
        mHover = cell;
        update();
    }
    event->acceptProposedAction();
}

void MapGrid::dragLeaveEvent(QDragLeaveEvent *) {
    mListDrag = false;
    mHover = -1;
    update();
}

void MapGrid::dropEvent(QDropEvent *event) {
    const int row = MapTileModel::rowFromMime(event->mimeData());
    mListDrag = false;
    // Taken from the drop position itself, because SetDropImage reads mHover and the last move
    // event may have been elsewhere.
    mHover = G::CellAt(event->position().toPoint());
    if (row < 0) {
        mHover = -1;
        emit refused();
        update();
        return;
    }
    SetDropImage(row);
    event->acceptProposedAction();
}

} // namespace zorv::gui
