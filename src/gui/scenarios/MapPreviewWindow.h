#pragma once

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace zorv::gui {

class ImageView;

// "Preview of scenario map layout": the rendered battlefield in a scrolling view,
// never larger than the picture plus 20 pixels each way.
class MapPreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit MapPreviewWindow(const QImage &picture, QWidget *parent = nullptr);

    void SetImage(const QImage &picture);
    const QImage &image() const { return mImage; }

private:
    QImage mImage;
    ImageView *ImageCanvas;
    QScrollBar *HScroll;
    QScrollBar *VScroll;
};

} // namespace zorv::gui
