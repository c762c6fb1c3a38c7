#pragma once

#include <memory>

namespace zorv::gui {

// A window that borrows what its owner holds (a main window's database
// connection) keeps a WindowLease for as long as it lives. The owner counts the
// live leases and refuses to close while any is held, so the borrowed connection
// outlives every borrower. Leases count themselves: a window cannot forget to
// give one back, or give it back twice.
class WindowLease {
public:
    WindowLease() = default;
    WindowLease(WindowLease &&) noexcept = default;
    WindowLease &operator=(WindowLease &&other) noexcept {
        if (this != &other) {
            release();
            m_count = std::move(other.m_count);
        }
        return *this;
    }
    WindowLease(const WindowLease &) = delete;
    WindowLease &operator=(const WindowLease &) = delete;
    ~WindowLease() { release(); }

    bool isHeld() const { return m_count != nullptr; }
    void release() {
        if (m_count)
            --*m_count;
        m_count.reset();
    }

private:
    friend class LeaseCounter;
    explicit WindowLease(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    std::shared_ptr<int> m_count;
};

// The owner's side: hands out leases and tells how many are held. The count is
// shared with the leases, so a lease may safely outlive its owner.
class LeaseCounter {
public:
    WindowLease take() { return WindowLease(m_count); }
    int held() const { return *m_count; }

private:
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

} // namespace zorv::gui
