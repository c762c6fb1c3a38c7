/*
 * Decides when a snapshot is taken and whether the user hears of a failure. takeDaily filters out
 * repeat calls within a day and passes the rest to takeBefore, which takes the snapshot, prunes
 * and builds the message. m_last and m_failureTold are shared by both paths.
 */
#include "SnapshotKeeper.h"

#include <QFileInfo>

#include <algorithm>

namespace zorv::store {

SnapshotKeeper::SnapshotKeeper(const QString &databaseFile, const SnapshotRetention &rule)
    : m_database(databaseFile), m_folder(databaseFile), m_rule(rule) {}

QString SnapshotKeeper::takeBefore(Database &db, const QString &reason, const QDateTime &now) {
    m_last = m_folder.take(db, reason, now);
    // An unchanged result adds no file, so nothing is pruned then.
    if (m_last.outcome == SnapshotFolder::Outcome::Taken)
        m_folder.prune(m_rule, now.date());
    if (m_last.outcome != SnapshotFolder::Outcome::Failed || m_failureTold)
        return {};
    m_failureTold = true;
    return QStringLiteral("No backup of %1 could be made: %2\n\nYour work goes on without it. Backups are tried again "
                          "before the next change; this is not said again until the program starts again.")
        .arg(QFileInfo(m_database).fileName(), m_last.error);
}

QString SnapshotKeeper::takeDaily(Database &db, const QDateTime &now) {
    if (m_dailyTaken == now.date())
        return {};
    // The folder is searched too, since an earlier run of the program may have taken today's copy.
    const QList<Snapshot> existing = m_folder.list();
    const bool takenToday = std::any_of(existing.begin(), existing.end(), [&](const Snapshot &s) {
        return s.taken.date() == now.date() && s.reason == QLatin1String("daily");
    });
    m_dailyTaken = now.date();
    if (takenToday)
        return {};
    return takeBefore(db, QStringLiteral("daily"), now);
}

} // namespace zorv::store
