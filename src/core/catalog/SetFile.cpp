#include "SetFile.h"

#include "CatalogText.h"
#include "app/ConversionStuff.h"
#include "common/BackgroundJob.h"
#include "common/XmlDocumentReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace zorv::catalog::SetFile {

namespace {

const QString Root = QStringLiteral("ZorvSetExport");

bool named(const QXmlStreamReader &x, QLatin1String name) {
    return x.name().compare(name, Qt::CaseInsensitive) == 0;
}

// One value element of a data element: its name, whether it holds a picture
// (a longer limit) and where its text goes.
struct Field {
    QLatin1String name;
    bool picture;
    std::function<void(const QString &)> take;
};

auto number(qint64 &target) {
    return [&target](const QString &text) { target = CatalogText::leadingNumber(text); };
}
auto text(QString &target) {
    return [&target](const QString &value) { target = value; };
}
auto flag(bool &target) {
    return [&target](const QString &value) { target = ConversionStuff::StringToBoolean(value); };
}

class Reader : XmlDocumentReader {
public:
    Reader(const QByteArray &bytes, JobControl *control) : XmlDocumentReader(bytes, control) {}

    SetFileRead run() {
        SetFileRead out;
        SetFileContents contents;
        out.error = readDocument(
            Root,
            [](QStringView name) {
                return QStringLiteral("It is not a set exchange file: its first element is <%1>, not <%2>.")
                    .arg(name, Root);
            },
            [&] { readRoot(contents); });
        out.cancelled = cancelled;
        if (out.error.isEmpty())
            out.contents = std::move(contents);
        return out;
    }

private:
    bool stopped() const { return failedOrCancelled(); }

    void readRoot(SetFileContents &c) {
        while (!stopped() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("SetNode") && !c.set.present) {
                c.set.present = true;
                readValues({{QLatin1String("SetID"), false, number(c.set.id)},
                            {QLatin1String("SetName"), false, text(c.set.name)},
                            {QLatin1String("SetCount"), false, number(c.set.count)},
                            {QLatin1String("SetNumber"), false, number(c.set.number)}});
            } else if (named(x, QLatin1String("ArmyListNode"))) {
                readList(QLatin1String("ArmyData"), [&] { readArmy(c); });
            } else if (named(x, QLatin1String("TypeListNode"))) {
                readList(QLatin1String("TypeData"), [&] { readType(c); });
            } else if (named(x, QLatin1String("FigureNode"))) {
                readList(QLatin1String("FigureData"), [&] { readFigure(c); });
            } else if (named(x, QLatin1String("SAListNode"))) {
                readList(QLatin1String("SAEntry"), [&] { readAbility(c); });
            } else {
                x.skipCurrentElement();
            }
        }
    }

    void readList(QLatin1String item, const std::function<void()> &readItem) {
        while (!stopped() && x.readNextStartElement()) {
            if (x.name() == item)
                readItem();
            else
                x.skipCurrentElement();
        }
    }

    // Reads the value elements of the current element into the fields.
    void readValues(const QList<Field> &fields) {
        while (!stopped() && x.readNextStartElement()) {
            const Field *field = nullptr;
            for (const Field &f : fields)
                if (named(x, f.name))
                    field = &f;
            if (!field) {
                x.skipCurrentElement();
                continue;
            }
            QString value;
            if (readElementText(field->picture ? MaxPictureChars : MaxTextChars, value))
                field->take(value);
        }
    }

    // A positive id met twice among rows of one kind makes the file ambiguous.
    void noteId(QSet<qint64> &seen, qint64 id, const char *kind, int line) {
        if (id <= 0)
            return;
        if (seen.contains(id))
            fail(QStringLiteral("It gives the id %1 to two %2 (the second on line %3).")
                     .arg(id)
                     .arg(QLatin1String(kind))
                     .arg(line));
        seen.insert(id);
    }

    void readArmy(SetFileContents &c) {
        SetFileArmy a;
        a.line = int(x.lineNumber());
        readValues({{QLatin1String("ArmyName"), false, text(a.name)},
                    {QLatin1String("ArmyShortName"), false, text(a.shortName)},
                    {QLatin1String("ArmyPicture"), true, text(a.picture)},
                    {QLatin1String("ArmyPicMask"), true, text(a.mask)},
                    {QLatin1String("RowID"), false, number(a.id)},
                    {QLatin1String("IsAxis"), false, flag(a.isAxis)},
                    {QLatin1String("IsNeutral"), false, flag(a.isNeutral)}});
        noteId(armyIds, a.id, "armies", a.line);
        c.armies.append(std::move(a));
    }

    void readType(SetFileContents &c) {
        SetFileType t;
        t.line = int(x.lineNumber());
        readValues({{QLatin1String("TypeName"), false, text(t.name)}, {QLatin1String("RowID"), false, number(t.id)}});
        noteId(typeIds, t.id, "unit types", t.line);
        c.types.append(std::move(t));
    }

    void readFigure(SetFileContents &c) {
        SetFileFigure f;
        f.line = int(x.lineNumber());
        readValues({{QLatin1String("FigureName"), false, text(f.name)},
                    {QLatin1String("FigureCost"), false, number(f.cost)},
                    {QLatin1String("Availability"), false, number(f.availability)},
                    {QLatin1String("ArmyID"), false, number(f.armyId)},
                    {QLatin1String("HistoryYear"), false, number(f.year)},
                    {QLatin1String("SetID"), false, number(f.setId)},
                    {QLatin1String("TypeID"), false, number(f.typeId)},
                    {QLatin1String("ItemTypeIndex"), false, number(f.number)},
                    {QLatin1String("FigurePicture"), true, text(f.picture)},
                    {QLatin1String("RowID"), false, number(f.id)},
                    {QLatin1String("SAList"), false, text(f.saList)},
                    {QLatin1String("Speed"), false, text(f.speed)},
                    {QLatin1String("DefFront"), false, text(f.defFront)},
                    {QLatin1String("DefRear"), false, text(f.defRear)},
                    {QLatin1String("AI1"), false, text(f.ai[0])},
                    {QLatin1String("AI2"), false, text(f.ai[1])},
                    {QLatin1String("AI3"), false, text(f.ai[2])},
                    {QLatin1String("AT1"), false, text(f.at[0])},
                    {QLatin1String("AT2"), false, text(f.at[1])},
                    {QLatin1String("AT3"), false, text(f.at[2])}});
        noteId(figureIds, f.id, "figures", f.line);
        c.figures.append(std::move(f));
        reportProgress();
    }

    void readAbility(SetFileContents &c) {
        SetFileAbility a;
        a.line = int(x.lineNumber());
        readValues({{QLatin1String("RowID"), false, number(a.id)},
                    {QLatin1String("Header"), false, text(a.header)},
                    {QLatin1String("Text"), false, text(a.text)},
                    {QLatin1String("SortText"), false, text(a.sortText)}});
        noteId(abilityIds, a.id, "special abilities", a.line);
        c.abilities.append(std::move(a));
    }

    QSet<qint64> armyIds, typeIds, figureIds, abilityIds;
};

void element(QXmlStreamWriter &w, const char *name, const QString &value) {
    w.writeTextElement(QLatin1String(name), value);
}
void element(QXmlStreamWriter &w, const char *name, qint64 value) {
    w.writeTextElement(QLatin1String(name), QString::number(value));
}

} // namespace

SetFileRead read(const QByteArray &bytes, JobControl *control) {
    if (bytes.size() > MaxFileBytes) {
        SetFileRead out;
        out.error = QStringLiteral("It is larger than %1 MB.").arg(MaxFileBytes >> 20);
        return out;
    }
    return Reader(bytes, control).run();
}

SetFileRead readFile(const QString &path, JobControl *control) {
    SetFileRead out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("\"%1\" cannot be opened: %2").arg(name, file.errorString());
        return out;
    }
    if (file.size() > MaxFileBytes) {
        out.error = QStringLiteral("\"%1\" is larger than %2 MB.").arg(name).arg(MaxFileBytes >> 20);
        return out;
    }
    out = read(file.readAll(), control);
    if (!out.ok() && !out.cancelled)
        out.error = QStringLiteral("\"%1\": %2").arg(name, out.error);
    return out;
}

bool write(QIODevice &out, const SetFileContents &c, JobControl *control) {
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(Root);

    w.writeStartElement(QStringLiteral("SetNode"));
    element(w, "SetID", c.set.id);
    element(w, "SetName", c.set.name);
    element(w, "SetCount", c.set.count);
    element(w, "SetNumber", c.set.number);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("ArmyListNode"));
    for (const SetFileArmy &a : c.armies) {
        w.writeStartElement(QStringLiteral("ArmyData"));
        element(w, "ArmyName", a.name);
        element(w, "ArmyShortName", a.shortName);
        element(w, "IsAxis", ConversionStuff::BooleanToString(a.isAxis));
        element(w, "IsNeutral", ConversionStuff::BooleanToString(a.isNeutral));
        element(w, "ArmyPicture", a.picture);
        element(w, "ArmyPicMask", a.mask);
        element(w, "RowID", a.id);
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("TypeListNode"));
    for (const SetFileType &t : c.types) {
        w.writeStartElement(QStringLiteral("TypeData"));
        element(w, "TypeName", t.name);
        element(w, "RowID", t.id);
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("FigureNode"));
    qint64 done = 0;
    for (const SetFileFigure &f : c.figures) {
        w.writeStartElement(QStringLiteral("FigureData"));
        element(w, "FigureName", f.name);
        element(w, "FigureCost", f.cost);
        element(w, "Availability", f.availability);
        element(w, "ArmyID", f.armyId);
        element(w, "HistoryYear", f.year);
        element(w, "SetID", f.setId);
        element(w, "TypeID", f.typeId);
        element(w, "ItemTypeIndex", f.number);
        element(w, "FigurePicture", f.picture);
        element(w, "RowID", f.id);
        element(w, "SAList", f.saList);
        element(w, "Speed", f.speed);
        element(w, "DefFront", f.defFront);
        element(w, "DefRear", f.defRear);
        element(w, "AI1", f.ai[0]);
        element(w, "AI2", f.ai[1]);
        element(w, "AI3", f.ai[2]);
        element(w, "AT1", f.at[0]);
        element(w, "AT2", f.at[1]);
        element(w, "AT3", f.at[2]);
        w.writeEndElement();
        if (control) {
            control->progress(++done, c.figures.size());
            if (control->cancelled())
                return false;
        }
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("SAListNode"));
    for (const SetFileAbility &a : c.abilities) {
        w.writeStartElement(QStringLiteral("SAEntry"));
        element(w, "RowID", a.id);
        element(w, "Header", a.header);
        element(w, "Text", a.text);
        element(w, "SortText", a.sortText);
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeEndElement();
    w.writeEndDocument();
    return !w.hasError();
}

QByteArray toBytes(const SetFileContents &contents) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, contents, nullptr);
    return bytes;
}

} // namespace zorv::catalog::SetFile
