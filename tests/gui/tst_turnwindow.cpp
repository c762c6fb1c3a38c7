// The turn tracker window: the set-up sheet, the timer kick, buttons and keys.
#include "turns/GameTurnWindow.h"
#include "turns/PhazeCanvas.h"
#include "turns/SetupTurnsSheet.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace zorv;
using gui::GameTurnWindow;

// Drives the shared turn tracker window through whole games, by keys and by buttons, and compares
// its labels after each step. A game starts on the set-up sheet; Done stores the length, and a
// single 200 ms timer then brings up the coin toss. From there the window is either asking a
// question, answered with Axis or Allies, or in a phase, stepped with the space bar or Next Phase.
// Input of the other kind is ignored. The window is deleted after each test so that no game
// carries over into the next.
class TestTurnWindow : public QObject {
    Q_OBJECT

    QPointer<GameTurnWindow> w;

    QString text(const char *name) const { return w->findChild<QLabel *>(name)->text(); }
    QPushButton *button(const char *name) const { return w->findChild<QPushButton *>(name); }
    QWidget *canvas() const { return w->findChild<gui::PhazeCanvas *>("PhazeCanvas"); }
    // Keys go straight to the canvas, which handles them for the window, so the tests do not
    // depend on which widget has the focus.
    void key(Qt::Key k) { QTest::keyClick(canvas(), k); }

    // Opens the window, sets the length on the sheet and waits for the first kick.
    void startGame(int turns) {
        w = GameTurnWindow::showShared();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        gui::SetupTurnsSheet *sheet = w->DoSetup();
        QVERIFY(sheet);
        QCOMPARE(sheet->objectName(), QString("SetupTurnsSheet"));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // The slider runs from 2 to 20 and clamps values outside that range, so turns has to lie
        // within it for the game to get the length asked for.
        sheet->findChild<QSlider *>("TurnSlider")->setValue(turns);
        QTest::mouseClick(sheet->findChild<QPushButton *>("DoneTonowButton"), Qt::LeftButton);
        auto *timer = w->findChild<QTimer *>("KickCycleTimer");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 200);
        QVERIFY(timer->isSingleShot());
        // Waits for the kick by retrying: right after Done the phase label is still empty.
        QTRY_COMPARE(text("PhazeBox"), QString("Toss a coin"));
    }

private slots:
    // The shared window would otherwise survive into the next test with its game. If a test has
    // already lost the window, the QPointer is null and the delete does nothing.
    void cleanup() { delete w; }

    void setupSheet() {
        w = GameTurnWindow::showShared();
        QCOMPARE(w->objectName(), QString("GameTurnWindow"));
        QCOMPARE(w->windowTitle(), QString("GameTurn Tracker"));
        // A second call hands back the open window instead of making another.
        QCOMPARE(GameTurnWindow::showShared(), w.data());
        QVERIFY(!button("PhaseButton")->isEnabled()); // no game yet

        gui::SetupTurnsSheet *sheet = w->DoSetup();
        QCOMPARE(w->DoSetup(), sheet); // one sheet at a time
        QCOMPARE(sheet->windowTitle(), QString("Setup a new game"));
        QCOMPARE(sheet->findChild<QLabel *>("StaticText1")->text(), QString("Setup the turn tracker"));
        QCOMPARE(sheet->findChild<QLabel *>("StaticText2")->text(), QString("Gameturns this game should last:"));
        auto *slider = sheet->findChild<QSlider *>("TurnSlider");
        auto *turns = sheet->findChild<QLabel *>("Turns");
        QCOMPARE(slider->minimum(), 2);
        QCOMPARE(slider->maximum(), 20);
        QCOMPARE(slider->value(), 7);
        QCOMPARE(turns->text(), QString("7"));
        slider->setFocus();
        // End jumps to the maximum of 20 and Left takes one off, so the label must follow to 19,
        // the length the game is then given.
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(turns->text(), QString("20"));
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(turns->text(), QString("19"));
        QCOMPARE(sheet->findChild<QPushButton *>("DoneTonowButton")->text(), QString("Done"));
        sheet->findChild<QPushButton *>("DoneTonowButton")->click();
        QCOMPARE(w->tracker().gameLength(), 19);
        // Until the coin toss 200 ms later nothing of the game shows, and space does nothing.
        for (const char *box : {"TurnBox", "PhazeBox", "SideBox", "Info"})
            QVERIFY2(text(box).isEmpty(), box);
        QVERIFY(!button("PhaseButton")->isEnabled());
        key(Qt::Key_Space);
        // The tracker already reports Deployment before the kick, so this phase alone does not
        // show that play has begun. The space bar must not move it on.
        QCOMPARE(w->tracker().phase(), int(turns::Deployment));
        QTRY_COMPARE(w->tracker().phase(), int(turns::TossCoin));
        QCOMPARE(text("TurnBox"), QString("1"));
    }

    // A 2-turn game by keys: every question answered with an arrow, every
    // phase stepped with the space bar.
    void gameByKeys() {
        startGame(2);
        QCOMPARE(text("SideBox"), QString("Both Players"));
        QCOMPARE(text("Info"), QString("Toss a coin to decide who sets up first."));
        // A question swaps the buttons: Next Phase is hidden while Axis and Allies show, and the
        // answer swaps them back.
        QVERIFY(button("PhaseButton")->isHidden());
        QVERIFY(button("AxisButton")->isVisible());
        QVERIFY(button("AlliedButton")->isVisible());

        key(Qt::Key_Space); // a question is open: nothing happens
        QCOMPARE(text("PhazeBox"), QString("Toss a coin"));
        // Left answers Axis and Right answers Allied, for the coin toss and for initiative alike.
        key(Qt::Key_Left);
        QCOMPARE(text("PhazeBox"), QString("Deployment phase"));
        QCOMPARE(text("SideBox"), QString("Axis Player"));
        QCOMPARE(text("Info"), QString());
        QVERIFY(button("PhaseButton")->isVisible());
        QVERIFY(button("AxisButton")->isHidden());

        key(Qt::Key_Right); // no question: arrows do nothing
        key(Qt::Key_Left);
        QCOMPARE(text("SideBox"), QString("Axis Player"));
        key(Qt::Key_A); // other keys are swallowed quietly
        QCOMPARE(text("SideBox"), QString("Axis Player"));

        // Deployment takes two steps, the side chosen by the toss first and then the other. The
        // second press leads to the initiative roll.
        key(Qt::Key_Space);
        QCOMPARE(text("SideBox"), QString("Allied Player"));
        key(Qt::Key_Space);
        QCOMPARE(text("PhazeBox"), QString("Roll dice"));
        QCOMPARE(text("Info"), QString("New Turn - Roll initative to decide who goes first."));
        key(Qt::Key_Right);
        QCOMPARE(text("PhazeBox"), QString("Movement phase"));
        QCOMPARE(text("SideBox"), QString("Allied Player"));

        // Two turns of eight presses each, with one initiative between them.
        for (int i = 0; i < 8; ++i)
            key(Qt::Key_Space);
        // Eight presses from the first side's movement reach the casualty phase, which both
        // players share. The ninth press ends the turn and asks for initiative again.
        QCOMPARE(text("PhazeBox"), QString("Casualty phase"));
        QCOMPARE(text("SideBox"), QString("Both Players"));
        key(Qt::Key_Space);
        QCOMPARE(text("TurnBox"), QString("2"));
        QCOMPARE(text("PhazeBox"), QString("Roll dice"));
        key(Qt::Key_Left);
        for (int i = 0; i < 8; ++i)
            key(Qt::Key_Space);
        QCOMPARE(text("PhazeBox"), QString("Casualty phase"));
        // The same press that led from turn 1 to turn 2 now ends the game, because the length of 2
        // is used up. The turn label stays at 2 instead of moving to 3.
        key(Qt::Key_Space);
        QCOMPARE(text("PhazeBox"), QString("Game over"));
        QCOMPARE(text("TurnBox"), QString("2"));
        QCOMPARE(text("SideBox"), QString());
        QVERIFY(!button("PhaseButton")->isEnabled());
        key(Qt::Key_Space);
        QCOMPARE(text("PhazeBox"), QString("Game over"));
    }

    void gameByButtons() {
        startGame(2);
        button("AlliedButton")->click();
        QCOMPARE(text("PhazeBox"), QString("Deployment phase"));
        QCOMPARE(text("SideBox"), QString("Allied Player"));
        button("PhaseButton")->click();
        QCOMPARE(text("SideBox"), QString("Axis Player"));
        // This click leaves deployment for the initiative roll, so the Axis click after it answers
        // a question again.
        button("PhaseButton")->click();
        button("AxisButton")->click();
        QCOMPARE(text("PhazeBox"), QString("Movement phase"));
        QCOMPARE(text("SideBox"), QString("Axis Player"));
        QCOMPARE(text("StaticText1"), QString("Use spacebar to tick phases."));
        QCOMPARE(text("StaticText2"), QString("Game turn"));
        QCOMPARE(button("PhaseButton")->text(), QString("Next Phase"));
        QCOMPARE(button("AxisButton")->text(), QString("Axis"));
        QCOMPARE(button("AlliedButton")->text(), QString("Allies"));
        // Clicking keeps the keys working: the buttons never take the focus.
        QCOMPARE(button("PhaseButton")->focusPolicy(), Qt::NoFocus);
        // StrongFocus lets the canvas take the focus by Tab and by click, which it needs to
        // receive the space bar and arrows.
        QCOMPARE(canvas()->focusPolicy(), Qt::StrongFocus);
    }

    void newGameAfterGameOver() {
        startGame(2);
        // Plays on blindly: a visible Axis button means a question, so Left answers it, and
        // otherwise space steps the phase. A 2-turn game takes 23 keys: one for the toss, two for
        // deployment, then ten for each turn. The limit of 60 keeps a stuck game from looping for
        // ever.
        for (int i = 0; i < 60 && text("PhazeBox") != "Game over"; ++i)
            key(button("AxisButton")->isVisible() ? Qt::Key_Left : Qt::Key_Space);
        QCOMPARE(text("PhazeBox"), QString("Game over"));
        w->DoSetup()->findChild<QPushButton *>("DoneTonowButton")->click();
        // Checked without waiting, since Done itself must clear the labels and not leave that to
        // the timer.
        QCOMPARE(text("PhazeBox"), QString()); // the old game's end is gone at once
        QTRY_COMPARE(text("PhazeBox"), QString("Toss a coin"));
        // Game over had disabled this button. It is hidden during the toss but has to be enabled
        // again, or the new game could not be stepped by mouse.
        QVERIFY(button("PhaseButton")->isEnabled());
        QCOMPARE(text("TurnBox"), QString("1"));
    }
};

QTEST_MAIN(TestTurnWindow)
#include "tst_turnwindow.moc"
