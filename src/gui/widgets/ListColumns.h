#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <initializer_list>

class QTreeView;

namespace zorv::gui::ListColumns {

// The lists' typewriter font. Sizes in the window designs are pixel sizes, so
// the font is set in pixels: in points it grows with the screen's resolution
// and no longer fits the designed columns.
QFont courier(int pixelSize = 11);

struct Column {
    int index;
    int width;             // the designed width in pixels
    bool fitValues = true; // widen to the values shown, not only to the heading
};

// Gives each column its designed width, widened where the heading (with the
// sort indicator) or, for fitValues columns, the values in view would be cut.
// Call again after the rows change.
void fit(QTreeView *view, std::initializer_list<Column> columns);

// Cuts a text that does not fit in its middle, so both ends stay readable
// (a set name and the figure's number n/m after it).
class ElideMiddleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace zorv::gui::ListColumns
