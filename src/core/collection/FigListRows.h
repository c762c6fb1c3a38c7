#pragma once

#include "LogoProvider.h"
#include "common/FigureListModel.h"

#include <QList>
#include <QSet>

#include <optional>

namespace zorv {
class ArmyLogoCache;
namespace store {
class Database;
}
} // namespace zorv

// The roster page's figure list (FigList) keeps, after the tags every figure
// list shares (tags::FigureList), the figure's catalog stats for the stat panel.
namespace zorv::tags::RosterFigList {
inline constexpr int DefFront = 13;
inline constexpr int DefRear = 14;
inline constexpr int AI1 = 15;
inline constexpr int AI2 = 16;
inline constexpr int AI3 = 17;
inline constexpr int AT1 = 18;
inline constexpr int AT2 = 19;
inline constexpr int AT3 = 20;
inline constexpr int SAList = 21;
inline constexpr int Speed = 22;
} // namespace zorv::tags::RosterFigList

namespace zorv::collection {

// A catalog figure as added to the collection: the values of its figure list row.
struct FigureChoice {
    qint64 figureId = 0, armyId = 0, setId = 0, typeId = 0;
    QString name; // decoded FigureName
    int setBase = 0, setCount = 0, cost = 0, year = 0, availability = 0, defFront = 0, defRear = 0;
    QString speed, ai1, ai2, ai3, at1, at2, at3, saList;
};

// What LoadArmyUnits reads for the chosen set: the figure list rows of the
// figures not owned, ordered by their number in the set (text, tag 0 figure id,
// tag 1 -1, tags 2..4, 6, 9..22 as read; the army part is filled when a row is
// drawn), with the set's count and number.
struct FigListLoad {
    QList<FigureRow> rows;
    int setCount = 0;             // 0 when the set row is missing
    std::optional<int> setNumber; // nothing when the set row is missing
};

FigListLoad readFigList(store::Database &catalog, qint64 setId, const QSet<qint64> &owned);

// Reads a figure list row back (for adding the selected row as a unit).
FigureChoice figureFromRow(const FigureRow &row);

// A logo provider for the roster's small logos backed by the application's cache:
// a miss builds the logo from the unit's strings once and keeps it.
LogoProvider smallLogoProvider(ArmyLogoCache &cache);

} // namespace zorv::collection
