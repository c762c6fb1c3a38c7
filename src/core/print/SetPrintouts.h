#pragma once

#include <QString>
#include <QStringList>

namespace zorv::store {
class Database;
}

namespace zorv::print {

class PrintSurface;

// How a printout of a set ended.
enum class PrintOutcome {
    Printed,    // the whole document was drawn
    MissingSet, // the set does not exist: nothing was drawn
    Stopped,    // a part was missing (the set has no units): what was drawn so far stays, with the footer
};

struct SetPrintOptions {
    bool tactics = false; // print the tactics text
    bool reports = false; // print the battle reports (battle sets only)
};

// Whether a set can be printed at all (its row exists), so a job can refuse
// before it opens a printer.
bool BattleSetExists(store::Database &player, qint64 setId);
bool FormationSetExists(store::Database &player, qint64 setId);

// The battle set printout: the page start, the units two per row (by set and
// number), the tactics and the battle reports when asked, and the footer. The
// units' pictures are read and decoded one line at a time.
PrintOutcome PrintBattleSet(store::Database &player, qint64 setId, const SetPrintOptions &options,
                            PrintSurface &surface);

// The formation set printout: the page start, each formation with a heading
// and its lines from the catalog, then "Single bought units", the tactics when
// asked, and the footer. A formation or unit that has gone from the catalog or
// the collection gets a note line and the printout carries on.
// notes, when given, receives the note lines printed for missing entries.
PrintOutcome PrintFormationSet(store::Database &player, store::Database &catalog, qint64 setId,
                               const SetPrintOptions &options, PrintSurface &surface, QStringList *notes = nullptr);

} // namespace zorv::print
