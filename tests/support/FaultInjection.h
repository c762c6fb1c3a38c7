#pragma once

#include <QString>

// Writes that fail on purpose, for tests and the crash driver. Two layers count
// the operations that write under one folder, in the order they happen, with a
// single count:
//  - an SQLite file layer (installVfs) wrapping the default one: every write,
//    sync and truncate of a database file or its journal;
//  - the C library's file calls (installFileLayer, in FaultFs.cpp, linked only
//    into programs that export their symbols): writes, syncs, truncates,
//    copies, renames, links and new folders of every other file.
// From the Nth operation on they fail the way a full disk or a failing drive
// does, for a number of operations or for good. Everything else passes
// through unchanged.
namespace faults {

enum class Fault {
    None,
    Full,    // nothing written: SQLITE_FULL / ENOSPC
    IoError, // nothing written: SQLITE_IOERR / EIO
    Torn,    // the first half of a write reaches the file, then the disk is
             // full (what a short write on a full disk gives)
};
// A sync that is due to fail fails with SQLITE_IOERR_FSYNC (ENOSPC or EIO from
// the C library), a truncate with SQLITE_IOERR_TRUNCATE: that is what SQLite's
// own layer turns any failure of those calls into.

// Registers the SQLite layer as SQLite's default, once; connections opened
// before keep the layer they had.
void installVfs();
// Starts counting the C library's file calls (FaultFs.cpp).
void installFileLayer();

// Counts only files under folder (an empty folder: no file of the C library's
// layer, every named database file of SQLite's).
void setFolder(const QString &folder);

// Operation number at (counted from the last reset, the first is 1) and the
// count - 1 after it fail with kind; count < 0 fails every later one too.
void arm(Fault kind, qint64 at, qint64 count = -1);
void disarm();
// Counting from 0 again; a fault armed stays armed.
void resetCount();

// Operations counted since the last reset.
qint64 operations();
// How many of them were made to fail.
qint64 failures();
// What the first failed operation was ("write Player.pdb-journal", "rename
// Coll_web"), for the logs.
QString firstFailure();

Fault faultFromName(const QString &name);
QString nameOf(Fault kind);

// For the layers: counts one operation on path (what: "write", "sync", ...)
// and says how it must fail (None: it does not).
Fault countOperation(const char *what, const char *path);
// Whether path lies under the folder counted.
bool isCountedPath(const char *path);
// Set while SQLite's layer opens a file, so that the C library's layer leaves
// database files to it.
bool &openingForSqlite();

} // namespace faults
