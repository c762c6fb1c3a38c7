#pragma once

#include "store/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::store {

class Database;

// The steps that bring a player database written by an older version up to the
// current structure and refresh its copies of catalog data. Every statement's
// result is checked: a step passes over only the errors that running it again
// over its own earlier work gives (the column, table or index it adds is already
// there) and stops at any other, returning it (a full disk, an I/O error, a
// trigger refusing the write). Steps that refresh catalog copies read the
// catalog connection; a lookup that finds no row leaves that unit as it is. The
// caller runs each step inside one transaction and rolls it back when the step
// returns an error (PlayerDBUpgrade).
namespace DBUpdateModules {

DbError DoTenthFixUpdate(Database &db, Database &catalog);
DbError DoEleventhFixUpdate(Database &db, Database &catalog);
DbError Do12FixUpdate(Database &db, Database &catalog);
DbError Do13FixUpdate(Database &db, Database &catalog);
DbError Do14FixUpdate(Database &db, Database &catalog);
DbError Do15FixUpdate(Database &db, Database &catalog);
DbError Do16FixUpdate(Database &db, Database &catalog);
DbError Do17FixUpdate(Database &db, Database &catalog);
DbError Do18FixUpdate(Database &db, Database &catalog);
DbError Do19FixUpdate(Database &db, Database &catalog);
DbError Do20FixUpdate(Database &db, Database &catalog);
DbError Do21FixUpdate(Database &db, Database &catalog);

using Step = DbError (*)(Database &, Database &);

struct NamedStep {
    const char *name;
    Step run;
};

// Where the chain starts for a stored version: -1 for the early test versions
// that cannot be upgraded, 0 when nothing is to be done (the current version,
// a newer one or any unknown text), else the entry number 16 to 21.
int entryForVersion(const QString &storedVersion);

// The whole chain, DoTenthFixUpdate to Do21FixUpdate.
const QList<NamedStep> &fullChain();
// Where an entry number starts in the chain: 0 for 16, 7 to 11 for 17 to 21,
// -1 for anything else.
int chainStart(int entry);
// The steps of an entry number, in the order they run (empty for 0 and -1).
QList<NamedStep> stepsForEntry(int entry);

// The version that says "the chain starts at index": the first version of the
// entry that starts there, currentVersion once the whole chain has run, and a
// null text for the places between DoTenthFixUpdate and Do16FixUpdate, which
// no version names.
QString versionAtChainIndex(int index, const QString &currentVersion);

// The statement that makes FormationSetsComments (only the last step makes it).
QString formationSetsCommentsStatement();

} // namespace DBUpdateModules
} // namespace zorv::store
