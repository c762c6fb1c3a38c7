// export-stats, import-stats, export-scenario and import-scenario: the stat
// and scenario exchange files, as the roster's and the scenario list's buttons
// write and read them.
#include "Job.h"
#include "Lookups.h"
#include "TerminalProgress.h"

#include "exchange/ROZStatExchange.h"
#include "exchange/ScenarioExchange.h"
#include "store/Database.h"

#include <QFile>

namespace zorv::cli {

namespace {

namespace X = exchange::ScenarioExchange;

// Opens the player database read-only, since an export changes nothing in it. When
// checkPlayerDatabase says no, the job returns Failure without adding a message of its own.
int exportStats(JobRun &run) {
    const QString db = run.argument(0), file = run.argument(1);
    if (!run.checkPlayerDatabase(db))
        return Failure;
    store::Database player;
    if (!player.open(db, store::Database::OpenMode::ReadOnly))
        return run.fail(QStringLiteral("Error exporting ROZ Stats"), player.lastError().message);
    const exchange::XMLExportModule::ExportResult result = exchange::XMLExportModule::ExportROZStats(player, file);
    if (!result.ok)
        return run.fail(QStringLiteral("Error exporting ROZ Stats"), result.reason);
    return Success;
}

// Reads and parses the whole file before opening the player database for writing, so a file that
// cannot be read, is too large or does not parse ends the job before that. Each of these failures
// carries the same headline, with the particular reason as the detail.
int importStats(JobRun &run) {
    const QString db = run.argument(0), file = run.argument(1);
    const QString failed = QStringLiteral("Error importing ROZ Stats");
    if (!run.checkPlayerDatabase(db))
        return Failure;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return run.fail(failed, QStringLiteral("%1: %2").arg(file, in.errorString()));
    // Checked before readAll, so that an oversized file is not loaded into memory first. A file of
    // exactly the limit is still accepted.
    if (in.size() > exchange::MaxStatFileBytes)
        return run.fail(failed, QStringLiteral("The file is larger than %1 MB, too large to be a stat export.")
                                    .arg(exchange::MaxStatFileBytes / (1024 * 1024)));
    const exchange::ROZStatParse parsed = exchange::ParseROZStatXml(in.readAll());
    // The parser leaves items empty when it refuses a file; its sentence and the technical detail
    // are then shown on separate lines.
    if (!parsed.items)
        return run.fail(failed, parsed.error + QLatin1Char('\n') + parsed.detail);
    store::Database player;
    if (!player.open(db))
        return run.fail(failed, player.lastError().message);
    store::DbError error;
    // Counted whether or not the option is given, because the note at the end needs the number.
    // Failure is reported through error, not through the count, so error has to be looked at
    // before the number is used.
    const int userFigures = exchange::XMLImportModule::CountOwnedUserFigures(player, *parsed.items, error);
    if (!error.ok())
        return run.fail(failed, error.message);
    // The window asks about these; a script says so in advance.
    const bool includeUserFigures = run.isSet(QStringLiteral("include-user-figures"));
    const exchange::XMLImportModule::ImportResult result =
        exchange::XMLImportModule::ImportROZStats(player, *parsed.items, includeUserFigures);
    if (!result.error.ok())
        return run.fail(failed, result.error.message);
    // The import has succeeded by now, so this is a note and the status stays 0. It appears only
    // if such figures were found and left out; with the option set, or with a count of 0, nothing
    // is said.
    if (userFigures > 0 && !includeUserFigures)
        run.note(QStringLiteral("The stats of %1 figure(s) that the sender added to the catalog were not imported.")
                     .arg(userFigures),
                 QStringLiteral("Figure ids of 100000 and above belong to the sender's own additions to the catalog "
                                "and may stand for other figures in your catalog. Import them with "
                                "--include-user-figures."));
    return Success;
}

// Checks everything that can refuse the export, from the databases and the scenario's name to
// user-made parts, before the call that writes the file. A refusal therefore leaves an existing
// FILE untouched.
int exportScenario(JobRun &run) {
    const QString db = run.argument(0), name = run.argument(1), file = run.argument(2);
    if (!run.checkPlayerDatabase(db))
        return Failure;
    const std::optional<QString> catalogFile = run.catalogFile();
    if (!catalogFile)
        return Failure;
    store::Database player, catalog;
    // If the player database does not open, the catalog is not tried. The messages of both are
    // joined so that one statement serves whichever of the two failed.
    if (!player.open(db, store::Database::OpenMode::ReadOnly) ||
        !catalog.open(*catalogFile, store::Database::OpenMode::ReadOnly))
        return run.fail(QStringLiteral("The scenario could not be exported."),
                        player.lastError().message + catalog.lastError().message);
    // The exchange functions want the scenario's row id, while the command line gives its name.
    // Without an id the job stops here, and run is passed along so that the lookup can report the
    // reason.
    const std::optional<qint64> id = ScenarioByName(run, player, name);
    if (!id)
        return Failure;
    // One user-made map or unit is enough to refuse the scenario. The detail names them all, in
    // the form "Maps:A,B Units:C", and a list without entries leaves its label standing alone.
    const X::UserMadeParts userMade = X::FindUserMade(player, catalog, *id);
    if (userMade.any())
        return run.fail(QStringLiteral("Could not export scenario. This scenario uses maps or units that are not part "
                                       "of the official Zorv packs, which will prevent it from importing correctly."),
                        QStringLiteral("Maps:") + userMade.maps.join(u',') + QStringLiteral(" Units:") +
                            userMade.units.join(u','));
    // ExportScenario takes the file names, not these connections, so the two used for the checks
    // are closed before it starts.
    player.close();
    catalog.close();
    TerminalProgress progress(QStringLiteral("Exporting the scenario"));
    const X::ExportResult result = X::ExportScenario(db, *catalogFile, *id, file, progress);
    // Called as soon as the export returns, whatever its outcome, so the progress display is over
    // before any message is written.
    progress.finish();
    // Asked before ok, so that a cancelled export gets its own sentence and not the general one
    // about a failure.
    if (result.cancelled)
        return run.fail(QStringLiteral("The export was cancelled; nothing was written."));
    if (!result.ok)
        return run.fail(QStringLiteral("The scenario could not be exported."), result.error);
    return Success;
}

// Opens neither database itself: ImportFile gets the paths of both along with the file's. As in
// exportScenario, the progress is finished first and cancelling is asked about before failure.
int importScenario(JobRun &run) {
    const QString db = run.argument(0), file = run.argument(1);
    if (!run.checkPlayerDatabase(db))
        return Failure;
    const std::optional<QString> catalogFile = run.catalogFile();
    if (!catalogFile)
        return Failure;
    TerminalProgress progress(QStringLiteral("Importing the scenario"));
    const X::ImportResult result = X::ImportFile(db, *catalogFile, file, progress);
    progress.finish();
    if (result.cancelled)
        return run.fail(QStringLiteral("The import was cancelled; nothing was imported."));
    // Unlike the export, which has a fixed headline, the import supplies both the headline and the
    // detail.
    if (!result.ok)
        return run.fail(result.message, result.detail);
    // Collects what differs from the file, the units left out first and then the import's own
    // notes, one to a line. If there is anything to tell it becomes a note, and the job still
    // succeeds.
    QStringList told;
    if (!result.missingUnits.isEmpty())
        told << QStringLiteral("These units are not in your catalog and were left out: %1.")
                    .arg(result.missingUnits.join(QStringLiteral(", ")));
    told << result.notes;
    if (!told.isEmpty())
        run.note(QStringLiteral("The scenario was imported with changes."), told.join(u'\n'));
    return Success;
}

} // namespace

// Describes the four jobs and ties each to its function above. The order of the arguments in a
// description is the order in which its function reads them by index, so the two must be changed
// together: DB is argument 0 in all four, and FILE comes last.
QList<Job> exchangeJobs() {
    Job exportStatsJob{
        QStringLiteral("export-stats"),
        {databaseArgument(), {QStringLiteral("FILE"), QStringLiteral("The stat exchange file to write.")}},
        QStringLiteral("Writes the units' own (ROZ) stats into a stat exchange file."),
        QStringLiteral("Writes the ROZ stats and special abilities of every unit of the player database DB that has "
                       "them into the stat exchange file FILE, as \"Export ROZ Stats\" does."),
        {},
        exportStats};
    // The option's name has to match the string that importStats passes to isSet.
    Job importStatsJob{
        QStringLiteral("import-stats"),
        {databaseArgument(), {QStringLiteral("FILE"), QStringLiteral("The stat exchange file to read.")}},
        QStringLiteral("Reads a stat exchange file into a player database."),
        QStringLiteral("Replaces the ROZ stats of every unit of the player database DB that the stat exchange file "
                       "FILE names, as \"Import ROZ Stats\" does. Figures the player does not own are skipped."),
        {QCommandLineOption(QStringLiteral("include-user-figures"),
                            QStringLiteral("Also imports the stats of figures the sender added to the catalog (ids "
                                           "of 100000 and above), which the window asks about."))},
        importStats};
    // Takes three arguments, so FILE is argument 2 here and not 1 as in the other jobs. Both
    // scenario jobs carry the catalog option, as their functions ask run for the catalog file.
    Job exportScenarioJob{
        QStringLiteral("export-scenario"),
        {databaseArgument(),
         {QStringLiteral("NAME"), QStringLiteral("The scenario's name as its list shows it.")},
         {QStringLiteral("FILE"), QStringLiteral("The scenario exchange file to write.")}},
        QStringLiteral("Writes a scenario into a scenario exchange file."),
        QStringLiteral("Writes the scenario named NAME (its operation name) of the player database DB into the "
                       "scenario exchange file FILE, as \"Export Scenario\" does. A scenario using maps or units "
                       "added to the catalog by hand is refused."),
        {catalogOption()},
        exportScenario};
    Job importScenarioJob{
        QStringLiteral("import-scenario"),
        {databaseArgument(), {QStringLiteral("FILE"), QStringLiteral("The scenario exchange file to read.")}},
        QStringLiteral("Reads a scenario exchange file into a player database."),
        QStringLiteral("Adds the scenario of the scenario exchange file FILE to the player database DB as a new "
                       "scenario, its units found in the catalog by set name and number, as \"Import Scenario\" "
                       "does."),
        {catalogOption()},
        importScenario};
    return {exportStatsJob, importStatsJob, exportScenarioJob, importScenarioJob};
}

} // namespace zorv::cli
