#include "PhazeCanvas.h"

#include "TurnArtwork.h"

#include <QKeyEvent>
#include <QPainter>

namespace zorv::gui {

PhazeCanvas::PhazeCanvas(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PhazeCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // The canvas takes every key of the tracker, so a screen reader must know it.
    setAccessibleName(QStringLiteral("Game turn"));
    setAccessibleDescription(QStringLiteral("Space goes to the next phase; the arrow keys answer a question."));
}

void PhazeCanvas::paintEvent(QPaintEvent *) {
    if (m_sheet.size() != size())
        m_sheet = TurnArtwork::sheetbg(size());
    QPainter(this).drawPixmap(0, 0, m_sheet);
}

void PhazeCanvas::keyPressEvent(QKeyEvent *event) {
    emit keyTyped(event->key());
    event->accept();
}

// Tab stays here too: the canvas is the only thing that takes the focus.
bool PhazeCanvas::focusNextPrevChild(bool) {
    return false;
}

} // namespace zorv::gui
