/*
 * Marks which snapshots survive, in one pass from newest to oldest. A snapshot stays if any single
 * rule wants it, and one snapshot can fill a day and a month at once.
 */
#include "SnapshotRetention.h"

#include <QHash>
#include <QSet>

namespace zorv::store {

namespace {

// Numbers months without a gap at New Year: December 2026 is 24323 and January 2027 is 24324.
int monthIndex(const QDate &date) {
    return date.year() * 12 + date.month() - 1;
}

} // namespace

QList<bool> KeptByRetention(const QList<SnapshotStamp> &newestFirst, const SnapshotRetention &rule,
                            const QDate &today) {
    QList<bool> kept(newestFirst.size(), false);
    QHash<QString, int> perReason;
    for (const SnapshotStamp &s : newestFirst)
        ++perReason[s.reason];

    // Today counts as the first day: with 14 days and today the 18th, firstDay is the 5th.
    const QDate firstDay = today.addDays(-(qMax(0, rule.days) - 1));
    const int firstMonth = monthIndex(today) - (qMax(0, rule.months) - 1);
    QSet<QDate> daysTaken;
    QSet<int> monthsTaken;
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const SnapshotStamp &s = newestFirst[i];
        const QDate day = s.taken.date();
        // Snapshots kept by this line still claim their day and month below.
        bool keep = i == 0 || i < rule.last || perReason.value(s.reason) == 1;
        // Going from the newest, the first of a day (or month) met is its newest.
        if (rule.days > 0 && day >= firstDay && day <= today && !daysTaken.contains(day)) {
            daysTaken.insert(day);
            keep = true;
        }
        const int month = monthIndex(day);
        if (rule.months > 0 && month >= firstMonth && month <= monthIndex(today) && !monthsTaken.contains(month)) {
            monthsTaken.insert(month);
            keep = true;
        }
        kept[i] = keep;
    }
    return kept;
}

} // namespace zorv::store
