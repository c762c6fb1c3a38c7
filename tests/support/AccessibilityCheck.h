#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

// Every control a user can reach by keyboard or mouse must be named for a
// screen reader, by its own text, a buddy label or an accessible name. Returns
// the object names of those that are not.
inline QStringList unnamedControls(QWidget *root) {
    QStringList missing;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool interactive = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        // Qt's own parts (the table's corner button, scroll bars' innards) name themselves or are decoration.
        if (!interactive || qobject_cast<QStackedWidget *>(w) || w->objectName().startsWith("qt_") ||
            w->inherits("QTableCornerButton"))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            missing << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName());
    }
    return missing;
}

// Does what a screen reader's "toggle" does to a check box or radio button.
// False when the control offers no toggle action.
inline bool screenReaderToggle(QWidget *button) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}
