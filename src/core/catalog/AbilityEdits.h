#pragma once

#include "EditResult.h"

#include <QString>

namespace zorv::store {
class Database;
}

// The writes of the "SA List" page: the catalog's special abilities (SATable:
// the encoded name and rules text, and the trimmed name as the sort key). Each
// is one transaction with every statement checked; a new ability takes the id
// the database gives it.
namespace zorv::catalog::AbilityEdits {

enum class Field { None = EditResult::NoField, Name };

// Refused with "Correct SA name missing" when the name, as stored, has fewer
// than two characters. Two abilities may have the same name.
EditResult saveNew(store::Database &catalog, const QString &name, const QString &text);
EditResult update(store::Database &catalog, qint64 abilityId, const QString &name, const QString &text);
// Deletes the ability at once. Figures that list it keep its id.
EditResult remove(store::Database &catalog, qint64 abilityId);

} // namespace zorv::catalog::AbilityEdits
