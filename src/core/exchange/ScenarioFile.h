#pragma once

#include "scenarios/ScenarioRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QIODevice;

namespace zorv {
class JobControl;
}

namespace zorv::exchange {

// A unit of a side (TroopBlock): the figure as the sending catalog numbers it,
// with its set's name (as stored, Base64) and its number in that set, so the
// receiving catalog can find the same figure under other ids.
struct ScenarioFileTroop {
    qint64 figureId = 0;
    qint64 count = 0;
    qint64 setId = 0;
    qint64 itemTypeIndex = 0;
    QString setName;
    bool operator==(const ScenarioFileTroop &) const = default;
};

// A combat group member (OpBlock). The group name is kept as stored (Base64).
struct ScenarioFileMember {
    QString groupName;
    qint64 groupId = 0;
    qint64 figureId = 0;
    bool operator==(const ScenarioFileMember &) const = default;
};

// An occupied battlefield cell (MapBlock). The map name is kept as stored.
struct ScenarioFileCell {
    qint64 blockId = 0;
    qint64 mapId = 0;
    QString mapName;
    bool flipped = false;
    bool operator==(const ScenarioFileCell &) const = default;
};

struct ScenarioFileSide {
    QList<qint64> armies;
    QList<ScenarioFileTroop> troops;
    QList<ScenarioFileMember> members;
    bool operator==(const ScenarioFileSide &) const = default;
};

// The values of one ScenarioData, as the texts of their elements, keyed by
// element name (which is also the ScenarioTable column); an element the file
// left empty is not in the table.
using ScenarioFileData = QHash<QString, QString>;

// The contents of a scenario exchange file (root ZorvMgrScenario): each
// ScenarioData in file order (a file the program writes has one; the import
// makes a scenario of each, and the sides and the map go with the last), the
// sides, indexed like the editor: 0 Axis, 1 Allies, and the map cells.
struct ScenarioFileContents {
    QList<ScenarioFileData> scenarios;
    std::array<ScenarioFileSide, scenarios::SideCount> sides;
    QList<ScenarioFileCell> map;
    bool operator==(const ScenarioFileContents &) const = default;
};

// A read file, or why it could not be read.
struct ScenarioFileRead {
    std::optional<ScenarioFileContents> contents;
    QString error; // what is wrong with the file, when there are no contents
    bool cancelled = false;
    bool ok() const { return contents.has_value(); }
};

namespace ScenarioFile {

// The children of ScenarioData in the order they are written.
const QStringList &DataElements();

// Reads a scenario exchange file from its bytes. The root must be exactly
// ZorvMgrScenario; elements are matched by their exact names; unknown elements
// are skipped; an element without text carries no value; numbers are the
// leading decimal number of their text. Refused, with the reason: text that is
// not well-formed XML, another root, a file or a value longer than its limit
// (common/ExchangeValues), and an ArmyList, TroopBlock, OpBlock or MapBlock
// without the id it is about.
ScenarioFileRead read(const QByteArray &bytes, JobControl *control = nullptr);
ScenarioFileRead readFile(const QString &path, JobControl *control = nullptr);

// Writes the contents: ScenarioData (one for each in the contents, at least
// one), AxisTree, AlliedTree, MapLayout, every value as the text of an
// element without attributes and no white space between elements (a reader
// that keeps white space would take indentation for text). False when the
// device refuses a write or the control cancels.
bool write(QIODevice &out, const ScenarioFileContents &contents, JobControl *control = nullptr);
QByteArray toBytes(const ScenarioFileContents &contents);

} // namespace ScenarioFile
} // namespace zorv::exchange
