#pragma once

#include "EditResult.h"

#include <QString>

namespace zorv::store {
class Database;
}

// The writes of the "Maps" page. Map names are unique: neither a new map nor
// an updated one may take another map's name.
namespace zorv::catalog::MapEdits {

enum class Field { None = EditResult::NoField, Name, Picture };

struct MapInput {
    QString name;    // as typed
    int corner = 0;  // identification corner 0..3
    QString picture; // picture string of the 300 x 168 tile
    bool official = false;
};

EditResult saveNew(store::Database &catalog, const MapInput &input);
// A short name or a missing picture is refused without a message (the page beeps).
EditResult update(store::Database &catalog, qint64 mapId, const MapInput &input);
EditResult remove(store::Database &catalog, qint64 mapId);

// The map name a dropped or chosen file suggests: the part before the first
// ".", its first character in upper case and the rest in lower case
// (HILL_FORT.jpg gives Hill_fort). Empty when that part is empty.
QString nameFromFileName(const QString &fileName);

} // namespace zorv::catalog::MapEdits
