#pragma once

#include <QAccessible>
#include <QHash>
#include <QStringList>
#include <QWidget>

// The names a screen reader hears more than once among what a window shows at
// one time: every visible widget with a name (controls, value displays and
// captions alike). Pages of a stack that are not shown do not count; Qt's own
// parts (scroll bars' innards, a view's viewport) are left out. Returns each
// repeated name once.
inline QStringList repeatedShownNames(QWidget *window) {
    QHash<QString, int> seen;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("qt_")) || w->inherits("QScrollBar") ||
            w->inherits("QHeaderView"))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (!name.isEmpty())
            ++seen[name];
    }
    QStringList repeated;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > 1)
            repeated << it.key();
    repeated.sort();
    return repeated;
}
