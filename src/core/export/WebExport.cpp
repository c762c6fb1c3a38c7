/*
 * Builds the collection page or the trading page in a staging folder and reports how that ended.
 * Both entry points open their databases first, so a file that can't be opened fails before a
 * folder is staged, and then hand writePage() a body that fills the page between header and
 * footer. The body passes rows read through WebExportData to the WebPageWriter. A failure or a
 * cancel returns before stage.commit(), the step that puts the page in place.
 */
#include "WebExport.h"

#include "Version.h"
#include "WebExportData.h"
#include "WebExportTarget.h"
#include "WebPageWriter.h"
#include "collection/PlayerInfo.h"
#include "common/BackgroundJob.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zorv::webexport {

namespace {

using Status = WebExportResult::Status;

WebExportResult failed(const QString &error) {
    return {Status::Failed, error, {}};
}

WebExportResult databaseFailed(const store::DbError &error) {
    return failed(QStringLiteral("The database could not be read: %1").arg(error.message));
}

bool openReadOnly(store::Database &db, const QString &file) {
    if (!db.open(file, store::Database::OpenMode::ReadOnly))
        return false;
    // The export reads every page of the collection, pictures included: mapped
    // pages are read without copying.
    db.execute(QStringLiteral("PRAGMA mmap_size=1073741824"));
    return true;
}

// The part both kinds share: staging folder, index.html and img/, the page
// frame and footer, and the move into place. body writes what lies between and
// returns Done to go on.
WebExportResult writePage(const WebExportRequest &request, JobControl &job,
                          const std::function<WebExportResult(WebPageWriter &)> &body) {
    StagingFolder stage(request.folder);
    if (!stage.isValid())
        return failed(stage.error());
    QFile index(QDir(stage.path()).filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("The file index.html could not be created: %1").arg(index.errorString()));
    const QString imgDir = QDir(stage.path()).filePath(QStringLiteral("img"));
    if (!QDir().mkdir(imgDir))
        return failed(QStringLiteral("The picture folder img could not be created."));

    WebPageWriter page(index, imgDir, request.options);
    page.WriteWebHeader(QFileInfo(request.folder).fileName());
    page.WriteWidthRow();
    const WebExportResult result = body(page);
    if (result.status != Status::Done)
        return result;
    page.WriteFooter(Version::shortVersion());
    page.WriteWebEnder();
    // The results of the page calls above are not checked one by one, so a failed write to
    // index.html is caught here, after the flush.
    if (!index.flush() || index.error() != QFileDevice::NoError)
        return failed(QStringLiteral("The file index.html could not be written: %1").arg(index.errorString()));
    // Closed before the commit because Windows can refuse to move a folder while a file in it is
    // open.
    index.close();
    // The pictures were written meanwhile, on the writer's own thread.
    if (!page.FinishPictures())
        return failed(page.error());
    // Last look at the cancel flag; a cancel that comes during or after commit() no longer changes
    // the result.
    if (job.cancelled())
        return {Status::Cancelled, {}, {}};
    if (!stage.commit())
        return failed(stage.error());
    return {Status::Done, {}, QDir(request.folder).filePath(QStringLiteral("index.html"))};
}

void writePlayerInfo(WebPageWriter &page, store::Database &player, const WebExportOptions &options) {
    if (!options.has(WebExportOptions::ShowPlayerInfo))
        return;
    if (const auto info = collection::PlayerInfoStore::TryLoadCurrentInfo(player))
        page.WritePlayerInfo(*info);
}

} // namespace

WebExportResult FullExportThread(const WebExportRequest &request, JobControl &job) {
    store::Database player;
    if (!openReadOnly(player, request.playerFile))
        return databaseFailed(player.lastError());
    const WebExportOptions &options = request.options;
    return writePage(request, job, [&](WebPageWriter &page) -> WebExportResult {
        // The collection is read first, once, and its pictures are written as
        // their rows go by; the summaries and the figure boxes then come from
        // what the reading kept.
        WebExportData::CollectionReader units(player, options.has(WebExportOptions::OnlyForSale));
        const bool read =
            units.scan([&](WebFigure &unit, QByteArrayView picture) { return page.PlacePicture(unit, picture); }, job);
        // scan() returns false for a cancel, a database error and a stopped sink alike, so the
        // causes are told apart in this order; for the last one the message comes from the page.
        if (job.cancelled())
            return {Status::Cancelled, {}, {}};
        if (!units.error().ok())
            return databaseFailed(units.error());
        if (!read || !page.error().isEmpty())
            return failed(page.error());

        writePlayerInfo(page, player, options);
        store::DbError error;
        // The summaries read the temporary table that the reader's constructor creates empty and
        // scan() fills, so before the scan they would find no rows. scan() copies rows there
        // whether or not they belong on the page, so OnlyForSale does not narrow the totals.
        if (options.has(WebExportOptions::ShowArmyTotals)) {
            page.WriteArmyValueSummary(ArmyValues(WebExportData::ReadArmyValueRows(player, error)));
            // ShowUnitsPerType has an effect only together with ShowArmyTotals.
            if (options.has(WebExportOptions::ShowUnitsPerType))
                page.WriteUnitCountSummary(WebExportData::ReadUnitCounts(player, error));
            // One check serves both reads: the first failure stays in error, and ReadUnitCounts()
            // returns at once when it finds one there.
            if (!error.ok())
                return databaseFailed(error);
        }
        WebFigure figure;
        while (units.next(figure)) {
            page.WriteFigure(figure);
            if (!page.error().isEmpty())
                return failed(page.error());
        }
        // next() returns false both at the end of the order and on a database error, so this check
        // tells a finished page from one cut short.
        if (!units.error().ok())
            return databaseFailed(units.error());
        page.FinishFigures();
        return {Status::Done, {}, {}};
    });
}

WebExportResult TradeExportThread(const WebExportRequest &request, JobControl &job) {
    store::Database player, catalog;
    if (!openReadOnly(player, request.playerFile))
        return databaseFailed(player.lastError());
    if (!openReadOnly(catalog, request.catalogFile))
        return databaseFailed(catalog.lastError());
    // Only these boxes apply to the trading list.
    WebExportRequest trading = request;
    trading.options = WebExportOptions();
    for (const auto o :
         {WebExportOptions::ShowAvailability, WebExportOptions::ShowPlayerInfo, WebExportOptions::ShowCosts})
        trading.options.set(o, request.options.has(o));
    return writePage(trading, job, [&](WebPageWriter &page) -> WebExportResult {
        writePlayerInfo(page, player, trading.options);
        store::DbError error;
        const auto offers = WebExportData::ReadTradingEntries(player, true, error);
        const auto wanted = WebExportData::ReadTradingEntries(player, false, error);
        if (!error.ok())
            return databaseFailed(error);
        // The count runs on across both lists: 3 offers and 2 wanted figures report progress from
        // 0 to 5.
        const qint64 total = offers.size() + wanted.size();
        qint64 done = 0;
        job.progress(0, total);
        for (const auto *entries : {&offers, &wanted}) {
            QList<TradeFigure> figures;
            for (const auto &[figureId, amount] : *entries) {
                if (job.cancelled())
                    return {Status::Cancelled, {}, {}};
                // Entries whose figure left the catalog stay stored but are not shown.
                if (auto figure = WebExportData::ReadTradeFigure(catalog, figureId, amount, error))
                    figures.append(std::move(*figure));
                // No figure came back either because it left the catalog or because the query
                // failed, and only error tells the two apart. A figure that left still counts as
                // done, so the progress reaches the total.
                if (!error.ok())
                    return databaseFailed(error);
                job.progress(++done, total);
            }
            // The address of the list tells which section is written; an empty list still gets its
            // call, with no figures.
            page.WriteTradeSection(entries == &offers, figures);
            if (!page.error().isEmpty())
                return failed(page.error());
        }
        return {Status::Done, {}, {}};
    });
}

} // namespace zorv::webexport
