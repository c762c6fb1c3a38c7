#include "PlayerFile.h"

#include <QFile>
#include <QFileInfo>

namespace zorv::collection::PlayerFile {

QString EnsurePdbName(const QString &path) {
    if (path.right(4).compare(QLatin1String(".pdb"), Qt::CaseInsensitive) == 0)
        return path;
    const QString renamed = path + QStringLiteral(".pdb");
    if (QFileInfo::exists(renamed) || !QFile::rename(path, renamed))
        return {};
    return renamed;
}

} // namespace zorv::collection::PlayerFile
