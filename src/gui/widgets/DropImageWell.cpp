/*
 * Takes a picture from a drop, a file or the owner, converts it to the target size and stores only
 * the result. Pictures to be stored go through process(), which either replaces the stored one and
 * asks for a repaint, or beeps, returns false and leaves the earlier one in place. Drops and files
 * emit InsertAction only after it succeeds. mOutImage is the stored picture and mDisplay a copy
 * scaled for painting. Set the size before pictures arrive, since changing it does not convert a
 * stored picture again.
 */
#include "DropImageWell.h"

#include "app/Interaction.h"
#include "common/WellPicture.h"
#include "store/PictureOps.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>

namespace zorv::gui {

DropImageWell::DropImageWell(QWidget *parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Picture well"));
    updateDescription();
}

void DropImageWell::SetPixSize(int size) {
    mPixSize = size;
}

void DropImageWell::SetWideSize(int width, int height) {
    // Wide mode stays on from here; SetPixSize does not switch back to square.
    mWide = true;
    mWidth = width;
    mHeight = height;
}

void DropImageWell::SetImage(const QImage &picture) {
    if (picture.isNull())
        Clear();
    else
        process(picture);
}

void DropImageWell::Clear() {
    mOutImage = QImage();
    mDisplay = QImage();
    updateDescription();
    update();
}

bool DropImageWell::process(const QImage &picture) {
    if (picture.isNull()) {
        beep();
        return false;
    }
    const QImage out =
        mWide ? WellPicture::WidePicture(picture, mWidth, mHeight) : WellPicture::SquarePicture(picture, mPixSize);
    if (out.isNull()) { // no usable target size was set
        beep();
        return false;
    }
    mOutImage = out;
    // An empty copy never matches the size of the area in paintEvent(), so the next paint scales
    // the new picture.
    mDisplay = QImage();
    updateDescription();
    update();
    return true;
}

void DropImageWell::dropFile(const QString &path) {
    // Set before InsertAction is emitted, so a receiver can already ask for the name.
    mFileName = path;
    if (process(WellPicture::ReadPictureFile(path)))
        emit InsertAction();
}

void DropImageWell::browse() {
    if (!mInteraction || !isEnabled())
        return;
    QStringList patterns;
    // For "jpeg" and "jpg" the filter's brackets hold "*.jpeg *.jpg".
    for (const QString &ext : std::as_const(mFileTypes))
        patterns << "*." + ext;
    const QString file =
        mInteraction->openFile(this, tr("Choose a picture"), tr("Pictures (%1)").arg(patterns.join(' ')));
    if (!file.isEmpty())
        dropFile(file);
}

bool DropImageWell::acceptsFile(const QString &path) const {
    // suffix() is the part after the last dot, so "map.old.PNG" is tested as "PNG" and matches
    // "png".
    return mFileTypes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QString DropImageWell::pictureFile(const QMimeData *mime) const {
    if (!mime->hasUrls())
        return {};
    // The first local file with an accepted extension is taken and the rest of the drop is
    // ignored.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile() && acceptsFile(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

void DropImageWell::beep() {
    if (mInteraction)
        mInteraction->beep();
    else
        QApplication::beep();
}

void DropImageWell::updateDescription() {
    setAccessibleDescription(mOutImage.isNull() ? tr("No picture") : tr("Picture"));
}

QSize DropImageWell::sizeHint() const {
    const QSize target = targetSize();
    // Twice the border that paintEvent() leaves, so at this size the picture shows unscaled: 64
    // pixels square gives a hint of 80 x 80.
    const int margin = mWide ? 20 : 16;
    return target.isValid() && !target.isEmpty() ? target + QSize(margin, margin) : QSize(80, 80);
}

void DropImageWell::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    // A widget gets a show event each time it is shown again, but Initialize must go out only
    // once.
    if (mInitialized)
        return;
    mInitialized = true;
    // The owner sets the size here, before the first drop can arrive.
    emit Initialize();
    setAcceptDrops(true);
}

void DropImageWell::dragEnterEvent(QDragEnterEvent *event) {
    const QMimeData *mime = event->mimeData();
    // Makes the same choice as dropEvent(). If the drag is not accepted here, Qt sends neither
    // moves nor the drop, which is why dragMoveEvent() can accept without testing again.
    if (mime->hasImage() || !pictureFile(mime).isEmpty())
        event->acceptProposedAction();
}

void DropImageWell::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void DropImageWell::dropEvent(QDropEvent *event) {
    const QMimeData *mime = event->mimeData();
    // Picture data goes before files: when a drag carries both, the file is not read and mFileName
    // keeps its earlier value.
    if (mime->hasImage()) {
        event->acceptProposedAction();
        if (process(qvariant_cast<QImage>(mime->imageData())))
            emit InsertAction();
        return;
    }
    const QString file = pictureFile(mime);
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    dropFile(file);
}

void DropImageWell::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (mOutImage.isNull())
        return;
    // Square pictures show inside an 8 pixel border, wide ones inside 10.
    const int margin = mWide ? 10 : 8;
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    if (area.isEmpty())
        return;
    // Scaling is repeated only after a resize or a new picture, not on every repaint.
    if (mDisplay.size() != area.size())
        mDisplay = PictureOps::BilinearScale(mOutImage, area.width(), area.height());
    QPainter(this).drawImage(area.topLeft(), mDisplay);
}

void DropImageWell::mouseDoubleClickEvent(QMouseEvent *) {
    browse();
}

void DropImageWell::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        browse();
    else
        QFrame::keyPressEvent(event);
}

} // namespace zorv::gui
