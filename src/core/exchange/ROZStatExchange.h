#pragma once

#include "ROZStatFile.h"
#include "store/DbError.h"

namespace zorv::store {
class Database;
}

namespace zorv::exchange {

// Figure ids from here on are user-made catalog rows: in another player's file
// they name that player's own additions, which may be other figures here.
inline constexpr qint64 FirstUserFigureId = 100000;

namespace XMLExportModule {

// The stats of every unit that has them, keyed by catalog figure id, with the
// unit's special abilities when its SACount is above 0.
QList<StatItem> ReadROZStats(store::Database &player, store::DbError &error);

struct ExportResult {
    bool ok = false;
    QString reason; // for the explanation under "Error exporting ROZ Stats"
};

// Writes the stat file beside the target and renames it into place; a database
// without any unit stats writes nothing, and an existing file is only replaced
// by a complete new one.
ExportResult ExportROZStats(store::Database &player, const QString &file);

} // namespace XMLExportModule

namespace XMLImportModule {

// How many items name a figure id of FirstUserFigureId or above that this
// player owns (those the import asks about).
int CountOwnedUserFigures(store::Database &player, const QList<StatItem> &items, store::DbError &error);

struct ImportResult {
    store::DbError error; // the first failed statement; nothing was changed then
    int imported = 0;     // items that replaced a unit's stats
    int skipped = 0;      // items for figures the player does not own, or left out
    QStringList notes;    // values left out (a card picture that is not a picture)
};

// Replaces the stats and special abilities of every owned unit the items name
// (the first unit when several own the figure). Values are stored as read,
// SACount too; abilities are added only when SACount is above 0. A card
// picture that decodes to no picture is left out and noted. Each unit is one savepoint
// inside one transaction for the whole file, every statement checked: a
// failure leaves the database as it was. Items with user-made figure ids are
// imported only when includeUserFigures is set.
ImportResult ImportROZStats(store::Database &player, const QList<StatItem> &items, bool includeUserFigures);

} // namespace XMLImportModule
} // namespace zorv::exchange
