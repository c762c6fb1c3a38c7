/*
 * Shows the state of a turns::TurnTracker and turns clicks, keys and a timer into calls on it.
 * DoSetup opens the length sheet, and its end calls SetGameLength, which clears the boxes and
 * starts a one-shot timer whose timeout runs the first KickPhaseCycle. From then on a step or an
 * accepted answer changes the tracker first and then calls ShowPhazeInfo, which copies the
 * tracker's state into the labels and buttons. The canvas holds the keyboard focus and passes its
 * keys here, where the state of the buttons decides which keys count.
 */
#include "GameTurnWindow.h"

#include "PhazeCanvas.h"
#include "SetupTurnsSheet.h"
#include "TurnArtwork.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a closed tracker reads as
// none open and leaves no dangling pointer.
QPointer<GameTurnWindow> &sharedWindow() {
    static QPointer<GameTurnWindow> window;
    return window;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int pointSize = 0, bool bold = false) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    // A pointSize of 0 keeps the size of the font the label starts with.
    if (pointSize)
        font.setPointSize(pointSize);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

// The buttons never take the focus: it stays on the canvas for the keys.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QPixmap &picture) {
    auto *b = new QPushButton(QIcon(picture), text, parent);
    b->setObjectName(QLatin1String(name));
    b->setIconSize(picture.size());
    b->setFocusPolicy(Qt::NoFocus);
    // Leaves 10 pixels beyond the picture, so a picture 32 pixels high gives a button at least 42
    // high.
    b->setMinimumHeight(picture.height() + 10);
    return b;
}

} // namespace

GameTurnWindow::GameTurnWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GameTurnWindow"));
    setWindowTitle(QStringLiteral("GameTurn Tracker"));

    mCanvas = new PhazeCanvas(this);
    // Light text on the dark sheet.
    QPalette pal = mCanvas->palette();
    pal.setColor(QPalette::WindowText, QColor(0xf2, 0xea, 0xc8));
    mCanvas->setPalette(pal);

    StaticText2 = label(mCanvas, "StaticText2", QStringLiteral("Game turn"), 12);
    TurnBox = label(mCanvas, "TurnBox", {}, 28, true);
    PhazeBox = label(mCanvas, "PhazeBox", {}, 20, true);
    SideBox = label(mCanvas, "SideBox", {}, 16);
    Info = label(mCanvas, "Info", {}, 12);
    Info->setWordWrap(true);
    StaticText1 = label(mCanvas, "StaticText1", QStringLiteral("Use spacebar to tick phases."), 10);
    // StaticText2 is left out because the stretches at both ends of turnRow centre it together
    // with TurnBox.
    for (QLabel *l : {TurnBox, PhazeBox, SideBox, Info, StaticText1})
        l->setAlignment(Qt::AlignCenter);

    PhaseButton = button(mCanvas, "PhaseButton", QStringLiteral("Next Phase"), TurnArtwork::b4());
    AxisButton = button(mCanvas, "AxisButton", QStringLiteral("Axis"), TurnArtwork::b1());
    AlliedButton = button(mCanvas, "AlliedButton", QStringLiteral("Allies"), TurnArtwork::b5());
    connect(PhaseButton, &QPushButton::clicked, this, &GameTurnWindow::KickPhaseCycle);
    connect(AxisButton, &QPushButton::clicked, this, [this] { answer(turns::AxisSide); });
    connect(AlliedButton, &QPushButton::clicked, this, [this] { answer(turns::AlliedSide); });
    connect(mCanvas, &PhazeCanvas::keyTyped, this, &GameTurnWindow::PhazeCanvas_KeyDown);

    KickCycleTimer = new QTimer(this);
    KickCycleTimer->setObjectName(QStringLiteral("KickCycleTimer"));
    // One timeout must give one step; a repeating timer would run through the phases on its own
    // every 200 ms.
    KickCycleTimer->setSingleShot(true);
    KickCycleTimer->setInterval(KickDelayMs);
    connect(KickCycleTimer, &QTimer::timeout, this, &GameTurnWindow::KickPhaseCycle);

    auto *turnRow = new QHBoxLayout;
    turnRow->addStretch();
    turnRow->addWidget(StaticText2);
    turnRow->addWidget(TurnBox);
    turnRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PhaseButton);
    buttons->addWidget(AxisButton);
    buttons->addWidget(AlliedButton);
    buttons->addStretch();
    auto *inner = new QVBoxLayout(mCanvas);
    inner->setContentsMargins(24, 20, 24, 20);
    inner->addLayout(turnRow);
    inner->addWidget(PhazeBox);
    inner->addWidget(SideBox);
    inner->addWidget(Info);
    // The spare height goes here, which keeps the buttons and the hint at the bottom when the
    // window grows.
    inner->addStretch();
    inner->addLayout(buttons);
    inner->addWidget(StaticText1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(mCanvas);
    resize(420, 300);

    // No game yet: nothing to step until the length is set.
    PhaseButton->setEnabled(false);
    AxisButton->hide();
    AlliedButton->hide();
    mCanvas->setFocus();
}

GameTurnWindow *GameTurnWindow::showShared() {
    QPointer<GameTurnWindow> &window = sharedWindow();
    if (!window) {
        window = new GameTurnWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

GameTurnWindow *GameTurnWindow::shared() {
    return sharedWindow();
}

SetupTurnsSheet *GameTurnWindow::DoSetup() {
    // mSheet becomes null once the closed sheet is deleted, so this finds a sheet only while one
    // still exists and two are never stacked.
    if (mSheet)
        return mSheet;
    mSheet = new SetupTurnsSheet(this);
    mSheet->setWindowModality(Qt::WindowModal);
    mSheet->setAttribute(Qt::WA_DeleteOnClose);
    // "Done" is the sheet's only answer; closing it otherwise counts the same.
    connect(mSheet, &QDialog::finished, this, [this] {
        // Deletion on close is deferred, so the sheet still exists while finished is handled and
        // its slider can be read.
        if (mSheet)
            SetGameLength(mSheet->turns());
    });
    // open() does not block: the caller gets the sheet while it is showing, and the length arrives
    // later through finished.
    mSheet->open();
    return mSheet;
}

void GameTurnWindow::SetGameLength(int turns) {
    mTracker.SetGameLength(turns);
    // Nothing of the game shows until its first phase begins with the coin toss.
    for (QLabel *box : {TurnBox, PhazeBox, SideBox, Info})
        box->clear();
    // Disabling the button also stops the space bar, so no step can come in ahead of the timer's.
    PhaseButton->setEnabled(false);
    AxisButton->hide();
    AlliedButton->hide();
    // Starting a running timer restarts its interval, so two calls in quick succession still lead
    // to a single first step.
    KickCycleTimer->start();
}

void GameTurnWindow::KickPhaseCycle() {
    mTracker.KickPhaseCycle();
    ShowPhazeInfo();
}

// When the tracker returns false the display stays as it is.
void GameTurnWindow::answer(int side) {
    if (mTracker.Answer(side))
        ShowPhazeInfo();
}

void GameTurnWindow::ShowPhazeInfo() {
    TurnBox->setText(QString::number(mTracker.turn()));
    PhazeBox->setText(turns::TurnTracker::phaseText(mTracker.phase()));
    SideBox->setText(turns::TurnTracker::sideText(mTracker.side()));
    Info->setText(mTracker.info());
    // A question swaps the buttons in their shared row: "Next Phase" gives way to the two answers
    // and comes back when the tracker stops asking.
    const bool asking = mTracker.askMode();
    PhaseButton->setVisible(!asking);
    PhaseButton->setEnabled(mTracker.phaseButtonEnabled());
    AxisButton->setVisible(asking);
    AlliedButton->setVisible(asking);
}

void GameTurnWindow::PhazeCanvas_KeyDown(int key) {
    switch (key) {
    case Qt::Key_Space:
        if (PhaseButton->isEnabled())
            KickPhaseCycle();
        break;
    case Qt::Key_Left:
        // isHidden() reads the button's own flag, whether or not the window is on screen, so the
        // key follows what ShowPhazeInfo last chose.
        if (!AxisButton->isHidden())
            answer(turns::AxisSide);
        break;
    case Qt::Key_Right:
        if (!AlliedButton->isHidden())
            answer(turns::AlliedSide);
        break;
    default: break;
    }
}

void GameTurnWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    mCanvas->setFocus();
}

void GameTurnWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, hence the second test; the
    // focus is taken back only on becoming active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        mCanvas->setFocus();
}

} // namespace zorv::gui
