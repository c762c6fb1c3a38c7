/*
 * Lists the units of a collection, checks the card templates they need and prints their cards in
 * two columns. ROZCardPrintList gives the list that the other two functions take;
 * CheckROZTemplates is meant to run before the printer is opened. PrintROZCards leaves the surface
 * open, so the caller still has to call finish() on it.
 */
#include "ROZCardPrintout.h"

#include "PrintSurface.h"
#include "PrintingModule.h"
#include "store/Database.h"
#include "store/Statement.h"

namespace zorv::print {

QList<ROZPrintUnit> ROZCardPrintList(store::Database &player) {
    QList<ROZPrintUnit> units;
    store::Statement st =
        player.prepare(QStringLiteral("SELECT rowid, SetID, SetIndex, IsAxis FROM UnitsTable ORDER BY SetID ASC, "
                                      "SetIndex ASC"));
    while (st.next())
        units.append({st.integer(0), st.boolean(3)});
    return units;
}

cards::ROZCardProblem CheckROZTemplates(const QList<ROZPrintUnit> &units, cards::ROZTemplates &templates) {
    // Only sides that occur are asked for, so a problem with the Axis template does not stop a
    // purely Allied list.
    bool sideSeen[2] = {false, false};
    for (const ROZPrintUnit &u : units)
        sideSeen[u.isAxis ? 1 : 0] = true;
    for (const bool axis : {false, true})
        if (sideSeen[axis ? 1 : 0])
            if (const auto problem = templates.side(axis).problem; problem != cards::ROZCardProblem::None)
                return problem;
    return cards::ROZCardProblem::None;
}

int PrintROZCards(store::Database &player, const QList<ROZPrintUnit> &units, cards::ROZTemplates &templates,
                  PrintSurface &surface) {
    tRect &rect = surface.rect();
    QPainter &painter = surface.painter();
    int y = rect.VScale(10);
    bool right = false;
    int printed = 0;
    for (const ROZPrintUnit &u : units) {
        const QImage card = cards::GenerateROZStatCard(player, u.rowid, templates, {});
        // Skipped before right is toggled, so a missing unit leaves no gap in the row.
        if (card.isNull())
            continue; // the unit went away meanwhile
        y = PrintingModule::DoPrintROZPicture(y, painter, rect, right, card);
        right = !right;
        ++printed;
    }
    PrintingModule::EndLinePrint(rect, painter);
    return printed;
}

} // namespace zorv::print
