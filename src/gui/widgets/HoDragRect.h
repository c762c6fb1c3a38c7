#pragma once

#include <QWidget>

namespace zorv::gui {

// A splitter bar dragged up and down inside its parent. It moves only to a top
// greater than the lowest top and less than the parent's height minus the bottom
// margin, and tells its owner where it went through Dragged. The arrow keys move
// it in steps of ten pixels within the same limits when it has the focus.
class HoDragRect : public QWidget {
    Q_OBJECT

public:
    static constexpr int KeyStep = 10;

    explicit HoDragRect(QWidget *parent = nullptr);

    void Setup(int lowestTop, int bottomMargin);

signals:
    void Dragged(int newTop);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveTo(int newTop);

    int mStartY = 0;
    int mStartTop = 0;
    int mMinTop = 0;
    int mMaxTop = 0;
    bool mPressed = false;
};

} // namespace zorv::gui
