#pragma once

#include <QString>

#include <optional>

namespace zorv::store {
class Database;
}

namespace zorv::cli {

class JobRun;

// A scenario or a set named on the command line, found by the name its list
// shows (compared exactly). Nothing, after saying why, when no row or more
// than one has that name.
std::optional<qint64> ScenarioByName(const JobRun &run, store::Database &player, const QString &name);

enum class SetKind { Battle, Formation };
struct FoundSet {
    SetKind kind;
    qint64 id;
};
// Looks among the battle sets, the formation sets or both (kind not given).
std::optional<FoundSet> SetByName(const JobRun &run, store::Database &player, const QString &name,
                                  std::optional<SetKind> kind);

} // namespace zorv::cli
