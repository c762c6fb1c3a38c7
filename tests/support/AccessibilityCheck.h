#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QMap>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

// The controls a user can reach by keyboard or mouse. Qt's own parts name
// themselves or are decoration, the open list of a pop-up is read through its
// pop-up, and the sign a line edit shows is read as part of its field (the
// field's description): they are left out.
inline QList<QWidget *> reachableControls(QWidget *root) {
    QList<QWidget *> controls;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool interactive = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        if (!interactive || qobject_cast<QStackedWidget *>(w) || w->objectName().startsWith("qt_") ||
            w->inherits("QTableCornerButton") || w->inherits("QComboBoxListView") || w->inherits("QLineEditIconButton"))
            continue;
        controls << w;
    }
    return controls;
}

// Every control a user can reach by keyboard or mouse must be named for a
// screen reader, by its own text, a buddy label or an accessible name. Returns
// the object names of those that are not.
inline QStringList unnamedControls(QWidget *root) {
    QStringList missing;
    for (QWidget *w : reachableControls(root)) {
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

// Names that more than one control of root reads under, each with the controls
// (object names) that share it. A screen reader user cannot tell them apart.
inline QStringList sharedNames(QWidget *root) {
    QMap<QString, QStringList> byName;
    for (QWidget *w : reachableControls(root)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (!name.isEmpty())
            byName[name] << w->objectName();
    }
    QStringList shared;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            shared << it.key() + ": " + it.value().join(", ");
    return shared;
}
