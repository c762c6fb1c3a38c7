#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace zorv::gui {

// Asks for the length of a new game, 2 to 20 turns.
class SetupTurnsSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int MinTurns = 2;
    static constexpr int MaxTurns = 20;
    static constexpr int DefaultTurns = 7;

    explicit SetupTurnsSheet(QWidget *parent = nullptr);

    int turns() const;

private:
    void TurnSlider_ValueChanged(int value);

    QLabel *StaticText1;
    QLabel *StaticText2;
    QSlider *TurnSlider;
    QLabel *Turns;
    QPushButton *DoneTonowButton;
};

} // namespace zorv::gui
