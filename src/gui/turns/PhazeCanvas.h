#pragma once

#include <QPixmap>
#include <QWidget>

namespace zorv::gui {

// The tracker's drawing surface: paints the sheet behind the boxes and holds
// the keyboard focus, so the space bar and the arrow keys reach the window
// whatever was clicked last.
class PhazeCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PhazeCanvas(QWidget *parent = nullptr);

signals:
    // Every key typed on the canvas; the canvas reports each one as handled.
    void keyTyped(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPixmap m_sheet;
};

} // namespace zorv::gui
