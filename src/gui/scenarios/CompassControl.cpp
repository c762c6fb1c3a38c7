/*
 * Turns a square picture to a given angle and draws it on white. One unturned copy is built in the
 * constructor; each new angle derives a second picture from it, and painting only places that one.
 */
#include "CompassControl.h"

#include "app/Artwork.h"
#include "scenarios/ScenarioRules.h"
#include "store/PictureOps.h"

#include <QPainter>

namespace zorv::gui {

CompassControl::CompassControl(QWidget *parent) : QWidget(parent) {
    setFixedSize(Size, Size);
    setAccessibleName(tr("Compass"));
    mCompassPicture = QImage(Size, Size, QImage::Format_RGB32);
    mCompassPicture.fill(Qt::white);
    const QImage art = PictureOps::EnsurePictureCompatible(Artwork::get(QStringLiteral("compass")).toImage());
    if (!art.isNull()) {
        QPainter p(&mCompassPicture);
        p.drawImage(0, 0, PictureOps::BilinearScale(art, Size, Size));
    }
    SetRotation(0);
}

void CompassControl::SetRotation(int degrees) {
    mDegrees = degrees;
    // Turning starts from the unturned picture, so repeated calls don't add up blur or growth from
    // earlier turns.
    mTurned = PictureOps::RotatePicture(mCompassPicture, degrees, Qt::white);
    setAccessibleDescription(tr("North at %1 degrees").arg(degrees));
    repaint();
}

QPoint CompassControl::drawOffset() const {
    return scenarios::Rules::CompassOffset(mTurned.size(), Size);
}

void CompassControl::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(drawOffset(), mTurned);
}

} // namespace zorv::gui
