#pragma once

#include <QString>
#include <QStringList>

namespace zorv::store {

class Database;

// The steps that bring a player database written by an older version up to the
// current structure and refresh its copies of catalog data. Each step runs its
// statements on the player database without checking them one by one: a step
// that adds a column or table that already exists simply fails there and goes
// on. Steps that refresh catalog copies read the catalog connection; a lookup
// that finds no row leaves that unit as it is. The caller runs each step inside
// one transaction (PlayerDBUpgrade).
namespace DBUpdateModules {

void DoTenthFixUpdate(Database &db, Database &catalog);
void DoEleventhFixUpdate(Database &db, Database &catalog);
void Do12FixUpdate(Database &db, Database &catalog);
void Do13FixUpdate(Database &db, Database &catalog);
void Do14FixUpdate(Database &db, Database &catalog);
void Do15FixUpdate(Database &db, Database &catalog);
void Do16FixUpdate(Database &db, Database &catalog);
void Do17FixUpdate(Database &db, Database &catalog);
void Do18FixUpdate(Database &db, Database &catalog);
void Do19FixUpdate(Database &db, Database &catalog);
void Do20FixUpdate(Database &db, Database &catalog);
void Do21FixUpdate(Database &db, Database &catalog);

using Step = void (*)(Database &, Database &);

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
