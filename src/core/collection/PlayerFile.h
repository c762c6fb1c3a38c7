#pragma once

#include <QString>

namespace zorv::store {
class Database;
}

// The player database file as the main window opens it.
namespace zorv::collection::PlayerFile {

// What an open SQLite file holds: a player database (it has PlayerInfoTable),
// nothing at all (a file of no bytes, or one without tables), something else
// (another program's database, the catalog...), or a schema that cannot be read.
enum class Contents { PlayerDatabase, Empty, Foreign, Unreadable };
Contents Inspect(store::Database &db);

// A player database's name ends in ".pdb" (in any case). A file named otherwise
// is renamed on disk to its name followed by ".pdb" and the new path returned;
// the path is returned unchanged when it already ends so. An empty string when
// the rename fails (a file of the new name exists, or the folder is read-only):
// an existing file is never replaced.
QString EnsurePdbName(const QString &path);

} // namespace zorv::collection::PlayerFile
