#pragma once

#include <QComboBox>

namespace zorv::gui {

// A pop-up menu whose width does not follow its longest row: a row of 64
// characters would otherwise widen the pop-up and squeeze the fields beside it.
// The chosen row is drawn cut with "…" when it is longer than the pop-up (whole
// in the tooltip and for screen readers); the open menu is as wide as its rows.
class ElidedComboBox : public QComboBox {
    Q_OBJECT

public:
    // widthInCharacters: the room the pop-up asks for, in average characters.
    explicit ElidedComboBox(QWidget *parent = nullptr, int widthInCharacters = 16);

    // Asks for the width of the longest row, at most `characters` average
    // characters, so rows of usual length show whole; longer ones are cut.
    void fitRowsUpTo(int characters);

    // The text drawn for the chosen row at the pop-up's present width.
    QString shownText() const;
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textRect() const;
    QSize fitted(QSize size) const;

    int mMostCharacters = 0;
};

} // namespace zorv::gui
