#pragma once

#include <QWidget>

namespace zorv::gui {

// A splitter bar dragged left and right: its left stays at least MinLeft and less
// than the parent's width minus RightMargin. Reports moves through Dragged.
class DragRectangle : public QWidget {
    Q_OBJECT

public:
    static constexpr int MinLeft = 281;
    static constexpr int RightMargin = 330;
    static constexpr int KeyStep = 10;

    explicit DragRectangle(QWidget *parent = nullptr);

signals:
    void Dragged(int newLeft);

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveTo(int newLeft);

    int mStartX = 0;
    int mStartLeft = 0;
    bool mPressed = false;
};

} // namespace zorv::gui
