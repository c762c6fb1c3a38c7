#pragma once

#include "EditResult.h"

#include <QString>

#include <array>
#include <optional>

namespace zorv::store {
class Database;
}

// The writes of the figure page: save as new, update and delete a catalog
// figure. Each is one transaction with every statement checked.
namespace zorv::catalog::FigureEdits {

// The fields a refusal puts the focus on.
enum class Field { None = EditResult::NoField, Name, Cost, Year, Army, Set, Type, Picture };

// What the figure page holds, as typed and chosen.
struct FigureInput {
    QString name, cost, year;
    int availability = 0;
    std::optional<qint64> armyId, setId, typeId; // nothing when the pop-up has no row chosen
    int number = 1;                              // ItemTypeIndex
    QString speed, defFront, defRear;
    std::array<QString, 3> ai, at;
    QString saList;  // SA list text
    QString picture; // picture string; empty for none
};

// The checks both saves run, in order: name, cost, year, army, set, type.
// Done, or refused with the page's message and the field concerned.
EditResult check(const FigureInput &input);

// A new figure in the chosen set. Its id follows the set: below 100000 for an
// official set, else user-made; it is given in the insert itself. Refused when
// the set already has a figure of that number, or no official id is left.
EditResult saveNew(store::Database &catalog, const FigureInput &input);

// Rewrites the figure's row (its id never changes). Refused when the picture
// is empty or the figure is gone; a number taken in the set fails in the
// database (the unique index) and changes nothing.
EditResult update(store::Database &catalog, qint64 figureId, const FigureInput &input);

EditResult remove(store::Database &catalog, qint64 figureId);

// Creates the catalog's Q&A table (the page's "Fix:QA" button); fails when it
// exists already.
EditResult createQATable(store::Database &catalog);

} // namespace zorv::catalog::FigureEdits
