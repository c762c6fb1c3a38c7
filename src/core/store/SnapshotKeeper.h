#pragma once

#include "SnapshotFolder.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zorv::store {

class Database;

// Takes the snapshots of one open database as the program's rules say: before
// the first write of each day, and before the actions that change much at once
// (an upgrade, an import, Fix Cards, a delete of many rows, the first edit of the
// catalog). Each snapshot is followed by the pruning the retention asks for.
// A snapshot never stands in the way of the user's work: when one cannot be
// written, the caller gets a message to show, once per session.
class SnapshotKeeper {
public:
    explicit SnapshotKeeper(const QString &databaseFile, const SnapshotRetention &rule = {});

    void setRetention(const SnapshotRetention &rule) { m_rule = rule; }
    const SnapshotFolder &folder() const { return m_folder; }

    // A snapshot for reason ("before-import", ...) unless nothing changed since
    // the last one. Returns the message to show when it failed and nothing was
    // said yet this session; empty otherwise.
    QString takeBefore(Database &db, const QString &reason, const QDateTime &now = QDateTime::currentDateTime());

    // The day's snapshot ("daily"), taken at most once a day, and not at all when
    // the newest snapshot already holds the database as it is.
    QString takeDaily(Database &db, const QDateTime &now = QDateTime::currentDateTime());

    // The last snapshot this keeper took or found unchanged, and the last failure.
    const SnapshotFolder::Result &lastResult() const { return m_last; }

private:
    QString m_database;
    SnapshotFolder m_folder;
    SnapshotRetention m_rule;
    SnapshotFolder::Result m_last;
    QDate m_dailyTaken;
    bool m_failureTold = false;
};

} // namespace zorv::store
