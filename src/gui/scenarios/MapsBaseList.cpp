/*
 * Lists tiles with a custom row painter and lets the user choose or drag one. The painter reads
 * picture and name from the model, and the drag takes its data from the model and its image from
 * the same picture role. Double click and Return end in the same signal, which carries only the
 * row number.
 */
#include "MapsBaseList.h"

#include "common/ListRoles.h"
#include "scenarios/MapTiles.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zorv::gui {

namespace {

// Width in pixels kept free at the left for the picture when the name is centred.
constexpr int PictureMargin = 86;

// Draws a map row: the list picture at the left, the name in bold Courier
// centred in the room to its right.
class MapRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // The row's background and selection only; the picture and the name are drawn here.
        QStyleOptionViewItem plain = option;
        // Fills in the index's own settings, such as its background brush, which the style needs
        // to draw the panel.
        initStyleOption(&plain, index);
        const QWidget *view = plain.widget;
        (view ? view->style() : QApplication::style())->drawPrimitive(QStyle::PE_PanelItemViewItem, &plain, p, view);
        // The view uses one painter for its rows, so the font and pen set below must not leak into
        // the next.
        p->save();
        const QRect r = option.rect;
        const QImage picture = index.data(TagRole + tags::MapsBaseList::ListPicture).value<QImage>();
        if (!picture.isNull())
            p->drawImage(r.left() + 2, r.top() + (r.height() - picture.height()) / 2, picture);
        QFont font(QStringLiteral("Courier"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(11);
        font.setBold(true);
        p->setFont(font);
        p->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                        : option.palette.color(QPalette::Text));
        const QString name = index.data().toString();
        // Centres the name between the margin and the right edge. In a row 286 wide starting at 0,
        // the middle is (286 + 86) / 2 = 186, so a name 60 wide starts at 156.
        const int x = r.left() + (r.width() + PictureMargin) / 2 - p->fontMetrics().horizontalAdvance(name) / 2;
        // The y given to drawText is the baseline, hence half the ascent below the row's middle.
        p->drawText(x, r.top() + r.height() / 2 + p->fontMetrics().ascent() / 2, name);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The fixed height suits setUniformRowHeights, which lets the view measure one row and
        // apply it to the others.
        return {std::max(s.width(), 200), 50};
    }
};

} // namespace

MapsBaseList::MapsBaseList(QWidget *parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemDelegate(new MapRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit tileChosen(index.row());
    });
}

void MapsBaseList::startDrag(Qt::DropActions supportedActions) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    auto *drag = new QDrag(this);
    // The model decides the format of the data; the drag object takes ownership of it.
    drag->setMimeData(model()->mimeData({current}));
    const QImage picture = current.data(TagRole + tags::MapsBaseList::ListPicture).value<QImage>();
    if (!picture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // Copy is preferred whenever it is offered, since dragging a tile out must not take it from
    // the list.
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions);
}

void MapsBaseList::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit tileChosen(currentIndex().row());
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace zorv::gui
