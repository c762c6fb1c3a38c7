#pragma once

#include "turns/TurnTracker.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace zorv::gui {

class ChildWindows;
class PhazeCanvas;
class SetupTurnsSheet;

// The turn tracker: shows the turn, the phase and the player who acts, and
// steps on with "Next Phase" or the space bar. Questions (coin toss,
// initiative) are answered with the "Axis" and "Allies" buttons or the left
// and right arrow keys. The rules live in turns::TurnTracker.
class GameTurnWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int KickDelayMs = 200;

    explicit GameTurnWindow(QWidget *parent = nullptr);

    // Shows the owner's tracker window, making it when none is open (it is
    // deleted when closed, or with its owner), and returns it.
    static GameTurnWindow *showIn(ChildWindows &owner);

    // Asks for the game's length on a window-modal sheet; "Done" starts the
    // game. Returns the sheet (the open one if it is already showing).
    SetupTurnsSheet *DoSetup();
    // Starts a game of that many turns; the first phase begins shortly after.
    void SetGameLength(int turns);

    void KickPhaseCycle();
    void ShowPhazeInfo();

    const turns::TurnTracker &tracker() const { return mTracker; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void answer(int side);
    void PhazeCanvas_KeyDown(int key);

    turns::TurnTracker mTracker;
    QPointer<SetupTurnsSheet> mSheet;

    PhazeCanvas *mCanvas;
    QLabel *StaticText2;
    QLabel *TurnBox;
    QLabel *PhazeBox;
    QLabel *SideBox;
    QLabel *Info;
    QLabel *StaticText1;
    QPushButton *PhaseButton;
    QPushButton *AxisButton;
    QPushButton *AlliedButton;
    QTimer *KickCycleTimer;
};

} // namespace zorv::gui
