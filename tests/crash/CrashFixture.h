#pragma once

#include <QString>

namespace crash {

// The player database the crash runs start from: the sample collection (every
// figure of the sample catalog once), with what each write path touches filled
// in: own stats, abilities and a card picture on the units that are disbanded or
// edited, battle set comments, formation sets with their units, and scenarios
// with armies, units, map blocks and combat groups (both sides playing their
// listed units, with combat groups on), a few entries on the trading list.
//
// Units the runs disband or edit; none belongs to a set.
inline constexpr qint64 FirstDisbandedUnit = 101;
inline constexpr qint64 FirstEditedUnit = 121;
inline constexpr int UnitsPerPath = 8;
// Units whose count is raised and lowered in turns (those lowered hold more
// than one piece), and units ranked (none is ranked 0 or 5 yet).
inline constexpr qint64 CountedUnits[] = {143, 144, 146, 147, 149, 150};
inline constexpr int CountedUnitCount = 6;
inline constexpr qint64 RankedUnits[] = {152, 153, 154, 155, 158, 159};
inline constexpr int RankedUnitCount = 6;
// Units whose copies of the catalog's name and cost are out of date ("Fix Cards").
inline constexpr qint64 FirstStaleUnit = 161, LastStaleUnit = 170;
// The last figures of the catalog are not in the collection, so they can be added.
inline constexpr qint64 FirstMissingUnit = 231;

// Writes the sample catalog (or copies catalogFile when given) to
// folder/data/Figures.mdb, the preferences (agreement accepted, nothing opened
// at start, no sound) and folder/Player.pdb. Returns an empty string on success.
QString writeFixture(const QString &folder, const QString &catalogFile);

// The same folder with a player database as version 1.0b2 wrote it (the
// historical schema kept with the test fixtures), holding the figures of the
// first set and those the upgrade renumbers with the values of that time, so
// that every upgrade step has work to do.
inline const char *const OldVersion = "1.0b2";
QString writeUpgradeFixture(const QString &folder, const QString &catalogFile);

// Where a run folder keeps its files.
QString playerFile(const QString &folder);
QString dataDir(const QString &folder);
QString prefsFile(const QString &folder);

// Copies a folder's files (one level of subfolders) into another, replacing it.
bool copyFolder(const QString &from, const QString &to);

} // namespace crash
