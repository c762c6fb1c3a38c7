#pragma once

#include <QPolygon>
#include <QString>

class QPainter;

namespace zorv::gui {

// One tab of a MilTab strip: a caption on a 200 x 40 trapezoid with rounded upper
// corners, drawn light and underlined when selected.
class TabObjects {
public:
    static constexpr int Width = 200;
    static constexpr int Height = 40;
    static constexpr int Top = 4; // tabs are drawn this far below the strip's top

    TabObjects(const QString &caption, int id);

    void Render(QPainter &surface, int x) const;
    bool IsOn() const { return mState; }
    int GetID() const { return mID; }
    void Selected(bool on) { mState = on; }
    const QString &title() const { return mTitle; }

    // True when (x, y) of the strip falls inside this tab's trapezoid, the tab
    // lying at x = spacing * id.
    bool GotClicked(int x, int y, int spacing) const;

private:
    QString mTitle;
    int mID;
    bool mState = false;
    QPolygon mOffTab;
    QPolygon mOnTab;
};

} // namespace zorv::gui
