#pragma once

#include <QSet>

namespace zorv::cards {

// The ids that have a stat window of one kind open, so that each unit (or each
// catalog figure) has at most one. The application keeps one per window kind.
class InspectorRegistry {
public:
    // Records the id and returns true, or false when a window for it is open.
    bool tryOpen(qint64 id) {
        if (m_open.contains(id))
            return false;
        m_open.insert(id);
        return true;
    }
    void close(qint64 id) { m_open.remove(id); }
    bool isOpen(qint64 id) const { return m_open.contains(id); }

private:
    QSet<qint64> m_open;
};

} // namespace zorv::cards
