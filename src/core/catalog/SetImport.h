#pragma once

#include "SetFile.h"

#include <QStringList>

namespace zorv {
class JobControl;
namespace store {
class Database;
}
} // namespace zorv

// "Import Set": adds the set of an exchange file to the catalog with its
// figures and the armies, unit types and special abilities they need.
//
// The file is not trusted. Every figure goes into the imported set, whatever
// its own SetID says. An army, type or ability whose id is free is added under
// that id; one whose id is taken is the same row only when the catalog's name
// is equal, otherwise it is added under a new user-made id and the figures are
// pointed to it. A figure whose id is taken gets a new id of its set's range.
// Rows that cannot be added as they are (a bad id, number, army, type,
// availability or name) are left out, and pictures that are not JPEG pictures
// of a sane size are dropped; each is noted in the report. The whole import is
// one transaction: it adds everything or nothing.
namespace zorv::catalog::SetImport {

// Ids the file may give: 1 to this.
inline constexpr qint64 MaxFileId = 999999999;
// A set's item count must lie in 1..this (the editor's own limit).
inline constexpr qint64 MaxSetCount = 999;
// A picture from a file is kept only when it is a JPEG of at most this many
// pixels on each side.
inline constexpr int MaxPictureSide = 4096;

// Whether the file's set can be imported, and if not, what to tell the user.
struct Check {
    bool importable = false;
    QString name; // the set's decoded name
    qint64 id = 0, count = 0, number = 0;
    QString problem; // why not, when not importable
    bool idTaken = false;
};
Check check(store::Database &catalog, const SetFileContents &contents);

// True when the picture string decodes to a JPEG of a sane size.
bool isUsablePicture(const QString &pictureString);

struct Report {
    bool ok = false;
    bool cancelled = false;
    QString error;                                         // why nothing was added
    int figures = 0, armies = 0, types = 0, abilities = 0; // rows added
    QStringList notes;                                     // rows left out or changed, one sentence each
};

// Imports into the catalog in one transaction (a savepoint when the caller
// has one open). Progress counts figures.
Report importSet(store::Database &catalog, const SetFileContents &contents, JobControl &control);

// The same on its own connection to the catalog file (for a worker thread).
Report importSetFile(const QString &catalogFile, const SetFileContents &contents, JobControl &control);

} // namespace zorv::catalog::SetImport
