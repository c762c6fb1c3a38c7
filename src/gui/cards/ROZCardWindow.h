#pragma once

#include <QImage>
#include <QWidget>

class QMenu;

namespace zorv::gui {

// "ROZ Card": a stat card shown 450 pixels wide (its height in the card's
// proportions) on the canvas PicCanvas. The context menu CopyCMM (or Ctrl+C)
// puts the full-size card on the clipboard.
class ROZCardWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int ShownWidth = 450;

    explicit ROZCardWindow(const QImage &card, QWidget *parent = nullptr);

    const QImage &card() const { return mCard; }
    void CopyCardToClipboard();

private:
    QImage mCard;
    QMenu *CopyCMM;
};

} // namespace zorv::gui
