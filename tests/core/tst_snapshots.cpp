// Snapshots of a database: consistent copies through SQLite's online backup,
// the folder they are kept in, the rule that prunes them and the restore.
#include "store/Database.h"
#include "store/DatabaseCopy.h"
#include "store/Integrity.h"
#include "store/SnapshotFolder.h"
#include "store/SnapshotKeeper.h"
#include "store/SnapshotSummary.h"
#include "store/Statement.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv::store;

namespace {

// Checks copying, snapshot folders, retention, summaries and restoring against real SQLite files.
// Each test builds its own database under a name no other test uses in the shared temporary
// directory, so the tests don't depend on their order. makeUnits grows a table with random
// pictures, an operation runs on it, and rows reopens the resulting file on a fresh connection and
// turns its content into comparable text. Only the retention rule is tested without files, on
// lists of time stamps and a fixed day.
QStringList rows(const QString &file) {
    Database db;
    // A file that won't open gives one line with the message, so the reason shows up in the output
    // of a failed comparison instead of an empty list.
    if (!db.open(file, Database::OpenMode::ReadOnly))
        return {QStringLiteral("cannot open: ") + db.lastError().message};
    QStringList out;
    // quote() turns the binary picture into a text literal, so every byte takes part in the
    // comparison. The ORDER BY makes lists from two files comparable line by line.
    Statement st = db.prepare(QStringLiteral("SELECT id, name, quote(picture) FROM units ORDER BY id"));
    while (st.next())
        out << QStringLiteral("%1|%2|%3").arg(st.integer(0)).arg(st.text(1), st.text(2));
    return out;
}

// Adds the units from..to, both included, and creates the table only on the first call, so a test
// can call it again to change the database. The ids must be new, as id is the primary key. A
// QCOMPARE failing in here leaves only this helper: the test is marked failed, but its body goes
// on.
void makeUnits(Database &db, int from, int to) {
    QCOMPARE(db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS units (id INTEGER PRIMARY KEY, name, picture)")), 0);
    for (int i = from; i <= to; ++i) {
        // Random pictures give each row content of its own, so equal rows in two files mean the
        // pictures were really copied.
        Statement st = db.prepare(QStringLiteral("INSERT INTO units VALUES (?1, ?2, randomblob(300))"));
        st.bind(1, qint64(i)).bind(2, QStringLiteral("Unit %1").arg(i));
        QCOMPARE(st.exec(), 0);
    }
}

// The format has no seconds, so they are zero, which is why snapshot names made from these times
// carry "-00" there. Text that doesn't fit the format gives an invalid QDateTime, not an error.
QDateTime at(const char *text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class TestSnapshots : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Another connection is in the middle of a write: the copy holds what was
    // committed before it, and is a sound database.
    void copyHoldsTheLastCommittedStateWhileAnotherConnectionWrites() {
        Database reader, writer;
        QVERIFY(reader.open(path("busy.pdb"), Database::OpenMode::ReadWriteCreate));
        // Outside a transaction each insert commits by itself, so these 50 rows are the committed
        // state the copy must show.
        makeUnits(reader, 1, 50);
        // The default mode doesn't create a file, so the other connection has to have made it
        // first.
        QVERIFY(writer.open(path("busy.pdb")));
        // IMMEDIATE takes the write lock at once instead of at the first insert, while other
        // connections can still read.
        QCOMPARE(writer.execute(QStringLiteral("BEGIN IMMEDIATE")), 0);
        makeUnits(writer, 51, 400); // not committed yet
        QString error;
        // The copy reads through the connection that isn't writing. Copying through writer would
        // include its own uncommitted rows.
        QVERIFY2(CopyDatabase(reader, path("busy-copy.pdb"), &error), qPrintable(error));
        // The commit comes after the copy, so it also shows that copying did not break the other
        // connection's transaction.
        QCOMPARE(writer.execute(QStringLiteral("COMMIT")), 0);

        const QStringList copied = rows(path("busy-copy.pdb"));
        QCOMPARE(copied.size(), 50);
        // section() keeps the first two fields and drops the random picture, which can't be known
        // beforehand.
        QCOMPARE(copied.last().section('|', 0, 1), QStringLiteral("50|Unit 50"));
        QVERIFY(IsSoundDatabaseFile(path("busy-copy.pdb")));
        // The ".part" name belongs to a copy still being written, and a finished one must leave
        // none behind.
        QVERIFY(!QFile::exists(path("busy-copy.pdb.part")));
    }

    // A copy that cannot be written leaves the target as it was and says why.
    void aFailedCopyLeavesTheTargetAlone() {
        Database db;
        QVERIFY(db.open(path("source.pdb"), Database::OpenMode::ReadWriteCreate));
        makeUnits(db, 1, 3);
        QString error;
        // The target's folder doesn't exist. The copy must fail and must not create the folder on
        // the way.
        QVERIFY(!CopyDatabase(db, path("no-such-folder/copy.pdb"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path("no-such-folder")));

        QFile earlier(path("earlier.pdb"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
        earlier.close();
        Database closed;
        // Here the source is at fault: a connection that was never opened. The file already at the
        // target must keep its exact bytes, so a copy may not empty the target before it has
        // something to put there.
        QVERIFY(!CopyDatabase(closed, path("earlier.pdb"), &error));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier file"));
    }

    void takesASnapshotOnlyWhenTheDatabaseChanged() {
        const QString file = path("Coll.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        makeUnits(db, 1, 5);
        // A schema changed several times: the copy starts its schema counter afresh.
        QCOMPARE(db.execute(QStringLiteral("CREATE TABLE extra (a); CREATE INDEX extra_a ON extra (a)")), 0);
        SnapshotFolder folder(file);
        QCOMPARE(folder.path(), file + ".backups");

        // A fixed time makes the expected file names exact.
        const QDateTime t = at("2026-12-18 14:05");
        const auto first = folder.take(db, "before-import", t);
        QCOMPARE(first.outcome, SnapshotFolder::Outcome::Taken);
        QCOMPARE(QFileInfo(first.file).fileName(), QStringLiteral("2026-12-18_14-05-00_before-import.pdb"));
        QCOMPARE(rows(first.file), rows(file));

        // Neither a new reason nor a later time makes a snapshot: the content decides. The schema
        // statements above make sure that a differing schema counter isn't taken for a change.
        QCOMPARE(folder.take(db, "daily", t.addSecs(60)).outcome, SnapshotFolder::Outcome::Unchanged);
        // One more row is enough to count as a change.
        makeUnits(db, 6, 6);
        const auto second = folder.take(db, "before-import", t);
        QCOMPARE(second.outcome, SnapshotFolder::Outcome::Taken);
        // The same second twice: a second name, listed as the newer.
        QCOMPARE(QFileInfo(second.file).fileName(), QStringLiteral("2026-12-18_14-05-00-2_before-import.pdb"));

        // Half-written copies and files of other names are not snapshots.
        for (const char *other : {"2026-12-19_10-00-00_daily.pdb.part", "notes.txt", "2026-13-40_99-00-00_x.pdb"}) {
            // These files lie in the folder itself, so list() has to tell them apart by name: a
            // ".part" ending, no stamp at all, and a stamp with month 13.
            QFile f(QDir(folder.path()).filePath(other));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<Snapshot> listed = folder.list();
        QCOMPARE(listed.size(), 2);
        // The list is newest first. Both snapshots carry the same second, so the "-2" in the name
        // has to settle the order.
        QCOMPARE(listed[0].file, second.file);
        QCOMPARE(listed[0].reason, QStringLiteral("before-import"));
        // The time is the one given to take(), not the moment the file was written.
        QCOMPARE(listed[1].taken, t);
        QVERIFY(listed[1].size > 0);

        // The database hasn't changed since the second snapshot, so Failed instead of Unchanged
        // shows that a reason with capitals and a space is refused before the contents are
        // compared.
        QCOMPARE(folder.take(db, "Before Import", t).outcome, SnapshotFolder::Outcome::Failed);
    }

    // A snapshot that cannot be written is reported and changes nothing.
    void aSnapshotThatCannotBeWrittenIsReported() {
        const QString file = path("Blocked.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        makeUnits(db, 1, 3);
        QFile blocker(file + ".backups"); // a file where the folder should go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto result = SnapshotFolder(file).take(db, "daily");
        QCOMPARE(result.outcome, SnapshotFolder::Outcome::Failed);
        // The message has to name the folder that could not be used, so the user can find what is
        // in the way.
        QVERIFY(result.error.contains("Blocked.pdb.backups"));
        QCOMPARE(rows(file).size(), 3);
    }

    // Each row pairs stamps with one flag per stamp in the same order. The rule's three numbers
    // are how many of the latest to keep, for how many days to keep one a day, and for how many
    // months one a month; a stamp stays if one of them keeps it.
    void retentionKeepsWhatTheRuleSays_data() {
        QTest::addColumn<QList<SnapshotStamp>>("stamps"); // newest first
        QTest::addColumn<SnapshotRetention>("rule");
        QTest::addColumn<QList<bool>>("kept");
        const SnapshotRetention two{2, 0, 0};
        QTest::newRow("the last n") << QList<SnapshotStamp>{{at("2026-12-18 10:00"), "daily"},
                                                            {at("2026-12-18 09:00"), "daily"},
                                                            {at("2026-12-18 08:00"), "daily"}}
                                    << two << QList<bool>{true, true, false};
        // The fourth stamp is years old and beyond the last two, yet it stays because no other has
        // its reason.
        QTest::newRow("the only one of its reason") << QList<SnapshotStamp>{{at("2026-12-18 10:00"), "daily"},
                                                                            {at("2026-12-18 09:00"), "daily"},
                                                                            {at("2026-12-18 08:00"), "daily"},
                                                                            {at("2020-01-01 08:00"), "before-upgrade"}}
                                                    << two << QList<bool>{true, true, false, true};
        QTest::newRow("the newest whatever the rule")
            << QList<SnapshotStamp>{{at("2026-12-18 10:00"), "daily"}, {at("2026-12-18 09:00"), "daily"}}
            << SnapshotRetention{0, 0, 0} << QList<bool>{true, false};
        // One a day for 3 days (the 18th, 17th, 16th): the newest of each.
        QTest::newRow("one a day") << QList<SnapshotStamp>{{at("2026-12-18 10:00"), "daily"},
                                                           {at("2026-12-17 22:00"), "daily"},
                                                           {at("2026-12-17 08:00"), "daily"},
                                                           {at("2026-12-16 08:00"), "daily"},
                                                           {at("2026-12-15 08:00"), "daily"}}
                                   << SnapshotRetention{1, 3, 0} << QList<bool>{true, true, false, true, false};
        // One a month for 2 months (December and November), counted by calendar month.
        QTest::newRow("one a month") << QList<SnapshotStamp>{{at("2026-12-01 10:00"), "daily"},
                                                             {at("2026-11-30 10:00"), "daily"},
                                                             {at("2026-11-02 10:00"), "daily"},
                                                             {at("2026-10-31 10:00"), "daily"}}
                                     << SnapshotRetention{1, 0, 2} << QList<bool>{true, true, false, false};
    }

    void retentionKeepsWhatTheRuleSays() {
        QFETCH(QList<SnapshotStamp>, stamps);
        QFETCH(SnapshotRetention, rule);
        QFETCH(QList<bool>, kept);
        // The day is passed in, so the results don't depend on the clock. With {1, 3, 0} on the
        // 18th, the days are the 18th, 17th and 16th: 22:00 on the 17th stays, 08:00 that day
        // goes, and the 15th is out of range.
        QCOMPARE(KeptByRetention(stamps, rule, QDate(2026, 12, 18)), kept);
    }

    void pruneRemovesOnlyWhatTheRuleDrops() {
        const QString file = path("Pruned.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        SnapshotFolder folder(file);
        for (int day = 1; day <= 6; ++day) {
            // Without a new row each day, take() would answer Unchanged from the second day on.
            makeUnits(db, day, day);
            QCOMPARE(folder.take(db, "daily", QDateTime(QDate(2026, 12, day), QTime(9, 0))).outcome,
                     SnapshotFolder::Outcome::Taken);
        }
        // The last two are the 6th and 5th, and one a day for three days adds the 4th. The 3rd,
        // 2nd and 1st go, which makes the three removed names checked below.
        const QStringList removed = folder.prune({2, 3, 0}, QDate(2026, 12, 6));
        QStringList left;
        for (const Snapshot &s : folder.list())
            left << QFileInfo(s.file).fileName();
        QCOMPARE(left, QStringList({"2026-12-06_09-00-00_daily.pdb", "2026-12-05_09-00-00_daily.pdb",
                                    "2026-12-04_09-00-00_daily.pdb"}));
        QCOMPARE(removed.size(), 3);
    }

    // What the restore window lists: the counts of a snapshot and what was
    // added and removed since it was taken.
    void summaryCountsAndComparesWithTheCurrentDatabase() {
        const QString file = path("Summary.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        // The units get rowids 1 to 3, so the later DELETE of rowid 3 hits the unit with FigureID
        // 40.
        QCOMPARE(db.execute(QStringLiteral("CREATE TABLE UnitsTable (FigureID, Pieces);"
                                           "CREATE TABLE BattleSetsTable (Name);"
                                           "INSERT INTO UnitsTable VALUES (12, 1), (12, 2), (40, 1);"
                                           "INSERT INTO BattleSetsTable VALUES ('QQ=='), ('Qg==')")),
                 0);
        const auto snapshot = SnapshotFolder(file).take(db, "daily");
        QCOMPARE(snapshot.outcome, SnapshotFolder::Outcome::Taken);
        // One unit removed, two added (one of them in the removed one's place), a set renamed.
        QCOMPARE(db.execute(QStringLiteral("DELETE FROM UnitsTable WHERE rowid = 3;"
                                           "INSERT INTO UnitsTable (rowid, FigureID, Pieces) VALUES (3, 77, 1);"
                                           "INSERT INTO UnitsTable VALUES (78, 1);"
                                           "UPDATE BattleSetsTable SET Name = 'Qw==' WHERE rowid = 2")),
                 0);

        const SnapshotSummary summary = SummarizeSnapshot(snapshot.file, DatabaseKind::Player, file);
        QVERIFY(summary.sound);
        QCOMPARE(summary.counts.size(), 3);
        const SnapshotCount units = summary.counts[0], sets = summary.counts[1], scenarios = summary.counts[2];
        QCOMPARE(units.what, QStringLiteral("units"));
        // The count is the snapshot's 3, not the current 4. FigureIDs 77 and 78 are new and 40 is
        // gone, giving 2 and 1. Matching by rowid alone would miss the swap at rowid 3 and report
        // 1 and 0.
        QCOMPARE((QList<qint64>{units.count, units.added, units.removed}), (QList<qint64>{3, 2, 1}));
        // A renamed set has no identity beyond its name, so it counts as one removed and one
        // added.
        QCOMPARE((QList<qint64>{sets.count, sets.added, sets.removed}), (QList<qint64>{2, 1, 1}));
        // A table the file does not have counts nothing.
        QCOMPARE(scenarios.what, QStringLiteral("scenarios"));
        QCOMPARE(scenarios.count, 0);
        QVERIFY(units.compared);

        // Without a current file nothing is compared, and none is made.
        const SnapshotSummary alone = SummarizeSnapshot(snapshot.file, DatabaseKind::Player, path("gone.pdb"));
        // compared tells "no difference" apart from "nothing to compare with"; the numbers alone
        // could not.
        QVERIFY(!alone.counts[0].compared);
        QVERIFY(!QFile::exists(path("gone.pdb")));
    }

    // A damaged snapshot is reported as such, with the check's words.
    void aDamagedSnapshotIsNotSound() {
        const QString file = path("Damaged.pdb");
        {
            // The block closes the connection before the file's bytes are overwritten below.
            Database db;
            QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
            // 200 pictures of 300 bytes are about 60,000 bytes, so the range damaged below lies
            // well inside the file.
            makeUnits(db, 1, 200);
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Bytes 12288 to 24575 are overwritten. The start of the file stays intact, so it still
        // looks like a database and only a check of its content finds the damage.
        f.seek(3 * 4096);
        f.write(QByteArray(4096 * 3, '\xA5'));
        f.close();
        const SnapshotSummary summary = SummarizeSnapshot(file, DatabaseKind::Player);
        QVERIFY(!summary.sound);
        QVERIFY(!summary.problems.isEmpty());
        // No counts are given for an unsound file, so callers must look at sound before they index
        // into counts.
        QVERIFY(summary.counts.isEmpty());
    }

    // The day's snapshot once a day, whatever else was taken; pruning after
    // each; a failure told once per session and never standing in the way.
    void keeperTakesTheDailySnapshotOnceAndTellsAFailureOnce() {
        const QString file = path("Kept.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        makeUnits(db, 1, 2);
        SnapshotKeeper keeper(file, {2, 0, 0});
        const QDateTime morning = at("2026-12-18 09:00");
        // An empty string means there is nothing to tell the user; what really happened is in
        // lastResult().
        QVERIFY(keeper.takeDaily(db, morning).isEmpty());
        QCOMPARE(keeper.lastResult().outcome, SnapshotFolder::Outcome::Taken);
        makeUnits(db, 3, 3);
        QVERIFY(keeper.takeBefore(db, "before-import", morning.addSecs(60)).isEmpty());
        makeUnits(db, 4, 4);
        // A second keeper (the program started again) finds today's daily snapshot.
        SnapshotKeeper again(file, {2, 0, 0});
        // The database has changed since morning, so a new snapshot would be possible. The count
        // stays at 2 because a daily one of the same date is already in the folder, not because of
        // anything kept in memory.
        QVERIFY(again.takeDaily(db, morning.addSecs(3600)).isEmpty());
        QCOMPARE(again.folder().list().size(), 2);
        // The next day: taken, and the rule keeps the newest two and the only import.
        QVERIFY(again.takeDaily(db, morning.addDays(1)).isEmpty());
        QStringList reasons;
        for (const Snapshot &s : again.folder().list())
            reasons << s.reason;
        // Before pruning there were three: the 19th's daily, the import at 09:01 and the 18th's
        // daily at 09:00. The last two stay and the older daily goes.
        QCOMPARE(reasons, QStringList({"daily", "before-import"}));

        // A plain file in the folder's place makes each further snapshot fail.
        QDir(keeper.folder().path()).removeRecursively();
        QFile blocker(keeper.folder().path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        makeUnits(db, 5, 5);
        const QString told = keeper.takeBefore(db, "before-fix-cards");
        QVERIFY(told.contains("Kept.pdb"));
        QVERIFY(told.contains("could not be made"));
        QCOMPARE(keeper.lastResult().outcome, SnapshotFolder::Outcome::Failed);
        // The second failure has another reason but is still kept quiet, as this keeper has
        // already told one. lastResult() goes on reporting it.
        QVERIFY(keeper.takeBefore(db, "before-import").isEmpty());
        QCOMPARE(keeper.lastResult().outcome, SnapshotFolder::Outcome::Failed);
    }

    void restoreGivesBackTheSnapshotsRows() {
        const QString file = path("Restored.pdb");
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ReadWriteCreate));
        makeUnits(db, 1, 20);
        const QStringList before = rows(file);
        const auto snapshot = SnapshotFolder(file).take(db, "before-import");
        QCOMPARE(snapshot.outcome, SnapshotFolder::Outcome::Taken);
        // 17 rows are removed and the remaining three renamed, so the restore has to bring back
        // rows as well as values.
        QCOMPARE(db.execute(QStringLiteral("DELETE FROM units WHERE id > 3; UPDATE units SET name = 'x'")), 0);

        QString error;
        // The restore writes through the open connection; rows() then reads the file through
        // another one, which shows that the data reached the file.
        QVERIFY2(RestoreDatabase(db, snapshot.file, &error), qPrintable(error));
        QCOMPARE(rows(file), before);
        // The connection goes on working on the restored data.
        QCOMPARE(db.execute(QStringLiteral("DELETE FROM units WHERE id = 1")), 0);
        QCOMPARE(rows(file).size(), 19);
        QVERIFY(IntegrityCheck(db).isEmpty());

        // Restoring from something that is not a database changes nothing.
        QFile bad(path("bad.pdb"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        const QStringList now = rows(file);
        // The refused file has a page's worth of bytes but no SQLite header. The comparison with
        // now, taken after the delete above, shows the database was not emptied first.
        QVERIFY(!RestoreDatabase(db, path("bad.pdb"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(rows(file), now);
    }
};

// Runs with a QCoreApplication only, so tests added here can't use widgets or windows.
QTEST_GUILESS_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
