#pragma once

#include <QString>

namespace crash {

// The exchange files the import runs read, written into folder/import by the
// program's own writers from the data of the folder's crash fixture. Each
// returns an empty string on success, else what went wrong.

// Every scenario of the player database exported as "scenario-N.xml" (N from
// 1, in rowid order). Importing one adds a new scenario.
inline constexpr int ScenarioFiles = 4;
QString writeScenarioFiles(const QString &folder);

// "stats-N.xml": the stats of every unit that has its own, with values that
// differ from file to file and from the database's, so that each import
// changes the data.
inline constexpr int StatFiles = 4;
QString writeStatFiles(const QString &folder);

// "set-N.xml": set N of the catalog under a new set id, name and figure ids
// that the catalog does not have, so that each one imports as a new set.
inline constexpr int SetFiles = 4;
QString writeSetFiles(const QString &folder);

QString importFile(const QString &folder, const QString &name);

} // namespace crash
