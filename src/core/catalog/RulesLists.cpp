/*
 * Reads formations, their figures and the Q&A entries from the catalog into plain row structs, and
 * gives the rows their labels and tags. Each query decodes names and texts as it fills a row, so
 * the rest of the program works with readable text. Sorting is done by the database on the encoded
 * text, so the order need not be alphabetical for the reader.
 */
#include "RulesLists.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

namespace zorv::catalog {

namespace K = KelvoPictureStuff;

QString FormationRow::label() const {
    // For example "Poland: Cavalry (25)".
    return nationality + QStringLiteral(": ") + name + QStringLiteral(" (") + QString::number(cost) + u')';
}

// The numbers come from tags::FormationList; any other number gives an empty variant.
QVariant FormationRow::tag(int n) const {
    switch (n) {
    case tags::FormationList::FormationId: return id;
    case tags::FormationList::Nationality: return nationality;
    case tags::FormationList::Name: return name;
    case tags::FormationList::Cost: return cost;
    case tags::FormationList::FlavorText: return flavorText;
    case tags::FormationList::Side: return side;
    case tags::FormationList::Year: return year;
    default: return {};
    }
}

QVariant FormationFigureRow::tag(int n) const {
    return n == tags::FormationFigures::FigureId ? QVariant(figureId) : QVariant();
}

QVariant QARow::tag(int n) const {
    // The header has no tag of its own; it is reached through label().
    switch (n) {
    case tags::QAList::QAId: return id;
    case tags::QAList::Text: return text;
    case tags::QAList::SAList: return saList;
    case tags::QAList::TypeList: return typeList;
    default: return {};
    }
}

namespace RulesLists {

QList<FormationRow> formations(store::Database &catalog) {
    QList<FormationRow> rows;
    store::Statement st = catalog.prepare(QStringLiteral(
        "SELECT rowid, Nationality, Name, Cost, FlavorText, Side, year FROM FormationsTable ORDER BY Nationality, "
        "Cost DESC"));
    // The indexes below follow the column order of the SELECT, so a column added in the middle
    // shifts those after it. The loop also ends when the statement cannot run, which gives an
    // empty list.
    while (st.next()) {
        FormationRow r;
        r.id = st.integer(0);
        r.nationality = K::B64ToString(st.text(1));
        r.name = K::B64ToString(st.text(2));
        r.cost = st.toInt(3);
        r.flavorText = K::B64ToString(st.text(4));
        r.side = st.toInt(5);
        r.year = st.toInt(6);
        rows.append(std::move(r));
    }
    return rows;
}

QList<FormationFigureRow> armyFigures(store::Database &catalog, qint64 armyId) {
    QList<FormationFigureRow> rows;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT FigureName, rowid FROM FigureTable WHERE ArmyID=?1 ORDER BY FigureName"));
    st.bind(1, armyId);
    // The SELECT has the name first but the struct has the id first, so column 1 is read before
    // column 0.
    while (st.next())
        rows.append({st.integer(1), K::B64ToString(st.text(0))});
    return rows;
}

QList<FormationLine> formationLines(store::Database &catalog, qint64 formationId) {
    QList<FormationLine> lines;
    // The join keeps only lines whose FigureID still has a row in FigureTable; a line without its
    // figure is not listed.
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT t2.FigureName, t1.FigureID, t1.Amount FROM FormationLineTable t1, FigureTable t2 WHERE "
                       "t1.FormationID=?1 AND t2.rowid=t1.FigureID ORDER BY t2.FigureName"));
    st.bind(1, formationId);
    while (st.next())
        lines.append({st.integer(1), K::B64ToString(st.text(0)), st.toInt(2)});
    return lines;
}

QList<QARow> qaEntries(store::Database &catalog) {
    QList<QARow> rows;
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT HeaderText, QAText, rowid, SAList, TypeList FROM QATable Order By rowid"));
    // The values are in QARow's order, not the SELECT's: rowid is column 2 but comes first. The
    // two id lists are plain text such as /3/17/ and are passed on undecoded.
    while (st.next())
        rows.append({st.integer(2), K::B64ToString(st.text(0)), K::B64ToString(st.text(1)), st.text(3), st.text(4)});
    return rows;
}

} // namespace RulesLists
} // namespace zorv::catalog
