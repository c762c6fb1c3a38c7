/*
 * Shows a job's progress as one line on standard error and turns SIGINT and SIGTERM into a cancel
 * request. The handler only sets a flag shared by the whole process, which cancelled() reads. The
 * constructor clears it before installing the handler; the destructor ends the line, then puts the
 * earlier signal actions back.
 */
#include "TerminalProgress.h"

#include "Job.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace zorv::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

struct sigaction previousInt, previousTerm;

} // namespace

TerminalProgress::TerminalProgress(QString label) : m_label(std::move(label)), m_terminal(isatty(STDERR_FILENO)) {
    interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

TerminalProgress::~TerminalProgress() {
    finish();
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

void TerminalProgress::progress(qint64 done, qint64 total) {
    if (!m_terminal)
        return;
    // Rewritten only when the shown percentage changes.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : -1;
    // Without a total, percent is -1, the same as the initial m_lastShown, so m_written is what
    // lets that first line through.
    if (m_written && percent == m_lastShown)
        return;
    m_lastShown = percent;
    m_written = true;
    writeErr(percent < 0 ? QStringLiteral("\r%1...").arg(m_label)
                         : QStringLiteral("\r%1: %2%").arg(m_label).arg(percent, 3));
}

bool TerminalProgress::cancelled() const {
    return interrupted != 0;
}

void TerminalProgress::finish() {
    if (m_written)
        writeErr(QStringLiteral("\n"));
    m_written = false;
}

} // namespace zorv::cli
