/*
 * Builds a player database from an existing catalog, which is opened read-only. The figures are
 * first read into memory, joined with their army, set and type, and then copied into unit rows
 * that carry those details themselves. Battle sets refer to the units by id, so the units are
 * written before them, and scenarios stand alone. All rows go in under one transaction, and the
 * first error message is returned in place of the empty string that means success.
 */
#include "SamplePlayer.h"

#include "app/Version.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QList>

using namespace zorv;
using namespace zorv::store;
namespace K = zorv::KelvoPictureStuff;

namespace sample {

namespace {

// One row of the query in readFigures. It is filled by position, so the fields must keep the order
// of the selected columns. The names and pictures stay encoded as the catalog stores them.
struct CatalogFigure {
    qint64 id, armyId, setId, typeId;
    QString name, armyName, armyShort, armyPicture, armyMask, setName, typeName, picture;
    int cost, year, availability, setBase, setCount, setNumber;
    bool axis, neutral;
};

// The inner joins leave out a figure whose army, set or type is missing. Sorting by rowid keeps
// the order stable, so the same catalog leads to the same units.
QList<CatalogFigure> readFigures(Database &catalog) {
    QList<CatalogFigure> out;
    Statement st = catalog.prepare(
        "SELECT f.rowid, f.ArmyID, f.SetID, f.TypeID, f.FigureName, a.ArmyName, a.ArmyShortName, a.ArmyPicture, "
        "a.ArmyPicMask, s.SetName, t.TypeName, f.FigurePicture, f.FigureCost, f.HistoryYear, f.Availability, "
        "f.ItemTypeIndex, s.SetCount, s.SetNumber, a.IsAxis, a.IsNeutral FROM FigureTable f "
        "JOIN ArmyTable a ON a.rowid = f.ArmyID JOIN SetTable s ON s.rowid = f.SetID "
        "JOIN TypeTable t ON t.rowid = f.TypeID ORDER BY f.rowid");
    while (st.next()) {
        out.append({st.integer(0), st.integer(1), st.integer(2), st.integer(3),  st.text(4),
                    st.text(5),    st.text(6),    st.text(7),    st.text(8),     st.text(9),
                    st.text(10),   st.text(11),   st.toInt(12),  st.toInt(13),   st.toInt(14),
                    st.toInt(15),  st.toInt(16),  st.toInt(17),  st.boolean(18), st.boolean(19)});
    }
    return out;
}

} // namespace

QString writeSamplePlayer(const QString &file, const QString &catalogFile, const PlayerOptions &options) {
    Database catalog;
    if (!catalog.open(catalogFile, Database::OpenMode::ReadOnly))
        return catalog.lastError().message;
    const QList<CatalogFigure> figures = readFigures(catalog);
    // Checked before the player file is created, and needed because the unit loop takes a
    // remainder by the number of figures.
    if (figures.isEmpty())
        return QStringLiteral("The catalog has no figures");

    DbError err;
    if (!PlayerSchema::DoNewPlayerDataBase(file, &err))
        return err.message;
    Database db;
    if (!db.open(file))
        return db.lastError().message;
    Transaction tx(db);
    // Runs st and returns its error message, or an empty string on success. It does not reset the
    // statement, so the loops below do that themselves before they bind the next row.
    auto failed = [&](Statement &st) { return st.exec() != 0 ? st.error().message : QString(); };

    // No columns are named here or for the battle tables, so the values must match the tables'
    // column order and count.
    Statement info = db.prepare("INSERT INTO PlayerInfoTable VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    info.bind(1, K::StringToB64("Sample Player"))
        .bind(2, 30)
        .bind(3, K::StringToB64("player@example.org"))
        .bind(4, K::StringToB64("Nowhere"))
        .bind(5, K::StringToB64("Sample"))
        .bind(6, Version::shortVersion());
    if (QString e = failed(info); !e.isEmpty())
        return e;

    Statement unit = db.prepare(
        "INSERT INTO UnitsTable (FigureID, IsAxis, Name, Cost, Year, Pieces, Availability, FigurePicture, ArmyID, "
        "ArmyNameLong, ArmyNameShort, ArmyPicture, ArmyPicMask, SetID, SetName, SetBase, SetIndex, SetNumber, TypeID, "
        "UnitType, UnitComment, IsForSale, UnitPrice, ArmySortField, Ranking, IsNeutral) VALUES (?1, ?2, ?3, ?4, ?5, "
        "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26)");
    for (int i = 0; i < options.units; ++i) {
        // Starts again at the first figure when more units are wanted than the catalog has: with
        // 240 figures, unit 240 repeats figure 0.
        const CatalogFigure &f = figures[i % figures.size()];
        // Encoded catalog text is passed on as it is, except that ArmySortField gets the decoded
        // short name. SetBase takes the figure's number within its set and SetIndex the size of
        // the set. Every seventh unit has a comment and every eleventh is for sale, both counted
        // from 0, so unit 0 has both and unit 11 only the price.
        unit.bind(1, f.id)
            .bind(2, f.axis)
            .bind(3, K::StringToB64(K::B64ToString(f.name)))
            .bind(4, f.cost)
            .bind(5, f.year)
            .bind(6, 1 + i % 3)
            .bind(7, f.availability)
            .bind(8, f.picture)
            .bind(9, f.armyId)
            .bind(10, f.armyName)
            .bind(11, f.armyShort)
            .bind(12, f.armyPicture)
            .bind(13, f.armyMask)
            .bind(14, f.setId)
            .bind(15, f.setName)
            .bind(16, f.setBase)
            .bind(17, f.setCount)
            .bind(18, f.setNumber)
            .bind(19, f.typeId)
            .bind(20, f.typeName)
            .bind(21, i % 7 == 0 ? K::StringToB64(QStringLiteral("Painted, unit %1").arg(i)) : QString())
            .bind(22, i % 11 == 0)
            .bind(23, i % 11 == 0 ? K::StringToB64("4.50") : QString())
            .bind(24, K::B64ToString(f.armyShort))
            .bind(25, i % 6)
            .bind(26, f.neutral);
        if (QString e = failed(unit); !e.isEmpty())
            return e;
        unit.reset();
    }

    Statement bset = db.prepare("INSERT INTO BattleSetsTable VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Statement bunit = db.prepare("INSERT INTO BattleUnitsTable VALUES (?1, ?2, ?3)");
    for (int b = 0; b < options.battleSets; ++b) {
        bset.bind(1, b % 2 == 0)
            .bind(2, K::StringToB64(QStringLiteral("Battle Group %1").arg(b + 1)))
            .bind(3, 100 * (1 + b % 5))
            .bind(4, 1940 + b % 6)
            .bind(5, QStringLiteral("1,2"))
            .bind(6, K::StringToB64("Hold the centre, flank with armour."));
        if (QString e = failed(bset); !e.isEmpty())
            return e;
        bset.reset();
        // Taken before the member rows are inserted, which would replace it with their own row
        // ids.
        const qint64 setId = db.lastInsertRowId();
        // Up to five units per battle set. The second condition keeps a unit from being listed
        // twice when there are fewer than five, and with no units it skips the body, where the
        // remainder would divide by zero.
        for (int k = 0; k < 5 && k < options.units; ++k) {
            // Relies on unit ids running from 1 to options.units. Sets take consecutive runs that
            // wrap at the end: with 12 units, the third set gets 11, 12, 1, 2 and 3.
            bunit.bind(1, setId).bind(2, qint64(1 + (b * 5 + k) % options.units)).bind(3, 1);
            if (QString e = failed(bunit); !e.isEmpty())
                return e;
            bunit.reset();
        }
    }

    Statement scenario = db.prepare(
        "INSERT INTO ScenarioTable (Campain, OpName, Year, ScenarioDate, Location, Background, Turns, Objective, "
        "AlliedSetup, AxisSetup, AlliedPoints, AxisPoints, AlliedUnitMax, AxisUnitMax, Creator, SetupFirst, "
        "InitiativeFirst, NorthDegrees, AxOpList, AllOpList) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, 200, "
        "200, 10, 10, ?9, 0, 1, 0, 0, 0)");
    for (int s = 0; s < options.scenarios; ++s) {
        // The letter wraps after 26 scenarios, so the 27th is "Operation A" again. The day stays
        // between 1 and 9 because the date text already supplies the leading zero.
        scenario.bind(1, K::StringToB64("Autumn Campaign"))
            .bind(2, K::StringToB64(QStringLiteral("Operation %1").arg(QChar('A' + s % 26))))
            .bind(3, QString::number(1940 + s % 6))
            .bind(4, QStringLiteral("1942-10-0%1").arg(1 + s % 9))
            .bind(5, K::StringToB64("River crossing"))
            .bind(6, K::StringToB64("Both sides race for the bridge."))
            .bind(7, 7)
            .bind(8, K::StringToB64("Hold the bridge at the end of turn 7."))
            .bind(9, K::StringToB64("Sample"));
        if (QString e = failed(scenario); !e.isEmpty())
            return e;
        scenario.reset();
    }
    // The rows count as written only once this succeeds, so its failure is reported like that of
    // an insert.
    if (tx.commit() != 0)
        return db.lastError().message;
    return {};
}

} // namespace sample
