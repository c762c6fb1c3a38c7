#pragma once

#include "CombatGroupModel.h"

#include <QStringList>

#include <optional>

namespace zorv::scenarios {

class AvailListModel;
struct AvailUnit;

// The rules that tie a side's unit list to its combat groups and totals.
namespace SideUnits {

struct Totals {
    int points = 0; // cost x count over the checked units
    int units = 0;  // count over the checked units
};

UnitCopy MakeUnit(const AvailUnit &unit);
// MakeUGObjectFromFigID: the unit made from the first list row of the figure.
std::optional<UnitCopy> MakeUGObjectFromFigID(const AvailListModel &list, qint64 figureId);

// CalcSumAndCost.
Totals CalcSumAndCost(const AvailListModel &list);

// Entering predefined units: a checked row without a count gets "1", an
// unchecked row's count is emptied.
void NormaliseCounts(AvailListModel &list);

// A row checked or unchecked by the user in predefined units: checking sets the
// count to 1 and adds a copy to the groups (the selected group, else the first);
// unchecking empties the count and removes every copy.
void UnitChecked(AvailListModel &list, CombatGroupModel &groups, int row, bool checked, int selectedGroup);

// The unit menu (AvailCMM) of a checked row with the given count: "Add 1 unit."
// and "Add k units." for 2..10, then, when the count is above 0, "Remove 1 unit."
// and "Remove k units." for 2..count.
QStringList MenuEntries(int count);
// Applies an entry: the count goes up or down by k and as many copies are added
// to or removed from the groups, one by one. False for an entry that does not
// apply (unknown words, a row that is not checked, more than the count removed).
bool ApplyMenuEntry(AvailListModel &list, CombatGroupModel &groups, int row, const QString &entry, int selectedGroup);

// "Create Unit Pool": copies of every checked unit not yet placed in a group
// (count minus copies already in groups), in list order.
QList<UnitCopy> PoolUnits(const AvailListModel &list, const CombatGroupModel &groups);

} // namespace SideUnits

} // namespace zorv::scenarios
