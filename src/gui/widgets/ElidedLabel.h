#pragma once

#include <QLabel>

namespace zorv::gui {

// A one-line label that never widens its window: a text longer than the room
// it is given is drawn cut with "…", and the whole text stays its text(),
// its tooltip and what a screen reader reads.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zorv::gui
