#pragma once

// Small player databases for the army list tests: units with chosen costs,
// years and pieces, written straight into a new player database, and the
// formation tables of a catalog.
#include "fixtures/FixtureDb.h"

#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace armylist {

struct Unit {
    qint64 figureId;
    const char *name;
    qint64 armyId;
    int cost, year, pieces;
    bool axis = true, neutral = false;
    int setBase = 1;
};

// Adds one owned unit; returns its rowid (0 on failure). Units of the same
// set sort by setBase.
inline qint64 addUnit(zorv::store::Database &db, const Unit &u) {
    namespace K = zorv::KelvoPictureStuff;
    zorv::store::Statement st = db.prepare(QStringLiteral(
        "INSERT INTO UnitsTable (FigureID, IsAxis, Name, Cost, Year, Pieces, Availability, FigurePicture, ArmyID, "
        "ArmyNameLong, ArmyNameShort, ArmyPicture, ArmyPicMask, SetID, SetName, SetBase, SetIndex, SetNumber, TypeID, "
        "UnitType, IsForSale, ArmySortField, Ranking, IsNeutral) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9, ?9, "
        "?10, ?11, 1, ?12, ?13, 60, 1, 1, ?14, 0, ?15, 0, ?16)"));
    st.bind(1, u.figureId)
        .bind(2, u.axis)
        .bind(3, K::StringToB64(QString::fromLatin1(u.name)))
        .bind(4, u.cost)
        .bind(5, u.year)
        .bind(6, u.pieces)
        .bind(7, QString())
        .bind(8, u.armyId)
        .bind(9, K::StringToB64(QStringLiteral("Army %1").arg(u.armyId)))
        .bind(10, QString())
        .bind(11, QString())
        .bind(12, K::StringToB64(QStringLiteral("Base Set")))
        .bind(13, u.setBase)
        .bind(14, K::StringToB64(QStringLiteral("Tank")))
        .bind(15, QStringLiteral("A%1").arg(u.armyId))
        .bind(16, u.neutral);
    return st.exec() == 0 ? db.lastInsertRowId() : 0;
}

// The formation tables of the catalog with rows: formations (id, nationality,
// name, cost, side, year) and lines (formation, figure, amount).
struct FormationRow {
    qint64 id;
    const char *nationality, *name;
    int cost, side, year;
};
struct LineRow {
    qint64 formation, figure;
    int amount;
};

inline bool addFormations(zorv::store::Database &catalog, const QList<FormationRow> &formations,
                          const QList<LineRow> &lines) {
    namespace K = zorv::KelvoPictureStuff;
    if (!catalog.tableExists(QStringLiteral("FormationsTable")))
        for (const QString &sql : zorv::store::CatalogSchema::formationTableStatements())
            if (catalog.execute(sql) != 0)
                return false;
    zorv::store::Statement f = catalog.prepare(
        QStringLiteral("INSERT INTO FormationsTable (rowid, Nationality, Name, Cost, FlavorText, Side, year) VALUES "
                       "(?1, ?2, ?3, ?4, NULL, ?5, ?6)"));
    for (const FormationRow &r : formations) {
        f.bind(1, r.id)
            .bind(2, K::StringToB64(QString::fromLatin1(r.nationality)))
            .bind(3, K::StringToB64(QString::fromLatin1(r.name)))
            .bind(4, r.cost)
            .bind(5, r.side)
            .bind(6, r.year);
        if (f.exec() != 0)
            return false;
        f.reset();
    }
    zorv::store::Statement l =
        catalog.prepare(QStringLiteral("INSERT INTO FormationLineTable (FormationID, FigureID, Amount) VALUES (?1, "
                                       "?2, ?3)"));
    for (const LineRow &r : lines) {
        l.bind(1, r.formation).bind(2, r.figure).bind(3, r.amount);
        if (l.exec() != 0)
            return false;
        l.reset();
    }
    return true;
}

inline qint64 scalar(zorv::store::Database &db, const QString &sql) {
    zorv::store::Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

} // namespace armylist
