#pragma once

#include <QString>

// Where the program finds its data: the catalog the user edits with its backup,
// and the files shipped with the program (the sample catalog and the extras:
// sound and card layouts).
//
// A program started from a folder that holds a writable data folder beside the
// executable (a build, an unpacked copy) keeps everything there, as it always
// has. An installed program (bin/zorvmanager with share/zorvmanager beside
// bin/) reads what it ships from share/zorvmanager, never writing there, and
// keeps the user's catalog and its backup in the user's data folder; the first
// start copies the shipped catalog there.
namespace zorv::DataFolders {

// The program's name: the user's data folder (QStandardPaths::AppDataLocation)
// is named after it.
inline constexpr char ProgramName[] = "Zorv Manager";
// The folder an installed program ships its data in, under the install prefix.
inline constexpr char ShippedFolder[] = "share/zorvmanager";

struct Layout {
    QString dataDir;    // the user's catalog and its backup
    QString shippedDir; // shipped, read only: the sample catalog and extras/
    // True when the two differ (an installed program).
    bool separate() const { return dataDir != shippedDir; }
    QString extrasDir() const;
};

// The layout for a program in programDir, with userDataDir as the user's data
// folder:
// - programDir/data is a writable folder: both are that folder;
// - programDir/../share/zorvmanager is a folder: shipped from there, the
//   user's files in userDataDir;
// - programDir/data is a folder that cannot be written: shipped from there,
//   the user's files in userDataDir;
// - otherwise both are programDir/data (made at the first start).
Layout Resolve(const QString &programDir, const QString &userDataDir);

// Names the application object (its name and version), which the user's data
// folder follows; every entry of the program calls it before it asks for paths.
void NameTheProgram();

// QStandardPaths::AppDataLocation of the named program.
QString UserDataFolder();

// The layout of the running program (NameTheProgram first).
Layout Standard();

} // namespace zorv::DataFolders
