/*
 * Shows a picture in a separate top-level window with an image view and two scroll bars placed
 * beside it. The constructor wires these together first and then hands the picture to the same
 * method that later replacements use, which also sets the window's size.
 */
#include "MapPreviewWindow.h"

#include "widgets/ImageView.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QShortcut>

namespace zorv::gui {

MapPreviewWindow::MapPreviewWindow(const QImage &picture, QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MapPreviewWindow"));
    setWindowTitle(QStringLiteral("Preview of scenario map layout"));
    ImageCanvas = new ImageView(this);
    ImageCanvas->setObjectName(QStringLiteral("ImageCanvas"));
    ImageCanvas->setAccessibleName(tr("Map layout preview"));
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setAccessibleName(tr("Scroll across"));
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setAccessibleName(tr("Scroll down"));
    for (QScrollBar *bar : {HScroll, VScroll}) {
        bar->setSingleStep(20);
        bar->setPageStep(200);
    }
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(ImageCanvas, 0, 0);
    grid->addWidget(VScroll, 0, 1);
    grid->addWidget(HScroll, 1, 0);
    // The bars sit in this window's layout, but the view is given them to work with; this comes
    // before the first picture is set.
    ImageCanvas->SetScrollBars(HScroll, VScroll);
    // A window of its own: Escape and Ctrl+W close it from the keyboard.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    SetImage(picture);
}

void MapPreviewWindow::SetImage(const QImage &picture) {
    mImage = picture;
    ImageCanvas->SetImage(picture);
    // The extra 20 pixels leave room for the bars. A picture of 2000 x 600 allows at most 2020 x
    // 620, and the window opens at 1000 x 620; one of 480 x 248 opens at 500 x 268.
    const QSize most = picture.size() + QSize(20, 20);
    setMaximumSize(most);
    // Opens showing as much as a screen comfortably holds, never more than the picture.
    resize(QSize(1000, 700).boundedTo(most));
}

} // namespace zorv::gui
