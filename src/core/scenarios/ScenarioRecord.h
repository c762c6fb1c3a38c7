#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace zorv::scenarios {

// Sides of a scenario as the editor indexes them. Columns that carry a side hold
// Axis = true for side 0.
enum Side { AxisSide = 0, AlliedSide = 1 };
inline constexpr int SideCount = 2;
inline bool AxisBooleanFromIndex(int side) {
    return side == AxisSide;
}

// How a side chooses its units.
enum UnitSetup { FreeUnitSelection = 0, SelectFromList = 1, PredefinedUnits = 2 };

// One checked unit of a side's unit list.
struct ScenarioUnitRow {
    qint64 figureId = 0;
    int count = 0;
    bool operator==(const ScenarioUnitRow &) const = default;
};

// One member of a combat group, in group order then member order.
struct ScenarioGroupRow {
    int groupId = 0;
    QString name; // decoded
    qint64 figureId = 0;
    bool operator==(const ScenarioGroupRow &) const = default;
};

// One occupied cell of the battlefield.
struct ScenarioMapRow {
    int blockId = 0; // cell index 0..63
    qint64 mapId = 0;
    bool flipped = false;
    QString name; // decoded
    bool operator==(const ScenarioMapRow &) const = default;
};

struct ScenarioSideRecord {
    int setup = FreeUnitSelection;
    int points = 0;
    int unitMax = 0;
    QList<qint64> armies;           // allowed armies, in list order
    QList<ScenarioUnitRow> units;   // stored only while setup is not free selection
    QList<ScenarioGroupRow> groups; // combat group members
    // The side has combat groups (AxOpList / AllOpList).
    bool opList = false;
    bool operator==(const ScenarioSideRecord &) const = default;
};

// A scenario as stored in ScenarioTable and its four detail tables, with every
// text decoded. Pictures are kept as the picture strings of their columns, so a
// scenario that is loaded and saved again keeps its JPEG bytes.
struct ScenarioRecord {
    QString campaign, opName, location, background, objective, historical, setupText, specialRules;
    QDate date{1939, 1, 1};
    int turns = 7;
    QString scenarioPicture; // picture string
    QString mapPicture;      // picture string of the layout preview
    QString creator;         // as stored (the player's encoded nickname)
    int setupFirst = 0;
    int initiativeFirst = 0;
    int northDegrees = 0;
    std::array<ScenarioSideRecord, SideCount> sides;
    QList<ScenarioMapRow> map;
    bool operator==(const ScenarioRecord &) const = default;
};

} // namespace zorv::scenarios
