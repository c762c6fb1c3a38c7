// export-web and export-text: the collection's web page and text export, as
// the export sheets make them.
#include "Job.h"
#include "TerminalProgress.h"

#include "collection/RosterModel.h"
#include "export/TextExporter.h"
#include "export/WebExport.h"
#include "export/WebExportTarget.h"
#include "store/Database.h"

#include <QMap>
#include <QRegularExpression>

#include <array>

namespace zorv::cli {

namespace {

// Names for the lists of options and columns, by index. Digits are taken too.
constexpr std::array<const char *, WebExportOptions::Count> WebOptionNames = {
    "pieces", "availability", "info",    "only-for-sale",  "for-sale",
    "price",  "army-totals",  "ranking", "units-per-type", "costs",
};
// A name's position is the column number that exportText uses to index its column flags, so the
// order has to follow TextExporter's columns: "cost" is 6 here. The help text of --columns prints
// the names in this order too.
constexpr std::array<const char *, TextExporter::ColumnCount> TextColumnNames = {
    "army-long", "army-short", "unit", "set", "year", "availability", "cost", "count",
};
// These are the sort columns of the roster model, numbered apart from the text columns above:
// "cost" is 3 here but 6 there, so the two lists cannot stand in for each other.
constexpr std::array<const char *, collection::RosterModel::ColumnCount> RosterColumnNames = {
    "army", "unit", "set", "cost", "year", "count", "rank",
};

// The index of each name (or number) of list in names, the items separated by
// commas or semicolons (the sheet's option string reads too); nothing when one
// is unknown (*unknown then names it).
template <size_t N>
std::optional<QList<int>> indexesOf(const QString &list, const std::array<const char *, N> &names, QString *unknown) {
    // With the text columns, " 2; Cost" gives 2 and 6. Items keep the order they were typed in and
    // repeats stay in the list, so a caller that needs a single item has to check the size itself.
    // An empty list, or one of separators alone, gives an empty result and not a failure.
    QList<int> out;
    for (const QString &raw : list.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed().toLower();
        bool isNumber = false;
        // toInt returns 0 for text that is no number, and 0 is a valid index, so the flag and not
        // the value decides whether the item is looked up as a name.
        int index = item.toInt(&isNumber);
        if (!isNumber) {
            index = -1;
            // The item was lowercased above, so names in the tables have to be lowercase to be
            // found.
            for (size_t i = 0; i < N; ++i)
                if (item == QLatin1String(names[i]))
                    index = int(i);
        }
        // One test covers both ways in: a name without a match is still -1, and a typed number may
        // be out of range, such as 8 for the eight text columns. The item is reported with the
        // letter case the user typed.
        if (index < 0 || index >= int(N)) {
            *unknown = raw.trimmed();
            return std::nullopt;
        }
        // Only checked indexes get here, which lets the callers cast them to an option or use them
        // as an array index without another test.
        out << index;
    }
    return out;
}

// Usage errors and --help both build their lists with this, so a name added to a table shows up in
// both.
template <size_t N> QString nameList(const std::array<const char *, N> &names) {
    QStringList out;
    for (const char *name : names)
        out << QLatin1String(name);
    return out.join(QStringLiteral(", "));
}

// Choices that depend on the command line alone are checked first and end in a usage error (status
// 2). The database, the catalog and the folder follow, each ending in status 1, and the export
// starts only when all of them have passed.
int exportWeb(JobRun &run) {
    const QString db = run.argument(0), folder = run.argument(1);
    const bool trading = run.isSet(QStringLiteral("trading"));
    // These defaults hold for a collection page without --options; the branches below replace them
    // as a whole.
    WebExportOptions options = WebExportOptions::defaults();
    if (run.isSet(QStringLiteral("options"))) {
        QString unknown;
        const auto chosen = indexesOf(run.value(QStringLiteral("options")), WebOptionNames, &unknown);
        if (!chosen)
            return run.usage(
                QStringLiteral("unknown page option '%1' (the options are %2)").arg(unknown, nameList(WebOptionNames)));
        // Starts from an empty set so that LIST replaces the defaults instead of adding to them:
        // "pieces,info" shows those two and nothing else.
        options = WebExportOptions();
        for (int i : *chosen)
            options.set(WebExportOptions::Option(i));
    } else if (trading) {
        // The sheet hides and clears the options a trading list page has not.
        options = WebExportOptions::fromTags(QStringLiteral("1;2;9;"));
    }
    // The sheet offers the unit count summary only together with the army totals,
    // and for the trading list only availability, information and costs.
    if (options.has(WebExportOptions::ShowUnitsPerType) && !options.has(WebExportOptions::ShowArmyTotals))
        return run.usage(QStringLiteral("units-per-type is shown only together with army-totals"));
    // Goes through the options by index and stops at the first one that does not fit, so
    // "price,ranking" is answered with price (5) and ranking (7) is not mentioned. The default
    // tags 1, 2 and 9 are the three options let through here.
    if (trading)
        for (int i = 0; i < WebExportOptions::Count; ++i)
            if (options.has(WebExportOptions::Option(i)) && i != WebExportOptions::ShowAvailability &&
                i != WebExportOptions::ShowPlayerInfo && i != WebExportOptions::ShowCosts)
                return run.usage(QStringLiteral("a trading list page shows only availability, info and costs, not %1")
                                     .arg(QLatin1String(WebOptionNames[size_t(i)])));

    // checkPlayerDatabase and catalogFile print their own reason, so the plain Failure returns
    // here add no second message.
    if (!run.checkPlayerDatabase(db))
        return Failure;
    const std::optional<QString> catalog = run.catalogFile();
    if (!catalog)
        return Failure;
    // The export replaces the folder's contents, so the folder has to be judged before either
    // export function gets the request.
    const webexport::TargetCheck target = webexport::CheckTarget(folder);
    if (target.kind == webexport::TargetCheck::Kind::Refused)
        return run.fail(target.reason,
                        QStringLiteral("A web page export replaces the folder it is given, so it only goes into a new "
                                       "folder, an empty one or an earlier web page of this program."));
    // The same progress object is handed to whichever export runs below, and only its title
    // depends on the mode.
    TerminalProgress progress(trading ? QStringLiteral("Exporting the trading list")
                                      : QStringLiteral("Exporting the web page"));
    const webexport::WebExportRequest request{db, *catalog, folder, options};
    // Both exports take the same request and give the same result type, so the status handling
    // below serves the page and the trading list alike.
    const webexport::WebExportResult result =
        trading ? webexport::TradeExportThread(request, progress) : webexport::FullExportThread(request, progress);
    // The progress display is ended before the switch, ahead of any message that run.fail writes
    // to standard error.
    progress.finish();
    switch (result.status) {
    case webexport::WebExportResult::Status::Done: return Success;
    case webexport::WebExportResult::Status::Cancelled:
        return run.fail(QStringLiteral("The export was cancelled; the folder is as it was."));
    case webexport::WebExportResult::Status::Failed:
        return run.fail(QStringLiteral("The web page could not be made."), result.error);
    }
    // Reached only if the status is none of the values above; the job then ends as a failure, not
    // as a success.
    return Failure;
}

// The separator, the columns and the sort column are settled before the database is touched, so a
// mistyped option is a usage error whatever state the file is in.
int exportText(JobRun &run) {
    const QString db = run.argument(0), file = run.argument(1);
    // The numbers are the separator codes that TextExporter::separatorText takes further down.
    static const QMap<QString, int> separators = {
        {QStringLiteral("semicolon"), 0}, {QStringLiteral("comma"), 1}, {QStringLiteral("tab"), 2}};
    // Without --separator this is "semicolon", the default value that exportJobs gives the option.
    // Lowercasing lets "TAB" match as well.
    const QString separator = run.value(QStringLiteral("separator")).toLower();
    if (!separators.contains(separator))
        return run.usage(QStringLiteral("the separator is tab, comma or semicolon, not '%1'").arg(separator));
    TextExporter::ColumnOptions columns;
    // One line sets up both cases: without --columns each flag starts true and all columns are
    // written; with it each starts false and the loop below turns on the chosen ones.
    columns.fill(!run.isSet(QStringLiteral("columns")));
    if (run.isSet(QStringLiteral("columns"))) {
        QString unknown;
        const auto chosen = indexesOf(run.value(QStringLiteral("columns")), TextColumnNames, &unknown);
        if (!chosen)
            return run.usage(
                QStringLiteral("unknown column '%1' (the columns are %2)").arg(unknown, nameList(TextColumnNames)));
        // Flags hold no order and no repeats, so "count,unit,unit" sets flags 2 and 7 just as
        // "unit,count" does.
        for (int i : *chosen)
            columns[size_t(i)] = true;
    }
    // The column that "army" stands for in the help text's default.
    int sortColumn = collection::RosterModel::Country;
    if (run.isSet(QStringLiteral("sort"))) {
        QString unknown;
        const auto chosen = indexesOf(run.value(QStringLiteral("sort")), RosterColumnNames, &unknown);
        // An empty list and one like "cost,year" both parse without an unknown item, so the size
        // has to be tested as well. A single number such as 3 is accepted in place of "cost".
        if (!chosen || chosen->size() != 1)
            return run.usage(QStringLiteral("the roster is sorted by one of %1").arg(nameList(RosterColumnNames)));
        sortColumn = chosen->first();
    }

    if (!run.checkPlayerDatabase(db))
        return Failure;
    store::Database player;
    collection::RosterModel roster;
    // The load runs only if the open succeeded, and either failure is reported with the last error
    // of the same database object.
    if (!player.open(db, store::Database::OpenMode::ReadOnly) || !roster.load(player))
        return run.fail(QStringLiteral("The collection could not be read."), player.lastError().message);
    // Sorting has to come before the export, because the lines are written in the roster's order.
    roster.sort(sortColumn, run.isSet(QStringLiteral("descending")) ? Qt::DescendingOrder : Qt::AscendingOrder);
    QString error;
    // The separator was found in the map above, so value() cannot fall back to its default of 0,
    // which would silently mean semicolon.
    if (!TextExporter::WriteTextExport(file, roster, TextExporter::separatorText(separators.value(separator)), columns,
                                       &error))
        return run.fail(QStringLiteral("The text export could not be written."), error);
    return Success;
}

} // namespace

// Builds the two job descriptions that AllJobs puts first. Names and option strings here have to
// agree with the ones exportWeb and exportText ask the parser for, since they are matched as plain
// text.
QList<Job> exportJobs() {
    Job web;
    web.name = QStringLiteral("export-web");
    web.arguments = {databaseArgument(), {QStringLiteral("FOLDER"), QStringLiteral("The folder of the web page.")}};
    web.summary = QStringLiteral("Writes the collection (or the trading list) as a web page.");
    web.description =
        QStringLiteral("Writes the collection of the player database DB, or its trading list, as a web page: FOLDER "
                       "with index.html and img/. FOLDER must be new, empty or an earlier web page of this program, "
                       "which it replaces.");
    // The names come from the table, but the two default lists are written out by hand: they have
    // to change together with WebExportOptions::defaults() and the trading tags in exportWeb.
    web.options = {
        QCommandLineOption(QStringLiteral("trading"), QStringLiteral("The trading list instead of the collection.")),
        QCommandLineOption(
            QStringLiteral("options"),
            QStringLiteral("What the page shows, separated by commas: %1 (or the sheet's numbers 0 to 9). The "
                           "collection's default is pieces,availability,info,army-totals,units-per-type,costs; the "
                           "trading list's availability,info,costs.")
                .arg(nameList(WebOptionNames)),
            QStringLiteral("LIST")),
        catalogOption()};
    web.run = exportWeb;

    Job text;
    text.name = QStringLiteral("export-text");
    text.arguments = {databaseArgument(), {QStringLiteral("FILE"), QStringLiteral("The text file to write.")}};
    text.summary = QStringLiteral("Writes the collection as a text file, one line a unit.");
    text.description = QStringLiteral(
        "Writes the units of the player database DB into the text file FILE, one line a unit in the roster's order, "
        "in the Mac Roman encoding, as the roster's Export To Text does.");
    // The last argument of the separator option is its default value. exportText relies on it,
    // because an empty separator would be turned down as unknown.
    text.options = {
        QCommandLineOption(QStringLiteral("separator"),
                           QStringLiteral("The field separator: tab, comma or semicolon (the default)."),
                           QStringLiteral("NAME"), QStringLiteral("semicolon")),
        QCommandLineOption(QStringLiteral("columns"),
                           QStringLiteral("The columns, separated by commas: %1 (or the sheet's numbers 0 to 7). "
                                          "They stand on each line in this order. The default is all of them.")
                               .arg(nameList(TextColumnNames)),
                           QStringLiteral("LIST")),
        QCommandLineOption(
            QStringLiteral("sort"),
            QStringLiteral("The roster column to sort by: %1 (army by default).").arg(nameList(RosterColumnNames)),
            QStringLiteral("COLUMN")),
        QCommandLineOption(QStringLiteral("descending"), QStringLiteral("Sorts in descending order."))};
    text.run = exportText;
    return {web, text};
}

} // namespace zorv::cli
