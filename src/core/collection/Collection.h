#pragma once

#include "FigListRows.h"

#include <QString>

namespace zorv::store {
class Database;
}

// The rules of the collection roster: adding and removing units and figures,
// the battle set guard, ranking and the repair of copied catalog values. Each
// user action is one transaction; values are bound, never spliced into SQL.
namespace zorv::collection::Collection {

// The numeric value of a typed count: its leading digits after blanks (so "3x"
// is 3 and "", "x" or "0" are 0).
int countValue(const QString &text);

// True when UnitsTable has a unit of this catalog figure.
bool HasThisFigure(store::Database &player, qint64 figureId);

// Whether "Add Unit(s)" may be used: a figure is chosen, the count is not 0
// and the figure is not owned yet.
bool ValidateAdds(store::Database &player, const FigureChoice *chosen, const QString &countText);

// Adds the chosen catalog figure as a new unit owned `pieces` times, copying the
// catalog's army, type, set and picture columns (a catalog row that is missing
// leaves its columns empty). Returns the new unit's rowid, 0 on failure.
qint64 AddOneUnit(store::Database &player, store::Database &catalog, const FigureChoice &figure, int pieces,
                  int setNumber);

// Writes a new count; false when it could not be stored.
bool SetPieces(store::Database &player, qint64 unitRowId, int pieces);

// The battle set guard: allowed (true) unless some battle set holds at least n
// of the unit; then *names gets the decoded battle set names sorted, ", "-joined.
bool ValidateAgainstBattleSets(store::Database &player, qint64 unitRowId, int n, QString *names);
// The explanation of the refusal dialog ("Cannot remove this figure from collection.").
QString belongsToBattleSetExplanation(const QString &names);

// Deletes the unit with its personal stats and special abilities, all or nothing.
bool RemoveUnit(store::Database &player, qint64 unitRowId);

bool UpdateRanking(store::Database &player, qint64 unitRowId, int ranking);
// "x" for 0, one "*" per point up to 5.
QString RankText(int ranking);

// Recopies the figure's name, cost, year, picture and number in the set, and
// the army's logo and mask, from the catalog into every unit (units whose
// catalog rows are missing keep their values). One transaction.
bool FixCards(store::Database &player, store::Database &catalog);

// The card search: the FigList row of figure number n of the text, -1 when n
// is 1..99 but not listed (beep), -2 when the text is outside 1..99 (nothing).
int SeekCard(const FigureListModel &figures, const QString &text);

} // namespace zorv::collection::Collection
