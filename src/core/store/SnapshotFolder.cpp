/*
 * Keeps dated copies of one database in a folder beside it, with the file names as the only record
 * of when and why each was taken. fileNameFor writes such a name and list reads it back, so the
 * two must agree on the format. take and prune both start from list and depend on its newest-first
 * order. Nothing is cached: each call reads the folder again.
 */
#include "SnapshotFolder.h"

#include "Database.h"
#include "DatabaseCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zorv::store {

namespace {

// Whole seconds only, so copies made within one second tie and need the counter.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// "2026-12-18_14-05-09_before-import.pdb"; a second snapshot in the same
// second gets "-2" after the time.
const QRegularExpression &snapshotName() {
    // A reason cannot contain "_" or ".", which keeps the three parts apart. A name ending in
    // ".pdb.part" fails because just one dot may follow the reason.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:-(\\d+))?_([a-z0-9-]+)\\.[A-Za-z0-9]+$"));
    return re;
}

// Accepts the same characters as the reason in snapshotName; a wider set here would make files
// that list never finds.
bool isReason(const QString &reason) {
    static const QRegularExpression re(QStringLiteral("^[a-z0-9-]+$"));
    return re.match(reason).hasMatch();
}

} // namespace

SnapshotFolder::SnapshotFolder(const QString &databaseFile)
    : m_database(databaseFile), m_folder(databaseFile + QStringLiteral(".backups")) {}

QString SnapshotFolder::fileNameFor(const QDateTime &taken, const QString &reason, const QString &suffix,
                                    int sameSecond) {
    const QString time = taken.toString(TimeFormat);
    const QString counter = sameSecond > 1 ? QStringLiteral("-%1").arg(sameSecond) : QString();
    return time + counter + QLatin1Char('_') + reason + QLatin1Char('.') + suffix;
}

QList<Snapshot> SnapshotFolder::list() const {
    struct Entry {
        Snapshot snapshot;
        int sameSecond;
    };
    QList<Entry> entries;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &info : files) {
        const QRegularExpressionMatch m = snapshotName().match(info.fileName());
        if (!m.hasMatch())
            continue;
        // The pattern checks digits only; a month of 13 passes it and is dropped here.
        const QDateTime taken = QDateTime::fromString(m.captured(1), TimeFormat);
        if (!taken.isValid())
            continue;
        entries.append({{info.absoluteFilePath(), taken, m.captured(3), info.size()},
                        m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.snapshot.taken != b.snapshot.taken)
            return a.snapshot.taken > b.snapshot.taken;
        return a.sameSecond > b.sameSecond;
    });
    QList<Snapshot> snapshots;
    snapshots.reserve(entries.size());
    for (const Entry &e : entries)
        snapshots.append(e.snapshot);
    return snapshots;
}

SnapshotFolder::Result SnapshotFolder::take(Database &db, const QString &reason, const QDateTime &now) {
    Result result;
    if (!isReason(reason)) {
        result.error = QStringLiteral("\"%1\" cannot name a snapshot.").arg(reason);
        return result;
    }
    const QList<Snapshot> existing = list();
    // Compares the database file on disk, not db, with the newest copy.
    if (!existing.isEmpty() && SameDatabaseContent(m_database, existing.first().file)) {
        result.outcome = Outcome::Unchanged;
        result.file = existing.first().file;
        return result;
    }
    if (!QDir().mkpath(m_folder)) {
        result.error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(m_folder));
        return result;
    }
    // snapshotName demands an extension, so a database without one gets "db".
    const QString suffix =
        QFileInfo(m_database).suffix().isEmpty() ? QStringLiteral("db") : QFileInfo(m_database).suffix();
    QString target;
    // The first try has no counter, the next "-2", then "-3", until a name is free.
    for (int n = 1;; ++n) {
        target = QDir(m_folder).filePath(fileNameFor(now, reason, suffix, n));
        if (!QFileInfo::exists(target))
            break;
    }
    // The outcome is still Failed here, its starting value.
    if (!CopyDatabase(db, target, &result.error))
        return result;
    result.outcome = Outcome::Taken;
    result.file = target;
    return result;
}

QStringList SnapshotFolder::prune(const SnapshotRetention &rule, const QDate &today) {
    const QList<Snapshot> snapshots = list();
    QList<SnapshotStamp> stamps;
    // stamps keeps the order of snapshots, so kept[i] speaks for snapshots[i].
    for (const Snapshot &s : snapshots)
        stamps.append({s.taken, s.reason});
    const QList<bool> kept = KeptByRetention(stamps, rule, today);
    QStringList removed;
    // A file that cannot be deleted is left out of the result and comes up again at the next
    // prune.
    for (qsizetype i = 0; i < snapshots.size(); ++i)
        if (!kept[i] && QFile::remove(snapshots[i].file))
            removed << snapshots[i].file;
    return removed;
}

} // namespace zorv::store
