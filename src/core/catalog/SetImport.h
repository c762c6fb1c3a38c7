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
// figures and the armies and unit types the file carries.
//
// Rows are matched by id alone, so the catalogs of two players keep agreeing
// on ids: an army, unit type or figure whose id is free is added under that
// id with the values of the file, as the file has them (names still encoded);
// one whose id is taken - by the catalog, or by an earlier row of the same
// file - is skipped without comparing names or contents. A figure whose
// number its set already has is skipped too (the unique index would refuse it). Every
// skipped row is listed in the report, except one whose id the catalog has
// under the same name (that row is there already): nothing else is missing. A picture
// string is kept as read when it decodes to a picture; one that decodes to no
// picture is left out and noted. The whole import is one transaction: it adds
// everything the report says or nothing.
namespace zorv::catalog::SetImport {

// Ids the file may give: 1 to this.
inline constexpr qint64 MaxFileId = 999999999;
// A set's item count must lie in 1..this (the editor's own limit).
inline constexpr qint64 MaxSetCount = 999;

// Whether the file's set can be imported, and if not, what to tell the user.
struct Check {
    bool importable = false;
    QString name; // the set's decoded name
    qint64 id = 0, count = 0, number = 0;
    QString problem; // why not, when not importable
    bool idTaken = false;
};
Check check(store::Database &catalog, const SetFileContents &contents);

struct Report {
    bool ok = false;
    bool cancelled = false;
    QString error;                          // why nothing was added
    int figures = 0, armies = 0, types = 0; // rows added
    QStringList skipped;                    // rows of the file that were not added, one sentence each
    QStringList notes;                      // rows added with a value left out or worth a look, one sentence each
};

// Imports into the catalog in one transaction (a savepoint when the caller
// has one open). Progress counts figures.
Report importSet(store::Database &catalog, const SetFileContents &contents, JobControl &control);

// The same on its own connection to the catalog file (for a worker thread).
Report importSetFile(const QString &catalogFile, const SetFileContents &contents, JobControl &control);

} // namespace zorv::catalog::SetImport
