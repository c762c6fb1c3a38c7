#pragma once

#include "ScenarioFile.h"
#include "store/DbError.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorv {
class JobControl;
namespace store {
class Database;
}
} // namespace zorv

// Sending a scenario to another player: the scenario with its armies, units,
// combat groups and battlefield written as a scenario exchange file, and such a
// file read back into a player database as a new scenario, its units found in
// the local catalog by set name and number in the set.
namespace zorv::exchange::ScenarioExchange {

inline const QString DamagedFileMessage = QStringLiteral("Damaged XML file or not a Scenario Export XML-file.");
inline const QString ImportErrorMessage = QStringLiteral("Error importing XML-file.");

// User-made maps and units (ids from 100000) that the scenario uses and the
// catalog still has, by their decoded names. Another player's catalog would
// not know them, so such a scenario is not exported.
struct UserMadeParts {
    QStringList maps, units;
    bool any() const { return !maps.isEmpty() || !units.isEmpty(); }
};
UserMadeParts FindUserMade(store::Database &player, store::Database &catalog, qint64 scenarioId);

// The file name the save dialog suggests: the operation name with every blank
// replaced by "_", and ".xml".
QString SuggestedFileName(const QString &opName);

// What the file will hold. Values are taken as stored; units are written only
// for a side that is not in free unit selection, and only when the catalog
// knows their figure; combat groups only where the side also has them switched
// on. Nothing when the scenario is not there (*error says why when the
// database failed).
std::optional<ScenarioFileContents> Collect(store::Database &player, store::Database &catalog, qint64 scenarioId,
                                            store::DbError *error = nullptr);

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
};

// Writes the scenario to path. The file is written beside its target and
// renamed into place when complete, so a failure or a cancel leaves what was
// there. Opens its own connections on both files, so it can run on a worker.
ExportResult ExportScenario(const QString &playerFile, const QString &catalogFile, qint64 scenarioId,
                            const QString &path, JobControl &control);

struct ImportResult {
    bool ok = false;
    bool cancelled = false;
    QString message;           // the dialog's message when not ok
    QString detail;            // why, when not ok
    qint64 scenarioId = 0;     // the last scenario made, which has the sides and the map
    QList<qint64> scenarioIds; // every scenario made, in file order
    QStringList missingUnits;  // units and group members stored with figure ids the local catalog lacks
    QStringList notes;         // values changed or left out, each from what to what
};

// Adds a new scenario for each ScenarioData of the file, all in one
// transaction: on any failure or a cancel nothing is written (and the lists
// are empty). The armies, units, groups and map cells go with the last
// scenario. Numbers a control of the scenario editor could not show are
// brought into its range, and each change is noted; a picture string that
// decodes to no picture is left out and noted. A unit's set is looked up by
// name, then its figure by set and number in the set; a unit that cannot be
// matched keeps the file's figure id. Every unit is stored; those whose figure
// the local catalog lacks are listed in missingUnits. Combat group members
// follow their units to the local figure ids (keeping the file's when their
// unit did) and are numbered in file order per group (IndexOrder).
ImportResult Import(store::Database &player, store::Database &catalog, const ScenarioFileContents &contents,
                    JobControl *control = nullptr);

// Reads the file and imports it, on connections of its own.
ImportResult ImportFile(const QString &playerFile, const QString &catalogFile, const QString &path,
                        JobControl &control);

} // namespace zorv::exchange::ScenarioExchange
