/*
 * Copies one catalog set into a SetFileContents in memory and writes that out as a file. exportSet
 * opens the catalog read-only, has collect gather the rows, and gives the result to
 * SetFile::write, which fills a QSaveFile. The target is not replaced until the final commit, so
 * each earlier return leaves it alone. Names, texts and pictures pass through as the catalog
 * stores them; nothing is decoded on the way.
 */
#include "SetExport.h"

#include "common/BackgroundJob.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zorv::catalog::SetExport {

namespace {
const QString NothingToExport = QStringLiteral("The set does not exist or has no figures.");
}

QString suggestedFileName(const QString &setName) {
    QString name = setName;
    name.replace(u' ', u'_');
    return name + QStringLiteral(".xml");
}

std::optional<SetFileContents> collect(store::Database &catalog, qint64 setId) {
    SetFileContents c;
    {
        store::Statement set =
            catalog.prepare(QStringLiteral("SELECT SetName, SetCount, SetNumber FROM SetTable WHERE rowid=?1"));
        set.bind(1, setId);
        if (!set.next())
            return std::nullopt;
        // Filled by position: present, id, name, count, number, in the order SetFileSet declares
        // them.
        c.set = {true, setId, set.text(0), set.integer(1), set.integer(2)};
    }
    QList<qint64> armyIds;
    store::Statement figures = catalog.prepare(QStringLiteral(
        "SELECT rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, TypeID, ItemTypeIndex, "
        "FigurePicture, SAList, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3 FROM FigureTable WHERE "
        "SetID=?1 ORDER BY rowid"));
    figures.bind(1, setId);
    while (figures.next()) {
        SetFileFigure f;
        f.id = figures.integer(0);
        f.name = figures.text(1);
        f.cost = figures.integer(2);
        f.availability = figures.integer(3);
        f.armyId = figures.integer(4);
        f.year = figures.text(5);
        f.setId = setId;
        f.typeId = figures.integer(6);
        f.number = figures.integer(7);
        f.picture = figures.text(8);
        f.saList = figures.text(9);
        f.speed = figures.text(10);
        f.defFront = figures.text(11);
        f.defRear = figures.text(12);
        // AI1 to AI3 are columns 13 to 15 and AT1 to AT3 columns 16 to 18, so i = 2 reads 15 and
        // 18. A column put before them in the SELECT shifts both bases.
        for (int i = 0; i < 3; ++i) {
            f.ai[i] = figures.text(13 + i);
            f.at[i] = figures.text(16 + i);
        }
        // Keeps each army once, in the order of first use: figures with armies 4, 2, 4 give 4, 2.
        if (!armyIds.contains(f.armyId))
            armyIds << f.armyId;
        c.figures.append(std::move(f));
    }
    if (c.figures.isEmpty())
        return std::nullopt;

    // SetFileArmy has the picture and the mask ahead of the two flags, so columns 3 and 4 are
    // taken before 2 and 5.
    store::Statement army = catalog.prepare(QStringLiteral(
        "SELECT ArmyName, ArmyShortName, IsAxis, ArmyPicture, ArmyPicMask, IsNeutral FROM ArmyTable WHERE rowid=?1"));
    for (qint64 id : armyIds) {
        army.bind(1, id);
        // An army id without a row is left out.
        if (army.next())
            c.armies.append(
                {0, id, army.text(0), army.text(1), army.text(3), army.text(4), army.boolean(2), army.boolean(5)});
        // Ends this run so that the next id can be bound to the same statement.
        army.reset();
    }
    store::Statement types = catalog.prepare(QStringLiteral("SELECT TypeName, rowid FROM TypeTable"));
    while (types.next())
        c.types.append({0, types.integer(1), types.text(0)});
    store::Statement abilities =
        catalog.prepare(QStringLiteral("SELECT rowid, Header, Text, SortText FROM SATable ORDER BY rowid"));
    while (abilities.next())
        c.abilities.append({0, abilities.integer(0), abilities.text(1), abilities.text(2), abilities.text(3)});
    return c;
}

ExportResult exportSet(const QString &catalogFile, qint64 setId, const QString &path, JobControl &control) {
    ExportResult out;
    store::Database catalog;
    if (!catalog.open(catalogFile, store::Database::OpenMode::ReadOnly)) {
        out.error = catalog.lastError().message;
        return out;
    }
    // Collected before the file is opened, so a set with nothing to export creates no file.
    const std::optional<SetFileContents> contents = collect(catalog, setId);
    if (!contents) {
        out.error = NothingToExport;
        return out;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("\"%1\" cannot be written: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return out;
    }
    // A false result means either a cancel or a device error, and the control tells which. After
    // cancelWriting the half-written file can no longer be committed.
    if (!SetFile::write(file, *contents, &control)) {
        file.cancelWriting();
        out.cancelled = control.cancelled();
        out.error = out.cancelled ? QStringLiteral("The export was cancelled.") : file.errorString();
        return out;
    }
    if (!file.commit()) {
        out.error = QStringLiteral("\"%1\" cannot be written: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace zorv::catalog::SetExport
