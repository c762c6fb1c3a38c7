#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

namespace zorv::store {

class Database;

// A player database (.pdb): its creation statements and creation.
namespace PlayerSchema {

// The seventeen statements that make a new player database, in order.
const QStringList &creationStatements();

// Replaces file with a new, empty player database. Nothing is inserted:
// PlayerInfoTable stays empty until the player information is entered.
bool DoNewPlayerDataBase(const QString &file, DbError *error = nullptr);

// Writes the player database schema into an open, empty database (a file of
// no bytes chosen as a player database), in one transaction.
bool CreateSchema(Database &db, DbError *error = nullptr);

} // namespace PlayerSchema
} // namespace zorv::store
