#pragma once

#include "SetFile.h"

#include <QString>

#include <optional>

namespace zorv {
class JobControl;
namespace store {
class Database;
}
} // namespace zorv

// "Export Set": a catalog set with its figures, the armies they use, every unit
// type and every special ability, written as a set exchange file.
namespace zorv::catalog::SetExport {

// The file name the save dialog suggests: the set's name with every blank
// replaced by "_", and ".xml" (My Set 2 gives My_Set_2.xml).
QString suggestedFileName(const QString &setName);

// What the file will hold; nothing when the set does not exist or has no figures.
std::optional<SetFileContents> collect(store::Database &catalog, qint64 setId);

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
};

// Writes the set to path. The file is written beside its target and renamed
// into place only when complete, so a failure or a cancel leaves an existing
// file as it was. Opens its own read connection on the catalog file, so it can
// run on a worker thread.
ExportResult exportSet(const QString &catalogFile, qint64 setId, const QString &path, JobControl &control);

} // namespace zorv::catalog::SetExport
