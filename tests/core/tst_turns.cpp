// The turn tracker's phase machine, played through without a window.
#include "turns/TurnTracker.h"

#include <QtTest>

using namespace zorv::turns;

namespace {

// Both texts are compared literally with info(), spelling included, so a change of the tracker's
// wording must be repeated here.
const QString Toss = QStringLiteral("Toss a coin to decide who sets up first.");
const QString Roll = QStringLiteral("New Turn - Roll initative to decide who goes first.");

// One press and the state expected after it, not before it. An empty info also means that the
// tracker must not be in ask mode.
struct Step {
    const char *press; // "next", "axis" or "allies"
    int phase;
    int side;
    int turn;
    QString info;
};

// Anything other than "next" or "axis" counts as an answer for the Allies, so a mistyped word
// would not be noticed here. The result of Answer is dropped; a refused answer shows up in the
// state compared afterwards.
void press(TurnTracker &t, const QByteArray &what) {
    if (what == "next")
        t.KickPhaseCycle();
    else
        t.Answer(what == "axis" ? AxisSide : AlliedSide);
}

// Each player in turn, first the one who won the initiative.
QList<Step> sidedPhase(int phase, int first, int turn) {
    // The first press enters the phase for the leading side and the second hands it to the other:
    // sidedPhase(Flight, AlliedSide, 1) expects Allied, then Axis, both in turn 1.
    const int other = first == AxisSide ? AlliedSide : AxisSide;
    return {{"next", phase, first, turn, {}}, {"next", phase, other, turn, {}}};
}

} // namespace

class TestTurns : public QObject {
    Q_OBJECT

private slots:
    // Plays a whole game of 24 presses and compares the full state after each. The toss settles
    // only the order of deployment; each turn's roll settles the order from Movement to Assault,
    // so the Allies lead in turn 1 and the Axis in turn 2.
    void twoTurnGame() {
        TurnTracker t;
        t.SetGameLength(2);
        QCOMPARE(t.phase(), int(Deployment));
        QCOMPARE(t.side(), int(NoSide));

        // The first press is the window's start-up kick.
        QList<Step> game = {
            {"next", TossCoin, BothSides, 1, Toss},  {"axis", Deployment, AxisSide, 1, {}},
            {"next", Deployment, AlliedSide, 1, {}}, {"next", RollDice, BothSides, 1, Roll},
            {"allies", Movement, AlliedSide, 1, {}}, {"next", Movement, AxisSide, 1, {}},
        };
        game += sidedPhase(Flight, AlliedSide, 1);
        game += sidedPhase(Airstrike, AlliedSide, 1);
        game += sidedPhase(Assault, AlliedSide, 1);
        // Casualty is shared and takes a single press. The next one raises the turn and goes
        // straight to the roll, since the toss and deployment happen only once per game.
        game += {{"next", Casualty, BothSides, 1, {}},
                 {"next", RollDice, BothSides, 2, Roll},
                 {"axis", Movement, AxisSide, 2, {}},
                 {"next", Movement, AlliedSide, 2, {}}};
        game += sidedPhase(Flight, AxisSide, 2);
        game += sidedPhase(Airstrike, AxisSide, 2);
        game += sidedPhase(Assault, AxisSide, 2);
        // Turn 2 equals the game length, so the press after Casualty ends the game and the turn
        // number stays at 2.
        game += {{"next", Casualty, BothSides, 2, {}}, {"next", GameOver, NoSide, 2, {}}};

        for (int i = 0; i < game.size(); ++i) {
            const Step &s = game[i];
            press(t, s.press);
            // The step's index goes into each message, because the same press occurs many times in
            // the list.
            const QByteArray where = QByteArray::number(i) + ": " + s.press;
            QVERIFY2(t.phase() == s.phase, where + " phase " + QByteArray::number(t.phase()));
            QVERIFY2(t.side() == s.side, where + " side " + QByteArray::number(t.side()));
            QVERIFY2(t.turn() == s.turn, where + " turn " + QByteArray::number(t.turn()));
            QVERIFY2(t.info() == s.info, where + " info " + t.info().toUtf8());
            QVERIFY2(t.askMode() == !s.info.isEmpty(), where);
            QVERIFY2(t.phaseButtonEnabled() == (s.phase != GameOver), where);
        }
        QCOMPARE(TurnTracker::phaseText(t.phase()), QString("Game over"));
        QCOMPARE(TurnTracker::sideText(t.side()), QString());

        // Nothing moves after the end.
        t.KickPhaseCycle();
        QCOMPARE(t.phase(), int(GameOver));
        QCOMPARE(t.turn(), 2);
        QVERIFY(!t.Answer(AxisSide));
    }

    void questionsIgnoreNextAndOnlyQuestionsTakeAnswers() {
        TurnTracker t;
        t.SetGameLength(3);
        QVERIFY(!t.Answer(AxisSide)); // nothing asked yet
        QCOMPARE(t.side(), int(NoSide));
        t.KickPhaseCycle();
        QCOMPARE(t.phase(), int(TossCoin));
        t.KickPhaseCycle(); // a press while the toss is asked changes nothing
        QCOMPARE(t.phase(), int(TossCoin));
        QCOMPARE(t.side(), int(BothSides));
        QCOMPARE(t.info(), Toss);
        // BothSides is the side shown during a question but is no valid answer. Refusing it leaves
        // the question open, so the next call still succeeds.
        QVERIFY(!t.Answer(BothSides));
        QVERIFY(t.Answer(AlliedSide));
        QCOMPARE(t.firstSide(), int(AlliedSide));
        QVERIFY(!t.Answer(AxisSide)); // answered already
        QCOMPARE(t.side(), int(AlliedSide));
    }

    void newGameStartsAfresh() {
        TurnTracker t;
        t.SetGameLength(2);
        // A two-turn game needs 24 presses; the limit of 60 makes a tracker that never finishes
        // fail the check below instead of looping forever.
        for (int i = 0; i < 60 && t.phase() != GameOver; ++i) {
            if (t.askMode())
                t.Answer(AxisSide);
            else
                t.KickPhaseCycle();
        }
        QCOMPARE(t.phase(), int(GameOver));
        // Setting the length on a finished game restarts it: the button works again, the turn is
        // back at 1 and the next press asks for the toss.
        t.SetGameLength(5);
        QVERIFY(t.phaseButtonEnabled());
        QCOMPARE(t.turn(), 1);
        t.KickPhaseCycle();
        QCOMPARE(t.phase(), int(TossCoin));
        QCOMPARE(t.gameLength(), 5);
    }

    void texts() {
        const QStringList phases = {"Toss a coin",    "Roll dice",       "Deployment phase", "Movement phase",
                                    "Flight phase",   "Airstrike phase", "Assault phase",    "",
                                    "Casualty phase", "Game over"};
        // Codes start at -2, so the list index is code + 2: -2 gives "Toss a coin", 0 the
        // deployment text and 7 "Game over". Code 5, at index 7, has an empty text.
        for (int code = -2; code <= 7; ++code)
            QCOMPARE(TurnTracker::phaseText(code), phases[code + 2]);
        QCOMPARE(TurnTracker::sideText(AxisSide), QString("Axis Player"));
        QCOMPARE(TurnTracker::sideText(AlliedSide), QString("Allied Player"));
        QCOMPARE(TurnTracker::sideText(BothSides), QString("Both Players"));
    }
};

QTEST_GUILESS_MAIN(TestTurns)
#include "tst_turns.moc"
