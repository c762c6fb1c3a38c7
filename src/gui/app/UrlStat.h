#pragma once

#include <QLabel>

namespace zorv::gui {

// A label that acts as a link: the pointing hand over it, Clicked on a press.
// Used for text links and for linked pictures.
class UrlStat : public QLabel {
    Q_OBJECT

public:
    explicit UrlStat(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace zorv::gui
