/*
 * Draws the picture shifted by the values of two scroll bars. A moved bar calls Scrolled, which
 * copies both values and repaints. A new picture, new bars or a resize set the bars' maximums
 * again.
 */
#include "ImageView.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace zorv::gui {

ImageView::ImageView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Picture"));
}

void ImageView::SetImage(const QImage &picture) {
    mImage = picture;
    mWidth = picture.width() + 4;
    mHeight = picture.height() + 4;
    updateRanges();
    update();
}

void ImageView::SetScrollBars(QScrollBar *horizontal, QScrollBar *vertical) {
    // Dropping the old connections keeps a replaced bar from scrolling the view, and a bar passed
    // twice from being connected twice.
    for (QScrollBar *old : {mXScroll.data(), mYScroll.data()}) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
    }
    mXScroll = horizontal;
    mYScroll = vertical;
    for (QScrollBar *bar : {horizontal, vertical}) {
        if (bar)
            connect(bar, &QScrollBar::valueChanged, this, &ImageView::Scrolled);
    }
    updateRanges();
}

void ImageView::Scrolled() {
    mScrollXOffset = mXScroll ? mXScroll->value() : 0;
    mScrollYOffset = mYScroll ? mYScroll->value() : 0;
    update();
}

void ImageView::updateRanges() {
    // A picture smaller than the control leaves nothing to scroll.
    if (mXScroll)
        mXScroll->setMaximum(std::max(0, mWidth - width() - 4));
    // A picture 300 high counts as 304, so a view 200 high scrolls to 100 at most.
    if (mYScroll)
        mYScroll->setMaximum(std::max(0, mHeight - height() - 4));
}

void ImageView::resizeEvent(QResizeEvent *) {
    updateRanges();
}

void ImageView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!mImage.isNull())
        p.drawImage(-mScrollXOffset, -mScrollYOffset, mImage);
}

} // namespace zorv::gui
