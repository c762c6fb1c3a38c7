#pragma once

#include <QList>
#include <QString>

namespace sample {

struct CatalogOptions {
    // Figures per set, one entry per set. The default gives six sets of 20 to 60.
    QList<int> setSizes{24, 36, 48, 60, 30, 42};
};

// Writes a complete catalog of invented content to file (replacing it).
// Returns an empty string on success, else what went wrong.
QString writeSampleCatalog(const QString &file, const CatalogOptions &options);

} // namespace sample
