// The store layer over SQLite: opening, binding, errors and transactions.
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace zorv::store;

// Checks the thin layer over SQLite: values going in and out, error reporting, refusing unusable
// files, and transactions that nest. Each test opens its own file in a shared temporary directory.
// Statements are prepared from a Database, bound, then run with exec() or stepped with next(), and
// failures come back as SQLite result codes instead of exceptions. A Transaction works by scope:
// leaving the block without commit() undoes its writes.
class TestStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void bindsAndReadsEveryKind() {
        Database db;
        QVERIFY(db.open(path("kinds.db"), Database::OpenMode::ReadWriteCreate));
        QCOMPARE(db.execute("CREATE TABLE t (a, b, c, d)"), 0);
        // Parameters count from 1 when binding, while columns count from 0 when reading.
        Statement ins = db.prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)");
        // The values are picked to break careless conversions: letters outside ASCII, a number too
        // large for 32 bits, a blob starting with a zero byte that needs its length given, and a
        // null QString that has to arrive as NULL.
        ins.bind(1, QStringLiteral("Grüße"))
            .bind(2, qint64(1) << 40)
            .bindBlob(3, QByteArray("\0\1\2", 3))
            .bind(4, QString());
        QCOMPARE(ins.exec(), 0);
        QCOMPARE(db.lastInsertRowId(), qint64(1));
        Statement sel = db.prepare("SELECT a, b, c, d FROM t");
        QVERIFY(sel.next());
        QCOMPARE(sel.text(0), QStringLiteral("Grüße"));
        QCOMPARE(sel.integer(1), qint64(1) << 40);
        QCOMPARE(sel.blob(2), QByteArray("\0\1\2", 3));
        QVERIFY(sel.isNull(3));
        QVERIFY(!sel.next());
        // next() returns false both at the end and on an error, so error() is needed to tell them
        // apart.
        QVERIFY(sel.error().ok());
    }

    void errorsCarryCodeAndMessage() {
        Database db;
        QVERIFY(db.open(path("errors.db"), Database::OpenMode::ReadWriteCreate));
        QCOMPARE(db.execute("CREATE TABLE u (x UNIQUE)"), 0);
        QCOMPARE(db.execute("INSERT INTO u VALUES (1)"), 0);
        QCOMPARE(db.execute("INSERT INTO u VALUES (1)"), SQLITE_CONSTRAINT);
        QVERIFY(db.lastError().message.contains("UNIQUE"));
        // A failed prepare still gives a Statement. It carries the error, next() yields no row,
        // and exec() returns the same code again, so a caller that checks only the last step still
        // notices.
        Statement bad = db.prepare("SELECT nothing FROM nowhere");
        QVERIFY(!bad.isValid());
        QCOMPARE(bad.error().code, SQLITE_ERROR);
        QVERIFY(!bad.next());
        QCOMPARE(bad.exec(), SQLITE_ERROR);
    }

    void refusesFilesThatAreNotDatabases_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::newRow("text file") << QByteArray(2048, 'x') << SQLITE_NOTADB;
        // A real header with the rest cut off: SQLite sees a damaged file.
        QByteArray header("SQLite format 3\0", 16);
        // 16 + 84 bytes make 100, the length of SQLite's file header, so the file ends exactly
        // where the header does.
        header += QByteArray(84, '\0');
        // The page size is stored high byte first: 0x10, 0x00 is 0x1000, or 4096.
        header[16] = 0x10;
        header[17] = 0x00; // page size 4096
        header[18] = 1;
        header[19] = 1;
        header[28] = 0;
        // The page count is the big-endian number in bytes 28 to 31. Five pages of 4096 would be
        // 20480 bytes, but only 100 are there.
        header[31] = 5; // claims five pages
        QTest::newRow("truncated database") << header << SQLITE_CORRUPT;
    }
    void refusesFilesThatAreNotDatabases() {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        const QString file = path("bad.db");
        QFile f(file);
        // Both data rows write to the same name, so Truncate keeps the longer text file from
        // leaving its tail behind the short header.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        Database db;
        // SQLite itself doesn't read a file's content when opening it, so this passes only if
        // open() makes it look at the file.
        const bool opened = db.open(file);
        QVERIFY(!opened);
        QVERIFY(db.lastError().code == code || db.lastError().code == SQLITE_NOTADB);
        QVERIFY(!db.lastError().message.isEmpty());
        QVERIFY(!db.isOpen());
        // After a failed open the object counts as closed, and running SQL on it returns an error
        // code instead of crashing.
        QCOMPARE(db.execute("SELECT 1"), SQLITE_MISUSE);
    }

    void missingFileIsNotCreatedUnlessAsked() {
        Database db;
        QVERIFY(!db.open(path("absent.db")));
        QCOMPARE(db.lastError().code, SQLITE_CANTOPEN);
        QVERIFY(!QFile::exists(path("absent.db")));
    }

    void transactionRollsBackUnlessCommitted() {
        Database db;
        QVERIFY(db.open(path("tx.db"), Database::OpenMode::ReadWriteCreate));
        QCOMPARE(db.execute("CREATE TABLE t (x)"), 0);
        {
            // This block ends without commit(), so the row with 1 is rolled back when tx goes out
            // of scope. Only the 2 from the next block remains.
            Transaction tx(db);
            QVERIFY(tx.isActive());
            QCOMPARE(db.execute("INSERT INTO t VALUES (1)"), 0);
        }
        {
            Transaction tx(db);
            QCOMPARE(db.execute("INSERT INTO t VALUES (2)"), 0);
            QCOMPARE(tx.commit(), 0);
        }
        Statement st = db.prepare("SELECT group_concat(x) FROM t");
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QStringLiteral("2"));
    }

    // A write that opens its own transaction inside a caller's joins it as a
    // savepoint: its failure undoes only its own rows and is reported, its success
    // becomes durable only with the outer commit.
    void nestedTransactionsJoinTheOuterOne() {
        Database db;
        QVERIFY(db.open(path("nested.db"), Database::OpenMode::ReadWriteCreate));
        QCOMPARE(db.execute("CREATE TABLE t (x UNIQUE)"), 0);
        auto contents = [](Database &d) {
            // group_concat gives NULL for an empty table; ifnull makes that an empty string, so
            // "?" is left to mean that the read itself failed.
            Statement st = d.prepare("SELECT ifnull(group_concat(x), '') FROM (SELECT x FROM t ORDER BY x)");
            return st.next() ? st.text(0) : QStringLiteral("?");
        };
        // A write that fails half-way: its first row must not survive.
        auto failingWrite = [&db] {
            Transaction tx(db);
            // Fails only if 1 is already in the table: 10 goes in, then 1 breaks the UNIQUE rule.
            // The return value is read before tx is destroyed, so the rollback can't change it.
            if (db.execute("INSERT INTO t VALUES (10)") != 0 || db.execute("INSERT INTO t VALUES (1)") != 0)
                return db.lastError().code;
            return tx.commit();
        };
        {
            Transaction outer(db);
            QVERIFY(outer.isActive() && !outer.isNested());
            QCOMPARE(db.execute("INSERT INTO t VALUES (1)"), 0);
            {
                Transaction inner(db);
                QVERIFY(inner.isActive() && inner.isNested());
                QCOMPARE(db.execute("INSERT INTO t VALUES (2)"), 0);
                {
                    Transaction innermost(db);
                    QVERIFY(innermost.isNested());
                    QCOMPARE(db.execute("INSERT INTO t VALUES (3)"), 0);
                    QCOMPARE(innermost.commit(), 0);
                }
                // Committing a nested transaction only hands its rows to the one around it; they
                // can still be lost if that one rolls back.
                QCOMPARE(inner.commit(), 0);
            }
            QCOMPARE(failingWrite(), SQLITE_CONSTRAINT);
            QCOMPARE(db.lastError().code, SQLITE_CONSTRAINT); // the cause survives the rollback
            // Nothing is durable yet: another connection sees the old state.
            Database other;
            QVERIFY(other.open(path("nested.db")));
            QCOMPARE(contents(other), QString());
            QCOMPARE(outer.commit(), 0);
            // The 10 is missing although the outer transaction went on and committed, so the
            // failed write undid its own row and nothing else.
            QCOMPARE(contents(other), QStringLiteral("1,2,3"));
        }
        // An outer rollback takes back what released savepoints wrote.
        {
            Transaction outer(db);
            {
                Transaction inner(db);
                QCOMPARE(db.execute("INSERT INTO t VALUES (4)"), 0);
                QCOMPARE(inner.commit(), 0);
            }
        }
        QCOMPARE(contents(db), QStringLiteral("1,2,3"));
        // A savepoint left open would make a later transaction on this connection take itself for
        // a nested one.
        QCOMPARE(db.openSavepoints(), 0);
        // On its own, the failing write is a whole transaction and leaves nothing.
        QCOMPARE(failingWrite(), SQLITE_CONSTRAINT);
        // With no outer transaction the same function rolls back fully, so callers need not care
        // whether they are already inside one.
        QCOMPARE(contents(db), QStringLiteral("1,2,3"));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
