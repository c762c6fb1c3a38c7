/*
 * Holds the battlefield as an array of cells, each with a row of the map list, a name and a flip
 * flag. Edits by index leave the grid alone when the index is outside it. For saving, list rows
 * are turned into map ids, and loading looks the rows up again with FindTile, so a layout is only
 * meaningful together with the list its rows count in.
 */
#include "MapLayout.h"

#include "MapTiles.h"

#include <utility>

namespace zorv::scenarios {

namespace MapGridGeometry {

QRect CellRect(int cell) {
    if (cell < 0 || cell >= CellCount)
        return {};
    const int row = cell / Columns, column = cell % Columns;
    return {QPoint(column * CellSize.width(), row * CellSize.height()), CellSize};
}

int CellAt(const QPoint &p) {
    const int w = CellSize.width(), h = CellSize.height();
    // Negative coordinates must go here, since / and % round toward zero. Point (130, 40) passes
    // and gives row 40 / 31 = 1, column 130 / 60 = 2, cell 10.
    if (p.x() <= 0 || p.y() <= 0 || p.x() >= Columns * w || p.y() >= Rows * h)
        return -1;
    // Points on a ruling line belong to no cell.
    if (p.x() % w == 0 || p.y() % h == 0)
        return -1;
    return (p.y() / h) * Columns + p.x() / w;
}

} // namespace MapGridGeometry

bool MapLayout::isEmpty() const {
    for (const MapCell &c : m_cells)
        if (c.hasMap())
            return false;
    return true;
}

bool MapLayout::place(int i, int tile, const QString &name, bool flipped) {
    if (!valid(i) || tile < 0 || name.isEmpty())
        return false;
    m_cells[i] = MapCell{tile, name, flipped};
    return true;
}

void MapLayout::flip(int i) {
    if (hasMap(i))
        m_cells[i].flipped = !m_cells[i].flipped;
}

void MapLayout::clear(int i) {
    if (valid(i))
        m_cells[i] = MapCell{};
}

void MapLayout::clearAll() {
    m_cells.fill(MapCell{});
}

MapCell MapLayout::take(int i) {
    return valid(i) ? std::exchange(m_cells[i], MapCell{}) : MapCell{};
}

void MapLayout::put(int i, const MapCell &cell) {
    // An empty cell is refused, so putting down what take returned for an empty cell does not wipe
    // the target.
    if (valid(i) && cell.hasMap())
        m_cells[i] = cell;
}

void MapLayout::swap(int a, int b) {
    if (valid(a) && valid(b))
        std::swap(m_cells[a], m_cells[b]);
}

QRect MapLayout::occupiedBox() const {
    // Uniting a null rectangle with a cell gives that cell; tiles in cells 9 and 18 give a 2 x 2
    // block at (1, 1).
    QRect box;
    for (int i = 0; i < MapGridGeometry::CellCount; ++i)
        if (m_cells[i].hasMap())
            box |= QRect(i % MapGridGeometry::Columns, i / MapGridGeometry::Columns, 1, 1);
    return box;
}

QSize MapLayout::previewSize() const {
    const QRect box = occupiedBox();
    if (box.isEmpty())
        return {};
    return {box.width() * MapGridGeometry::PreviewCellSize.width(),
            box.height() * MapGridGeometry::PreviewCellSize.height()};
}

QList<ScenarioMapRow> MapLayout::storedRows(const QList<MapTile> &tiles) const {
    QList<ScenarioMapRow> rows;
    for (int i = 0; i < MapGridGeometry::CellCount; ++i) {
        const MapCell &c = m_cells[i];
        if (!c.hasMap())
            continue;
        const qint64 mapId = c.tile < tiles.size() ? tiles[c.tile].id : 0;
        rows << ScenarioMapRow{i, mapId, c.flipped, c.name};
    }
    return rows;
}

void MapLayout::load(const QList<ScenarioMapRow> &rows, const QList<MapTile> &tiles) {
    // Cells that no row names keep their content, and a later row for the same cell replaces an
    // earlier one.
    for (const ScenarioMapRow &r : rows) {
        const int tile = FindTile(tiles, r.mapId, r.name);
        if (tile < 0)
            continue;
        const QString name = r.name.isEmpty() ? tiles[tile].name : r.name;
        if (!valid(r.blockId) || tiles[tile].listPicture.isNull() || name.isEmpty())
            continue;
        m_cells[r.blockId] = MapCell{tile, name, r.flipped};
    }
}

} // namespace zorv::scenarios
