#pragma once

#include "ScenarioRecord.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace zorv::scenarios {

struct MapTile;

// The battlefield grid: 8 x 8 cells, index = row x 8 + column.
namespace MapGridGeometry {
inline constexpr int Columns = 8;
inline constexpr int Rows = 8;
inline constexpr int CellCount = Columns * Rows;
// The grid control and its cells (control size / 8, whole pixels).
inline constexpr QSize ControlSize{480, 248};
inline constexpr QSize CellSize{ControlSize.width() / Columns, ControlSize.height() / Rows};
// One cell of the layout preview.
inline constexpr QSize PreviewCellSize{300, 168};

QRect CellRect(int cell);
// The cell a point lies strictly inside; -1 on a border line or outside the grid.
int CellAt(const QPoint &point);
} // namespace MapGridGeometry

// What one cell holds.
struct MapCell {
    int tile = -1;        // row of the tile in the map list; -1 for an empty cell
    QString name;         // the tile's name as placed
    bool flipped = false; // turned by 180 degrees

    bool hasMap() const { return tile >= 0; }
    bool operator==(const MapCell &) const = default;
};

// The 64 cells of a scenario's battlefield and what can be done to them.
class MapLayout {
public:
    const MapCell &cell(int i) const { return m_cells.at(i); }
    bool hasMap(int i) const { return valid(i) && m_cells[i].hasMap(); }
    bool isEmpty() const;

    // Puts a tile into a cell, not flipped (SetDropImage / LoadGridElement). A cell
    // outside the grid, no tile or an empty name leaves everything unchanged.
    bool place(int i, int tile, const QString &name, bool flipped = false);
    void flip(int i);
    void clear(int i);
    void clearAll();
    // Takes the tile out of a cell (the start of a move).
    MapCell take(int i);
    // Puts a moved tile down, replacing what the cell held.
    void put(int i, const MapCell &cell);
    // Exchanges two cells' contents.
    void swap(int a, int b);

    // The smallest block of cells (in cells) holding every tile; empty when there is none.
    QRect occupiedBox() const;
    // The preview picture's size: 300 x 168 per cell of that block.
    QSize previewSize() const;

    // The stored rows of the occupied cells, with each tile's map id from the list.
    QList<ScenarioMapRow> storedRows(const QList<MapTile> &tiles) const;
    // LoadMapElements: each stored cell takes the list tile with its map id, or
    // else the one whose name is the stored name; tiles not in the list are dropped.
    void load(const QList<ScenarioMapRow> &rows, const QList<MapTile> &tiles);

    bool operator==(const MapLayout &) const = default;

private:
    static bool valid(int i) { return i >= 0 && i < MapGridGeometry::CellCount; }
    std::array<MapCell, MapGridGeometry::CellCount> m_cells;
};

} // namespace zorv::scenarios
