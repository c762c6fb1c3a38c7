/*
 * Moves a game through its turns, one press at a time. SetGameLength() resets the state;
 * KickPhaseCycle() then runs the step of the current phase, which passes play to the other side or
 * moves mPhase on. An open question is a phase with a negative code, where presses change nothing
 * until Answer() names a side. An mSide of NoSide tells a step that its phase has yet to begin.
 */
#include "TurnTracker.h"

namespace zorv::turns {

void TurnTracker::SetGameLength(int turns) {
    // A new game always starts from scratch, also after a finished one.
    mGameLength = turns;
    mTurn = 1;
    mPhase = Deployment;
    mSide = NoSide;
    mFirstSide = NoSide;
    mPhaseEnabled = true;
    ClearAskMode();
}

void TurnTracker::KickPhaseCycle() {
    // Repeats while a step has moved on to a new phase, so that a phase that
    // has just begun shows its first player (or its question) at once.
    for (;;) {
        // p holds the phase before the step; a different mPhase afterwards means another pass.
        // When the second side ends movement, one pass sets Flight and the next names the side
        // that begins it.
        int p = mPhase;
        switch (mPhase) {
        case Deployment:
        case Movement:
        case Flight:
        case Airstrike:
        case Assault: runStep(mPhase); break;
        case EndOfAssault:
            DoCasaultyPhaze();
            p = mPhase; // the casualty phase waits for the next press
            break;
        case Casualty:
            ++mTurn;
            mPhase = Movement;
            p = Movement;
            // Left at BothSides, mSide would equal mFirstSide, and DoMomentPhaze() would flip it
            // to a side instead of asking for the roll.
            mSide = NoSide;
            if (!CheckForEndOfGame())
                DoMomentPhaze();
            break;
        default: break; // a question is open, or the game is over
        }
        if (mPhase == p)
            return;
    }
}

void TurnTracker::runStep(int phase) {
    switch (phase) {
    case Deployment: DoSetupPhaze(); break;
    case Movement: DoMomentPhaze(); break;
    case Flight: DoFlightPhase(); break;
    case Airstrike: DoAirStrikePhase(); break;
    case Assault: DoAssultPhaze(); break;
    default: break;
    }
}

bool TurnTracker::Answer(int side) {
    if (!mAskMode || (side != AxisSide && side != AlliedSide))
        return false;
    SetSide(side);
    // Relies on the enum values: TossCoin -2 becomes Deployment 0, RollDice -1 becomes Movement 1.
    mPhase += 2; // toss -> deployment, roll -> movement
    ClearAskMode();
    return true;
}

void TurnTracker::DoSetupPhaze() {
    if (mSide == NoSide) {
        SetAskMode();
        mInfo = QStringLiteral("Toss a coin to decide who sets up first.");
        mPhase = TossCoin;
        mSide = BothSides;
    } else if (FlipSide()) {
        mPhase = Movement;
    }
}

void TurnTracker::DoMomentPhaze() {
    if (mSide == NoSide) {
        SetAskMode();
        mInfo = QStringLiteral("New Turn - Roll initative to decide who goes first.");
        mPhase = RollDice;
        mSide = BothSides;
    } else if (FlipSide()) {
        mPhase = Flight;
    }
}

void TurnTracker::DoFlightPhase() {
    doSidedPhase();
}
void TurnTracker::DoAirStrikePhase() {
    doSidedPhase();
}
void TurnTracker::DoAssultPhaze() {
    doSidedPhase();
}

// The increment needs consecutive phase codes: Assault 4 becomes EndOfAssault 5, which the same
// press turns into the casualty phase.
void TurnTracker::doSidedPhase() {
    if (mSide == NoSide)
        mSide = mFirstSide; // the initiative winner begins
    else if (FlipSide())
        ++mPhase;
}

void TurnTracker::DoCasaultyPhaze() {
    mSide = BothSides;
    mFirstSide = BothSides;
    mPhase = Casualty;
}

// If the Allied side began, the first call hands over to Axis and the second clears mSide.
// mFirstSide stays, so that the next phase can start from it.
bool TurnTracker::FlipSide() {
    if (mSide == mFirstSide) {
        mSide = mSide == AxisSide ? AlliedSide : AxisSide;
        return false;
    }
    mSide = NoSide;
    return true;
}

void TurnTracker::SetSide(int side) {
    mSide = side;
    mFirstSide = side;
}

bool TurnTracker::CheckForEndOfGame() {
    // With a length of 7, the end of turn 7 raises mTurn to 8; 7 < 8 ends the game and mTurn goes
    // back to 7.
    if (mGameLength < mTurn) {
        mPhaseEnabled = false;
        mTurn = mGameLength;
        mPhase = GameOver;
        return true;
    }
    return false;
}

void TurnTracker::SetAskMode() {
    mAskMode = true;
}

void TurnTracker::ClearAskMode() {
    mAskMode = false;
    mInfo.clear();
}

QString TurnTracker::phaseText(int phase) {
    switch (phase) {
    case TossCoin: return QStringLiteral("Toss a coin");
    case RollDice: return QStringLiteral("Roll dice");
    case Deployment: return QStringLiteral("Deployment phase");
    case Movement: return QStringLiteral("Movement phase");
    case Flight: return QStringLiteral("Flight phase");
    case Airstrike: return QStringLiteral("Airstrike phase");
    case Assault: return QStringLiteral("Assault phase");
    case Casualty: return QStringLiteral("Casualty phase");
    case GameOver: return QStringLiteral("Game over");
    default: return {};
    }
}

QString TurnTracker::sideText(int side) {
    switch (side) {
    case AxisSide: return QStringLiteral("Axis Player");
    case AlliedSide: return QStringLiteral("Allied Player");
    case BothSides: return QStringLiteral("Both Players");
    default: return {};
    }
}

} // namespace zorv::turns
