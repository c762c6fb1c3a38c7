#pragma once

#include <QImage>

namespace zorv::gui {

class PlayerDBWindow;
class PrintJobStarter;

// The stat cards of a main window: one card shown in a window, all cards printed.
namespace ROZCards {

// The card of a unit from the templates in the data folder's extras; a
// template problem is told to the user. A null image when there is no card.
QImage GenerateROZStatCard(PlayerDBWindow &window, qint64 unitRowId);

// The wait cursor, the card of the unit, and its window (a beep without a card).
void ShowROZStatCard(PlayerDBWindow &window, qint64 unitRowId);

// Prints every card of the collection (the job of the stat cards print mode):
// page setup when needed, the print dialog, the cards two per row by set, the
// footer. No units: a beep. A missing template: its message once, no printout.
void DoPrintOutROZCards(PlayerDBWindow &window, PrintJobStarter &printing);

} // namespace ROZCards

} // namespace zorv::gui
