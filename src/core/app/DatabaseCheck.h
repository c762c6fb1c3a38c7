#pragma once

#include "store/upgrade/PlayerDBUpgrade.h"

#include <QList>
#include <QString>
#include <QStringList>

// A look at one database file without changing it: what it is, whether SQLite
// finds it sound, whether it has every table and column the program makes,
// whether a player database must be upgraded first, and how much it holds.
namespace zorv::DatabaseCheck {

enum class Kind { PlayerDatabase, Catalog, Empty, Other, NotADatabase };

struct Count {
    QString what;
    qint64 number = 0;
};

struct Report {
    Kind kind = Kind::NotADatabase;
    QString openError;             // why it could not be opened (NotADatabase)
    QStringList integrityProblems; // PRAGMA integrity_check, empty when sound
    // Tables and columns the program's creation statements make that the file
    // lacks ("missing table X", "X lacks column Y"). Not looked at for a player
    // database that an upgrade will bring up to date.
    QStringList schemaProblems;
    store::PlayerDBUpgrade::VersionCheck version; // player databases only
    QList<Count> counts;

    // Sound: a player database or catalog, readable, with its whole schema
    // (or an upgrade due that will make it).
    bool sound() const;
};

// Opens file read-only.
Report Check(const QString &file);

// What the creation statements make that db lacks, in their order.
QStringList MissingSchema(store::Database &db, const QStringList &creationStatements);

} // namespace zorv::DatabaseCheck
