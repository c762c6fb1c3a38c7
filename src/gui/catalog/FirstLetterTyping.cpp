/*
 * Moves a list's selection to the row matching a typed character. It scans column 0 from the top
 * at each key, so typing the same letter again finds the same row.
 */
#include "FirstLetterTyping.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace zorv::gui {

bool SelectByFirstLetter(QAbstractItemView *list, const QKeyEvent *event) {
    const QString typed = event->text();
    // Shortcuts such as Ctrl+C and keys such as Backspace, whose text is not printable, leave
    // before the selection is touched.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || typed.isEmpty() || !typed.at(0).isPrint() ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QAbstractItemModel *model = list->model();
    list->clearSelection();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString().startsWith(typed.at(0), Qt::CaseInsensitive)) {
            list->setCurrentIndex(index);
            list->scrollTo(index);
            return true;
        }
    }
    // No row starts so: the key goes on, unless the list is empty.
    return model->rowCount() == 0;
}

} // namespace zorv::gui
