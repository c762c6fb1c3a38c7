#pragma once

#include "EditResult.h"

#include <QString>

namespace zorv::store {
class Database;
}

// The writes of the "Set Info" page: sets, unit types and armies. Each is one
// transaction with every statement checked. A new row's id follows the page's
// "non official" box (official: below 100000) and is given in the insert itself.
namespace zorv::catalog::SetInfoEdits {

enum class Field { None = EditResult::NoField, SetName, SetCount, SetNumber, TypeName, ArmyName, ArmyLogo };

struct SetInput {
    QString name, count, number; // as typed
    bool official = false;
};

EditResult saveSet(store::Database &catalog, const SetInput &input);
// Refused when the count would drop below the highest figure number in the set.
EditResult updateSet(store::Database &catalog, qint64 setId, const SetInput &input);
// How many figures the set holds (the page asks before deleting them with it).
int figuresInSet(store::Database &catalog, qint64 setId);
// Deletes the set and its figures together.
EditResult deleteSet(store::Database &catalog, qint64 setId);

EditResult saveType(store::Database &catalog, const QString &name, bool official);
EditResult updateType(store::Database &catalog, qint64 typeId, const QString &name);
// Refused while a figure has the type.
EditResult deleteType(store::Database &catalog, qint64 typeId);

struct ArmyInput {
    QString name, shortName;
    bool isAxis = false, isNeutral = false;
    QString picture, mask; // picture strings; an empty mask means a fully opaque logo
    bool official = false;
};

// A name shorter than two characters, or (on update) an empty logo, is refused
// without a message: the page only beeps and moves the focus.
EditResult saveArmy(store::Database &catalog, const ArmyInput &input);
EditResult updateArmy(store::Database &catalog, qint64 armyId, const ArmyInput &input);
// Refused while a figure has the army.
EditResult deleteArmy(store::Database &catalog, qint64 armyId);

} // namespace zorv::catalog::SetInfoEdits
