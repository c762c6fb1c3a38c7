/*
 * Shows the drawn tab strip to assistive tools as a list with one child per tab, although the tabs
 * are not widgets. The list interface makes the child interfaces, registers them with Qt and keeps
 * their ids by tab index. A child holds only the strip and its index and reads caption, place and
 * state from the strip on each call, so nothing has to be kept in step. A press goes back through
 * the strip's activateTab.
 */
#include "MilTabAccessible.h"

#include "MilTab.h"

namespace zorv::gui {

MilTabAccessible::MilTabAccessible(MilTab *strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}

// The tab interfaces have no QObject whose end would make Qt drop them, so they must be
// unregistered here.
MilTabAccessible::~MilTabAccessible() {
    for (const QAccessible::Id id : std::as_const(mTabIds))
        QAccessible::deleteAccessibleInterface(id);
}

MilTab *MilTabAccessible::strip() const {
    return static_cast<MilTab *>(object());
}

int MilTabAccessible::childCount() const {
    return strip()->count();
}

QAccessibleInterface *MilTabAccessible::child(int index) const {
    if (index < 0 || index >= strip()->count())
        return nullptr;
    // Tab interfaces are made on demand and kept, so a screen reader sees the
    // same object for the same tab each time it asks.
    auto it = mTabIds.constFind(index);
    if (it == mTabIds.constEnd())
        it = mTabIds.insert(index, QAccessible::registerAccessibleInterface(new MilTabPageAccessible(strip(), index)));
    return QAccessible::accessibleInterface(*it);
}

// Finds only tabs that child() has already made; for any other interface the answer is -1.
int MilTabAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (!child)
        return -1;
    for (auto it = mTabIds.constBegin(); it != mTabIds.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *MilTabAccessible::childAt(int x, int y) const {
    const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
    const int s = strip()->spacing();
    // Where two tabs overlap, the one with the lower index is returned.
    for (int i = 0; i < strip()->count(); ++i) {
        if (strip()->tab(i).GotClicked(local.x(), local.y(), s))
            return child(i);
    }
    return nullptr;
}

QAccessibleInterface *MilTabAccessible::focusChild() const {
    // With no tabs the selected index is still 0, and child() turns that into null.
    return strip()->hasFocus() ? child(strip()->GetSelected()) : nullptr;
}

bool MilTabPageAccessible::isValid() const {
    // The QPointer turns null when the strip is destroyed, so an interface that outlives it
    // reports itself invalid.
    return mStrip && mIndex < mStrip->count();
}

QWindow *MilTabPageAccessible::window() const {
    QAccessibleInterface *p = parent();
    return p ? p->window() : nullptr;
}

QAccessibleInterface *MilTabPageAccessible::parent() const {
    return mStrip ? QAccessible::queryAccessibleInterface(mStrip.data()) : nullptr;
}

QString MilTabPageAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    return mStrip->tab(mIndex).title();
}

QRect MilTabPageAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = mStrip->tabRect(mIndex);
    return QRect(mStrip->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State MilTabPageAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    const bool selected = mStrip->GetSelected() == mIndex;
    s.selected = selected;
    // A tab cannot hold keyboard focus itself; the selected one stands for the focused strip.
    s.focused = selected && mStrip->hasFocus();
    s.disabled = !mStrip->isEnabled();
    s.invisible = !mStrip->isVisible();
    return s;
}

void *MilTabPageAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the action base lies at another address than the object's start, and a
    // void pointer would lose that shift.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList MilTabPageAccessible::actionNames() const {
    return {pressAction()};
}

void MilTabPageAccessible::doAction(const QString &actionName) {
    // This call does not pass through Qt's input events, which a disabled widget ignores, so the
    // enabled state is checked here.
    if (actionName == pressAction() && isValid() && mStrip->isEnabled())
        mStrip->activateTab(mIndex);
}

} // namespace zorv::gui
