#pragma once

#include "FigListModel.h"

#include <QList>
#include <QSet>

#include <optional>

namespace zorv {
struct FigureRow;
class ArmyLogoCache;
namespace store {
class Database;
}
} // namespace zorv

namespace zorv::collection {

// What LoadArmyUnits reads for the chosen set: the figures not owned, ordered by
// their number in the set, with the set's count and number.
struct FigListLoad {
    QList<FigureChoice> figures;
    int setCount = 0;             // 0 when the set row is missing
    std::optional<int> setNumber; // nothing when the set row is missing
};

FigListLoad readFigList(store::Database &catalog, qint64 setId, const QSet<qint64> &owned);

// The rows for the shared figure list widget (FigureListModel): text, tag 0
// figure id, tag 1 -1 (finished on first paint), tags 2..4, 6, 9..22 as read.
QList<FigureRow> figureRows(const QList<FigureChoice> &figures);
// Reads a figure list row back (for adding the selected row as a unit).
FigureChoice figureFromRow(const FigureRow &row);

// A logo provider for the roster's small logos backed by the application's cache:
// a miss builds the logo from the unit's strings once and keeps it.
LogoProvider smallLogoProvider(ArmyLogoCache &cache);

} // namespace zorv::collection
