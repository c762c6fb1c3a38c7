#pragma once

#include "cards/ROZCard.h"

#include <QList>

namespace zorv::store {
class Database;
}

namespace zorv::print {

class PrintSurface;

// A unit whose card is printed, in set order.
struct ROZPrintUnit {
    qint64 rowid = 0;
    bool isAxis = false;
};

// Every unit of the collection by set and number in the set.
QList<ROZPrintUnit> ROZCardPrintList(store::Database &player);

// The first template problem among the sides the units need, so a job can stop
// with one message before it opens the printer.
cards::ROZCardProblem CheckROZTemplates(const QList<ROZPrintUnit> &units, cards::ROZTemplates &templates);

// Prints the cards two per row, starting left, and the footer of the last page.
// Each card is rendered, drawn and released before the next, so the printout
// holds one card at a time. Returns the number of cards printed.
int PrintROZCards(store::Database &player, const QList<ROZPrintUnit> &units, cards::ROZTemplates &templates,
                  PrintSurface &surface);

} // namespace zorv::print
