#pragma once

#include "CatalogListModel.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zorv::store {
class Database;
}

// Row tags of the lists of the "Formations" and "Q&A" pages. (The abilities
// use tags::SAList and the unit types tags::TypeList, as on the other pages.)
namespace zorv::tags {
namespace FormationList {
inline constexpr int FormationId = 0, Nationality = 1, Name = 2, Cost = 3, FlavorText = 4, Side = 5, Year = 6;
}
// FormationFigureList and FormationLineList.
namespace FormationFigures {
inline constexpr int FigureId = 1;
}
namespace QAList {
inline constexpr int QAId = 0, Text = 1, SAList = 2, TypeList = 3;
}
} // namespace zorv::tags

// What the rules pages of the catalog editor list: formations with their
// figures, and the rules questions and answers.
namespace zorv::catalog {

// The side a formation is for, as FormationsTable.Side stores it.
enum class FormationSide { Axis = 0, Allies = 1, Neutral = 2 };

struct FormationRow {
    qint64 id = 0;
    QString nationality, name, flavorText; // decoded
    int cost = 0, side = 0, year = 0;
    // "Nationality: Name (Cost)".
    QString label() const;
    QVariant tag(int n) const;
};

// A catalog figure offered for a formation.
struct FormationFigureRow {
    qint64 figureId = 0;
    QString name; // decoded
    QString label() const { return name; }
    QVariant tag(int n) const;
};

struct QARow {
    qint64 id = 0;
    QString header, text;     // decoded
    QString saList, typeList; // id list texts, as stored
    QString label() const { return header; }
    QVariant tag(int n) const;
};

using FormationListModel = CatalogListModel<FormationRow>;
using FormationFigureListModel = CatalogListModel<FormationFigureRow>;
using QAListModel = CatalogListModel<QARow>;

namespace RulesLists {

// By the encoded nationality, then the most expensive first. A catalog
// without formation tables has none.
QList<FormationRow> formations(store::Database &catalog);
// The figures of an army, by their encoded names.
QList<FormationFigureRow> armyFigures(store::Database &catalog, qint64 armyId);
// A formation's lines with their figures' names, by the encoded names.
struct FormationLine {
    qint64 figureId = 0;
    QString name;
    int amount = 1;
};
QList<FormationLine> formationLines(store::Database &catalog, qint64 formationId);

// Every Q&A entry by rowid; none when the catalog has no Q&A table.
QList<QARow> qaEntries(store::Database &catalog);

} // namespace RulesLists
} // namespace zorv::catalog
