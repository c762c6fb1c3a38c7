/*
 * Builds the folders that crash runs start from: a catalog under data, preferences under config
 * and a player database at the top. Both fixture writers first go through writeFolder, which
 * empties the folder and lays down catalog and preferences, and only then create the player
 * database, because its contents are drawn from that catalog. writeFixture then adds rows to a
 * sample collection inside one transaction, while writeUpgradeFixture runs an old schema script
 * and fills it by SQL from the attached catalog. Errors travel as strings, with an empty one
 * meaning success.
 */
#include "CrashFixture.h"

#include "SampleCatalog.h"
#include "SamplePlayer.h"
#include "app/CatalogFiles.h"
#include "app/KelvoPrefHandler.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace zorv;
using namespace zorv::store;
namespace K = zorv::KelvoPictureStuff;

namespace crash {

QString playerFile(const QString &folder) {
    return QDir(folder).filePath(QStringLiteral("Player.pdb"));
}
// Gives the directory only; the catalog's file name is added by CatalogFiles::catalogPath.
QString dataDir(const QString &folder) {
    return QDir(folder).filePath(QStringLiteral("data"));
}
QString prefsFile(const QString &folder) {
    return QDir(folder).filePath(QStringLiteral("config/Zorv_Prefs"));
}

// Deletes the target before reading the source, so the source must not lie inside it. A failure
// returns false at once and leaves a partial copy behind. A source with no files yields true
// without creating the target.
bool copyFolder(const QString &from, const QString &to) {
    QDir(to).removeRecursively();
    // Absolute, so that the iterator's paths and the source agree on their form.
    const QDir source(QFileInfo(from).absoluteFilePath());
    // Only files are listed, at any depth, so empty directories are not reproduced.
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // QFile::copy does not create directories, so the parent is made first; mkpath also
        // succeeds when it already exists.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

namespace {

// The band's red part depends on n, so neighbouring units get different pictures: unit 101 gives
// 101 % 16 = 5 and red 90, unit 121 gives 9 and red 130. The remainder keeps red between 40 and
// 190; colours repeat after 16 units.
QString cardPicture(int n) {
    QImage card(120, 168, QImage::Format_RGB32);
    card.fill(QColor(230, 220, 190));
    QPainter p(&card);
    p.setPen(Qt::black);
    p.drawRect(4, 4, 111, 159);
    p.fillRect(10, 10, 100, 60, QColor(40 + 10 * (n % 16), 90, 60));
    // Painting has to be finished before the image is turned into a string.
    p.end();
    return K::PictureToString(card);
}

// Runs one statement per row of values; false (with *error) at the first failure.
bool insertRows(Database &db, const QString &sql, const QList<QVariantList> &rows, QString *error) {
    // Prepared once and reused for all rows; the values in a row must stand in the order of the
    // SQL's numbered parameters.
    Statement st = db.prepare(sql);
    for (const QVariantList &row : rows) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        st.reset();
        for (int i = 0; i < row.size(); ++i) {
            // Strings are bound as text and anything else as an integer, so a null value would be
            // stored as 0 and a fraction would be lost. Parameters count from 1, hence i + 1.
            const QVariant &v = row[i];
            if (v.typeId() == QMetaType::QString)
                st.bind(i + 1, v.toString());
            else
                st.bind(i + 1, v.toLongLong());
        }
        if (st.exec() != 0) {
            *error = st.error().message;
            return false;
        }
    }
    return true;
}

// Collects all rows in memory first, then writes them in one transaction. The units, sets and
// scenarios it refers to must already be in the database.
QString enrich(Database &db) {
    QString error;
    QList<QVariantList> stats, abilities;
    // Covers units 101 to 108 and 121 to 128, giving 16 rows of stats and 48 of abilities.
    for (qint64 first : {FirstDisbandedUnit, FirstEditedUnit}) {
        for (qint64 unit = first; unit < first + UnitsPerPath; ++unit) {
            stats.append({unit, QStringLiteral("5"), 4, 3, QStringLiteral("6"), QStringLiteral("5"),
                          QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("5"), 3,
                          cardPicture(int(unit)), QStringLiteral("Zone %1").arg(unit)});
            // The header is stored twice, encoded for Header and plain for SortText.
            for (const char *header : {"Blitz", "Recon", "Veteran"})
                abilities.append({unit, K::StringToB64(QString::fromLatin1(header)),
                                  K::StringToB64(QStringLiteral("%1 of unit %2").arg(header).arg(unit)),
                                  QString::fromLatin1(header)});
        }
    }
    QList<QVariantList> comments, formations, formationUnits, armies, scenarioUnits, blocks, groups;
    for (qint64 set = 1; set <= 4; ++set) {
        // The date pattern has room for a single digit, so the set number must stay below 10.
        comments.append({set, QStringLiteral("1943-05-0%1").arg(set),
                         K::StringToB64(QStringLiteral("Opponent %1").arg(set)),
                         K::StringToB64(QStringLiteral("Won on turn %1").arg(set + 4))});
        formations.append({set % 2, K::StringToB64(QStringLiteral("Formation %1").arg(set)), 200 + 50 * set, 1941 + set,
                           QStringLiteral("1,2"), K::StringToB64(QStringLiteral("Screen and strike"))});
        // The offset of 5 per set keeps the unit ranges apart: set 1 takes 45 to 49, set 4 takes
        // 60 to 64. Only the first unit of a set gets 1 in the fourth column.
        for (qint64 k = 0; k < 5; ++k)
            formationUnits.append({set, 40 + set * 5 + k, set, k == 0 ? 1 : 0, 1});
    }
    for (qint64 scenario = 1; scenario <= 4; ++scenario) {
        for (qint64 side = 0; side < 2; ++side) {
            // The two sides get different armies: 2 and 4 in scenario 1, 1 and 3 in scenario 2.
            armies.append({scenario, 1 + side * 2 + scenario % 2, side, 0});
            // Three units per side without overlap: scenario 1 uses 66 to 68 and 69 to 71,
            // scenario 4 ends at 89. Their last column runs 1, 2, 1.
            for (qint64 k = 0; k < 3; ++k)
                scenarioUnits.append({scenario, side, 60 + scenario * 6 + side * 3 + k, 1 + k % 2});
            // Repeats the formula above with k = 0, so the group names a unit that its side does
            // list. Change both together.
            groups.append({scenario, side + 1, 60 + scenario * 6 + side * 3, side,
                           K::StringToB64(QStringLiteral("Group %1").arg(side + 1)), 0});
        }
        // The third value wraps within 1 to 6: scenario 4 gets 5, 6, 1, 2.
        for (qint64 block = 0; block < 4; ++block)
            blocks.append(
                {scenario, block, 1 + (scenario + block) % 6, block % 2, K::StringToB64(QStringLiteral("Tile"))});
    }
    Transaction tx(db);
    // The chain stops at the first failing insert, so error holds that one's message. Inserts
    // without column names depend on the table's column order and count.
    const bool ok =
        insertRows(db,
                   QStringLiteral("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, "
                                  "AT1, AT2, AT3, SACount, CardPicture, ROZWarZones) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                  "?7, ?8, ?9, ?10, ?11, ?12, ?13)"),
                   stats, &error) &&
        insertRows(db, QStringLiteral("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)"),
                   abilities, &error) &&
        insertRows(db, QStringLiteral("INSERT INTO BattleSetsComments VALUES (?1, ?2, ?3, ?4)"), comments, &error) &&
        insertRows(db, QStringLiteral("INSERT INTO FormationSetsTable VALUES (?1, ?2, ?3, ?4, ?5, ?6)"), formations,
                   &error) &&
        insertRows(db, QStringLiteral("INSERT INTO FormationUnitsTable VALUES (?1, ?2, ?3, ?4, ?5)"), formationUnits,
                   &error) &&
        insertRows(db, QStringLiteral("INSERT INTO ScenarioArmyList VALUES (?1, ?2, ?3, ?4)"), armies, &error) &&
        insertRows(db, QStringLiteral("INSERT INTO ScenarioUnitsTable VALUES (?1, ?2, ?3, ?4)"), scenarioUnits,
                   &error) &&
        insertRows(db, QStringLiteral("INSERT INTO ScenarioMapBuildTable VALUES (?1, ?2, ?3, ?4, ?5)"), blocks,
                   &error) &&
        insertRows(db, QStringLiteral("INSERT INTO ScenarioOpListTable VALUES (?1, ?2, ?3, ?4, ?5, ?6)"), groups,
                   &error);
    if (!ok)
        return error;
    // Both sides play the listed units with their combat groups, so that an
    // exchange file carries them and the editor keeps them.
    if (db.execute(QStringLiteral("UPDATE ScenarioTable SET AxisSetup = 2, AlliedSetup = 2, AxOpList = 1, "
                                  "AllOpList = 1")) != 0)
        return db.lastError().message;
    // The stale range is ten units, 161 to 170, whose cost and name are moved away from the
    // catalog's. It must stay below FirstMissingUnit, or the delete would take some of them.
    if (db.execute(QStringLiteral("DELETE FROM UnitsTable WHERE rowid >= %1; "
                                  "UPDATE UnitsTable SET Cost = Cost + 3, Name = 'T3V0IG9mIGRhdGU=' "
                                  "WHERE rowid BETWEEN %2 AND %3; "
                                  "INSERT INTO TradingTable VALUES (10, 1, 2), (20, 0, 1), (30, 1, 3)")
                       .arg(FirstMissingUnit)
                       .arg(FirstStaleUnit)
                       .arg(LastStaleUnit)) != 0)
        return db.lastError().message;
    return tx.commit() == 0 ? QString() : db.lastError().message;
}

} // namespace

namespace {

// The catalog, preferences and an empty place for the player database.
QString writeFolder(const QString &folder, const QString &catalogFile) {
    // Clears leftovers of an earlier run, so catalogFile must not lie inside this folder.
    QDir(folder).removeRecursively();
    const QString catalog = CatalogFiles::catalogPath(dataDir(folder));
    // The directory has to exist before the catalog is written or copied into it.
    if (!QDir().mkpath(dataDir(folder)))
        return QStringLiteral("cannot make %1").arg(dataDir(folder));
    if (catalogFile.isEmpty()) {
        if (const QString e = sample::writeSampleCatalog(catalog, {}); !e.isEmpty())
            return e;
    } else if (!QFile::copy(catalogFile, catalog)) {
        return QStringLiteral("cannot copy %1").arg(catalogFile);
    }
    {
        KelvoPrefHandler prefs(prefsFile(folder));
        prefs.SetValueForKey(PrefKeys::EULAShown, QStringLiteral("1"));
        prefs.SetValueForKey(PrefKeys::AutoLaunch, QStringLiteral("FALSE"));
        prefs.SetValueForKey(PrefKeys::PlayFlipSound, QStringLiteral("FALSE"));
        // Flushed explicitly so that a failed write is reported to the caller.
        if (!prefs.Flush())
            return QStringLiteral("cannot write the preferences");
    }
    return {};
}

} // namespace

QString writeFixture(const QString &folder, const QString &catalogFile) {
    if (const QString e = writeFolder(folder, catalogFile); !e.isEmpty())
        return e;
    const QString catalog = CatalogFiles::catalogPath(dataDir(folder));
    sample::PlayerOptions options;
    // Must reach past FirstMissingUnit, since enrich deletes from there upwards.
    options.units = 240;
    // Four battle sets and four scenarios match the loops from 1 to 4 in enrich.
    options.battleSets = 4;
    options.scenarios = 4;
    if (const QString e = sample::writeSamplePlayer(playerFile(folder), catalog, options); !e.isEmpty())
        return e;
    Database db;
    if (!db.open(playerFile(folder)))
        return db.lastError().message;
    return enrich(db);
}

QString writeUpgradeFixture(const QString &folder, const QString &catalogFile) {
    if (const QString e = writeFolder(folder, catalogFile); !e.isEmpty())
        return e;
    QFile script(QStringLiteral(ZORV_FIXTURES_DIR "/player_1.0b2.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return script.errorString();
    Database db;
    // Create mode is needed because writeFolder leaves no player database. The script runs only if
    // opening succeeded.
    if (!db.open(playerFile(folder), Database::OpenMode::ReadWriteCreate) ||
        db.execute(QString::fromUtf8(script.readAll())) != 0)
        return db.lastError().message;
    // Attaching lets one INSERT read the catalog and write the player database. The path is bound
    // as a parameter, so quotes in it need no escaping.
    Statement attach = db.prepare(QStringLiteral("ATTACH DATABASE ?1 AS catalog"));
    attach.bind(1, CatalogFiles::catalogPath(dataDir(folder)));
    if (attach.exec() != 0)
        return attach.error().message;
    // Names, years, logos and set numbers as an old version copied them, so
    // that the steps refreshing them from the catalog change every unit: the
    // figures of the first set and the four the upgrade renumbers, without
    // their pictures (no step touches them), so that the fault scan, which
    // fails each of the upgrade's writes in turn, stays within reach.
    Statement info = db.prepare(QStringLiteral("INSERT INTO PlayerInfoTable VALUES ('UGxheWVy', 30, NULL, NULL, "
                                               "'UGxheWVy', ?1)"));
    info.bind(1, QString::fromLatin1(OldVersion));
    // The inner joins drop a figure whose army, set or type is absent from the catalog. Selected
    // expressions match the column list by position, so both must be edited together. SQLite
    // cannot detach inside a transaction, so these statements run without one.
    if (info.exec() != 0 ||
        db.execute(QStringLiteral(
            "INSERT INTO UnitsTable (FigureID, IsAxis, Name, Cost, Year, Pieces, Availability, FigurePicture, ArmyID, "
            "ArmyNameLong, ArmyNameShort, ArmyPicture, SetID, SetName, SetBase, SetIndex, TypeID, UnitType, "
            "UnitComment, IsForSale, UnitPrice, ArmySortField, Ranking) "
            "SELECT f.rowid, a.IsAxis, 'T2xkIE5hbWU=', f.FigureCost, 1900, 1, f.Availability, NULL, "
            "f.ArmyID, a.ArmyName, a.ArmyShortName, 'T0xEUElD', f.SetID, s.SetName, f.rowid, s.SetCount, f.TypeID, "
            "t.TypeName, NULL, 0, NULL, a.ArmyShortName, 0 FROM catalog.FigureTable f "
            "JOIN catalog.ArmyTable a ON a.rowid = f.ArmyID JOIN catalog.SetTable s ON s.rowid = f.SetID "
            "JOIN catalog.TypeTable t ON t.rowid = f.TypeID "
            "WHERE f.SetID = 1 OR f.rowid IN (176, 177, 198, 199) ORDER BY f.rowid")) != 0 ||
        db.execute(QStringLiteral("DETACH DATABASE catalog")) != 0)
        return db.lastError().message;
    return {};
}

} // namespace crash
