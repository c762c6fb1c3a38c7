#pragma once

#include "common/BackgroundJob.h"

#include <QString>

namespace zorv::cli {

// The JobControl of a job run from a shell. Progress is written to standard
// error as one line rewritten in place, only when standard error is a terminal
// (a script's log gets nothing). Ctrl+C (SIGINT) or SIGTERM while it lives
// cancels the work, which then ends at its next row and removes what it made.
class TerminalProgress : public JobControl {
public:
    explicit TerminalProgress(QString label);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    void progress(qint64 done, qint64 total) override;
    bool cancelled() const override;

    // Ends the progress line, if one was written.
    void finish();

private:
    QString m_label;
    bool m_terminal = false;
    bool m_written = false;
    int m_lastShown = -1;
};

} // namespace zorv::cli
