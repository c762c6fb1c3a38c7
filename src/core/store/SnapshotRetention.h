#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zorv::store {

// How many snapshots of one database are kept: the newest `last`, the newest
// of each of the last `days` days and the newest of each of the last `months`
// calendar months.
struct SnapshotRetention {
    int last = 10;
    int days = 14;
    int months = 12;
};

struct SnapshotStamp {
    QDateTime taken;
    QString reason;
};

// Which of the snapshots (newest first) the rule keeps, counted back from
// today. Beyond the rule, the newest snapshot is always kept, and so is a
// snapshot that is the only one taken for its reason (the only one from before
// an upgrade, say), however old.
QList<bool> KeptByRetention(const QList<SnapshotStamp> &newestFirst, const SnapshotRetention &rule, const QDate &today);

} // namespace zorv::store
