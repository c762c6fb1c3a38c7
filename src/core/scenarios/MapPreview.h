#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <functional>

namespace zorv::scenarios {

class MapLayout;

// The picture of a cell of the grid control: the tile's list picture scaled to
// the cell, turned by 180 degrees on white when flipped.
QImage MakePlotImage(const QImage &listPicture, const QSize &cell, bool flipped);

struct MapPreview {
    QImage picture;           // null for an empty layout or when it could not be made
    QList<int> missingCells;  // cells whose tile had no picture (left blank)
    bool outOfMemory = false; // the picture could not be allocated
};

// GetPreviewMapLayout: the block of cells holding tiles, 300 x 168 per cell, each
// tile's full picture (asked by its list row; a null answer leaves the cell blank)
// with its name written across it in white and turned when flipped, and a grey
// frame around every cell of the block.
MapPreview GetPreviewMapLayout(const MapLayout &layout, const std::function<QImage(int tile)> &fullPicture);

} // namespace zorv::scenarios
