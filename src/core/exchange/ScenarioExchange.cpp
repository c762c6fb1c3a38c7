/*
 * Moves a scenario between the player database and an exchange file. On export, Collect gathers
 * the ScenarioTable row, the armies, units and groups of both sides and the map, and
 * ExportScenario writes them out. On import, ImportFile reads the whole file first, then Importer
 * inserts it in one transaction, mapping units to the local catalog and adjusting values outside
 * the editor's ranges. Both directions share kindOf and the column order of
 * ScenarioFile::DataElements. The catalog is only queried; it supplies set and figure data for
 * matching units and names for messages.
 */
#include "ScenarioExchange.h"

#include "app/ConversionStuff.h"
#include "catalog/CatalogText.h"
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "scenarios/ScenarioRules.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace zorv::exchange::ScenarioExchange {

namespace K = KelvoPictureStuff;
using scenarios::AxisBooleanFromIndex;
using scenarios::SideCount;
using store::Database;
using store::DbError;
using store::Statement;

namespace {

// FindUserMade treats figure and map ids from this value upward as user-made.
constexpr qint64 FirstUserMadeId = 100000;
constexpr int MaxPoints = 9999;  // four digits, as the editor takes them
constexpr int MaxUnitLimit = 99; // two digits
constexpr int MaxCount = 99;
// Map cells are numbered 0 to 63; insertMap leaves out tiles beyond that.
constexpr int CellCount = 64;

// Gives the side as an SQL literal, which collectSide puts straight into its query text.
QString axisText(int side) {
    return AxisBooleanFromIndex(side) ? QStringLiteral("1") : QStringLiteral("0");
}

// Decoded names of the catalog rows the ids name, skipping ids the catalog lacks.
QStringList catalogNames(Database &catalog, const QString &sql, const QList<qint64> &ids) {
    // The query must select one encoded name by ?1. An id that yields more than one row is skipped
    // like one that yields none.
    QStringList names;
    Statement st = catalog.prepare(sql);
    for (qint64 id : ids) {
        st.reset();
        st.bind(1, id);
        if (st.next()) {
            // The name is taken before the second next(), which moves the statement off this row.
            const QString name = K::B64ToString(st.text(0));
            if (!st.next())
                names << name;
        }
    }
    return names;
}

// The query must take the scenario as ?1 and the lowest user-made id as ?2. Ids are not made
// unique here, so one used in several rows is listed as often.
QList<qint64> userMadeIds(Database &player, const QString &sql, qint64 scenarioId) {
    QList<qint64> ids;
    Statement st = player.prepare(sql);
    st.bind(1, scenarioId).bind(2, FirstUserMadeId);
    while (st.next())
        ids << st.integer(0);
    return ids;
}

// Looks only at the first ten characters, so "1944-06-06T05:30" gives "1944-06-06". Text that is
// no valid ISO date gives an empty string, which Collect leaves out and the import stores as null
// with a note.
QString dateText(const QString &stored) {
    const QDate d = QDate::fromString(stored.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

// Prefers the statement's own error, then the connection's. The made-up error at the end keeps a
// failed change from being reported with an ok status and no message.
DbError failure(Database &db, const Statement &st) {
    if (!st.error().ok())
        return st.error();
    return db.lastError().ok() ? DbError{1, QStringLiteral("The database refused the change.")} : db.lastError();
}

// Reads the scenario's detail rows of one side into the file's side.
bool collectSide(Database &player, Database &catalog, qint64 id, int side, bool troops, bool groups,
                 ScenarioFileSide &out) {
    Statement armies =
        player.prepare(QStringLiteral("SELECT ArmyID FROM ScenarioArmyList WHERE ScenarioID=?1 AND Axis=%1 ORDER BY "
                                      "rowid")
                           .arg(axisText(side)));
    armies.bind(1, id);
    while (armies.next())
        out.armies << armies.integer(0);
    // next() ends the loop by returning false, so the statement's error has to be asked to tell a
    // failed read from the end of the rows.
    if (!armies.error().ok())
        return false;
    if (troops) {
        Statement units = player.prepare(
            QStringLiteral("SELECT FigureID, Count FROM ScenarioUnitsTable WHERE ScenarioID=?1 AND Axis=%1 ORDER BY "
                           "rowid")
                .arg(axisText(side)));
        // Set name and item type index travel with the figure id, because resolve uses them to
        // find the same unit in a catalog that numbers its figures differently.
        Statement figure = catalog.prepare(QStringLiteral("SELECT t1.SetID, t1.ItemTypeIndex, t2.SetName FROM "
                                                          "FigureTable t1, SetTable t2 WHERE t1.rowid=?1 AND "
                                                          "t2.rowid=t1.SetID"));
        units.bind(1, id);
        while (units.next()) {
            figure.reset();
            figure.bind(1, units.integer(0));
            // A unit the catalog cannot place in a set is left out of the file.
            if (!figure.next())
                continue;
            // Built before the second next() because that call leaves the row. The unit is kept
            // only if the join gave exactly one row.
            ScenarioFileTroop t{units.integer(0), units.integer(1), figure.integer(0), figure.integer(1),
                                figure.text(2)};
            if (!figure.next())
                out.troops << t;
        }
        if (!units.error().ok())
            return false;
    }
    // Groups consist of units, so they are collected only for a side whose units are collected
    // too, even if its group flag is set.
    if (troops && groups) {
        Statement members = player.prepare(QStringLiteral("SELECT GrpName, GroupID, FigureID FROM ScenarioOpListTable "
                                                          "WHERE ScenarioID=?1 AND Axis=%1 ORDER BY GroupID, "
                                                          "IndexOrder")
                                               .arg(axisText(side)));
        members.bind(1, id);
        while (members.next())
            out.members << ScenarioFileMember{members.text(0), members.integer(1), members.integer(2)};
        if (!members.error().ok())
            return false;
    }
    return true;
}

// Clamps in 64 bits before narrowing, so 5000000000 becomes the upper bound instead of wrapping to
// some other int.
int clampInt(qint64 value, int low, int high) {
    return int(std::clamp<qint64>(value, low, high));
}

// The leading number of a value as the file spells it ("-4" of "-4 units"),
// for messages; at most 40 characters of it.
QString numberAsWritten(const QString &text) {
    // Works on the digits as text, so a number too long for qint64 still appears in the message
    // the way the file spells it.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    const QString n = m.hasMatch() ? m.captured(1) : QStringLiteral("0");
    return n.size() > 40 ? n.left(40) + QStringLiteral("...") : n;
}

// How the import treats each ScenarioData value.
enum class Kind { Text, Picture, Turns, Choice, Points, UnitLimit, Degrees, Date, Flag };

// Collect formats a column and insertScenario checks it by the same kind, so an entry here affects
// both directions. A name not listed is passed through as plain text.
Kind kindOf(const QString &element) {
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("ScenarioPicture"), Kind::Picture},
        {QStringLiteral("MapPicture"), Kind::Picture},
        {QStringLiteral("Turns"), Kind::Turns},
        {QStringLiteral("AlliedSetup"), Kind::Choice},
        {QStringLiteral("AxisSetup"), Kind::Choice},
        {QStringLiteral("InitiativeFirst"), Kind::Choice},
        {QStringLiteral("SetupFirst"), Kind::Choice},
        {QStringLiteral("AlliedPoints"), Kind::Points},
        {QStringLiteral("AxisPoints"), Kind::Points},
        {QStringLiteral("AlliedUnitMax"), Kind::UnitLimit},
        {QStringLiteral("AxisUnitMax"), Kind::UnitLimit},
        {QStringLiteral("NorthDegrees"), Kind::Degrees},
        {QStringLiteral("ScenarioDate"), Kind::Date},
        {QStringLiteral("AxOpList"), Kind::Flag},
        {QStringLiteral("AllOpList"), Kind::Flag},
    };
    return kinds.value(element, Kind::Text);
}

// The range the scenario editor's control shows for a number; values outside
// it are brought to its nearer end.
struct Range {
    int low, high;
};
// Only ranged calls this, and it handles Degrees itself. A new numeric kind without its own case
// would fall to the default and have its values brought to 0.
Range rangeOf(Kind kind) {
    switch (kind) {
    case Kind::Turns: return {scenarios::Rules::MinTurns, scenarios::Rules::MaxTurns};
    case Kind::Choice: return {0, 2};
    case Kind::Points: return {0, MaxPoints};
    case Kind::UnitLimit: return {0, MaxUnitLimit};
    default: return {0, 0};
    }
}

// Serves a single run(): the result, the side switches and the lookup caches build up in the
// members and are not reset. It keeps references to the databases and the contents, which must
// outlive it.
class Importer {
public:
    Importer(Database &player, Database &catalog, const ScenarioFileContents &c, JobControl *control)
        : player(player), catalog(catalog), c(c), control(control) {}

    ImportResult run() {
        if (c.scenarios.isEmpty()) {
            result.message = ImportErrorMessage;
            result.detail = QStringLiteral("The file holds no scenario data.");
            return result;
        }
        // An upper bound for the progress display. Rows of a side whose units or groups are
        // switched off are counted here but never stepped through, so done can end below total.
        total = c.map.size();
        for (const ScenarioFileSide &s : c.sides)
            total += s.armies.size() + s.troops.size() + s.members.size();
        // All inserts share this transaction. A return before commit() leaves them uncommitted, so
        // a failure or cancellation halfway does not commit half a scenario.
        store::Transaction tx(player);
        if (!tx.isActive())
            return failed(ImportErrorMessage, player.lastError());
        prepareLookups();
        // The scenarios must go in first: insertScenario sets id, troops and groups, which
        // insertSide and insertMap depend on. After the loop, id names the last scenario.
        for (qsizetype n = 0; n < c.scenarios.size(); ++n) {
            // With more than one scenario in the file, each message says which.
            prefix = c.scenarios.size() > 1 ? QStringLiteral("Scenario %1 of the file: ").arg(n + 1) : QString();
            if (!insertScenario(c.scenarios[n]))
                return result;
        }
        // Notes from here on concern the sides and the map, which belong to no numbered scenario
        // of the file.
        prefix.clear();
        if (c.scenarios.size() > 1)
            result.notes << QStringLiteral("The file holds %1 scenarios; each was imported. Its armies, units, "
                                           "combat groups and map went with the last one.")
                                .arg(c.scenarios.size());
        for (int side = 0; side < SideCount; ++side)
            if (!insertSide(side))
                return result;
        if (!insertMap())
            return result;
        if (tx.commit() != 0)
            return failed(DamagedFileMessage, player.lastError());
        result.ok = true;
        result.scenarioId = id;
        return result;
    }

private:
    // Discards the notes, missing units and scenario ids gathered so far, since they describe rows
    // that will not be committed. The helpers returning bool ignore the returned copy; run() then
    // returns the member result, which holds the same content.
    ImportResult failed(const QString &message, const DbError &error) {
        result.message = message;
        result.detail =
            error.message.isEmpty() ? QStringLiteral("The database reported error %1.").arg(error.code) : error.message;
        result.missingUnits.clear();
        result.notes.clear();
        result.scenarioIds.clear();
        return result;
    }

    // Called before a row is handled. False means the user cancelled and the caller must return at
    // once, with the result already filled in. Without a control there is neither progress nor
    // cancellation.
    bool step() {
        if (!control)
            return true;
        control->progress(++done, total);
        if (!control->cancelled())
            return true;
        result.cancelled = true;
        result.message = QStringLiteral("The import was cancelled.");
        return false;
    }

    void note(const QString &sentence) { result.notes << prefix + sentence; }

    // The number for a column, brought into the range its control shows; a
    // changed value is noted from what to what.
    int ranged(const QString &element, const QString &text, Kind kind) {
        const qint64 number = catalog::CatalogText::leadingNumber(text);
        int stored = 0;
        QString range;
        if (kind == Kind::Degrees) {
            // The remainder of a negative number is negative in C++, hence the added turn: -90
            // gives 270 and 725 gives 5. Taking the remainder first also keeps the addition from
            // overflowing on a huge number.
            stored = int(((number % 360) + 360) % 360);
            range = QStringLiteral("degrees are counted 0 to 359");
        } else {
            const Range r = rangeOf(kind);
            stored = clampInt(number, r.low, r.high);
            range = QStringLiteral("the scenario editor shows %1 to %2").arg(r.low).arg(r.high);
        }
        // A points value of 12000, for example, is stored as 9999 and noted; one already in range
        // passes silently.
        if (stored != number)
            note(QStringLiteral("%1 %2 was changed to %3 (%4).")
                     .arg(element, numberAsWritten(text))
                     .arg(stored)
                     .arg(range));
        return stored;
    }

    // Placeholder i + 1 belongs to columns[i], the numbering prepareLookups gave the INSERT. A
    // value that is absent or unusable must still bind null, or the statement, reused for the next
    // scenario, could carry over the previous value.
    bool insertScenario(const ScenarioFileData &data) {
        const QStringList &columns = ScenarioFile::DataElements();
        for (int i = 0; i < columns.size(); ++i) {
            const int place = i + 1;
            const auto found = data.constFind(columns[i]);
            if (found == data.constEnd()) {
                scenarioInsert.bindNull(place);
                continue;
            }
            const QString &text = *found;
            const Kind kind = kindOf(columns[i]);
            switch (kind) {
            case Kind::Text: scenarioInsert.bind(place, text); break;
            case Kind::Picture:
                // An unreadable picture costs only that column: it becomes null with a note and
                // the import goes on.
                if (ExchangeValues::isReadablePicture(text)) {
                    scenarioInsert.bind(place, text);
                } else {
                    scenarioInsert.bindNull(place);
                    note(QStringLiteral("The %1 was left out: it is not a picture.")
                             .arg(columns[i] == QLatin1String("MapPicture") ? QStringLiteral("map picture")
                                                                            : QStringLiteral("scenario picture")));
                }
                break;
            case Kind::Turns:
            case Kind::Choice:
            case Kind::Points:
            case Kind::UnitLimit:
            case Kind::Degrees: scenarioInsert.bind(place, ranged(columns[i], text, kind)); break;
            case Kind::Date:
                if (const QString d = dateText(text); !d.isEmpty()) {
                    scenarioInsert.bind(place, d);
                } else {
                    scenarioInsert.bindNull(place);
                    note(QStringLiteral("ScenarioDate \"%1\" is not a date: the date was left empty.")
                             .arg(text.left(40)));
                }
                break;
            case Kind::Flag: scenarioInsert.bind(place, ConversionStuff::StringToBoolean(text)); break;
            }
        }
        if (scenarioInsert.exec() != 0) {
            failed(ImportErrorMessage, failure(player, scenarioInsert));
            return false;
        }
        scenarioInsert.reset();
        // Read before any further insert on this connection, because a later one would replace the
        // row id.
        id = player.lastInsertRowId();
        result.scenarioIds << id;
        // Which parts of the sides the scenario keeps: a set-up mode above 0
        // switches a side's units on (and no later scenario of the file
        // switches them off); the group flags as the last one present says.
        const auto above0 = [&](const char *column) {
            // Tests the number as the file has it, not the stored one. The verdict is the same,
            // since bringing a value into 0 to 2 never moves it across the line between 0 and 1.
            return catalog::CatalogText::leadingNumber(data.value(QLatin1String(column))) > 0;
        };
        troops[scenarios::AxisSide] = troops[scenarios::AxisSide] || above0("AxisSetup");
        troops[scenarios::AlliedSide] = troops[scenarios::AlliedSide] || above0("AlliedSetup");
        // A scenario without the flag leaves the earlier setting alone: with "on" in the first and
        // nothing in the second, the side's groups stay on.
        for (const auto &[column, side] :
             {std::pair{"AxOpList", scenarios::AxisSide}, std::pair{"AllOpList", scenarios::AlliedSide}})
            if (const auto flag = data.constFind(QLatin1String(column)); flag != data.constEnd())
                groups[side] = ConversionStuff::StringToBoolean(*flag);
        return true;
    }

    // Prepares the statements that are reused throughout the import. Must run after the
    // transaction starts in run() and before the first insertScenario. The column list and the
    // placeholders ?1, ?2 and so on come from the same list, which keeps them in step.
    void prepareLookups() {
        const QStringList &columns = ScenarioFile::DataElements();
        QStringList places;
        for (int i = 1; i <= columns.size(); ++i)
            places << QStringLiteral("?%1").arg(i);
        scenarioInsert = player.prepare(
            QStringLiteral("INSERT INTO ScenarioTable (%1) VALUES (%2)").arg(columns.join(", "), places.join(", ")));
        setByName = catalog.prepare(QStringLiteral("SELECT rowid FROM SetTable WHERE SetName=?1"));
        figureInSet =
            catalog.prepare(QStringLiteral("SELECT rowid FROM FigureTable WHERE SetID=?1 AND ItemTypeIndex=?2"));
        figureById = catalog.prepare(QStringLiteral("SELECT 1 FROM FigureTable WHERE rowid=?1"));
    }

    // The only row a lookup gives, or nothing when it gives none or several.
    static std::optional<qint64> onlyRow(Statement &st) {
        // The caller resets and binds the statement first. It may be left standing on a row, so it
        // needs another reset before its next use.
        if (!st.next())
            return std::nullopt;
        const qint64 row = st.integer(0);
        if (st.next())
            return std::nullopt;
        return row;
    }

    // The local figure of a unit: its set is looked up by name (when exactly
    // one set has it, that set's id replaces the file's), then the figure by
    // set and number (when exactly one matches, its id replaces the file's).
    // A unit that cannot be matched keeps the file's figure id.
    qint64 resolve(const ScenarioFileTroop &t) {
        // Take a unit with set id 7, item 12 and figure 300. If its set name belongs to local set
        // 9 alone, the figure is looked up as item 12 of set 9; if that finds only figure 415, 415
        // is returned. With no match or several, 300 stays.
        qint64 setId = t.setId;
        if (!t.setName.isEmpty()) {
            auto known = setIds.constFind(t.setName);
            if (known == setIds.constEnd()) {
                setByName.reset();
                setByName.bind(1, t.setName);
                // A name found never or more than once is remembered as nullopt, so further units
                // of that set do not repeat the query.
                known = setIds.insert(t.setName, onlyRow(setByName));
            }
            if (*known)
                setId = **known;
        }
        figureInSet.reset();
        figureInSet.bind(1, setId).bind(2, t.itemTypeIndex);
        // Two figures sharing set and number count as no match, because picking either could give
        // the scenario the wrong unit.
        return onlyRow(figureInSet).value_or(t.figureId);
    }

    // Answers are cached for the whole import, absent figures included, which relies on the
    // catalog staying unchanged meanwhile.
    bool inCatalog(qint64 figureId) {
        auto known = figureKnown.constFind(figureId);
        if (known == figureKnown.constEnd()) {
            figureById.reset();
            figureById.bind(1, figureId);
            known = figureKnown.insert(figureId, figureById.next());
        }
        return *known;
    }

    // For messages only. Without a set name to show, the file's figure id is all that identifies
    // the unit.
    static QString unitName(const ScenarioFileTroop &t) {
        const QString set = K::B64ToString(t.setName).trimmed();
        if (set.isEmpty())
            return QStringLiteral("figure %1").arg(t.figureId);
        return QStringLiteral("%1 number %2 (figure %3)").arg(set).arg(t.itemTypeIndex).arg(t.figureId);
    }

    bool insertSide(int side) {
        const ScenarioFileSide &s = c.sides[side];
        const bool axis = AxisBooleanFromIndex(side);
        const QString sideName = axis ? QStringLiteral("Axis") : QStringLiteral("Allied");
        Statement army = player.prepare(
            QStringLiteral("INSERT INTO ScenarioArmyList (ScenarioID, ArmyID, Axis) VALUES (?1, ?2, ?3)"));
        // Armies are stored even for a side whose units are switched off; the test of troops comes
        // after this loop.
        for (qint64 armyId : s.armies) {
            if (!step())
                return false;
            army.reset();
            army.bind(1, id).bind(2, armyId).bind(3, axis);
            if (army.exec() != 0) {
                failed(DamagedFileMessage, failure(player, army));
                return false;
            }
        }
        if (!troops[side])
            return true;
        // File figure id -> local figure id; the group members below go through it too.
        QHash<qint64, qint64> local;
        Statement unit = player.prepare(QStringLiteral(
            "INSERT INTO ScenarioUnitsTable (ScenarioID, Axis, Count, FigureID) VALUES (?1, ?2, ?3, ?4)"));
        for (const ScenarioFileTroop &t : s.troops) {
            if (!step())
                return false;
            const qint64 figure = resolve(t);
            // Keyed by the file's id, because that is what the group members carry. If the file
            // lists a figure twice, the later mapping replaces the earlier one.
            local.insert(t.figureId, figure);
            // The unit is reported but still inserted below, under the id resolve returned.
            if (!inCatalog(figure))
                result.missingUnits << QStringLiteral("%1 unit %2").arg(sideName, unitName(t));
            // A count of 120 is stored as 99 and a negative one as 0, both with a note.
            const int count = clampInt(t.count, 0, MaxCount);
            if (count != t.count)
                note(QStringLiteral("The count of the %1 unit %2, %3, was changed to %4 (the scenario editor shows "
                                    "0 to %5).")
                         .arg(sideName, unitName(t))
                         .arg(t.count)
                         .arg(count)
                         .arg(MaxCount));
            unit.reset();
            unit.bind(1, id).bind(2, axis).bind(3, count).bind(4, figure);
            if (unit.exec() != 0) {
                failed(DamagedFileMessage, failure(player, unit));
                return false;
            }
        }
        // Groups come after the units because their members are translated through the map filled
        // above. A side with its units off has already returned, so its groups are not stored
        // either.
        if (!groups[side])
            return true;
        Statement member = player.prepare(
            QStringLiteral("INSERT INTO ScenarioOpListTable (ScenarioID, Axis, GrpName, GroupID, FigureID, IndexOrder) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        // Next position within a group, by group id. Members arriving for groups 5, 5, 7, 5 get
        // the indexes 0, 1, 0, 2, so the file's order survives even when groups are interleaved;
        // collectSide sorts by this index on export.
        QHash<qint64, int> nextIndex;
        for (const ScenarioFileMember &m : s.members) {
            if (!step())
                return false;
            // A member follows its unit to the local figure; one whose unit
            // kept the file's id (or that has no unit) keeps it too.
            const qint64 figure = local.value(m.figureId, m.figureId);
            if (!inCatalog(figure))
                result.missingUnits << QStringLiteral("a member of the %1 group \"%2\" (figure %3)")
                                           .arg(sideName, K::B64ToString(m.groupName).trimmed())
                                           .arg(m.figureId);
            const int index = nextIndex.value(m.groupId, 0);
            nextIndex[m.groupId] = index + 1;
            member.reset();
            // An empty group name is passed as a null QString, so empty and null names are bound
            // alike.
            member.bind(1, id)
                .bind(2, axis)
                .bind(3, m.groupName.isEmpty() ? QString() : m.groupName)
                .bind(4, m.groupId)
                .bind(5, figure)
                .bind(6, index);
            if (member.exec() != 0) {
                failed(DamagedFileMessage, failure(player, member));
                return false;
            }
        }
        return true;
    }

    bool insertMap() {
        Statement cell = player.prepare(QStringLiteral(
            "INSERT INTO ScenarioMapBuildTable (ScenarioID, BlockID, MapID, Flipped, MapName) VALUES (?1, ?2, ?3, ?4, "
            "?5)"));
        for (const ScenarioFileCell &m : c.map) {
            if (!step())
                return false;
            // A tile outside the battlefield is dropped with a note and does not fail the import.
            // It has already been counted as a step.
            if (m.blockId < 0 || m.blockId >= CellCount) {
                note(QStringLiteral("The map tile for the cell %1 was left out: the battlefield has the cells 0 to %2.")
                         .arg(m.blockId)
                         .arg(CellCount - 1));
                continue;
            }
            cell.reset();
            cell.bind(1, id)
                .bind(2, m.blockId)
                .bind(3, m.mapId)
                .bind(4, m.flipped)
                .bind(5, m.mapName.isEmpty() ? QString() : m.mapName);
            if (cell.exec() != 0) {
                failed(DamagedFileMessage, failure(player, cell));
                return false;
            }
        }
        return true;
    }

    // Not owned. Receives the inserts, while the catalog below is only read.
    Database &player;
    Database &catalog;
    const ScenarioFileContents &c;
    JobControl *control;
    ImportResult result;
    QString prefix;
    // Row id of the scenario inserted last; the rows of the sides and the map are stored under it.
    qint64 id = 0;
    qint64 done = 0, total = 0;
    // Indexed by side and filled by insertScenario: whether a side's units, and within them its
    // groups, are imported.
    std::array<bool, SideCount> troops{}, groups{};
    // Usable only once prepareLookups has run.
    Statement scenarioInsert, setByName, figureInSet, figureById;
    // Keyed by the set name in its encoded form, as the file and SetTable hold it.
    QHash<QString, std::optional<qint64>> setIds;
    QHash<qint64, bool> figureKnown;
};

} // namespace

// The ids come from the scenario's rows in the player database and the names from the catalog, so
// a user-made id without a catalog row does not show up in the lists.
UserMadeParts FindUserMade(Database &player, Database &catalog, qint64 scenarioId) {
    UserMadeParts parts;
    parts.units = catalogNames(
        catalog, QStringLiteral("SELECT FigureName FROM FigureTable WHERE rowid=?1"),
        userMadeIds(player,
                    QStringLiteral("SELECT FigureID FROM ScenarioUnitsTable WHERE ScenarioID=?1 AND FigureID>=?2"),
                    scenarioId));
    parts.maps = catalogNames(
        catalog, QStringLiteral("SELECT MapName FROM MapsTable WHERE rowid=?1"),
        userMadeIds(player, QStringLiteral("SELECT MapID FROM ScenarioMapBuildTable WHERE ScenarioID=?1 AND MapID>=?2"),
                    scenarioId));
    return parts;
}

// "Red Beach" becomes "Red_Beach.xml".
QString SuggestedFileName(const QString &opName) {
    return QString(opName).replace(u' ', u'_') + QStringLiteral(".xml");
}

// Nothing returned with an ok error means the scenario does not exist; with any other error,
// reading failed. ExportScenario chooses its message by that difference.
std::optional<ScenarioFileContents> Collect(Database &player, Database &catalog, qint64 scenarioId, DbError *error) {
    if (error)
        *error = {};
    const QStringList &columns = ScenarioFile::DataElements();
    Statement row =
        player.prepare(QStringLiteral("SELECT %1 FROM ScenarioTable WHERE rowid=?1").arg(columns.join(", ")));
    row.bind(1, scenarioId);
    if (!row.next()) {
        if (error)
            *error = row.error();
        return std::nullopt;
    }
    ScenarioFileContents c;
    ScenarioFileData &data = c.scenarios.emplace_back();
    for (int i = 0; i < columns.size(); ++i) {
        QString value;
        switch (kindOf(columns[i])) {
        case Kind::Text:
        case Kind::Picture: value = row.text(i); break;
        case Kind::Date: value = dateText(row.text(i)); break;
        case Kind::Flag: value = ConversionStuff::BooleanToString(row.boolean(i)); break;
        default: value = row.isNull(i) ? QString() : QString::number(row.integer(i)); break;
        }
        // Null columns and empty texts are left out of the file, and the import turns a missing
        // value back into null. A stored 0 is kept, as "0".
        if (!value.isEmpty())
            data.insert(columns[i], value);
    }
    // Both helpers read from the current record of row, so they have to be used while the
    // statement still stands on it.
    const auto setup = [&](const char *column) { return row.integer(int(columns.indexOf(QLatin1String(column)))) > 0; };
    const auto flag = [&](const char *column) { return row.boolean(int(columns.indexOf(QLatin1String(column)))); };
    // Indexed by side number, so the order of the two entries must agree with scenarios::AxisSide
    // and scenarios::AlliedSide, the indexes the importer uses for its own switches.
    const std::array<bool, SideCount> troops{setup("AxisSetup"), setup("AlliedSetup")};
    const std::array<bool, SideCount> groups{flag("AxOpList"), flag("AllOpList")};
    for (int side = 0; side < SideCount; ++side) {
        if (!collectSide(player, catalog, scenarioId, side, troops[side], groups[side], c.sides[side])) {
            if (error)
                *error = player.lastError();
            return std::nullopt;
        }
    }
    Statement cells = player.prepare(QStringLiteral("SELECT BlockID, MapID, Flipped, MapName FROM "
                                                    "ScenarioMapBuildTable WHERE ScenarioID=?1 ORDER BY BlockID"));
    cells.bind(1, scenarioId);
    // The cell takes its map name before the flipped flag, hence column 3 ahead of column 2.
    while (cells.next())
        c.map << ScenarioFileCell{cells.integer(0), cells.integer(1), cells.text(3), cells.boolean(2)};
    if (!cells.error().ok()) {
        if (error)
            *error = cells.error();
        return std::nullopt;
    }
    return c;
}

// Opens its own read-only connections, so the caller passes file names and no open database.
// Returns with either ok set or an error text.
ExportResult ExportScenario(const QString &playerFile, const QString &catalogFile, qint64 scenarioId,
                            const QString &path, JobControl &control) {
    ExportResult out;
    Database player, catalog;
    if (!player.open(playerFile, Database::OpenMode::ReadOnly)) {
        out.error = player.lastError().message;
        return out;
    }
    if (!catalog.open(catalogFile, Database::OpenMode::ReadOnly)) {
        out.error = catalog.lastError().message;
        return out;
    }
    DbError error;
    const std::optional<ScenarioFileContents> contents = Collect(player, catalog, scenarioId, &error);
    if (!contents) {
        out.error = error.ok() ? QStringLiteral("The scenario is no longer in the player database.") : error.message;
        return out;
    }
    const QString name = QFileInfo(path).fileName();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a file
    // already at this path survives a failed or cancelled export.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("\"%1\" cannot be written: %2").arg(name, file.errorString());
        return out;
    }
    if (!ScenarioFile::write(file, *contents, &control)) {
        file.cancelWriting();
        // write() returns false both for a cancellation and for a failed write; the control tells
        // which it was.
        out.cancelled = control.cancelled();
        out.error = out.cancelled ? QStringLiteral("The export was cancelled.")
                                  : QStringLiteral("\"%1\" cannot be written: %2").arg(name, file.errorString());
        return out;
    }
    // Writing can still fail here, when buffered data is flushed or the target is replaced, so
    // success is reported only afterwards.
    if (!file.commit()) {
        out.error = QStringLiteral("\"%1\" cannot be written: %2").arg(name, file.errorString());
        return out;
    }
    out.ok = true;
    return out;
}

// Works on connections the caller has opened and keeps. The control may be null, in which case the
// import cannot be cancelled.
ImportResult Import(Database &player, Database &catalog, const ScenarioFileContents &contents, JobControl *control) {
    return Importer(player, catalog, contents, control).run();
}

ImportResult ImportFile(const QString &playerFile, const QString &catalogFile, const QString &path,
                        JobControl &control) {
    ImportResult out;
    Database player, catalog;
    // If the player database fails to open, the catalog is not tried. That is why an open player
    // database below means the error is the catalog's.
    if (!player.open(playerFile) || !catalog.open(catalogFile, Database::OpenMode::ReadOnly)) {
        out.message = ImportErrorMessage;
        out.detail = player.isOpen() ? catalog.lastError().message : player.lastError().message;
        return out;
    }
    // The file is read completely before the import begins, so a damaged file or a cancellation
    // during reading ends here with no change to the player database.
    const ScenarioFileRead read = ScenarioFile::readFile(path, &control);
    if (!read.ok()) {
        out.cancelled = read.cancelled;
        out.message = read.cancelled ? QStringLiteral("The import was cancelled.") : DamagedFileMessage;
        out.detail = read.error;
        return out;
    }
    return Import(player, catalog, *read.contents, &control);
}

} // namespace zorv::exchange::ScenarioExchange
