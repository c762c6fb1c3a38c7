#pragma once

#include "WebExportOptions.h"

#include <QString>

namespace zorv {
class JobControl;
}

// The web page export: the collection (FullExportThread) or the trading list
// (TradeExportThread) as a folder with index.html and img/. Each runs on a
// worker thread with its own read-only connections, checks for a cancel
// between rows, writes into a staging folder beside the target and moves it
// into place only when the page is complete.
namespace zorv::webexport {

struct WebExportRequest {
    QString playerFile;
    QString catalogFile; // the trading list reads its figures from the catalog
    QString folder;      // the chosen output folder
    WebExportOptions options;
};

struct WebExportResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QString error;     // what went wrong, for Failed
    QString indexFile; // the finished page, for Done
};

WebExportResult FullExportThread(const WebExportRequest &request, JobControl &job);
WebExportResult TradeExportThread(const WebExportRequest &request, JobControl &job);

} // namespace zorv::webexport
