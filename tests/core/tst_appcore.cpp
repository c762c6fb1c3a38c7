// The application shell's core: preferences file, conversions, catalog files,
// bug report mails, stack rendering and Mac Roman text.
#include "app/BugReport.h"
#include "app/CatalogFiles.h"
#include "app/ConversionStuff.h"
#include "app/KelvoPrefHandler.h"
#include "app/StackCleaner.h"
#include "common/MacRoman.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <stdexcept>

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
        QVERIFY(CatalogFiles::restoreFromBackup(db, data));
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
        // A folder stands where the copy would go.
        QVERIFY(QDir().mkpath(catalog + ".restore/inside"));
        QVERIFY(CatalogFiles::restoreFromBackup(db, data));
        QCOMPARE(types(), 1);
        QVERIFY(QDir(catalog + ".restore").removeRecursively());
        QVERIFY(CatalogFiles::restoreFromBackup(db, data));
        QCOMPARE(types(), 0);
        QVERIFY(!QFile::exists(catalog + ".restore"));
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
