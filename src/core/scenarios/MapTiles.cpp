/*
 * Reads the catalog's map tiles into a list and offers that list as a model whose rows can be
 * dragged. A tile is known elsewhere by its row in the list, so the order read here matters to
 * whoever keeps such rows. FindTile leads from a stored id or name back to a row, and mimeData and
 * rowFromMime carry a row through a drag as text.
 */
#include "MapTiles.h"

#include "catalog/CatalogLists.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"

#include <QMimeData>

namespace zorv::scenarios {

namespace K = KelvoPictureStuff;

QList<MapTile> ReadMapTiles(store::Database &catalog) {
    QList<MapTile> tiles;
    for (const catalog::MapRow &row : catalog::CatalogLists::maps(catalog)) {
        MapTile t;
        t.id = row.id;
        t.name = row.name;
        t.markedCorner = row.corner;
        t.picture = K::StringToPicture(row.picture);
        // The list picture is made from the decoded full picture, so that one has to be set first.
        t.listPicture = K::MakeMapListPicture(t.picture, t.markedCorner);
        tiles << t;
    }
    return tiles;
}

int FindTile(const QList<MapTile> &tiles, qint64 mapId, const QString &name) {
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].id == mapId)
            return i;
    // Names get their own pass after all ids, so a matching id further down wins over a matching
    // name higher up.
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name)
            return i;
    return -1;
}

int MapTileModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant MapTileModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MapTile &t = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return t.name;
    case Qt::DecorationRole: return t.listPicture;
    case TagRole + tags::MapsBaseList::MapId: return t.id;
    case TagRole + tags::MapsBaseList::MarkedCorner: return t.markedCorner;
    case TagRole + tags::MapsBaseList::ListPicture: return t.listPicture;
    case TagRole + tags::MapsBaseList::FullPicture: return t.picture;
    default: return {};
    }
}

QVariant MapTileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Available Maps");
    return RowTableModel<MapTile>::headerData(section, orientation, role);
}

Qt::ItemFlags MapTileModel::flags(const QModelIndex &index) const {
    // Rows can be dragged but take no drops, as Qt::ItemIsDropEnabled is left out.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList MapTileModel::mimeTypes() const {
    return {QString::fromLatin1(MapsMimeType)};
}

QMimeData *MapTileModel::mimeData(const QModelIndexList &indexes) const {
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *mime = new QMimeData;
    // Only the first index is carried. The first row travels as "1", and rowFromMime takes the 1
    // off again.
    mime->setData(QString::fromLatin1(MapsMimeType), QByteArray::number(indexes.first().row() + 1));
    return mime;
}

int MapTileModel::rowFromMime(const QMimeData *mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(MapsMimeType)))
        return -1;
    bool ok = false;
    const int value = mime->data(QString::fromLatin1(MapsMimeType)).trimmed().toInt(&ok);
    // Text that is no number gives -1, and so does "0". The upper end is not checked, because a
    // static function has no list to compare with.
    return ok ? value - 1 : -1;
}

} // namespace zorv::scenarios
