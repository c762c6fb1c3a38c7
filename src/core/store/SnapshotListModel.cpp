/*
 * Presents snapshots as table rows whose summaries are filled in later. setSnapshots replaces the
 * rows and marks them unchecked; setSummary then completes one row at a time and tells the views.
 * data and text work out what to show from the row's two flags, summarized and sound, so no
 * display text is stored.
 */
#include "SnapshotListModel.h"

#include <QLocale>

namespace zorv::store {

namespace {

// "3 units", "1 unit": every counted name is a plain plural.
QString counted(qint64 n, const QString &what) {
    // Dropping the last letter makes the singular: 1 with "battle sets" gives "1 battle set",
    // while 0 keeps the plural.
    return QStringLiteral("%1 %2").arg(QLocale().toString(n), n == 1 ? what.chopped(1) : what);
}

QString countsText(const SnapshotSummary &summary) {
    QStringList parts;
    for (const SnapshotCount &c : summary.counts)
        parts << counted(c.count, c.what);
    return parts.join(QStringLiteral(", "));
}

// Additions and removals are listed separately, not netted: 2 units added and 1 removed reads "2
// units added, 1 unit removed".
QString differenceText(const SnapshotSummary &summary) {
    QStringList parts;
    for (const SnapshotCount &c : summary.counts) {
        if (!c.compared)
            continue;
        if (c.added)
            parts << counted(c.added, c.what) + QStringLiteral(" added");
        if (c.removed)
            parts << counted(c.removed, c.what) + QStringLiteral(" removed");
    }
    return parts.isEmpty() ? QStringLiteral("no change in count") : parts.join(QStringLiteral(", "));
}

} // namespace

void SnapshotListModel::setSnapshots(const QList<Snapshot> &snapshots) {
    beginResetModel();
    m_rows.clear();
    // Old summaries go with the old rows; each new row starts unsummarized.
    for (const Snapshot &s : snapshots)
        m_rows.append({s, {}, false});
    endResetModel();
}

void SnapshotListModel::setSummary(int row, const SnapshotSummary &summary) {
    // A row number may be out of range if the list has shrunk since the check began.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].summary = summary;
    m_rows[row].summarized = true;
    // Contents, SinceThen and State must stay adjacent in Column, because this range announces all
    // three.
    emit dataChanged(index(row, Contents), index(row, State));
}

QString SnapshotListModel::reasonText(const QString &reason) {
    QString text = reason;
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString SnapshotListModel::text(const Row &row, int column) const {
    switch (column) {
    case Taken: return QLocale().toString(row.snapshot.taken, QLocale::ShortFormat);
    case Reason: return reasonText(row.snapshot.reason);
    case Size: return QLocale().formattedDataSize(row.snapshot.size);
    // Contents and SinceThen stay blank until the summary is in, and for a damaged file, whose
    // counts are not taken.
    case Contents: return row.summarized && row.summary.sound ? countsText(row.summary) : QString();
    case SinceThen: return row.summarized && row.summary.sound ? differenceText(row.summary) : QString();
    case State:
        if (!row.summarized)
            return QStringLiteral("Checking…");
        return row.summary.sound ? QStringLiteral("Sound") : QStringLiteral("Damaged");
    default: return {};
    }
}

QVariant SnapshotListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return text(row, index.column());
    // The tooltip lists the problems, one to a line, behind "Damaged".
    if (role == Qt::ToolTipRole && index.column() == State && row.summarized && !row.summary.sound)
        return row.summary.problems.join(QLatin1Char('\n'));
    return {};
}

QVariant SnapshotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the order of Column; a new column needs its title at the same place.
    static const char *const titles[] = {"Taken", "Reason", "Size", "Contents", "Since Then", "State"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

} // namespace zorv::store
