#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace zorv::gui {

// A picture larger than the control, moved by two scroll bars that belong to the
// owner. The content is the picture plus a 4 pixel margin each way.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);

    void SetImage(const QImage &picture);
    const QImage &image() const { return mImage; }
    // The bars are watched, so moving them scrolls the view; Scrolled may still
    // be called by the owner.
    void SetScrollBars(QScrollBar *horizontal, QScrollBar *vertical);
    void Scrolled();

    QPoint scrollOffset() const { return {mScrollXOffset, mScrollYOffset}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateRanges();

    QPointer<QScrollBar> mXScroll;
    QPointer<QScrollBar> mYScroll;
    int mScrollXOffset = 0;
    int mScrollYOffset = 0;
    int mWidth = 0;
    int mHeight = 0;
    QImage mImage;
};

} // namespace zorv::gui
