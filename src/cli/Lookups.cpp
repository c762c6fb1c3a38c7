/*
 * Turns a name typed on the command line into the id that the print functions need. Both functions
 * load the list model of the program's own lists, compare the name shown in each row and collect
 * all matches before deciding. Only a single match is returned; a failed load, no match or several
 * end in a message through the JobRun and an empty result, so the caller has nothing to add.
 */
#include "Lookups.h"

#include "Job.h"

#include "collection/ScenarioListModel.h"
#include "collection/SetListModel.h"
#include "store/Database.h"

namespace zorv::cli {

// The player database has to be open already. The displayed text is compared exactly, so "Hill 10"
// does not find "hill 10".
std::optional<qint64> ScenarioByName(const JobRun &run, store::Database &player, const QString &name) {
    collection::ScenarioListModel list;
    if (!list.load(player)) {
        run.fail(QStringLiteral("The scenarios could not be read."), player.lastError().message);
        return std::nullopt;
    }
    // Goes through all rows instead of stopping at the first match, because only the full count
    // shows that a name is ambiguous.
    QList<qint64> found;
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.index(row, collection::ScenarioListModel::ScenarioName).data().toString() == name)
            found << list.scenarioId(row);
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty())
        run.fail(QStringLiteral("There is no scenario named \"%1\".").arg(name));
    else
        run.fail(QStringLiteral("%1 scenarios are named \"%2\".").arg(found.size()).arg(name),
                 QStringLiteral("Give one of them another name in the scenario editor."));
    return std::nullopt;
}

std::optional<FoundSet> SetByName(const JobRun &run, store::Database &player, const QString &name,
                                  std::optional<SetKind> kind) {
    // Shared by both passes below, so a battle set and a formation set of the same name count as
    // two matches when no kind was given.
    QList<FoundSet> found;
    for (const SetKind k : {SetKind::Battle, SetKind::Formation}) {
        if (kind && *kind != k)
            continue;
        // One model shows one kind of set, so each kind that is searched gets a model of its own.
        collection::SetListModel list(k == SetKind::Battle ? collection::SetListModel::Kind::BattleSets
                                                           : collection::SetListModel::Kind::FormationSets);
        if (!list.load(player)) {
            run.fail(QStringLiteral("The sets could not be read."), player.lastError().message);
            return std::nullopt;
        }
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.index(row, collection::SetListModel::Name).data().toString() == name)
                found << FoundSet{k, list.setId(row)};
    }
    if (found.size() == 1)
        return found.first();
    // Names the kinds that were really searched, for the message about a missing set.
    const QString what = !kind                      ? QStringLiteral("battle set or formation set")
                         : *kind == SetKind::Battle ? QStringLiteral("battle set")
                                                    : QStringLiteral("formation set");
    if (found.isEmpty())
        run.fail(QStringLiteral("There is no %1 named \"%2\".").arg(what, name));
    else
        run.fail(QStringLiteral("%1 sets are named \"%2\".").arg(found.size()).arg(name),
                 QStringLiteral("Choose the kind with --battle or --formation, or give one of them another name in "
                                "its builder."));
    return std::nullopt;
}

} // namespace zorv::cli
