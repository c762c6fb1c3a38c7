#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace zorv::gui {

// The windows an owner (the application, a main window, the catalog editor)
// opened and is answerable for. Each is deleted when it closes; the ones still
// open when the owner goes are deleted with it, so no child window outlives
// what it reads from. One registry per owner replaces ad-hoc lists of pointers.
class ChildWindows {
public:
    ChildWindows() = default;
    ChildWindows(const ChildWindows &) = delete;
    ChildWindows &operator=(const ChildWindows &) = delete;
    ~ChildWindows() { deleteAll(); }

    // Takes a top-level window; it is deleted when it is closed.
    template <typename W> W *add(W *window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_windows.append(window);
        return window;
    }

    // The open windows of type W, oldest first.
    template <typename W = QWidget> QList<W *> live() const {
        QList<W *> out;
        for (const QPointer<QWidget> &w : m_windows)
            if (W *typed = qobject_cast<W *>(w.data()))
                out << typed;
        return out;
    }

    // The first open window of type W for which pred is true, or nullptr.
    template <typename W> W *find(const std::function<bool(W *)> &pred) const {
        for (W *w : live<W>())
            if (pred(w))
                return w;
        return nullptr;
    }

    int count() const { return int(live().size()); }

    // Asks every open window to close; false as soon as one refuses.
    bool closeAll() {
        for (QWidget *w : live())
            if (!w->close())
                return false;
        return true;
    }

    void deleteAll() {
        for (const QPointer<QWidget> &w : std::exchange(m_windows, {}))
            delete w.data();
    }

private:
    QList<QPointer<QWidget>> m_windows;
};

} // namespace zorv::gui
