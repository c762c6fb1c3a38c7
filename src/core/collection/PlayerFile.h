#pragma once

#include <QString>

// The player database file as the main window opens it.
namespace zorv::collection::PlayerFile {

// A player database's name ends in ".pdb" (in any case). A file named otherwise
// is renamed on disk to its name followed by ".pdb" and the new path returned;
// the path is returned unchanged when it already ends so. An empty string when
// the rename fails (a file of the new name exists, or the folder is read-only):
// an existing file is never replaced.
QString EnsurePdbName(const QString &path);

} // namespace zorv::collection::PlayerFile
