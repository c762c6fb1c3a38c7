#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zorv::store {
class Database;
}

namespace zorv::cards {

// What the top of a stat window shows: the unit's or figure's name, logo, set
// place, type, cost, year and rarity (texts decoded; logo strings as stored).
// A catalog figure also carries its printed stats and ability list.
struct CardHeader {
    QString name, armyPicture, armyMask, setName, typeName;
    int setBase = 0, setCount = 0, cost = 0, year = 0, availability = 0;
    qint64 typeId = 0;
    // Catalog figures only.
    QString speed, saList;
    int defFront = 0, defRear = 0;
    std::array<QString, 6> attacks; // AI1..AI3, AT1..AT3
};

// The owned unit's header from its UnitsTable copy; nothing when the row is gone.
std::optional<CardHeader> readUnitCardHeader(store::Database &player, qint64 unitRowId);
// The catalog figure's header with its army, set and type; nothing when any is missing.
std::optional<CardHeader> readFigureCardHeader(store::Database &catalog, qint64 figureId);

} // namespace zorv::cards
