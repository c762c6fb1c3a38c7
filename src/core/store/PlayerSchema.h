#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

namespace zorv::store {

// A player database (.pdb): its creation statements and creation.
namespace PlayerSchema {

// The seventeen statements that make a new player database, in order.
const QStringList &creationStatements();

// Replaces file with a new, empty player database. Nothing is inserted:
// PlayerInfoTable stays empty until the player information is entered.
bool DoNewPlayerDataBase(const QString &file, DbError *error = nullptr);

} // namespace PlayerSchema
} // namespace zorv::store
