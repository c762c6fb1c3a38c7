#pragma once

#include <QImage>
#include <QWidget>

namespace zorv::gui {

// The battlefield's compass: the built-in compass picture turned so that its
// needle points where north lies on the map. 100 x 100.
class CompassControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int Size = 100;

    explicit CompassControl(QWidget *parent = nullptr);

    // Stores the direction and redraws at once.
    void SetRotation(int degrees);
    int GetDegrees() const { return mDegrees; }
    // Where the turned picture is drawn (the offset from the control's corner).
    QPoint drawOffset() const;

    QSize sizeHint() const override { return {Size, Size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mDegrees = 0;
    QImage mCompassPicture; // unturned, Size x Size on white
    QImage mTurned;
};

} // namespace zorv::gui
