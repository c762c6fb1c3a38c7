#include "MapTiles.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QMimeData>

namespace zorv::scenarios {

namespace K = KelvoPictureStuff;

QList<MapTile> ReadMapTiles(store::Database &catalog, store::DbError *error) {
    if (error)
        *error = {};
    QList<MapTile> tiles;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT rowid, MapName, MarkedCorner, MapThumbnail, MapSort FROM MapsTable ORDER BY MapSort"));
    while (st.next()) {
        MapTile t;
        t.id = st.integer(0);
        t.name = K::B64ToString(st.text(1));
        t.markedCorner = st.toInt(2);
        t.picture = K::StringToPicture(st.text(3));
        t.listPicture = K::MakeMapListPicture(t.picture, t.markedCorner);
        tiles << t;
    }
    if (error && !st.error().ok())
        *error = st.error();
    return tiles;
}

int FindTile(const QList<MapTile> &tiles, qint64 mapId, const QString &name) {
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].id == mapId)
            return i;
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
    case TagRole + tags::MapList::MapId: return t.id;
    case TagRole + tags::MapList::MarkedCorner: return t.markedCorner;
    case TagRole + tags::MapList::ListPicture: return t.listPicture;
    case TagRole + tags::MapList::FullPicture: return t.picture;
    default: return {};
    }
}

QVariant MapTileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Available Maps");
    return RowTableModel<MapTile>::headerData(section, orientation, role);
}

Qt::ItemFlags MapTileModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList MapTileModel::mimeTypes() const {
    return {QString::fromLatin1(MapsMimeType)};
}

QMimeData *MapTileModel::mimeData(const QModelIndexList &indexes) const {
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(MapsMimeType), QByteArray::number(indexes.first().row() + 1));
    return mime;
}

int MapTileModel::rowFromMime(const QMimeData *mime) {
    if (!mime || !mime->hasFormat(QString::fromLatin1(MapsMimeType)))
        return -1;
    bool ok = false;
    const int value = mime->data(QString::fromLatin1(MapsMimeType)).trimmed().toInt(&ok);
    return ok ? value - 1 : -1;
}

} // namespace zorv::scenarios
