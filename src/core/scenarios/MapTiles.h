#pragma once

#include "common/RowTableModel.h"

#include <QImage>
#include <QList>
#include <QString>

namespace zorv::store {
class Database;
}

namespace zorv::tags::MapsBaseList {
inline constexpr int MapId = 0;
inline constexpr int MarkedCorner = 2;
inline constexpr int ListPicture = 3;
inline constexpr int FullPicture = 4;
} // namespace zorv::tags::MapsBaseList

namespace zorv::scenarios {

// Private drag data of a map list row: the row + 1, as text.
inline constexpr char MapsMimeType[] = "Maps";

// A catalog map tile as the battlefield page uses it.
struct MapTile {
    qint64 id = 0;
    QString name;
    int markedCorner = 0;
    QImage picture;     // the full tile picture (300 x 168)
    QImage listPicture; // 80 x 46, with the identification mark
};

// LoadMaps: every catalog tile in MapSort order, pictures decoded (the catalog
// editor's map list, read the same way).
QList<MapTile> ReadMapTiles(store::Database &catalog);

// GetMapData: the first tile with the map id, else the first whose name is exactly
// the given one; -1 when neither is in the list.
int FindTile(const QList<MapTile> &tiles, qint64 mapId, const QString &name);

// The map list (MapsBaseList): one row per tile, its list picture as the row
// picture; rows are dragged onto the grid as "Maps" = row + 1.
class MapTileModel : public RowTableModel<MapTile> {
    Q_OBJECT

public:
    using RowTableModel<MapTile>::RowTableModel;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    // The row a "Maps" drag value names, or -1.
    static int rowFromMime(const QMimeData *mime);
};

} // namespace zorv::scenarios
