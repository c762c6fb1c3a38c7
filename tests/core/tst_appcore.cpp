// The application shell's core: preferences file, conversions, catalog files,
// bug report mails, stack rendering and Mac Roman text.
#include "app/BugReport.h"
#include "fixtures/FixtureDb.h"

#include "FaultInjection.h"

#include "app/CatalogFiles.h"
#include "app/ConversionStuff.h"
#include "app/DocumentChannel.h"
#include "app/KelvoPrefHandler.h"
#include "app/PathPreference.h"
#include "app/StackCleaner.h"
#include "common/MacRoman.h"
#include "store/Database.h"
#include "store/Integrity.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>
#include <QtTest>

#include <atomic>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace zorv;

namespace {

void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

// A named, exported function of our own for the throw-stack test.
[[gnu::noinline]] void ThrowingHelper_Action(int depth) {
    if (depth > 0)
        ThrowingHelper_Action(depth - 1);
    throw std::runtime_error("boom");
}

class TestAppCore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void preferencesRoundTrip() {
        const QString file = m_dir.filePath("prefs/Zorv_Prefs");
        {
            KelvoPrefHandler prefs(file);
            QCOMPARE(prefs.GetValueForKey("PLAYFLIPSOUND", "TRUE"), QStringLiteral("TRUE"));
            prefs.SetValueForKey("AUTOLAUNCH", "FALSE");
            prefs.SetValueForKey("PREFNOTES", QString()); // empty notes
            prefs.SetValueForKey("LASTOPENEDDB", "L2hvbWUvYS5wZGI=");
            QVERIFY(prefs.Flush());
        }
        KelvoPrefHandler again(file);
        QCOMPARE(again.GetValueForKey("AUTOLAUNCH", "TRUE"), QStringLiteral("FALSE"));
        QCOMPARE(again.GetValueForKey("LASTOPENEDDB"), QStringLiteral("L2hvbWUvYS5wZGI="));
        // An element without text reads as missing.
        QVERIFY(!again.GetDictionary().contains("PREFNOTES"));
        QCOMPARE(again.GetValueForKey("PREFNOTES", "default"), QStringLiteral("default"));
    }

    void badPreferenceFilesGiveDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("flip");
        QTest::newRow("lower-case true is false")
            << QByteArray("<Preferences><PLAYFLIPSOUND>true</PLAYFLIPSOUND></Preferences>") << "true";
        QTest::newRow("malformed") << QByteArray("<Preferences><PLAYFLIPSOUND>FALSE</PLAY") << "TRUE";
        QTest::newRow("not xml") << QByteArray("\x01\x02garbage") << "TRUE";
        QTest::newRow("nested element skipped")
            << QByteArray("<Preferences><PLAYFLIPSOUND><x/></PLAYFLIPSOUND></Preferences>") << "TRUE";
    }
    void badPreferenceFilesGiveDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(QString, flip);
        const QString file = m_dir.filePath("bad_prefs");
        writeFile(file, content);
        KelvoPrefHandler prefs(file);
        QCOMPARE(prefs.GetValueForKey("PLAYFLIPSOUND", "TRUE"), flip);
        QCOMPARE(ConversionStuff::StringToBoolean(prefs.GetValueForKey("PLAYFLIPSOUND", "TRUE")), flip == "TRUE");
    }

    // Any text a value holds reads back as it was: control characters, carriage
    // returns, blanks only, text beyond Latin-1. Plain values are written as they
    // always were, so earlier versions read them; they read the new form too.
    void preferenceValuesReadBackExactly() {
        const QString file = m_dir.filePath("exact/Zorv_Prefs");
        const QList<QPair<QString, QString>> values = {
            {"BELL", QStringLiteral("ring\x07 and a NUL ") + QChar(0) + QStringLiteral(" inside")},
            {"LINES", "one\r\ntwo\rthree\n"},
            {"BLANKS", "   "},
            {"ESCAPES", "<a href=\"x\">&amp;</a> \U0001F600"},
            {"GREEK", QStringLiteral("Ωμέγα\tτέλος")},
            {"AUTOLAUNCH", "FALSE"},
        };
        {
            KelvoPrefHandler prefs(file);
            for (const auto &[key, value] : values)
                prefs.SetValueForKey(key, value);
            prefs.SetValueForKey("not a name", "dropped"); // no element can carry this key
            QVERIFY(prefs.Flush());
        }
        KelvoPrefHandler again(file);
        for (const auto &[key, value] : values)
            QCOMPARE(again.GetValueForKey(key), value);
        QVERIFY(!again.GetDictionary().contains("not a name"));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        QVERIFY(text.contains("<AUTOLAUNCH>FALSE</AUTOLAUNCH>"));
        QVERIFY(text.contains(QStringLiteral("<GREEK>Ωμέγα\tτέλος</GREEK>").toUtf8()));
        QVERIFY(text.contains("<BELL encoding=\"base64\">"));
    }

    // A file that is not well-formed loses only the keys that cannot be read.
    void damagedPreferencesAreReadKeyByKey() {
        const QString file = m_dir.filePath("damaged_prefs");
        writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences>\n"
                        "  <AUTOLAUNCH>FALSE</AUTOLAUNCH>\n"
                        "  <PREFNOTES>raw\x01control &amp; more</PREFNOTES>\n"
                        "  <BROKEN><x></BROKEN>\n"
                        "  <PRINTED encoding=\"base64\">b25lDXR3bw==</PRINTED>\n"
                        "  <USE_ROZ>TRUE</USE_ROZ>\n"
                        "  <EULAShown>1</EULA");
        KelvoPrefHandler prefs(file);
        QCOMPARE(prefs.GetValueForKey("AUTOLAUNCH"), QStringLiteral("FALSE"));
        QCOMPARE(prefs.GetValueForKey("PREFNOTES"), QStringLiteral("raw\x01control & more"));
        QCOMPARE(prefs.GetValueForKey("PRINTED"), QStringLiteral("one\rtwo"));
        QCOMPARE(prefs.GetValueForKey("USE_ROZ"), QStringLiteral("TRUE"));
        QVERIFY(!prefs.GetDictionary().contains("BROKEN"));
        QVERIFY(!prefs.GetDictionary().contains("EULAShown"));
    }

    // LASTOPENEDDB: a Latin-1 path as earlier versions wrote it; any other path
    // in a form that reads back exactly, and that earlier versions skip.
    void pathPreference_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("oldForm");
        QTest::newRow("ASCII") << "/home/sarge/Collection.pdb" << true;
        QTest::newRow("Latin-1") << QStringLiteral("/home/sarge/Sammlung Ärmel.pdb") << true;
        QTest::newRow("Cyrillic") << QStringLiteral("/home/пётр/коллекция.pdb") << false;
        QTest::newRow("Greek and Chinese") << QStringLiteral("/δεδομένα/收藏.pdb") << false;
        QTest::newRow("blank at the end") << "/home/sarge/Collection.pdb " << false;
    }
    void pathPreference() {
        QFETCH(QString, path);
        QFETCH(bool, oldForm);
        const QString stored = PathPreference::Encode(path);
        QCOMPARE(PathPreference::Decode(stored), path);
        if (oldForm) {
            QCOMPARE(stored, KelvoPictureStuff::StringToB64(path));
        } else {
            QVERIFY(stored.startsWith("utf-8:"));
            QVERIFY(KelvoPictureStuff::B64ToString(stored).isEmpty()); // an earlier version finds nothing
        }
        // Through the file as well.
        const QString file = m_dir.filePath("path_prefs");
        {
            KelvoPrefHandler prefs(file);
            prefs.SetValueForKey("LASTOPENEDDB", stored);
            QVERIFY(prefs.Flush());
        }
        QCOMPARE(PathPreference::Decode(KelvoPrefHandler(file).GetValueForKey("LASTOPENEDDB")), path);
    }

    void conversions() {
        using namespace ConversionStuff;
        QCOMPARE(BooleanToString(true), QStringLiteral("TRUE"));
        QCOMPARE(BooleanToString(false), QStringLiteral("FALSE"));
        QVERIFY(StringToBoolean("TRUE"));
        for (const char *no : {"true", "True", "1", "", "TRUE "})
            QVERIFY(!StringToBoolean(QString::fromLatin1(no)));
        QCOMPARE(DashDecode(""), QStringLiteral("-"));
        QCOMPARE(DashDecode("5"), QStringLiteral("5"));
        QCOMPARE(EnsureZero(""), QStringLiteral("0"));
        QCOMPARE(EnsureText(""), QStringLiteral(" \n"));
        QCOMPARE(EnsureText("a"), QStringLiteral("a\n\n"));
    }

    void catalogBackupIsMadeOnceAndRestores() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QVERIFY(CatalogFiles::ensureDataDir(data));
        // First start with an empty folder: nothing to back up, a new catalog is made.
        CatalogFiles::makeBackupOnce(data);
        QVERIFY(!QFile::exists(CatalogFiles::backupPath(data)));
        store::Database db;
        QCOMPARE(CatalogFiles::openOrCreate(db, data), CatalogFiles::OpenResult::Created);
        db.close();
        // Second start: the backup is taken now, and never refreshed afterwards.
        CatalogFiles::makeBackupOnce(data);
        QVERIFY(QFile::exists(CatalogFiles::backupPath(data)));
        QCOMPARE(CatalogFiles::openOrCreate(db, data), CatalogFiles::OpenResult::Opened);
        QCOMPARE(db.execute("INSERT INTO TypeTable (TypeName) VALUES ('edited')"), 0);
        CatalogFiles::makeBackupOnce(data);
        QCOMPARE(CatalogFiles::restoreFromBackup(db, data).outcome, CatalogFiles::RestoreResult::Restored);
        store::Statement count = db.prepare("SELECT count(*) FROM TypeTable");
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 0);
    }

    // Restoring renames the backup's copy over the catalog; when the copy
    // cannot be made the catalog stays, connected, as it was.
    void restoreReplacesTheCatalogOrLeavesIt() {
        QTemporaryDir dir;
        const QString data = dir.path();
        const QString catalog = CatalogFiles::catalogPath(data);
        store::Database db;
        QCOMPARE(CatalogFiles::openOrCreate(db, data), CatalogFiles::OpenResult::Created);
        db.close();
        QVERIFY(QFile::copy(catalog, CatalogFiles::backupPath(data)));
        QCOMPARE(CatalogFiles::openOrCreate(db, data), CatalogFiles::OpenResult::Opened);
        QCOMPARE(db.execute("INSERT INTO TypeTable (TypeName) VALUES ('edited')"), 0);
        auto types = [&db] {
            store::Statement count = db.prepare("SELECT count(*) FROM TypeTable");
            return count.next() ? count.integer(0) : -1;
        };
        // Another connection in the middle of reading: nothing changes, and the reason says why.
        {
            store::Database reader;
            QVERIFY(reader.open(catalog, store::Database::OpenMode::ReadOnly));
            QCOMPARE(reader.execute("BEGIN; SELECT count(*) FROM TypeTable"), 0);
            const CatalogFiles::RestoreResult blocked = CatalogFiles::restoreFromBackup(db, data);
            QCOMPARE(blocked.outcome, CatalogFiles::RestoreResult::CopyFailed);
            QVERIFY2(blocked.reason.contains("locked"), qPrintable(blocked.reason));
            QCOMPARE(types(), 1);
        }
        // The connection stays open and reads the restored catalog.
        QCOMPARE(CatalogFiles::restoreFromBackup(db, data).outcome, CatalogFiles::RestoreResult::Restored);
        QCOMPARE(types(), 0);
        // A catalog that is no database any more is replaced as a file; a folder
        // where its copy would go stops that, and the reason names it.
        db.close();
        QFile damaged(catalog);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(8192, 'x'));
        damaged.close();
        QVERIFY(QDir().mkpath(catalog + ".restore/inside"));
        const CatalogFiles::RestoreResult blocked = CatalogFiles::restoreFromBackup(db, data);
        QCOMPARE(blocked.outcome, CatalogFiles::RestoreResult::CopyFailed);
        QVERIFY(blocked.reason.contains("Figures.mdb.restore"));
        QVERIFY(QDir(catalog + ".restore").removeRecursively());
        QCOMPARE(CatalogFiles::restoreFromBackup(db, data).outcome, CatalogFiles::RestoreResult::Restored);
        QVERIFY(db.isOpen());
        QCOMPARE(types(), 0);
        QVERIFY(!QFile::exists(catalog + ".restore"));
        // Without a backup the catalog stays, still connected.
        QCOMPARE(db.execute("INSERT INTO TypeTable (TypeName) VALUES ('edited')"), 0);
        QVERIFY(QFile::remove(CatalogFiles::backupPath(data)));
        QCOMPARE(CatalogFiles::restoreFromBackup(db, data).outcome, CatalogFiles::RestoreResult::NoBackup);
        QCOMPARE(types(), 1);
    }

    // A catalog with bad pages opens, but fails its quick check; it is never
    // taken as the backup, so a later restore cannot bring the damage back.
    void damagedCatalogIsNotBackedUp() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QVERIFY(CatalogFiles::ensureDataDir(data));
        const QString catalog = fixture::makeCatalog(QDir(data));
        QVERIFY(!catalog.isEmpty());
        QVERIFY(fixture::damageTable(catalog, "FigureTable"));
        store::Database db;
        QCOMPARE(CatalogFiles::openOrCreate(db, data), CatalogFiles::OpenResult::Opened);
        QVERIFY(!store::QuickCheck(db).isEmpty());
        db.close();
        QCOMPARE(CatalogFiles::makeBackupOnce(data), CatalogFiles::BackupResult::CatalogDamaged);
        QVERIFY(!QFile::exists(CatalogFiles::backupPath(data)));
        QVERIFY(!CatalogFiles::hasSoundBackup(data));
        // A sound catalog is backed up, and the backup checks sound.
        QVERIFY(!fixture::makeCatalog(QDir(data)).isEmpty());
        QCOMPARE(CatalogFiles::makeBackupOnce(data), CatalogFiles::BackupResult::Made);
        QVERIFY(CatalogFiles::hasSoundBackup(data));
        QCOMPARE(CatalogFiles::makeBackupOnce(data), CatalogFiles::BackupResult::AlreadyThere);
    }

    // Each write of the backup in turn fails (copy, sync, link, rename): the
    // attempt says it failed and leaves no backup under the name, never an
    // empty or partial one that later starts would keep; the next attempt
    // makes a sound backup.
    void backupThatFailsLeavesNone() {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QVERIFY(CatalogFiles::ensureDataDir(data));
        QVERIFY(!fixture::makeCatalog(QDir(data)).isEmpty());
        faults::installFileLayer();
        faults::setFolder(data);
        faults::resetCount();
        QCOMPARE(CatalogFiles::makeBackupOnce(data), CatalogFiles::BackupResult::Made);
        const qint64 writes = faults::operations();
        QVERIFY(writes > 0);
        for (qint64 at = 1; at <= writes; ++at) {
            QFile::remove(CatalogFiles::backupPath(data));
            faults::resetCount();
            faults::arm(at % 2 ? faults::Fault::Full : faults::Fault::IoError, at);
            QString error;
            const CatalogFiles::BackupResult failed = CatalogFiles::makeBackupOnce(data, &error);
            faults::disarm();
            QCOMPARE(failed, CatalogFiles::BackupResult::CopyFailed);
            QVERIFY(!error.isEmpty());
            QVERIFY2(!QFile::exists(CatalogFiles::backupPath(data)), qPrintable(faults::firstFailure()));
            QCOMPARE(CatalogFiles::makeBackupOnce(data), CatalogFiles::BackupResult::Made);
            QVERIFY(CatalogFiles::hasSoundBackup(data));
        }
        faults::setFolder({});
    }

    // A later launch hands its documents to the program listening; garbage on
    // the socket is dropped without a word and the channel goes on working.
    void documentsAreHandedOver() {
        QTemporaryDir dir;
        const QString socket = dir.filePath("zorv.socket");
        DocumentChannel running(socket);
        QCOMPARE(running.Claim({}), DocumentChannel::Role::Listening);
        QSignalSpy arrived(&running, &DocumentChannel::documentsArrived);

        QLocalSocket garbage;
        garbage.connectToServer(socket);
        QVERIFY(garbage.waitForConnected(2000));
        garbage.write(QByteArray("ZORVDOC1") + QByteArray("\xff\xff\xff\xff", 4));
        garbage.flush();
        QTRY_COMPARE(garbage.state(), QLocalSocket::UnconnectedState);

        // The launch blocks while it waits for the answer, as a second program would.
        const QStringList documents = {QStringLiteral("/home/пётр/a.pdb"), dir.filePath("b.pdb")};
        DocumentChannel::Role role = DocumentChannel::Role::Alone;
        QThread *launch = QThread::create([&] { role = DocumentChannel(socket).Claim(documents); });
        launch->start();
        QVERIFY(arrived.wait(5000));
        QVERIFY(launch->wait(5000));
        delete launch;
        QCOMPARE(role, DocumentChannel::Role::HandedOver);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toStringList(), documents);

        // Nobody listening (the program ended, its socket file left behind): the next launch listens.
        const QString stale = dir.filePath("stale.socket");
        writeFile(stale, {});
        QVERIFY(!DocumentChannel::Send(stale, documents, 500));
        DocumentChannel next(stale);
        QCOMPARE(next.Claim({}), DocumentChannel::Role::Listening);
    }

    // Launches that start together take turns: a claim waits while another
    // launch holds the lock beside the socket, and goes on once it is free.
    void launchesTakeTurns() {
#ifndef Q_OS_UNIX
        QSKIP("the launch lock is an flock() on Unix");
#else
        QTemporaryDir dir;
        const QString socket = dir.filePath("zorv.socket");
        const int other = ::open(QFile::encodeName(socket + ".lock").constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(other >= 0 && ::flock(other, LOCK_EX) == 0);
        std::atomic<bool> claimed = false;
        DocumentChannel::Role role = DocumentChannel::Role::Alone;
        QThread *launch = QThread::create([&] {
            role = DocumentChannel(socket).Claim({}, 10000);
            claimed = true;
        });
        launch->start();
        QTest::qWait(200);
        QVERIFY(!claimed);
        ::close(other);
        QVERIFY(launch->wait(5000));
        delete launch;
        QCOMPARE(role, DocumentChannel::Role::Listening);
#endif
    }

    void unreadableCatalogFailsToOpen() {
        QTemporaryDir dir;
        writeFile(CatalogFiles::catalogPath(dir.path()), "this is not a database at all, sorry");
        store::Database db;
        QCOMPARE(CatalogFiles::openOrCreate(db, dir.path()), CatalogFiles::OpenResult::OpenFailed);
        QVERIFY(!db.lastError().ok());
    }

    void bugReportMail() {
        const QString body = BugReport::bugBody("std::runtime_error", "boom", {"Sub Load( string )"}, "line 1");
        QVERIFY(body.startsWith(BugReport::versionLine() +
                                "\nExplain what you were doing:\nException: "
                                "std::runtime_error\nMessage:boom\nStack:\nSub Load( string )\n"
                                "Codedump:\nline 1\n"));
        QVERIFY(BugReport::versionLine().startsWith("Version: 1.0.12 (10512) Plattform "));
        const QUrl url = BugReport::mailto("Zorv Manager Bugreport", body);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Zorv Manager Bugreport"));
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), body);
    }

    void frameRendering_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("line");
        QTest::newRow("no parameters") << "zorv::gui::App::ResetLogStack()"
                                       << "Sub ResetLogStack()";
        QTest::newRow("handler") << "zorv::gui::StartScreen::QuitButton_Action()"
                                 << "Event QuitButton_Action()";
        QTest::newRow("qt event") << "zorv::gui::MilTab::mousePressEvent(QMouseEvent*)"
                                  << "Event mousePressEvent( QMouseEvent )";
        QTest::newRow("basic types") << "zorv::Foo::Bar(int, unsigned long, double, float, bool, QString const&)"
                                     << "Sub Bar( int32, uint64, double, single, boolean, string )";
        QTest::newRow("by reference") << "zorv::Foo::Fill(QColor&, QList<int> const&)"
                                      << "Sub Fill( byref color, int32(0) )";
        QTest::newRow("const method") << "zorv::Foo::Count(long long) const"
                                      << "Sub Count( int64 )";
        QTest::newRow("no signature") << "zorv_static_thing"
                                      << "";
        QTest::newRow("entry") << "main"
                               << "";
        QTest::newRow("event loop") << "QEventLoop::exec(QFlags<QEventLoop::ProcessEventsFlag>)"
                                    << "";
        QTest::newRow("unknown") << "?"
                                 << "";
    }
    void frameRendering() {
        QFETCH(QString, frame);
        QFETCH(QString, line);
        QCOMPARE(StackCleaner::CleanMangledFunction(frame), line);
    }

    void throwStackIsRecorded() {
        try {
            ThrowingHelper_Action(2);
        } catch (const std::exception &) {
        }
        const QStringList lines = StackCleaner::CleanStack(StackCleaner::LastThrowStack());
        QVERIFY2(lines.contains("Event ThrowingHelper_Action( int32 )"), qPrintable(lines.join(" | ")));
        QVERIFY(!lines.join("").contains("__cxa_throw"));
    }

    void macRoman() {
        QCOMPARE(MacRoman::filter(QStringLiteral("Straße 5, Åre – “ok”")), QStringLiteral("Straße 5, Åre – “ok”"));
        QCOMPARE(MacRoman::filter(QStringLiteral("Łódź")), QStringLiteral("?ód?"));
        QCOMPARE(MacRoman::fromUnicode(QStringLiteral("é")), QByteArray("\x8e"));
    }
};

QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
