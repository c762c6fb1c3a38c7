#pragma once

#include "TabObjects.h"

#include <QList>
#include <QWidget>

#include <functional>

class QShortcut;

namespace zorv::gui {

// The drawn tab strip of the program's windows. Tabs overlap: their left edges
// lie `spacing` apart (160 unless set) while each tab is 200 wide, and the
// selected tab is drawn over its neighbours.
//
// A click on a tab that is not selected selects it, calls the flip player and
// raises TabSelected; so do the keyboard (Left/Right while focused, Ctrl+Tab and
// Ctrl+Shift+Tab anywhere in the window) and the accessibility press action.
// SelectTab changes the selection silently, for the owner's own use.
class MilTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultSpacing = 160;
    static constexpr int Gap = 20; // room Resize leaves between tabs

    explicit MilTab(QWidget *parent = nullptr);

    void AddTab(const QString &caption);
    // Ignored for an index outside the tabs; raises nothing, plays nothing.
    void SelectTab(int index);
    void SelectFirstItem() { SelectTab(0); }
    int GetSelected() const { return mSelectedTab; }
    void SetWidth(int spacing);
    // Spreads the tabs over the strip's width, at most the default spacing apart.
    void Resize();

    int count() const { return int(mTabs.size()); }
    const TabObjects &tab(int index) const { return mTabs.at(index); }
    // The spacing in use: the set one, or the default while none is set.
    int spacing() const { return mRenderWidth > 0 ? mRenderWidth : DefaultSpacing; }
    QRect tabRect(int index) const;

    // Called where a user's change of tab plays the page flip sound.
    void setFlipPlayer(std::function<void()> player) { mFlipPlayer = std::move(player); }

    // Ctrl+Tab and Ctrl+Shift+Tab work anywhere in the strip's window (on by
    // default). A window showing two strips at once keeps them on for one only.
    void setWindowShortcutsEnabled(bool on);

    // Selects a tab the way a user does: only when it is a valid tab that is not
    // selected yet, then plays the flip and raises TabSelected. True on a change.
    bool activateTab(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void TabSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int tabAt(int x, int y) const;
    void step(int delta, bool wrap);
    void notifySelection();

    QList<TabObjects> mTabs;
    int mSelectedTab = 0;
    int mRenderWidth = 0;
    std::function<void()> mFlipPlayer;
    QShortcut *mNextShortcut;
    QShortcut *mPreviousShortcut;
};

} // namespace zorv::gui
