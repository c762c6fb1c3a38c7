#include "SetImport.h"

#include "CatalogText.h"
#include "SAListText.h"
#include "WriteSteps.h"
#include "common/BackgroundJob.h"
#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QSet>

namespace zorv::catalog::SetImport {

namespace {

namespace K = KelvoPictureStuff;
using store::CatalogTable;
using store::Statement;

// A name from the file, decoded and trimmed; nothing when it is not Base64 or empty.
std::optional<QString> decodedName(const QString &b64) {
    bool ok = false;
    const QString name = K::B64ToString(b64, &ok).trimmed();
    if (!ok || name.isEmpty())
        return std::nullopt;
    return name;
}

// An optional text from the file: decoded, or empty when it is not Base64.
QString decodedText(const QString &b64) {
    bool ok = false;
    const QString text = K::B64ToString(b64, &ok);
    return ok ? text : QString();
}

bool validId(qint64 id) {
    return id >= 1 && id <= MaxFileId;
}

// A catalog table whose rows the import may share with the file by id and name.
struct NamedTable {
    CatalogTable table;
    QString lookup; // the stored name of the row with rowid ?1
    QString insert; // ?1 rowid, ?2 stored name, then the table's other columns
};

// What the catalog has under an id: nothing (free), or the row's decoded name.
struct Occupant {
    bool failed = false;
    bool taken = false;
    QString name;
};

class Importer {
public:
    Importer(store::Database &db, const SetFileContents &c, JobControl &control) : db(db), c(c), control(control) {}

    Report run() {
        store::Transaction tx(db);
        if (!tx.isActive())
            return failed(db.lastError().message);
        const Check checked = check(db, c);
        if (!checked.importable)
            return failed(checked.problem);
        for (const SetFileFigure &f : c.figures) {
            usedArmies.insert(f.armyId);
            usedTypes.insert(f.typeId);
        }
        if (!importArmies() || !importTypes() || !importAbilities() || !importSetRow() || !importFigures())
            return std::move(report);
        if (tx.commit() != 0)
            return failed(db.lastError().message);
        report.ok = true;
        return std::move(report);
    }

private:
    Report failed(const QString &error) {
        report.ok = false;
        report.error = error;
        return std::move(report);
    }
    bool fail(const store::DbError &error) {
        report.error =
            error.message.isEmpty() ? QStringLiteral("The database reported error %1.").arg(error.code) : error.message;
        return false;
    }
    void note(const QString &sentence) { report.notes << sentence; }

    Occupant occupant(const QString &sql, qint64 id) {
        Statement st = db.prepare(sql);
        st.bind(1, id);
        Occupant o;
        if (st.next()) {
            o.taken = true;
            o.name = K::B64ToString(st.text(0)).trimmed();
        } else if (!st.error().ok()) {
            o.failed = true;
            fail(st.error());
        }
        return o;
    }

    bool exists(const QString &sql, qint64 id, bool &taken) {
        store::DbError error;
        const auto found = WriteSteps::exists(db, sql, id, error);
        if (!found)
            return fail(error);
        taken = *found;
        return true;
    }

    // Where a named row of the file goes: under its own id, onto the catalog's
    // row of the same id and name, under a new user-made id, or nowhere.
    struct Placement {
        enum class Kind { Insert, Shared, LeftOut, Failed } kind;
        qint64 id = 0;
    };

    Placement place(const NamedTable &t, qint64 id, const QString &name, bool needed, const QString &what) {
        using Kind = Placement::Kind;
        const Occupant o = occupant(t.lookup, id);
        if (o.failed)
            return {Kind::Failed};
        if (!o.taken)
            return {Kind::Insert, id};
        if (o.name == name)
            return {Kind::Shared, id};
        if (!needed) {
            note(QStringLiteral("The %1 \"%2\" (id %3) was not added: that id belongs to \"%4\" in this catalog, "
                                "and no figure of the set uses it.")
                     .arg(what, name)
                     .arg(id)
                     .arg(o.name));
            return {Kind::LeftOut};
        }
        const WriteSteps::NewId fresh = WriteSteps::newId(db, t.table, false);
        if (fresh.stop) {
            fail(fresh.stop->error);
            return {Kind::Failed};
        }
        note(QStringLiteral("The %1 \"%2\" was added under id %3: id %4 belongs to \"%5\" in this catalog.")
                 .arg(what, name)
                 .arg(fresh.id)
                 .arg(id)
                 .arg(o.name));
        return {Kind::Insert, fresh.id};
    }

    QString checkedPicture(const QString &picture, const QString &whose) {
        if (picture.trimmed().isEmpty())
            return {};
        if (isUsablePicture(picture))
            return picture;
        note(QStringLiteral("The picture of %1 is not a usable JPEG picture and was left out.").arg(whose));
        return {};
    }

    // Imports the rows of one named kind; fills map (file id -> catalog id).
    template <typename Row, typename Insert>
    bool importNamed(const QList<Row> &rows, const NamedTable &t, const QString &what, const QSet<qint64> &needed,
                     QHash<qint64, qint64> &map, int &added, Insert bindRest) {
        Statement insert = db.prepare(t.insert);
        for (const Row &row : rows) {
            const QString &encoded = nameOf(row);
            const std::optional<QString> name = decodedName(encoded);
            if (!validId(row.id)) {
                note(QStringLiteral("The %1 on line %2 has no usable id and was not added.").arg(what).arg(row.line));
                continue;
            }
            if (!name) {
                note(QStringLiteral("The %1 with id %2 has no name and was not added.").arg(what).arg(row.id));
                continue;
            }
            const Placement at = place(t, row.id, *name, needed.contains(row.id), what);
            if (at.kind == Placement::Kind::Failed)
                return false;
            if (at.kind == Placement::Kind::LeftOut)
                continue;
            if (at.kind == Placement::Kind::Shared) {
                map.insert(row.id, at.id);
                continue;
            }
            const qint64 target = at.id;
            insert.bind(1, target).bind(2, K::StringToB64(*name));
            bindRest(insert, row, *name);
            store::DbError error;
            if (!WriteSteps::run(insert, error))
                return fail(error);
            map.insert(row.id, target);
            ++added;
        }
        return true;
    }

    static const QString &nameOf(const SetFileArmy &a) { return a.name; }
    static const QString &nameOf(const SetFileType &t) { return t.name; }
    static const QString &nameOf(const SetFileAbility &a) { return a.header; }

    bool importArmies() {
        const NamedTable t{CatalogTable::Army, QStringLiteral("SELECT ArmyName FROM ArmyTable WHERE rowid=?1"),
                           QStringLiteral("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis, IsNeutral, "
                                          "ArmyPicture, ArmyPicMask) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")};
        return importNamed(c.armies, t, QStringLiteral("army"), usedArmies, armyMap, report.armies,
                           [this](Statement &st, const SetFileArmy &a, const QString &name) {
                               const QString whose = QStringLiteral("the army \"%1\"").arg(name);
                               st.bind(3, K::StringToB64(decodedText(a.shortName)))
                                   .bind(4, a.isAxis)
                                   .bind(5, a.isNeutral)
                                   .bind(6, checkedPicture(a.picture, whose))
                                   .bind(7, checkedPicture(a.mask, QStringLiteral("the mask of ") + whose));
                           });
    }

    bool importTypes() {
        const NamedTable t{CatalogTable::Type, QStringLiteral("SELECT TypeName FROM TypeTable WHERE rowid=?1"),
                           QStringLiteral("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)")};
        return importNamed(c.types, t, QStringLiteral("unit type"), usedTypes, typeMap, report.types,
                           [](Statement &, const SetFileType &, const QString &) {});
    }

    // Only the abilities the set's figures name are brought along.
    bool importAbilities() {
        QList<qint64> named;
        for (const SetFileFigure &f : c.figures)
            for (qint64 id : SAListText::split(f.saList))
                if (!named.contains(id))
                    named << id;
        QList<SetFileAbility> carried;
        QSet<qint64> inFile;
        for (const SetFileAbility &a : c.abilities) {
            inFile.insert(a.id);
            if (named.contains(a.id))
                carried << a;
        }
        const NamedTable t{
            CatalogTable::SA, QStringLiteral("SELECT Header FROM SATable WHERE rowid=?1"),
            QStringLiteral("INSERT INTO SATable (rowid, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)")};
        const QSet<qint64> needed(named.cbegin(), named.cend());
        if (!importNamed(carried, t, QStringLiteral("special ability"), needed, abilityMap, report.abilities,
                         [](Statement &st, const SetFileAbility &a, const QString &header) {
                             const QString sort = a.sortText.trimmed();
                             st.bind(3, K::StringToB64(decodedText(a.text)))
                                 .bind(4, sort.isEmpty() ? K::MakeSQLSortString(header) : sort);
                         }))
            return false;
        // An ability the file does not carry is kept when the catalog has its id.
        for (qint64 id : named) {
            if (inFile.contains(id))
                continue;
            bool taken = false;
            if (!exists(QStringLiteral("SELECT 1 FROM SATable WHERE rowid=?1"), id, taken))
                return false;
            if (taken)
                abilityMap.insert(id, id);
            else
                note(QStringLiteral("The special ability %1 that figures of the set name is neither in the file nor "
                                    "in this catalog; it was left out of their lists.")
                         .arg(id));
        }
        return true;
    }

    bool importSetRow() {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)"));
        st.bind(1, c.set.id)
            .bind(2, K::StringToB64(*decodedName(c.set.name)))
            .bind(3, c.set.count)
            .bind(4, c.set.number);
        store::DbError error;
        return WriteSteps::run(st, error) || fail(error);
    }

    // The catalog id a figure's army or type refers to: the imported row, or a
    // catalog row of that id when the file does not carry it. 0 when neither.
    qint64 reference(qint64 fileId, const QHash<qint64, qint64> &map, const QSet<qint64> &carried,
                     const QString &lookup, bool &ok) {
        ok = true;
        if (const auto it = map.constFind(fileId); it != map.cend())
            return *it;
        if (carried.contains(fileId) || !validId(fileId))
            return 0;
        bool taken = false;
        ok = exists(lookup, fileId, taken);
        return taken ? fileId : 0;
    }

    bool importFigures() {
        QSet<qint64> armiesInFile, typesInFile, numbers;
        for (const SetFileArmy &a : c.armies)
            armiesInFile.insert(a.id);
        for (const SetFileType &t : c.types)
            typesInFile.insert(t.id);
        const bool official = store::isOfficialId(c.set.id);
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO FigureTable (rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
            "ItemTypeIndex, FigurePicture, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList) VALUES (?1, "
            "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)"));
        Statement figureTaken = db.prepare(QStringLiteral("SELECT 1 FROM FigureTable WHERE rowid=?1"));
        qint64 done = 0;
        for (const SetFileFigure &f : c.figures) {
            control.progress(done++, c.figures.size());
            if (control.cancelled()) {
                report.cancelled = true;
                report.error = QStringLiteral("The import was cancelled.");
                return false;
            }
            const std::optional<QString> name = decodedName(f.name);
            const QString who = name ? QStringLiteral("The figure \"%1\"").arg(*name)
                                     : QStringLiteral("The figure on line %1").arg(f.line);
            auto skip = [&](const QString &why) { note(who + QStringLiteral(" was not added: ") + why); };
            if (!validId(f.id)) {
                skip(QStringLiteral("it has no usable id."));
                continue;
            }
            if (!name) {
                skip(QStringLiteral("it has no name."));
                continue;
            }
            if (f.number < 1 || f.number > c.set.count) {
                skip(QStringLiteral("its number %1 is not between 1 and the set's count %2.")
                         .arg(f.number)
                         .arg(c.set.count));
                continue;
            }
            if (numbers.contains(f.number)) {
                skip(QStringLiteral("another figure of the file has the number %1.").arg(f.number));
                continue;
            }
            if (f.availability < 0 || f.availability > 2) {
                skip(QStringLiteral("its availability %1 is not 0, 1 or 2.").arg(f.availability));
                continue;
            }
            bool ok = true;
            const qint64 army = reference(f.armyId, armyMap, armiesInFile,
                                          QStringLiteral("SELECT 1 FROM ArmyTable WHERE rowid=?1"), ok);
            if (!ok)
                return false;
            if (army == 0) {
                skip(QStringLiteral("its army (id %1) is neither in the file nor in this catalog.").arg(f.armyId));
                continue;
            }
            const qint64 type =
                reference(f.typeId, typeMap, typesInFile, QStringLiteral("SELECT 1 FROM TypeTable WHERE rowid=?1"), ok);
            if (!ok)
                return false;
            if (type == 0) {
                skip(QStringLiteral("its unit type (id %1) is neither in the file nor in this catalog.").arg(f.typeId));
                continue;
            }
            qint64 id = f.id;
            figureTaken.bind(1, id);
            const bool taken = figureTaken.next();
            if (!figureTaken.error().ok())
                return fail(figureTaken.error());
            figureTaken.reset();
            if (taken) {
                const WriteSteps::NewId fresh = WriteSteps::newId(db, CatalogTable::Figure, official);
                if (fresh.stop && fresh.stop->failed())
                    return fail(fresh.stop->error);
                if (fresh.stop) {
                    skip(QStringLiteral("its id %1 is taken and no official id is left.").arg(id));
                    continue;
                }
                note(who +
                     QStringLiteral(" was added under id %1: id %2 is taken in this catalog.").arg(fresh.id).arg(id));
                id = fresh.id;
            }
            QList<qint64> abilities;
            for (qint64 sa : SAListText::split(f.saList))
                if (const auto it = abilityMap.constFind(sa); it != abilityMap.cend())
                    abilities << *it;
            insert.bind(1, id)
                .bind(2, K::StringToB64(*name))
                .bind(3, f.cost)
                .bind(4, f.availability)
                .bind(5, army)
                .bind(6, f.year)
                .bind(7, c.set.id)
                .bind(8, type)
                .bind(9, f.number)
                .bind(10, checkedPicture(f.picture, QStringLiteral("the figure \"%1\"").arg(*name)))
                .bind(11, f.speed.trimmed())
                .bind(12, CatalogText::leadingNumber(f.defFront))
                .bind(13, CatalogText::leadingNumber(f.defRear))
                .bind(20, SAListText::join(abilities));
            for (int i = 0; i < 3; ++i) {
                insert.bind(14 + i, f.ai[i].trimmed());
                insert.bind(17 + i, f.at[i].trimmed());
            }
            store::DbError error;
            if (!WriteSteps::run(insert, error))
                return fail(error);
            numbers.insert(f.number);
            ++report.figures;
        }
        control.progress(done, c.figures.size());
        return true;
    }

    store::Database &db;
    const SetFileContents &c;
    JobControl &control;
    Report report;
    QSet<qint64> usedArmies, usedTypes;
    QHash<qint64, qint64> armyMap, typeMap, abilityMap;
};

} // namespace

bool isUsablePicture(const QString &pictureString) {
    bool ok = false;
    QByteArray jpeg = K::DecodeBase64Lines(pictureString, &ok);
    if (!ok || jpeg.isEmpty())
        return false;
    // A JPEG starts with its start-of-image marker; the reader then takes the
    // size from the frame header without decoding the picture.
    if (!jpeg.startsWith("\xFF\xD8\xFF"))
        return false;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() && size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
}

Check check(store::Database &catalog, const SetFileContents &c) {
    Check r;
    r.id = c.set.id;
    r.count = c.set.count;
    r.number = c.set.number;
    r.name = decodedName(c.set.name).value_or(QString());
    if (!c.set.present)
        r.problem = QStringLiteral("The file holds no set.");
    else if (!validId(r.id))
        r.problem = QStringLiteral("The file's set has no usable id.");
    else if (r.name.isEmpty())
        r.problem = QStringLiteral("The file's set has no name.");
    else if (r.count < 1 || r.count > MaxSetCount)
        r.problem = QStringLiteral("The file's set has an item count of %1; a set holds 1 to %2 items.")
                        .arg(r.count)
                        .arg(MaxSetCount);
    if (!r.problem.isEmpty())
        return r;
    {
        Statement st = catalog.prepare(QStringLiteral("SELECT SetName, SetCount FROM SetTable WHERE rowid=?1"));
        st.bind(1, r.id);
        if (st.next()) {
            r.idTaken = true;
            r.problem = QStringLiteral("Set with name '") + K::B64ToString(st.text(0)) +
                        QStringLiteral("' and count (") + QString::number(st.integer(1)) +
                        QStringLiteral(") allready exists in database with the same id");
            return r;
        }
        if (!st.error().ok()) {
            r.problem = st.error().message;
            return r;
        }
    }
    Statement st = catalog.prepare(QStringLiteral("SELECT 1 FROM SetTable WHERE SetName=?1"));
    st.bind(1, K::StringToB64(r.name));
    if (st.next())
        r.problem = QStringLiteral("A set named \"%1\" is already in this catalog.").arg(r.name);
    else if (!st.error().ok())
        r.problem = st.error().message;
    r.importable = r.problem.isEmpty();
    return r;
}

Report importSet(store::Database &catalog, const SetFileContents &contents, JobControl &control) {
    return Importer(catalog, contents, control).run();
}

Report importSetFile(const QString &catalogFile, const SetFileContents &contents, JobControl &control) {
    store::Database catalog;
    if (!catalog.open(catalogFile)) {
        Report r;
        r.error = catalog.lastError().message;
        return r;
    }
    return importSet(catalog, contents, control);
}

} // namespace zorv::catalog::SetImport
