#pragma once

class QAbstractItemView;
class QKeyEvent;

namespace zorv::gui {

// Typing in an ability list. The arrow keys, Return and keys that type no
// character keep their usual meaning (false: the key goes on). Any other key
// deselects every row, then selects the first row whose text starts with the
// typed character (letters without regard to case) and scrolls to it; the key
// is consumed (true) unless no row starts so. On an empty list every such key
// is consumed.
bool SelectByFirstLetter(QAbstractItemView *list, const QKeyEvent *event);

} // namespace zorv::gui
