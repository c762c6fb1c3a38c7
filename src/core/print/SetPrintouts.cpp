/*
 * Prints one stored battle set or formation set onto a PrintSurface. Both printers read the set's
 * header row first and return MissingSet before drawing when there is none; otherwise they start
 * the page, lay out unit lines in pairs, add the optional tactics block and finish with
 * EndLinePrint. The vertical position runs through everything: each drawing call takes y and
 * returns the next one, and UnitColumns holds it while units are drawn. A half-filled row must
 * therefore be closed before anything else uses that position. A set without entries still gets
 * its page start and end line, but returns Stopped.
 */
#include "SetPrintouts.h"

#include "PrintSurface.h"
#include "PrintingModule.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QList>
#include <QPair>

namespace zorv::print {

namespace K = KelvoPictureStuff;
namespace P = PrintingModule;

namespace {

// The part that battle sets and formation sets have in common. readHeader fills it by position, so
// the field order here must match the braces there.
struct Header {
    bool isAxis = false;
    QString name;
    int value = 0, year = 0;
    QString tactics;
};

// Works for either set table because both have these five columns. The table name goes straight
// into the SQL text, so callers pass fixed literals. An id without a row gives nullopt, which both
// the existence checks and the printers take as a missing set.
std::optional<Header> readHeader(store::Database &db, const QString &table, qint64 id) {
    store::Statement st =
        db.prepare(QStringLiteral("SELECT IsAxis, Name, ArmyValue, ArmyYear, Tactics FROM %1 WHERE rowid=").arg(table) +
                   QString::number(id));
    if (!st.next())
        return std::nullopt;
    return Header{st.boolean(0), K::B64ToString(st.text(1)), st.toInt(2), st.toInt(3), K::B64ToString(st.text(4))};
}

QImage logoOf(const QString &picture, const QString &mask) {
    return K::FixAndFilterArmyLogo(K::StringToPicture(picture), K::StringToPicture(mask));
}

// Lays out unit lines two per row and remembers the column.
class UnitColumns {
public:
    // y is where the first row starts, normally the value DrawPageStart returned.
    UnitColumns(PrintSurface &surface, int y) : m_surface(surface), y(y) {}

    void draw(const QString &name, const QString &setText, const QString &typeText, int count, const QImage &logo,
              const QImage &picture) {
        // The side is passed in and flipped afterwards, so calls alternate left, right, left. With
        // three units the third sits alone on the left and m_right stays true until closeRow.
        y = P::DrawUnitLine(m_surface.rect(), y, m_right, m_surface.painter(), name, setText, typeText, count, logo,
                            picture);
        m_right = !m_right;
    }
    // Ends a half-filled row, so what follows starts on a row of its own.
    void closeRow() {
        // True here means only the left half was drawn, so the row's 40 scaled units are still to
        // be added. After an even number of units nothing is added, which makes repeated calls
        // harmless.
        if (m_right)
            y += m_surface.rect().VScale(40);
        m_right = false;
    }

private:
    PrintSurface &m_surface;
    bool m_right = false;

public:
    // Public because titles, notes and headings between units move it too. Call closeRow before
    // reading or changing it from outside.
    int y;
};

// Draws one unit of the player's collection. Returns false and draws nothing when the row is gone,
// leaving the caller to decide whether to report it.
bool drawOwnedUnit(store::Database &player, qint64 unitId, int count, UnitColumns &columns) {
    store::Statement st = player.prepare(
        QStringLiteral("SELECT Name, SetName, SetBase, SetIndex, UnitType, ArmyPicture, FigurePicture, ArmyPicMask "
                       "FROM UnitsTable WHERE rowid=") +
        QString::number(unitId));
    if (!st.next())
        return false;
    // Set name, then base and index: "Alpha", 3 and 40 give "Alpha 3/40".
    const QString setText = K::B64ToString(st.text(1)) + QLatin1Char(' ') + QString::number(st.integer(2)) +
                            QLatin1Char('/') + QString::number(st.integer(3));
    columns.draw(K::B64ToString(st.text(0)), setText, K::B64ToString(st.text(4)), count, logoOf(st.text(5), st.text(7)),
                 K::StringToPicture(st.text(6)));
    return true;
}

// Returns y unchanged when tactics are switched off, so callers can chain it without checking the
// option.
int printTactics(PrintSurface &surface, int y, const Header &header, const SetPrintOptions &options) {
    if (options.tactics)
        y = P::PrintTacticsBlock(surface.rect(), y, surface.painter(), header.tactics);
    return y;
}

} // namespace

// Uses the same lookup as PrintBattleSet, so the check and the print agree on what counts as
// missing.
bool BattleSetExists(store::Database &player, qint64 setId) {
    return readHeader(player, QStringLiteral("BattleSetsTable"), setId).has_value();
}

bool FormationSetExists(store::Database &player, qint64 setId) {
    return readHeader(player, QStringLiteral("FormationSetsTable"), setId).has_value();
}

PrintOutcome PrintBattleSet(store::Database &player, qint64 setId, const SetPrintOptions &options,
                            PrintSurface &surface) {
    const auto header = readHeader(player, QStringLiteral("BattleSetsTable"), setId);
    if (!header)
        return PrintOutcome::MissingSet;
    tRect &rect = surface.rect();
    QPainter &p = surface.painter();
    UnitColumns columns(surface, P::DrawPageStart(rect, p, header->isAxis, header->name, header->value, header->year));

    // The order first, then each unit with its pictures, so only one line's
    // pictures are in memory at a time.
    QList<QPair<qint64, int>> units;
    // The join with UnitsTable supplies the sort by set base and index, and also drops entries
    // whose unit no longer exists. That is why the result of drawOwnedUnit is not checked in the
    // loop below.
    store::Statement order = player.prepare(
        QStringLiteral("SELECT t2.UnitID, t2.Count FROM UnitsTable t1, BattleUnitsTable t2 WHERE t2.BattleSetID=%1 "
                       "AND t1.rowid=t2.UnitID ORDER BY t1.SetBase, t1.SetIndex")
            .arg(setId));
    while (order.next())
        units.append({order.integer(0), order.toInt(1)});
    // Returns before tactics and reports, so a set with no remaining units prints neither,
    // whatever the options say.
    if (units.isEmpty()) {
        P::EndLinePrint(rect, p);
        return PrintOutcome::Stopped;
    }
    for (const auto &[unitId, count] : units)
        drawOwnedUnit(player, unitId, count, columns);
    // With an odd number of units the last row is still open; without this the tactics block would
    // start beside the last unit instead of below it.
    columns.closeRow();

    int y = printTactics(surface, columns.y, *header, options);
    if (options.reports) {
        store::Statement reports = player.prepare(
            QStringLiteral("SELECT PlayDate, Opponent, Comment FROM BattleSetsComments WHERE BattleSetID=") +
            QString::number(setId) + QStringLiteral(" ") + QStringLiteral("ORDER BY PlayDate ASC "));
        // The heading is drawn just before the first report and receives that report's comment;
        // with no reports there is no heading either.
        bool first = true;
        while (reports.next()) {
            if (first)
                y = P::DrawPostReportHeader(rect, y, p, K::B64ToString(reports.text(2)));
            first = false;
            y = P::PrintPostReport(rect, y, p, reports.text(0), K::B64ToString(reports.text(1)),
                                   K::B64ToString(reports.text(2)));
        }
    }
    P::EndLinePrint(rect, p);
    return PrintOutcome::Printed;
}

// Formations come from the catalog, single units from the player's collection. Anything that can't
// be found becomes a line on the page and, when notes is not null, an entry in that list, and
// printing goes on.
PrintOutcome PrintFormationSet(store::Database &player, store::Database &catalog, qint64 setId,
                               const SetPrintOptions &options, PrintSurface &surface, QStringList *notes) {
    const auto header = readHeader(player, QStringLiteral("FormationSetsTable"), setId);
    if (!header)
        return PrintOutcome::MissingSet;
    tRect &rect = surface.rect();
    QPainter &p = surface.painter();
    UnitColumns columns(surface, P::DrawPageStart(rect, p, header->isAxis, header->name, header->value, header->year));

    struct Entry {
        qint64 unitId, formationId;
        bool isFormation;
        int count;
    };
    QList<Entry> entries;
    // Descending order puts formations before single units. The single-unit heading relies on
    // this, as it is drawn once and everything after it belongs under it.
    store::Statement st = player.prepare(
        QStringLiteral(
            "SELECT UnitID, FormationID, IsFormation, Count FROM FormationUnitsTable WHERE FormationSetID=") +
        QString::number(setId) + QStringLiteral(" ORDER BY IsFormation DESC"));
    while (st.next())
        entries.append({st.integer(0), st.integer(1), st.boolean(2), st.toInt(3)});
    if (entries.isEmpty()) {
        P::EndLinePrint(rect, p);
        return PrintOutcome::Stopped;
    }

    // Both catalog statements are prepared once and bound again for each formation, so each use
    // must end with a reset before the next bind.
    store::Statement formation =
        catalog.prepare(QStringLiteral("SELECT Nationality, Name FROM FormationsTable WHERE rowid=?1"));
    store::Statement lines = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t3.SetName, t1.ItemTypeIndex, t3.SetCount, t4.TypeName, t2.ArmyPicture, "
        "t2.ArmyPicMask, t1.FigurePicture, t5.Amount FROM FormationLineTable t5, FigureTable t1, ArmyTable t2, "
        "SetTable t3, TypeTable t4 WHERE t5.FormationID=?1 AND t1.rowid=t5.FigureID AND t2.rowid=t1.ArmyID AND "
        "t3.rowid=t1.SetID AND t4.rowid=t1.TypeID ORDER BY t5.rowid"));
    // Closes the row first, so the note gets a line of its own and the next unit starts on the
    // left again.
    auto note = [&](const QString &text) {
        columns.closeRow();
        columns.y = P::DrawNoteLine(rect, columns.y, p, text);
        if (notes)
            *notes << text;
    };
    bool singlesStarted = false;
    for (const Entry &e : entries) {
        if (e.isFormation) {
            columns.closeRow();
            formation.bind(1, e.formationId);
            if (!formation.next()) {
                formation.reset();
                note(QStringLiteral("Formation %1 is no longer in the catalog.").arg(e.formationId));
                continue;
            }
            const QString title =
                K::B64ToString(formation.text(0)) + QLatin1Char(' ') + K::B64ToString(formation.text(1));
            // The title has already been built from the row's columns, so the statement can be
            // released here.
            formation.reset();
            columns.y = P::DrawPrintFormationStart(rect, columns.y, p, title);
            lines.bind(1, e.formationId);
            // Stays false when the formation has no lines or none of them finds its figure, army,
            // set and type through the joins. The title is then followed by a note instead of
            // units.
            bool any = false;
            while (lines.next()) {
                any = true;
                const QString setText = K::B64ToString(lines.text(1)) + QLatin1Char(' ') +
                                        QString::number(lines.integer(2)) + QLatin1Char('/') +
                                        QString::number(lines.integer(3));
                columns.draw(K::B64ToString(lines.text(0)), setText, K::B64ToString(lines.text(4)), lines.toInt(8),
                             logoOf(lines.text(5), lines.text(6)), K::StringToPicture(lines.text(7)));
            }
            lines.reset();
            if (!any)
                note(QStringLiteral("The figures of %1 are no longer in the catalog.").arg(title));
            continue;
        }
        // Runs at the first single unit only, so a set made up of formations alone gets no such
        // heading.
        if (!singlesStarted) {
            singlesStarted = true;
            columns.closeRow();
            // Room for the heading and the first unit line 60 points below it (margin 50).
            columns.y = P::BreakPageIfNeeded(rect, p, columns.y, 50 + 60, rect.VScale(10));
            p.setPen(Qt::black);
            p.setFont(P::CourierFont(rect.HScale(12), true));
            p.drawText(QPoint(rect.HScale(30), columns.y + rect.VScale(40)), QStringLiteral("Single bought units"));
            // The heading's baseline is 40 below the old position and the units start at 60,
            // matching the 60 reserved in the page-break check.
            columns.y += rect.VScale(60);
        }
        // Entries were read without joining UnitsTable, so a unit that has left the collection
        // shows up here and is noted by its id.
        if (!drawOwnedUnit(player, e.unitId, e.count, columns))
            note(QStringLiteral("Unit %1 is no longer in the collection.").arg(e.unitId));
    }
    columns.closeRow();
    printTactics(surface, columns.y, *header, options);
    P::EndLinePrint(rect, p);
    return PrintOutcome::Printed;
}

} // namespace zorv::print
