/*
 * Draws a strip of tabs and keeps one of them selected. Clicks, arrow keys and the window
 * shortcuts all end in activateTab, which selects the tab and then tells the owner through the
 * mFlipPlayer callback and the TabSelected signal. SelectTab called directly changes the selection
 * without telling the owner. Painting, hit testing and the size hint share the same spacing, which
 * Resize derives from the strip's width.
 */
#include "MilTab.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace zorv::gui {

MilTab::MilTab(QWidget *parent)
    : QWidget(parent), mNextShortcut(new QShortcut(this)), mPreviousShortcut(new QShortcut(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Switching pages from anywhere in the window, as in other tabbed windows.
    mNextShortcut->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    mNextShortcut->setContext(Qt::WindowShortcut);
    connect(mNextShortcut, &QShortcut::activated, this, [this] { step(+1, true); });
    // Qt commonly reports Shift+Tab as Key_Backtab, so both forms are registered.
    mPreviousShortcut->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    mPreviousShortcut->setContext(Qt::WindowShortcut);
    connect(mPreviousShortcut, &QShortcut::activated, this, [this] { step(-1, true); });
}

// Two strips with these shortcuts enabled in one window would make the keys ambiguous, and Qt then
// activates neither. Clicks and arrow keys work either way.
void MilTab::setWindowShortcutsEnabled(bool on) {
    mNextShortcut->setEnabled(on);
    mPreviousShortcut->setEnabled(on);
}

void MilTab::AddTab(const QString &caption) {
    // The ID is the count before the append, so it equals the tab's position; SelectTab and tabAt
    // rely on that.
    mTabs.append(TabObjects(caption, int(mTabs.size())));
    // The first tab starts selected, so the strip never shows no page at all.
    if (mTabs.size() == 1)
        mTabs.first().Selected(true);
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void MilTab::SelectTab(int index) {
    // An index out of range leaves the present selection as it is.
    if (index < 0 || index >= mTabs.size())
        return;
    for (TabObjects &t : mTabs)
        t.Selected(t.GetID() == index);
    mSelectedTab = index;
    update();
    notifySelection();
}

void MilTab::SetWidth(int spacing) {
    mRenderWidth = spacing;
    updateGeometry();
    update();
}

void MilTab::Resize() {
    // With no tabs there is nothing to spread (and nothing to divide by).
    if (mTabs.isEmpty())
        return;
    const int n = int(mTabs.size());
    // The gaps between the tabs are taken off first and the rest is shared evenly.
    const int spread = (width() - Gap * (n - 1)) / n;
    // A strip too narrow for its tabs still keeps them apart by a pixel.
    SetWidth(std::clamp(spread, 1, DefaultSpacing));
}

QRect MilTab::tabRect(int index) const {
    return QRect(index * spacing(), TabObjects::Top, TabObjects::Width, TabObjects::Height);
}

bool MilTab::activateTab(int index) {
    // Choosing the tab already selected returns false and notifies no one.
    if (index < 0 || index >= mTabs.size() || index == mSelectedTab)
        return false;
    // Selects first, so the callback and the slots already find the new tab selected.
    SelectTab(index);
    if (mFlipPlayer)
        mFlipPlayer();
    emit TabSelected(index);
    return true;
}

QSize MilTab::sizeHint() const {
    // An empty strip asks for the room of one tab. Three tabs need two spacings and one full
    // width.
    const int n = std::max(1, count());
    return QSize((n - 1) * spacing() + TabObjects::Width, TabObjects::Top + TabObjects::Height + 4);
}

QSize MilTab::minimumSizeHint() const {
    return QSize(TabObjects::Width, TabObjects::Top + TabObjects::Height);
}

void MilTab::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x656565));
    if (mTabs.isEmpty())
        return;
    const int s = spacing();
    // A disabled strip is drawn faded, so it is plain that the tabs cannot be used.
    if (!isEnabled())
        p.setOpacity(0.45);
    // Goes from right to left, so where tabs overlap the left one lies on top; the selected tab is
    // drawn last, above its neighbours.
    for (int i = int(mTabs.size()) - 1; i >= 0; --i) {
        if (i != mSelectedTab)
            mTabs.at(i).Render(p, i * s);
    }
    if (mSelectedTab < mTabs.size())
        mTabs.at(mSelectedTab).Render(p, mSelectedTab * s);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = tabRect(mSelectedTab).adjusted(44, 4, -44, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

// If several tabs claim the point, the lowest index wins.
int MilTab::tabAt(int x, int y) const {
    const int s = spacing();
    for (const TabObjects &t : mTabs) {
        if (t.GotClicked(x, y, s))
            return t.GetID();
    }
    return -1;
}

void MilTab::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const int hit = tabAt(pos.x(), pos.y());
    if (hit < 0) {
        event->ignore(); // not ours: let the parent have it
        return;
    }
    activateTab(hit);
    event->accept();
}

void MilTab::keyPressEvent(QKeyEvent *event) {
    // Arrow keys of the keypad, and on macOS the ordinary ones, arrive with KeypadModifier.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Left) {
            step(-1, false);
            return;
        }
        if (event->key() == Qt::Key_Right) {
            step(+1, false);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MilTab::step(int delta, bool wrap) {
    if (!isEnabled() || mTabs.isEmpty())
        return;
    const int n = int(mTabs.size());
    int target = mSelectedTab + delta;
    // The remainder of a negative number is negative in C++, so n is added: from tab 0 of 3 a step
    // back gives -1, then 2. Without wrap, activateTab refuses the -1 and the selection stays at
    // the end.
    if (wrap)
        target = (target % n + n) % n;
    activateTab(target);
}

void MilTab::notifySelection() {
    if (!QAccessible::isActive() || mTabs.isEmpty())
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(mSelectedTab);
    QAccessible::updateAccessibility(&selection);
    // A focus event sent without the focus would draw a screen reader away from the widget in use.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(mSelectedTab);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace zorv::gui
