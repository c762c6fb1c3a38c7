/*
 * Shows a stat card scaled to a fixed width in a window of its own. The constructor scales the
 * picture once, and PicCanvas paints that copy while mCard keeps the original. The context menu
 * and the copy shortcut both end in CopyCardToClipboard, which reads mCard and not the scaled
 * copy.
 */
#include "ROZCardWindow.h"

#include "store/PictureOps.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace zorv::gui {

namespace {

// The scaled card as the canvas's backdrop.
class PicCanvas : public QWidget {
public:
    PicCanvas(const QImage &backdrop, QWidget *parent) : QWidget(parent), mBackdrop(backdrop) {
        setObjectName(QStringLiteral("PicCanvas"));
        setAccessibleName(QStringLiteral("Stat card"));
        setFocusPolicy(Qt::StrongFocus);
        // With this policy the canvas emits customContextMenuRequested, which the window's
        // constructor connects to CopyCMM.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(QPoint(0, 0), mBackdrop);
    }

private:
    QImage mBackdrop;
};

} // namespace

ROZCardWindow::ROZCardWindow(const QImage &card, QWidget *parent) : QWidget(parent, Qt::Window), mCard(card) {
    setObjectName(QStringLiteral("ROZCardWindow"));
    setWindowTitle(QStringLiteral("ROZ Card"));
    // A card without width (unreadable) shows as a square blank canvas.
    const int height = mCard.width() > 0 ? int(double(ShownWidth) / mCard.width() * mCard.height()) : ShownWidth;
    // A 900 x 1200 card gives 450 / 900 * 1200 = 600 rows. A 1000 x 2 card gives 0.9, cut to 0, so
    // it gets no backdrop and the canvas is one white row high.
    const QImage backdrop =
        mCard.width() > 0 && height > 0 ? PictureOps::BilinearScale(mCard, ShownWidth, height) : QImage();
    auto *canvas = new PicCanvas(backdrop, this);
    canvas->setGeometry(0, 0, ShownWidth, std::max(1, height));
    setFixedSize(ShownWidth, std::max(1, height));

    CopyCMM = new QMenu(this);
    CopyCMM->setObjectName(QStringLiteral("CopyCMM"));
    QAction *copy = CopyCMM->addAction(QStringLiteral("Copy Card to Clipbaord"));
    copy->setObjectName(QStringLiteral("CopyCardItem"));
    connect(copy, &QAction::triggered, this, &ROZCardWindow::CopyCardToClipboard);
    connect(canvas, &QWidget::customContextMenuRequested, this,
            [this, canvas](const QPoint &pos) { CopyCMM->popup(canvas->mapToGlobal(pos)); });
    auto *shortcut = new QAction(this);
    // This action is not in the menu; the shortcut works because addAction puts the action on the
    // window itself.
    shortcut->setShortcut(QKeySequence::Copy);
    connect(shortcut, &QAction::triggered, this, &ROZCardWindow::CopyCardToClipboard);
    addAction(shortcut);
}

void ROZCardWindow::CopyCardToClipboard() {
    QGuiApplication::clipboard()->setImage(mCard);
}

} // namespace zorv::gui
