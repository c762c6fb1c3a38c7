#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace zorv::gui {

// Calls done() once window has been painted for the first time and the picture
// handed to the window system: the paint event starts it, and done() runs from
// the event loop after the painting and its flush have ended.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *window, std::function<void()> done) : QObject(window), mDone(std::move(done)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> done = std::move(mDone);
                deleteLater();
                done();
            });
        }
        return false;
    }

private:
    std::function<void()> mDone;
};

// Start-up timing (bench/bench_startup): with ZORV_FIRST_PAINT_REPORT set in
// the environment, the program writes the line "first paint" to its standard
// output once window is first on the screen, then runs after().
inline void ReportFirstPaintIfAsked(QWidget *window, std::function<void()> after) {
    if (!window || !qEnvironmentVariableIsSet("ZORV_FIRST_PAINT_REPORT"))
        return;
    new FirstPaintWatch(window, [after = std::move(after)] {
        std::fputs("first paint\n", stdout);
        std::fflush(stdout);
        after();
    });
}

} // namespace zorv::gui
