#pragma once

#include "BSUnitObject.h"
#include "store/DbError.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <limits>
#include <optional>

namespace zorv::store {
class Database;
}

Q_DECLARE_LOGGING_CATEGORY(lcDraft)

namespace zorv::battlesets {

class BattleSetLists;

// A battle set for one side of a stored scenario, and the random draft that
// fills a battle set up to its points limit.
namespace ScenarioBattleSet {

// Which side a battle set for a scenario is for (0 Axis, 1 Allies). When both
// sides select from a list the player is asked; otherwise, when exactly one
// side does not use predefined units, it is that side; otherwise the Allies
// unless the Axis selects from a list.
struct SideChoice {
    bool ask = false;
    int side = 0;
};
SideChoice ChooseSide(int axisSetup, int alliedSetup);

// What the scenario fixes for one side of the builder (SetupForScenario).
struct ScenarioSide {
    int year = 0;
    int points = 0;
    int unitMax = 0;
    int setup = 0;
    QString opName; // decoded
    QList<qint64> armies;
    QList<qint64> listedFigures; // the side's unit list, when its setup is "Select From List"
    // The set name the builder starts with: "Scenario: " and the operation name.
    QString setName() const { return QStringLiteral("Scenario: ") + opName; }
    bool hasUnitList() const { return setup == 1; }
};
// Nothing when the scenario is not there or the database failed (*error).
std::optional<ScenarioSide> ReadScenarioSide(store::Database &player, qint64 scenarioId, int side,
                                             store::DbError *error = nullptr);

// LoadScenarioArray's query: the owned units of the given figures whose army is
// one of the armies (or neutral) up to the year, by set and number.
QList<BSUnitObject> ScenarioUnits(store::Database &player, const QList<qint64> &armies, int year,
                                  const QList<qint64> &figureIds);

// LoadUnitsArrayDraft's query: the owned units of the armies up to the year,
// most expensive first; with onlyFigures, only units of those figures.
QList<BSUnitObject> DraftUnits(store::Database &player, const QList<qint64> &armies, int year,
                               const std::optional<QList<qint64>> &onlyFigures = std::nullopt);

// The points limit a draft fills: the field's number, or 2000 when it is 0.
int DraftLimit(const QString &pointsField);

struct DraftResult {
    int added = 0; // pieces moved into the set
    bool restarted = false;
    bool gaveUp = false;
};

// DoDrafting's loop on lists whose available units were just loaded (most
// expensive first) and whose selection is empty: from a random place, the first
// unit with a piece left that still fits is added, one piece at a time, until
// the limit is reached, nothing is left, or a scan has gone round twice. Each
// added piece takes one scan of at most twice the list, so the draft ends after
// at most (pieces available) scans whatever the seed. The totals are
// recomputed at the end. The steps are logged to lcDraft.
// With a units limit the draft also stops when the set holds that many pieces.
inline constexpr int NoUnitsLimit = std::numeric_limits<int>::max();
DraftResult Draft(BattleSetLists &lists, int pointsLimit, quint32 seed, int unitsLimit = NoUnitsLimit);

} // namespace ScenarioBattleSet
} // namespace zorv::battlesets
