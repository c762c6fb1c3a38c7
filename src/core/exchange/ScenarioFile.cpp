/*
 * Turns scenario exchange XML into ScenarioFileContents and back. Reading descends through the
 * document: the root loop hands a known block to the loop for its side, map or values, and there
 * the texts are gathered by name, checked for the ids the block needs and converted to a record. A
 * failure or a cancel ends these loops from the inside out. Writing goes through the same
 * structure in a fixed order, counting blocks against a total worked out beforehand. Both
 * directions share the root name and the list of scenario elements.
 */
#include "ScenarioFile.h"

#include "app/ConversionStuff.h"
#include "catalog/CatalogText.h"
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "common/XmlDocumentReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace zorv::exchange::ScenarioFile {

using scenarios::AlliedSide;
using scenarios::AxisSide;

namespace {

const QString Root = QStringLiteral("ZorvMgrScenario");
const QString NoRoot = QStringLiteral("Its first element is <%1>, not <ZorvMgrScenario>.");

// Pictures are read under a value kind of their own, so a new picture element has to be named here
// as well as in DataElements.
bool isPicture(QStringView element) {
    return element == QLatin1String("ScenarioPicture") || element == QLatin1String("MapPicture");
}

// The value elements of one block, by name; each block lists which of them it
// cannot do without.
using Values = QHash<QString, QString>;

// The loops below have to consume a child element to its end, by reading or by skipping it, before
// they ask for the next one. Otherwise readNextStartElement would go into the child and take the
// child's end for the end of the parent.
class Reader : XmlDocumentReader {
public:
    Reader(const QByteArray &bytes, JobControl *control) : XmlDocumentReader(bytes, control) {}

    // The contents are filled in while reading and moved into the result only when the error is
    // empty, so a document that fails halfway gives its reason and no partial scenario.
    ScenarioFileRead run() {
        ScenarioFileRead out;
        ScenarioFileContents contents;
        out.error = readDocument(
            Root, [](QStringView name) { return NoRoot.arg(name); }, [&] { readRoot(contents); });
        out.cancelled = cancelled;
        if (out.error.isEmpty())
            out.contents = std::move(contents);
        return out;
    }

private:
    // Every check for a stop also reports how far the reading is.
    bool stopped() {
        reportProgress();
        return failedOrCancelled();
    }

    // The blocks may come in a different order than the writer uses. A second AxisTree, AlliedTree
    // or MapLayout adds to the lists of the first, and a ScenarioData without values still makes
    // an entry.
    void readRoot(ScenarioFileContents &c) {
        while (!stopped() && x.readNextStartElement()) {
            const QStringView name = x.name();
            if (name == QLatin1String("ScenarioData")) {
                c.scenarios << readValues(ScenarioFile::DataElements());
            } else if (name == QLatin1String("AxisTree")) {
                readSide(c.sides[AxisSide]);
            } else if (name == QLatin1String("AlliedTree")) {
                readSide(c.sides[AlliedSide]);
            } else if (name == QLatin1String("MapLayout")) {
                readMap(c.map);
            } else {
                x.skipCurrentElement();
            }
        }
    }

    // The three kinds of block may be mixed; each list keeps file order. A missing id ends the
    // whole reading, while another missing value reaches number, or the record, as an empty text.
    void readSide(ScenarioFileSide &side) {
        static const QStringList army{QStringLiteral("ArmyID")};
        static const QStringList troop{QStringLiteral("FigureID"), QStringLiteral("Count"), QStringLiteral("SetID"),
                                       QStringLiteral("ItemTypeIndex"), QStringLiteral("SetName")};
        static const QStringList member{QStringLiteral("GrpName"), QStringLiteral("GroupID"),
                                        QStringLiteral("FigureID")};
        while (!stopped() && x.readNextStartElement()) {
            // A copy, because the name is still needed for the message after readValues has moved
            // the reader on, when a view from x.name() would no longer be valid.
            const QString name = x.name().toString();
            // Taken before the children are read, so a message points to the start of the block
            // and not to its end.
            const qint64 line = x.lineNumber();
            if (name == QLatin1String("ArmyList")) {
                const Values v = readValues(army);
                if (require(v, name, line, {QStringLiteral("ArmyID")}))
                    side.armies << number(v, QStringLiteral("ArmyID"));
            } else if (name == QLatin1String("TroopBlock")) {
                const Values v = readValues(troop);
                if (require(v, name, line, {QStringLiteral("FigureID")}))
                    side.troops << ScenarioFileTroop{
                        number(v, QStringLiteral("FigureID")), number(v, QStringLiteral("Count")),
                        number(v, QStringLiteral("SetID")), number(v, QStringLiteral("ItemTypeIndex")),
                        v.value(QStringLiteral("SetName"))};
            } else if (name == QLatin1String("OpBlock")) {
                const Values v = readValues(member);
                if (require(v, name, line, {QStringLiteral("GroupID"), QStringLiteral("FigureID")}))
                    side.members << ScenarioFileMember{v.value(QStringLiteral("GrpName")),
                                                       number(v, QStringLiteral("GroupID")),
                                                       number(v, QStringLiteral("FigureID"))};
            } else {
                x.skipCurrentElement();
            }
        }
    }

    void readMap(QList<ScenarioFileCell> &map) {
        static const QStringList cell{QStringLiteral("BlockID"), QStringLiteral("MapID"), QStringLiteral("MapName"),
                                      QStringLiteral("Flipped")};
        while (!stopped() && x.readNextStartElement()) {
            const qint64 line = x.lineNumber();
            if (x.name() != QLatin1String("MapBlock")) {
                x.skipCurrentElement();
                continue;
            }
            const Values v = readValues(cell);
            // The map name and the flip may be missing; a cell without either of its ids ends the
            // reading.
            if (require(v, QStringLiteral("MapBlock"), line, {QStringLiteral("BlockID"), QStringLiteral("MapID")}))
                map << ScenarioFileCell{number(v, QStringLiteral("BlockID")), number(v, QStringLiteral("MapID")),
                                        v.value(QStringLiteral("MapName")),
                                        ConversionStuff::StringToBoolean(v.value(QStringLiteral("Flipped")))};
        }
    }

    // Tests presence, not content: readValues leaves out empty elements, so an empty ArmyID fails
    // like an absent one, while an ArmyID holding letters passes on to number. The first missing
    // name is the one reported, and the failure stops the loops above.
    bool require(const Values &v, const QString &block, qint64 line, const QStringList &needed) {
        for (const QString &n : needed) {
            if (!v.contains(n)) {
                fail(QStringLiteral("The <%1> on line %2 has no <%3>.").arg(block).arg(line).arg(n));
                return false;
            }
        }
        return true;
    }

    static qint64 number(const Values &v, const QString &name) {
        return catalog::CatalogText::leadingNumber(v.value(name));
    }

    // The known value elements of the current element; a repeated one's last
    // text counts, an empty one carries no value.
    Values readValues(const QStringList &known) {
        Values values;
        while (!stopped() && x.readNextStartElement()) {
            const QString name = x.name().toString();
            if (!known.contains(name)) {
                x.skipCurrentElement();
                continue;
            }
            QString value;
            const auto kind = isPicture(name) ? ExchangeValues::ValueKind::Picture : ExchangeValues::ValueKind::Text;
            // insert replaces, so Count 5 followed by Count 7 gives 7, but an empty Count after
            // them is not inserted and leaves the 7 in place.
            if (readElementText(kind, value) && !value.isEmpty())
                values.insert(name, value);
        }
        return values;
    }
};

// Good for one document, as the counter and the XML state run on from block to block. When run
// returns false the device may hold a document cut off in the middle, which the caller has to
// discard.
class Writer {
public:
    Writer(QIODevice &out, JobControl *control, qint64 total) : x(&out), control(control), total(total) {}

    bool run(const ScenarioFileContents &c) {
        x.writeStartDocument();
        x.writeStartElement(Root);
        // Contents without a scenario are written with one whose elements are all empty, so they
        // read back as one empty entry and not as an empty list.
        const QList<ScenarioFileData> scenarios = c.scenarios.isEmpty() ? QList<ScenarioFileData>{{}} : c.scenarios;
        for (const ScenarioFileData &data : scenarios) {
            x.writeStartElement(QStringLiteral("ScenarioData"));
            // A value that is not in the table becomes an empty element, which readValues leaves
            // out again, so the table reads back the same.
            for (const QString &name : DataElements())
                x.writeTextElement(name, data.value(name));
            x.writeEndElement();
        }
        if (!writeSide(QStringLiteral("AxisTree"), c.sides[AxisSide]) ||
            !writeSide(QStringLiteral("AlliedTree"), c.sides[AlliedSide]))
            return false;
        x.writeStartElement(QStringLiteral("MapLayout"));
        for (const ScenarioFileCell &cell : c.map) {
            if (!step())
                return false;
            x.writeStartElement(QStringLiteral("MapBlock"));
            x.writeTextElement(QStringLiteral("BlockID"), QString::number(cell.blockId));
            x.writeTextElement(QStringLiteral("MapID"), QString::number(cell.mapId));
            x.writeTextElement(QStringLiteral("MapName"), cell.mapName);
            x.writeTextElement(QStringLiteral("Flipped"), ConversionStuff::BooleanToString(cell.flipped));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
        // The writer keeps an error once it has one, so this also catches a failure in the last
        // block or the closing elements, after which step is not called again.
        return !x.hasError();
    }

private:
    // Counts one block; false when the device failed or the user cancelled.
    bool step() {
        if (control) {
            // Counted before the block is written: with 9 blocks the first call reports 1 of 9,
            // and 9 of 9 is reported while the last block is still to come.
            control->progress(++done, total);
            if (control->cancelled())
                return false;
        }
        return !x.hasError();
    }

    // True means that no step refused, not that the last block reached the device; run finds that
    // out at its end.
    bool writeSide(const QString &element, const ScenarioFileSide &side) {
        x.writeStartElement(element);
        for (qint64 army : side.armies) {
            if (!step())
                return false;
            x.writeStartElement(QStringLiteral("ArmyList"));
            x.writeTextElement(QStringLiteral("ArmyID"), QString::number(army));
            x.writeEndElement();
        }
        for (const ScenarioFileTroop &t : side.troops) {
            if (!step())
                return false;
            x.writeStartElement(QStringLiteral("TroopBlock"));
            x.writeTextElement(QStringLiteral("FigureID"), QString::number(t.figureId));
            x.writeTextElement(QStringLiteral("Count"), QString::number(t.count));
            x.writeTextElement(QStringLiteral("SetID"), QString::number(t.setId));
            x.writeTextElement(QStringLiteral("ItemTypeIndex"), QString::number(t.itemTypeIndex));
            x.writeTextElement(QStringLiteral("SetName"), t.setName);
            x.writeEndElement();
        }
        for (const ScenarioFileMember &m : side.members) {
            if (!step())
                return false;
            x.writeStartElement(QStringLiteral("OpBlock"));
            x.writeTextElement(QStringLiteral("GrpName"), m.groupName);
            x.writeTextElement(QStringLiteral("GroupID"), QString::number(m.groupId));
            x.writeTextElement(QStringLiteral("FigureID"), QString::number(m.figureId));
            x.writeEndElement();
        }
        x.writeEndElement();
        return true;
    }

    QXmlStreamWriter x;
    // May be null: step then reports no progress, cannot be cancelled and looks at the device
    // alone.
    JobControl *control;
    qint64 total;
    qint64 done = 0;
};

// Has to count the same blocks that Writer calls step for, or the progress would not end at its
// total. ScenarioData is not among them: two armies, three units, one member and four cells make
// 10, however many scenarios there are.
qint64 blockCount(const ScenarioFileContents &c) {
    qint64 n = c.map.size();
    for (const ScenarioFileSide &s : c.sides)
        n += s.armies.size() + s.troops.size() + s.members.size();
    return n;
}

} // namespace

// Serves as the order of writing and as the filter of reading, so a name added here is both
// written and accepted. The spellings belong to the file format: names are compared exactly, and a
// changed one would be skipped in files written before.
const QStringList &DataElements() {
    static const QStringList names = {
        QStringLiteral("Campain"),      QStringLiteral("OpName"),          QStringLiteral("Year"),
        QStringLiteral("Location"),     QStringLiteral("Background"),      QStringLiteral("ScenarioPicture"),
        QStringLiteral("MapPicture"),   QStringLiteral("Objective"),       QStringLiteral("Historical"),
        QStringLiteral("Setup"),        QStringLiteral("SpecialRules"),    QStringLiteral("Creator"),
        QStringLiteral("Turns"),        QStringLiteral("AlliedSetup"),     QStringLiteral("AxisSetup"),
        QStringLiteral("AlliedPoints"), QStringLiteral("AxisPoints"),      QStringLiteral("AlliedUnitMax"),
        QStringLiteral("AxisUnitMax"),  QStringLiteral("InitiativeFirst"), QStringLiteral("SetupFirst"),
        QStringLiteral("NorthDegrees"), QStringLiteral("ScenarioDate"),    QStringLiteral("AxOpList"),
        QStringLiteral("AllOpList"),
    };
    return names;
}

ScenarioFileRead read(const QByteArray &bytes, JobControl *control) {
    // Checked before parsing starts; a size equal to the limit still passes.
    if (bytes.size() > ExchangeValues::MaxFileBytes) {
        ScenarioFileRead out;
        out.error = ExchangeValues::fileTooLarge(bytes.size());
        return out;
    }
    return Reader(bytes, control).run();
}

ScenarioFileRead readFile(const QString &path, JobControl *control) {
    ScenarioFileRead out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Both texts go into one arg call, so a "%2" within a file name is not taken for a place
        // to fill.
        out.error = QStringLiteral("\"%1\" cannot be opened: %2").arg(name, file.errorString());
        return out;
    }
    // Looks at the size before readAll, so an oversized file is not loaded into memory first; read
    // checks the bytes it is given once more.
    if (file.size() > ExchangeValues::MaxFileBytes) {
        out.error = QStringLiteral("\"%1\": %2").arg(name, ExchangeValues::fileTooLarge(file.size()));
        return out;
    }
    out = read(file.readAll(), control);
    // read knows the bytes but not their file, so the name is put before its reason here. A
    // cancelled result is passed on unchanged.
    if (!out.ok() && !out.cancelled)
        out.error = QStringLiteral("\"%1\": %2").arg(name, out.error);
    return out;
}

bool write(QIODevice &out, const ScenarioFileContents &contents, JobControl *control) {
    return Writer(out, control, blockCount(contents)).run(contents);
}

QByteArray toBytes(const ScenarioFileContents &contents) {
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it. No control is passed, so this cannot be cancelled.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, contents);
    return bytes;
}

} // namespace zorv::exchange::ScenarioFile
