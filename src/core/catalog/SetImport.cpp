/*
 * Adds the contents of a set exchange file to a catalog within one transaction. Importer::run
 * first has check judge the set, then inserts armies, unit types, figures and the set row, and
 * commits last; a failure or a cancel returns before the commit. Rows whose id is already in use
 * are skipped, not overwritten. The steps share the report and the sets of added ids, and the
 * figures must come after the armies and types because they look up whether those they name are
 * there.
 */
#include "SetImport.h"

#include "common/BackgroundJob.h"
#include "common/ExchangeValues.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QHash>
#include <QSet>

namespace zorv::catalog::SetImport {

namespace {

namespace K = KelvoPictureStuff;
using store::Statement;

// A name from the file, decoded and trimmed; nothing when it is not Base64 or empty.
std::optional<QString> decodedName(const QString &b64) {
    // A name made only of blanks trims to the empty text and so gives nothing either.
    bool ok = false;
    const QString name = K::B64ToString(b64, &ok).trimmed();
    if (!ok || name.isEmpty())
        return std::nullopt;
    return name;
}

// How a row of the file is named in the report: its decoded name in quotes,
// or its id when the name says nothing.
QString called(const QString &kind, const QString &b64, qint64 id) {
    // An army named Guard with id 7 reads as: army "Guard" (id 7). If the name cannot be decoded
    // it reads as: army with id 7.
    if (const std::optional<QString> name = decodedName(b64))
        return QStringLiteral("%1 \"%2\" (id %3)").arg(kind, *name).arg(id);
    return QStringLiteral("%1 with id %2").arg(kind).arg(id);
}

// Both ends are included. A row without a RowID element keeps the default id 0 and is refused
// here.
bool validId(qint64 id) {
    return id >= 1 && id <= MaxFileId;
}

// Empty values are stored as NULL, as every writer of the catalog does.
QString orNull(const QString &text) {
    // A QString can be empty without being null; QString() is the null one.
    return text.isEmpty() ? QString() : text;
}

// Good for one import: run moves the report out at the end, so an Importer is made for a single
// call and then dropped.
class Importer {
public:
    Importer(store::Database &db, const SetFileContents &c, JobControl &control) : db(db), c(c), control(control) {}

    Report run() {
        // Begun before the check, so that the inserts work on the same catalog state that check
        // has judged.
        store::Transaction tx(db);
        if (!tx.isActive())
            return failed(db.lastError().message);
        const Check checked = check(db, c);
        if (!checked.importable)
            return failed(checked.problem);
        // Stops at the first step that returns false, which has put its reason into report.error.
        // The set row comes last, so until then the new figures carry a SetID that has no row yet.
        if (!importArmies() || !importTypes() || !importFigures() || !importSetRow())
            return failed(report.error);
        if (tx.commit() != 0)
            return failed(db.lastError().message);
        report.ok = true;
        return std::move(report);
    }

private:
    // Starts from an empty Report, so counts, notes and skipped rows gathered before the failure
    // are dropped: none of those rows were committed. Only the cancelled mark is carried over.
    Report failed(const QString &error) {
        Report r;
        r.cancelled = report.cancelled;
        r.error = error;
        return r;
    }
    // Returns false in every case, so that a step can store the error and leave with one return
    // statement.
    bool fail(const store::DbError &error) {
        report.error =
            error.message.isEmpty() ? QStringLiteral("The database reported error %1.").arg(error.code) : error.message;
        return false;
    }

    // Whether the table has a row with the id: nothing when the database failed.
    std::optional<bool> taken(Statement &st, qint64 id) {
        // The statement is used again for each id, so the previous run must end before the new id
        // is bound. next() returns false for no row as well as for an error, hence the look at
        // error() afterwards.
        st.reset();
        st.bind(1, id);
        if (st.next())
            return true;
        if (!st.error().ok()) {
            fail(st.error());
            return std::nullopt;
        }
        return false;
    }

    // Where a row of the file goes: added, skipped, or the database failed.
    enum class Place { Add, Skip, Failed };

    // lookup gives the stored name of the row with the id (?1). A row whose id
    // is taken is skipped; it is reported unless the catalog's row has the
    // same name, which is then the row the file means and nothing is missing.
    Place place(Statement &lookup, QSet<qint64> &added, qint64 id, const QString &b64, const QString &who) {
        // The order of the tests matters. Rows inserted earlier in this import are visible to the
        // lookup, so without the test of added a repeated id would be taken for a row the catalog
        // had before, and with equal names it would be skipped without a word.
        if (!validId(id)) {
            report.skipped << QStringLiteral("The %1 was not added: it has no usable id.").arg(who);
            return Place::Skip;
        }
        // Holds only ids that were really inserted. A second row with an id that was skipped goes
        // on to the lookup and is judged against the catalog again.
        if (added.contains(id)) {
            report.skipped << QStringLiteral("The %1 was not added: the file gives its id to an earlier row, which "
                                             "was added.")
                                  .arg(who);
            return Place::Skip;
        }
        lookup.reset();
        lookup.bind(1, id);
        if (!lookup.next()) {
            if (!lookup.error().ok()) {
                fail(lookup.error());
                return Place::Failed;
            }
            return Place::Add;
        }
        const QString here = K::B64ToString(lookup.text(0)).trimmed();
        // Compared decoded and trimmed, so "Guard" and "Guard " count as the same row and are
        // skipped silently, while "Guard" and "Scout" under one id are reported. Case matters.
        if (here != K::B64ToString(b64).trimmed())
            report.skipped << QStringLiteral("The %1 was not added: that id is \"%2\" in this catalog.").arg(who, here);
        return Place::Skip;
    }

    // A picture string as read, or nothing (noted) when it decodes to no picture.
    QString picture(const QString &value, const QString &whose) {
        // An empty value is no mistake and gets no note. An unreadable picture costs only itself:
        // the row is still added, with NULL in its place.
        if (value.isEmpty() || ExchangeValues::isReadablePicture(value))
            return orNull(value);
        report.notes << QStringLiteral("The %1 was left out: it is not a picture.").arg(whose);
        return {};
    }

    bool importArmies() {
        Statement lookup = db.prepare(QStringLiteral("SELECT ArmyName FROM ArmyTable WHERE rowid=?1"));
        // IsNeutral is not among the columns, so an added army gets that column's default.
        Statement insert = db.prepare(QStringLiteral("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, "
                                                     "ArmyPicture, IsAxis, ArmyPicMask) VALUES (?1, ?2, ?3, ?4, ?5, "
                                                     "?6)"));
        for (const SetFileArmy &a : c.armies) {
            const QString who = called(QStringLiteral("army"), a.name, a.id);
            const Place at = place(lookup, armies, a.id, a.name, who);
            if (at == Place::Failed)
                return false;
            if (at == Place::Skip)
                continue;
            insert.reset();
            insert.bind(1, a.id)
                .bind(2, orNull(a.name))
                .bind(3, orNull(a.shortName))
                .bind(4, picture(a.picture, QStringLiteral("logo of the %1").arg(who)))
                .bind(5, a.isAxis)
                .bind(6, picture(a.mask, QStringLiteral("logo mask of the %1").arg(who)));
            if (insert.exec() != 0)
                return fail(insert.error());
            // Recorded only after the insert has worked, since noteMissing takes an id in this set
            // as proof that the row exists.
            armies.insert(a.id);
            ++report.armies;
        }
        return true;
    }

    // Takes the same path as importArmies; the ids it adds to types serve noteMissing in the same
    // way.
    bool importTypes() {
        Statement lookup = db.prepare(QStringLiteral("SELECT TypeName FROM TypeTable WHERE rowid=?1"));
        Statement insert = db.prepare(QStringLiteral("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)"));
        for (const SetFileType &t : c.types) {
            const QString who = called(QStringLiteral("unit type"), t.name, t.id);
            const Place at = place(lookup, types, t.id, t.name, who);
            if (at == Place::Failed)
                return false;
            if (at == Place::Skip)
                continue;
            insert.reset();
            insert.bind(1, t.id).bind(2, orNull(t.name));
            if (insert.exec() != 0)
                return fail(insert.error());
            types.insert(t.id);
            ++report.types;
        }
        return true;
    }

    // A note when a figure that was added names an army or type that neither
    // the file nor the catalog has: the figure is there, but shows without it.
    bool noteMissing(Statement &lookup, const QSet<qint64> &added, qint64 id, const QString &kind, const QString &who) {
        // Saves a query for rows this import has added. False is returned only when the database
        // fails; a missing army or type is a note and the import goes on.
        if (added.contains(id))
            return true;
        const std::optional<bool> isThere = taken(lookup, id);
        if (!isThere)
            return false;
        if (!*isThere)
            report.notes << QStringLiteral("The %1 names the %2 with id %3, which neither the file nor this catalog "
                                           "has.")
                                .arg(who, kind)
                                .arg(id);
        return true;
    }

    bool importFigures() {
        Statement lookup = db.prepare(QStringLiteral("SELECT FigureName FROM FigureTable WHERE rowid=?1"));
        Statement army = db.prepare(QStringLiteral("SELECT 1 FROM ArmyTable WHERE rowid=?1"));
        Statement type = db.prepare(QStringLiteral("SELECT 1 FROM TypeTable WHERE rowid=?1"));
        Statement numberTaken =
            db.prepare(QStringLiteral("SELECT 1 FROM FigureTable WHERE SetID=?1 AND ItemTypeIndex=?2"));
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO FigureTable (rowid, FigureName, FigureCost, FigurePicture, Availability, ArmyID, SetID, "
            "TypeID, HistoryYear, ItemTypeIndex) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
        // Local, unlike armies and types, because no later step asks which figures were added.
        QSet<qint64> figures;
        qint64 done = 0;
        for (const SetFileFigure &f : c.figures) {
            // Counts the figures already dealt with: for 60 figures the loop reports 0 to 59, and
            // the call after it reports 60. Skipped figures count too.
            control.progress(done++, c.figures.size());
            if (control.cancelled()) {
                report.cancelled = true;
                report.error = QStringLiteral("The import was cancelled.");
                return false;
            }
            const QString who = called(QStringLiteral("figure"), f.name, f.id);
            const Place at = place(lookup, figures, f.id, f.name, who);
            if (at == Place::Failed)
                return false;
            if (at == Place::Skip)
                continue;
            // The catalog's unique index refuses a second figure of one number
            // in a set; that figure is skipped, anything else the database
            // refuses ends the import.
            numberTaken.reset();
            // Uses the figure's own SetID, which may differ from the imported set's id. Figures
            // inserted earlier in this loop are found as well, so of two figures in the file with
            // number 12 in one set the first is added and the second skipped.
            numberTaken.bind(1, f.setId).bind(2, f.number);
            if (numberTaken.next()) {
                report.skipped << QStringLiteral("The %1 was not added: set %2 already has a figure number %3.")
                                      .arg(who)
                                      .arg(f.setId)
                                      .arg(f.number);
                continue;
            }
            if (!numberTaken.error().ok())
                return fail(numberTaken.error());
            insert.reset();
            insert.bind(1, f.id)
                .bind(2, orNull(f.name))
                .bind(3, f.cost)
                .bind(4, picture(f.picture, QStringLiteral("picture of the %1").arg(who)))
                .bind(5, f.availability)
                .bind(6, f.armyId)
                .bind(7, f.setId)
                .bind(8, f.typeId)
                .bind(9, orNull(f.year))
                .bind(10, f.number);
            if (insert.exec() != 0)
                return fail(insert.error());
            figures.insert(f.id);
            ++report.figures;
            // The figure keeps the SetID it came with; it is not moved to the imported set, only
            // noted.
            if (f.setId != c.set.id)
                report.notes << QStringLiteral("The %1 was added to the set with id %2, as the file says, not to "
                                               "the imported set.")
                                    .arg(who)
                                    .arg(f.setId);
            // Reached only by figures that were added, so a skipped figure causes no note about
            // its army or type.
            if (!noteMissing(army, armies, f.armyId, QStringLiteral("army"), who) ||
                !noteMissing(type, types, f.typeId, QStringLiteral("unit type"), who))
                return false;
        }
        control.progress(done, c.figures.size());
        return true;
    }

    // Needs no lookup of its own: check has found the id and the name free within the same
    // transaction. It has also refused an empty name, so orNull is not needed. fail returns false,
    // which makes the result false after the error is stored.
    bool importSetRow() {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)"));
        st.bind(1, c.set.id).bind(2, c.set.name).bind(3, c.set.count).bind(4, c.set.number);
        return st.exec() == 0 || fail(st.error());
    }

    // Held by reference, so the catalog, the contents and the control must outlive the importer.
    store::Database &db;
    const SetFileContents &c;
    JobControl &control;
    // skipped takes rows that were not added, notes takes remarks on rows that were.
    Report report;
    QSet<qint64> armies, types; // ids added by this import
};

} // namespace

// Fills in id, count, number and name before the first test, so a caller has them even when the
// set is refused. The tests on the file come before the queries and the first problem found is the
// one reported: a set with no name and a count of 0 is refused for its name. importable keeps its
// value until the last step, and becomes true only when no problem was found.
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
            // Marks this refusal apart from the others, which give only a problem text.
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
    // The set's name must be free: as the file spells it (the catalog's unique
    // index) and as it reads (another line breaking of the same name).
    Statement st = catalog.prepare(QStringLiteral("SELECT 1 FROM SetTable WHERE SetName=?1 OR SetName=?2"));
    // r.name is trimmed, so a name with blanks at its end in the file also collides with the same
    // name stored without them.
    st.bind(1, c.set.name).bind(2, K::StringToB64(r.name));
    if (st.next())
        r.problem = QStringLiteral("A set named \"%1\" is already in this catalog.").arg(r.name);
    else if (!st.error().ok())
        r.problem = st.error().message;
    // True only when the name query found no row and also reported no error.
    r.importable = r.problem.isEmpty();
    return r;
}

Report importSet(store::Database &catalog, const SetFileContents &contents, JobControl &control) {
    return Importer(catalog, contents, control).run();
}

Report importSetFile(const QString &catalogFile, const SetFileContents &contents, JobControl &control) {
    // A connection of its own that lasts for this call; the transaction in Importer::run has ended
    // before it is closed.
    store::Database catalog;
    if (!catalog.open(catalogFile)) {
        Report r;
        r.error = catalog.lastError().message;
        return r;
    }
    return importSet(catalog, contents, control);
}

} // namespace zorv::catalog::SetImport
