/*
 * Prepares a player file for opening: one function settles its name on disk, the other tells from
 * the SQLite schema what it holds.
 */
#include "PlayerFile.h"

#include "store/Database.h"
#include "store/Statement.h"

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

Contents Inspect(store::Database &db) {
    store::Statement st =
        db.prepare(QStringLiteral("SELECT count(*), sum(type='table' AND name='PlayerInfoTable') FROM sqlite_master"));
    if (!st.next())
        return Contents::Unreadable;
    // This test comes first because SQLite's sum() over no rows is NULL, not 0.
    if (st.integer(0) == 0)
        return Contents::Empty;
    // The type test keeps a view or index of that name from counting.
    return st.integer(1) > 0 ? Contents::PlayerDatabase : Contents::Foreign;
}

} // namespace zorv::collection::PlayerFile
