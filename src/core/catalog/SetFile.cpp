/*
 * Turns the XML of a set exchange file into SetFileContents and back. On reading, readFile loads
 * the bytes, read checks their size and Reader walks the elements: readRoot picks the sections,
 * readList the items in them, and readValues the values of one item, which go through callbacks
 * into the item's fields. These steps move one shared stream reader forward, so each must consume
 * its element up to the end tag before its caller goes on, unless the read has stopped. On
 * writing, write streams the sections in a fixed order and can stop between figures.
 */
#include "SetFile.h"

#include "CatalogText.h"
#include "app/ConversionStuff.h"
#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "common/XmlDocumentReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace zorv::catalog::SetFile {

namespace {

const QString Root = QStringLiteral("ZorvSetExport");

// For the elements whose case does not matter; the others are compared with == on x.name().
bool named(const QXmlStreamReader &x, QLatin1String name) {
    return x.name().compare(name, Qt::CaseInsensitive) == 0;
}

using ExchangeValues::ValueKind;

// One value element of a data element: its name, whether it holds a picture
// (a longer limit) and where its text goes.
struct Field {
    QLatin1String name;
    ValueKind kind;
    std::function<void(const QString &)> take;
};

constexpr ValueKind Text = ValueKind::Text;
constexpr ValueKind Picture = ValueKind::Picture;

// number, text and flag each return a callback that writes into target by reference, so the target
// must outlive the field list. The readers below pass members of a local struct or of the
// contents, which last through the readValues call.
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

    // The contents are gathered in a local and handed over only when readDocument reports no
    // error, so a file that breaks off halfway gives an error and no partial contents.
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
    // Tested before every readNextStartElement below, so a failure or a cancel deep inside an item
    // ends the enclosing loops too.
    bool stopped() const { return failedOrCancelled(); }

    void readRoot(SetFileContents &c) {
        while (!stopped() && x.readNextStartElement()) {
            // present is set before the values are read, so even an empty first SetNode counts,
            // and a second one falls through to the skip at the end.
            if (x.name() == QLatin1String("SetNode") && !c.set.present) {
                c.set.present = true;
                readValues({{QLatin1String("SetID"), Text, number(c.set.id)},
                            {QLatin1String("SetName"), Text, text(c.set.name)},
                            {QLatin1String("SetCount"), Text, number(c.set.count)},
                            {QLatin1String("SetNumber"), Text, number(c.set.number)}});
            } else if (named(x, QLatin1String("ArmyListNode"))) {
                readList(QLatin1String("ArmyData"), [&] { readArmy(c); });
            } else if (named(x, QLatin1String("TypeListNode"))) {
                readList(QLatin1String("TypeData"), [&] { readType(c); });
            } else if (named(x, QLatin1String("FigureNode"))) {
                readList(QLatin1String("FigureData"), [&] { readFigure(c); });
            } else {
                // SAListNode too: the catalog's abilities stay its own.
                x.skipCurrentElement();
            }
        }
    }

    // Calls readItem with the reader on the item's start tag. readItem has to read up to the
    // matching end tag; otherwise the next readNextStartElement would take the item's inner
    // elements for list entries.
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
            // Stays null when no field wants this element, which is then skipped with all its
            // children so that the loop remains at this level.
            const Field *field = nullptr;
            for (const Field &f : fields)
                if (named(x, f.name))
                    field = &f;
            if (!field) {
                x.skipCurrentElement();
                continue;
            }
            // take runs only when the text could be read; otherwise the target keeps its old value
            // and stopped() decides whether the loop goes on.
            QString value;
            if (readElementText(field->kind, value))
                field->take(value);
        }
    }

    void readArmy(SetFileContents &c) {
        SetFileArmy a;
        // Noted before readValues, which moves the reader past the start of this item.
        a.line = int(x.lineNumber());
        readValues({{QLatin1String("ArmyName"), Text, text(a.name)},
                    {QLatin1String("ArmyShortName"), Text, text(a.shortName)},
                    {QLatin1String("ArmyPicture"), Picture, text(a.picture)},
                    {QLatin1String("ArmyPicMask"), Picture, text(a.mask)},
                    {QLatin1String("RowID"), Text, number(a.id)},
                    {QLatin1String("IsAxis"), Text, flag(a.isAxis)}});
        c.armies.append(std::move(a));
    }

    void readType(SetFileContents &c) {
        SetFileType t;
        t.line = int(x.lineNumber());
        readValues({{QLatin1String("TypeName"), Text, text(t.name)}, {QLatin1String("RowID"), Text, number(t.id)}});
        c.types.append(std::move(t));
    }

    void readFigure(SetFileContents &c) {
        SetFileFigure f;
        f.line = int(x.lineNumber());
        readValues({{QLatin1String("FigureName"), Text, text(f.name)},
                    {QLatin1String("FigureCost"), Text, number(f.cost)},
                    {QLatin1String("Availability"), Text, number(f.availability)},
                    {QLatin1String("ArmyID"), Text, number(f.armyId)},
                    {QLatin1String("HistoryYear"), Text, text(f.year)},
                    {QLatin1String("SetID"), Text, number(f.setId)},
                    {QLatin1String("TypeID"), Text, number(f.typeId)},
                    {QLatin1String("ItemTypeIndex"), Text, number(f.number)},
                    {QLatin1String("FigurePicture"), Picture, text(f.picture)},
                    {QLatin1String("RowID"), Text, number(f.id)}});
        c.figures.append(std::move(f));
        reportProgress();
    }
};

void element(QXmlStreamWriter &w, const char *name, const QString &value) {
    w.writeTextElement(QLatin1String(name), value);
}
void element(QXmlStreamWriter &w, const char *name, qint64 value) {
    // QString::number uses the C locale, so 1200 is written as 1200, without a group separator.
    w.writeTextElement(QLatin1String(name), QString::number(value));
}

} // namespace

SetFileRead read(const QByteArray &bytes, JobControl *control) {
    // Covers callers that bring their own bytes; readFile has tested the size by then.
    if (bytes.size() > ExchangeValues::MaxFileBytes) {
        SetFileRead out;
        out.error = ExchangeValues::fileTooLarge(bytes.size());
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
    // Tested on the file's size, before readAll would load an oversized file into memory.
    if (file.size() > ExchangeValues::MaxFileBytes) {
        out.error = QStringLiteral("\"%1\": %2").arg(name, ExchangeValues::fileTooLarge(file.size()));
        return out;
    }
    out = read(file.readAll(), control);
    // read knows no file name, so it is put in front here: an error E from a.xml becomes "a.xml":
    // E. A cancelled read keeps its error as it is.
    if (!out.ok() && !out.cancelled)
        out.error = QStringLiteral("\"%1\": %2").arg(name, out.error);
    return out;
}

// The document goes straight to the device, so a false result leaves an incomplete one behind that
// the caller must discard; exportSet does so with cancelWriting.
bool write(QIODevice &out, const SetFileContents &c, JobControl *control) {
    QXmlStreamWriter w(&out);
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
            // ++done counts the figure just written, so 60 figures report 1 to 60. This is the one
            // place that looks for a cancel: the armies and types before it and the abilities
            // after it are written without a stop.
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
    // The stream writer remembers a failed write, so one test at the end covers all the elements
    // above.
    return !w.hasError();
}

// No control is passed on, so this write reports no progress and cannot be cancelled.
QByteArray toBytes(const SetFileContents &contents) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, contents, nullptr);
    return bytes;
}

} // namespace zorv::catalog::SetFile
