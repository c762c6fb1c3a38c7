#pragma once

#include <QString>

namespace zorv::turns {

// Phase codes of the tracker.
enum Phase {
    TossCoin = -2,  // waiting for the coin toss result
    RollDice = -1,  // waiting for the initiative result
    Deployment = 0, // first side, then the other
    Movement = 1,
    Flight = 2,
    Airstrike = 3,
    Assault = 4,
    EndOfAssault = 5, // passes at once to the casualty phase
    Casualty = 6,     // both players
    GameOver = 7,
};

// Who acts.
enum Side { NoSide = 0, AxisSide = 1, AlliedSide = 2, BothSides = 3 };

// The state machine of a game in progress: turn, phase and acting player,
// stepped by one press at a time. It only tracks; the players toss the coin
// and roll for initiative themselves and answer the questions it asks.
class TurnTracker {
public:
    // Starts a new game of that many turns: turn 1, deployment, no side yet.
    // The first KickPhaseCycle() asks for the coin toss.
    void SetGameLength(int turns);

    // One press of "Next Phase": ends the acting player's part of the phase,
    // or the phase, or the turn. Does nothing while a question is asked or
    // after the game is over.
    void KickPhaseCycle();

    // The answer to the coin toss or initiative question. Returns false (and
    // changes nothing) when no question is asked.
    bool Answer(int side);

    // The steps, one per phase; KickPhaseCycle runs the one of the phase.
    void DoSetupPhaze();
    void DoMomentPhaze();
    void DoFlightPhase();
    void DoAirStrikePhase();
    void DoAssultPhaze();
    void DoCasaultyPhaze();

    // The first player has finished: the other one acts (false). Both have
    // finished: no one acts (true).
    bool FlipSide();
    // The winner of a toss or roll acts now and first in the phases to come.
    void SetSide(int side);
    // Past the last turn: game over, turn set back to the game length.
    bool CheckForEndOfGame();
    void SetAskMode();
    void ClearAskMode();

    int turn() const { return mTurn; }
    int phase() const { return mPhase; }
    int side() const { return mSide; }
    int firstSide() const { return mFirstSide; }
    int gameLength() const { return mGameLength; }
    bool askMode() const { return mAskMode; }
    // "Next Phase" is refused once the game is over.
    bool phaseButtonEnabled() const { return mPhaseEnabled; }
    // The question being asked, or empty.
    QString info() const { return mInfo; }

    static QString phaseText(int phase);
    static QString sideText(int side);

private:
    void runStep(int phase);
    // Flight, airstrike and assault share one rule.
    void doSidedPhase();

    int mTurn = 1;
    int mPhase = Deployment;
    int mGameLength = 7;
    int mSide = NoSide;
    int mFirstSide = NoSide;
    bool mAskMode = false;
    bool mPhaseEnabled = true;
    QString mInfo;
};

} // namespace zorv::turns
