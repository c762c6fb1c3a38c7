#pragma once

#include "EditResult.h"
#include "RulesLists.h"

#include <QList>
#include <QString>

namespace zorv::store {
class Database;
}

// The writes of the "Formations" page: a formation (FormationsTable) and its
// lines (FormationLineTable). Each is one transaction with every statement
// checked; a catalog without the formation tables gets them with its first
// new formation.
namespace zorv::catalog::FormationEdits {

// The fields a refusal puts the focus on. Refusals carry no message: the page
// beeps and moves the focus.
enum class Field { None = EditResult::NoField, Nationality, Name, Cost, Year };

struct FormationInput {
    QString nationality, name, cost, year, flavorText; // as typed
    int side = 0;                                      // FormationSide
};

// In order: nationality and name as stored shorter than 2 characters, a cost
// of 0, a year outside 1939 to 1945.
EditResult check(const FormationInput &input);

// A new formation, without lines.
EditResult saveNew(store::Database &catalog, const FormationInput &input);

// The formation's row and all its lines, replaced by lines, together: on any
// failure nothing is changed. Lines with an amount below 1 are not written.
EditResult update(store::Database &catalog, qint64 formationId, const FormationInput &input,
                  const QList<RulesLists::FormationLine> &lines);

// The formation and its lines, together.
EditResult remove(store::Database &catalog, qint64 formationId);

} // namespace zorv::catalog::FormationEdits
