/*
 * Draws map tiles for the grid control and for the preview of a whole layout. The preview covers
 * only the occupied block: each tile is fetched through the callback, gets its name, is turned if
 * flipped and is then copied to its place. Frames come last, so tiles cannot cover them and blank
 * cells get one too.
 */
#include "MapPreview.h"

#include "MapLayout.h"
#include "store/PictureOps.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace zorv::scenarios {

QImage MakePlotImage(const QImage &listPicture, const QSize &cell, bool flipped) {
    if (listPicture.isNull())
        return {};
    const QImage scaled = PictureOps::BilinearScale(listPicture, cell.width(), cell.height());
    return flipped ? PictureOps::RotatePicture(scaled, 180, Qt::white) : scaled;
}

namespace {

// The tile's picture at the preview cell size with its name written across it.
QImage namedTile(const QImage &tile, const QString &name, const QFont &font) {
    const QSize cell = MapGridGeometry::PreviewCellSize;
    QImage out(cell, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (tile.size() == cell)
        p.drawImage(0, 0, tile);
    else
        p.drawImage(QRect(QPoint(0, 0), cell), tile);
    p.setFont(font);
    p.setPen(Qt::white);
    const QFontMetrics fm(font);
    // drawText takes the left end of the baseline, so half the text width is subtracted to centre
    // the name and half the font height is added to lower it.
    p.drawText(cell.width() / 2 - fm.horizontalAdvance(name) / 2, cell.height() / 2 + fm.height() / 2, name);
    return out;
}

} // namespace

MapPreview GetPreviewMapLayout(const MapLayout &layout, const std::function<QImage(int tile)> &fullPicture) {
    MapPreview result;
    const QRect box = layout.occupiedBox();
    if (box.isEmpty())
        return result;
    const QSize cell = MapGridGeometry::PreviewCellSize;
    QImage picture(layout.previewSize(), QImage::Format_RGB32);
    // The block is not empty here, so a null image means the allocation failed.
    if (picture.isNull()) {
        result.outOfMemory = true;
        return result;
    }
    picture.fill(Qt::white);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(46);
    font.setBold(true);
    QPainter p(&picture);
    for (int row = box.top(); row <= box.bottom(); ++row) {
        for (int column = box.left(); column <= box.right(); ++column) {
            const int i = row * MapGridGeometry::Columns + column;
            if (!layout.hasMap(i))
                continue;
            const MapCell &c = layout.cell(i);
            const QImage tile = fullPicture ? fullPicture(c.tile) : QImage();
            // A cell without a picture is reported by its grid index, not its place in the block,
            // and stays white.
            if (tile.isNull()) {
                result.missingCells << i;
                continue;
            }
            QImage named = namedTile(tile, c.name, font);
            // The turn comes after the name is written, so the name of a flipped tile stands
            // upside down with it.
            if (c.flipped)
                named = PictureOps::RotatePicture(named, 180, Qt::white);
            // Subtracting the block's corner moves its first cell to (0, 0): with box.left() 2,
            // column 3 is drawn at x = 300.
            p.drawImage((column - box.left()) * cell.width(), (row - box.top()) * cell.height(), named);
        }
    }
    p.setPen(QColor(0x89, 0x89, 0x89));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < box.height(); ++row)
        for (int column = 0; column < box.width(); ++column)
            p.drawRect(column * cell.width(), row * cell.height(), cell.width() - 1, cell.height() - 1);
    p.end();
    result.picture = picture;
    return result;
}

} // namespace zorv::scenarios
