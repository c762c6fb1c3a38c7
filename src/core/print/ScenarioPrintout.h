#pragma once

#include "SetPrintouts.h"

#include <QImage>
#include <QList>
#include <QString>

namespace zorv::store {
class Database;
}

namespace zorv::print {

class PrintSurface;

// One line of a troop column of the scenario printout.
struct ScenarioOutLine {
    enum Type { ArmyLine = 0, UnitToChoose = 1, PredefinedUnit = 2, GroupLine = 4 };

    ScenarioOutLine(qint64 id, int dataType) : mDataType(dataType), mID(id) {}

    int mDataType = 0;
    QString mUnitName;
    QImage mUnitImage;
    QString mUnitRef; // "set name number/set count"
    int mUnitCost = 0;
    QString mArmyName;
    QImage mArmyImage;
    qint64 mID = 0; // army id (army lines) or catalog figure id
    int mGroupID = 0;
    QString mGroupHeader; // the group name's first 80 characters
    bool mHeadLine = false;
    int mCount = 1;

    // Names and pictures from the catalog; a row the catalog lacks leaves
    // them empty.
    void GetRequiredData(store::Database &catalog);
};

// How troop lists are printed.
enum ScenarioUnitMode { OneRowPerUnit = 1, OneEntryPerUnitType = 2 };

// The troop column of one side: its armies (free selection), its listed units
// (select from list), its combat groups (predefined units with groups; each
// group by its number, headed by its name) or its predefined units, one line
// per piece or per unit with a count.
QList<ScenarioOutLine> BuildScenarioColumn(store::Database &player, qint64 scenarioId, bool axis, int setupMode,
                                           bool groups, int unitMode);

// The base name of the JPEG page files: the operation name with blanks, path
// separators and characters that file systems refuse replaced by "_", and a
// leading dot too, so the files stay in the chosen folder.
QString ScenarioPageBaseName(const QString &opName);

// Whether the scenario is there to print, so a job can refuse before it opens a printer.
bool ScenarioExists(store::Database &player, qint64 scenarioId);

// The scenario printout: the head with picture, turn track and map with the
// compass (the given picture, turned to the scenario's north), the texts in
// two columns, each side's unit set-up, then the Axis and Allied troop
// columns side by side, and the footer. MissingSet when there is no such
// scenario (nothing is drawn).
PrintOutcome PrintScenario(store::Database &player, store::Database &catalog, qint64 scenarioId, int unitMode,
                           const QImage &compass, PrintSurface &surface);

} // namespace zorv::print
