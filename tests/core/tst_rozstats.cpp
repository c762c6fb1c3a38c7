// The stat exchange file: the round trip between two player databases, the
// reader's rules, and files that are damaged or hostile.
#include "fixtures/FixtureDb.h"
#include "fixtures/UnitRows.h"

#include "exchange/ROZStatExchange.h"
#include "store/KelvoPictureStuff.h"
#include "store/Transaction.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace zorv;
using namespace zorv::exchange;
using fixture::Army;
using fixture::Unit;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

const Army army{1, "Rostland", "RE", true, false, {}};

Unit owned(qint64 figureId) {
    Unit u{army, QString("Figure %1").arg(figureId)};
    u.figureId = figureId;
    return u;
}

// The FigureID column of this table takes the row id that addUnit returned, not the figure's
// catalog number, so callers pass u12 and not 12. A dash and an empty text are among the fixed
// values, so the round trip covers them too.
bool addStats(Database &db, qint64 unit, const QString &warZones, qint64 saCount, const QString &picture = {}) {
    Statement st = db.prepare("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, "
                              "AT2, AT3, SACount, CardPicture, ROZWarZones) "
                              "VALUES (?1, '4', 5, 3, '6', '-', '2', '10', '8', '', ?2, ?3, ?4)");
    st.bind(1, unit).bind(2, saCount).bind(3, picture).bind(4, warZones);
    return st.exec() == 0;
}

bool addSA(Database &db, qint64 unit, const QString &name, const QString &text) {
    // Name and text go in encoded while SortText stays plain, so statsOf has to decode only the
    // first two.
    Statement st = db.prepare("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, unit).bind(2, K::StringToB64(name)).bind(3, K::StringToB64(text)).bind(4, name);
    return st.exec() == 0;
}

// A unit's stats row and abilities as one comparable text, or "none".
QString statsOf(Database &db, qint64 unit) {
    // One bind serves both uses of ?1. The last column counts the unit's stats rows, so a leftover
    // second row changes the text even though only the first row is read.
    Statement st = db.prepare("SELECT Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SACount, CardPicture, "
                              "ROZWarZones, (SELECT count(*) FROM UnitStatsTable WHERE FigureID=?1) "
                              "FROM UnitStatsTable WHERE FigureID=?1");
    st.bind(1, unit);
    if (!st.next())
        return "none";
    QStringList parts;
    for (int i = 0; i < 13; ++i)
        parts << st.text(i);
    // Abilities are read in the order they were stored, so two units compare equal only if that
    // order matches as well.
    Statement sa = db.prepare("SELECT Header, Text, SortText FROM SATable WHERE FigureID=?1 ORDER BY rowid");
    sa.bind(1, unit);
    while (sa.next())
        parts << K::B64ToString(sa.text(0)) + "=" + K::B64ToString(sa.text(1)) + "/" + sa.text(2);
    return parts.join('|');
}

} // namespace

class TestROZStats : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString picture = fixture::pictureString(Qt::red, 16);

    // The sender: figure 12 with two abilities, 13 with stats but SACount 0
    // (and an ability stored anyway), 14 without stats, user figure 100001.
    QString makeSender() {
        const QString file = fixture::makePlayer(QDir(dir.path()), "Sender.pdb");
        Database db;
        if (file.isEmpty() || !db.open(file))
            return {};
        // Row ids follow the order of these calls: figure 12 is unit 1, 13 is unit 2 and 100001 is
        // unit 3. The round trip passes these numbers to statsOf.
        const qint64 u12 = fixture::addUnit(db, owned(12)), u13 = fixture::addUnit(db, owned(13));
        const qint64 u100001 = fixture::addUnit(db, owned(100001));
        fixture::addUnit(db, owned(14));
        const bool ok = addStats(db, u12, "Africa, Europe's East", 2, picture) &&
                        addSA(db, u12, "Blitz 'Fast'", "Moves twice") && addSA(db, u12, "Scout", "") &&
                        addStats(db, u13, "Pacific", 0) && addSA(db, u13, "Hidden", "not exported") &&
                        addStats(db, u100001, "Home", 0);
        return ok ? file : QString();
    }

    // The receiver owns 12 twice, 13 (with old abilities), 100001, and 15.
    QString makeReceiver(const QString &name) {
        const QString file = fixture::makePlayer(QDir(dir.path()), name);
        Database db;
        if (file.isEmpty() || !db.open(file))
            return {};
        const qint64 first12 = fixture::addUnit(db, owned(12));
        fixture::addUnit(db, owned(12));
        const qint64 u13 = fixture::addUnit(db, owned(13));
        fixture::addUnit(db, owned(100001));
        fixture::addUnit(db, owned(15));
        // The tests address units by literal ids: 1 and 2 own figure 12, 3 owns 13 and 4 owns
        // 100001. Checking two of the ids here makes a shift show up as an empty file name instead
        // of a misleading comparison later.
        const bool ok = first12 == 1 && u13 == 3 && addStats(db, u13, "Old", 1) && addSA(db, u13, "Old SA", "x");
        return ok ? file : QString();
    }

private slots:
    void roundTripBetweenTwoDatabases() {
        const QString sender = makeSender();
        const QString receiver = makeReceiver("Receiver.pdb");
        QVERIFY(!sender.isEmpty() && !receiver.isEmpty());
        Database from, to;
        QVERIFY(from.open(sender) && to.open(receiver));

        const QString file = dir.filePath("ROZStatExport.xml");
        const auto exported = XMLExportModule::ExportROZStats(from, file);
        QVERIFY2(exported.ok, qPrintable(exported.reason));

        // A standard parser reads the file as the format describes it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&f));
        QCOMPARE(doc.documentElement().tagName(), QString("ZorvROZStatExport"));
        const QDomNodeList items = doc.elementsByTagName("StatItem");
        // Figure 14 is owned but has no stats row, so the sender's four units give three items.
        QCOMPARE(items.size(), 3);
        const QDomElement first = items.at(0).toElement();
        QStringList children;
        for (QDomElement e = first.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children << e.tagName();
        QCOMPARE(children, QStringList({"Speed", "DefFront", "DefRear", "AI1", "AI2", "AI3", "AT1", "AT2", "AT3",
                                        "SACount", "CardPicture", "ROZWarZones", "FigureID", "SAList"}));
        QCOMPARE(first.firstChildElement("FigureID").text(), QString("12"));
        QCOMPARE(first.firstChildElement("SAList").elementsByTagName("SAKey").size(), 2);
        QCOMPARE(first.firstChildElement("SAList").firstChildElement("SAKey").firstChildElement("Header").text(),
                 K::StringToB64("Blitz 'Fast'"));
        // SACount 0: an empty list even though an ability is stored.
        QVERIFY(items.at(1).toElement().firstChildElement("SAList").firstChildElement().isNull());

        // The DOM parser has read the file to its end. Without going back, readAll would return
        // nothing and the project's own reader would be tried on empty input.
        QVERIFY(f.seek(0));
        const ROZStatParse parsed = ParseROZStatXml(f.readAll());
        QVERIFY(parsed.items);
        QCOMPARE(parsed.items->size(), 3);

        // The user-made figure waits for the user's word; the others replace what was there.
        store::DbError error;
        QCOMPARE(XMLImportModule::CountOwnedUserFigures(to, *parsed.items, error), 1);
        // With false the user-made figure is held back, so of the three items only 12 and 13 are
        // imported and unit 4 stays without stats.
        auto result = XMLImportModule::ImportROZStats(to, *parsed.items, false);
        QVERIFY(result.error.ok());
        QCOMPARE(result.imported, 2);
        QCOMPARE(statsOf(to, 1), statsOf(from, 1)); // the first unit that owns figure 12
        QVERIFY(statsOf(to, 1).contains("Blitz 'Fast'=Moves twice/Blitz 'Fast'"));
        QVERIFY(statsOf(to, 1).contains("Africa, Europe's East"));
        QCOMPARE(statsOf(to, 2), QString("none")); // the second one is left alone
        // The ability that was stored but not exported is taken out of the expected text. The
        // receiver's "Old" war zone and "Old SA" must be gone too, since unit 3's rows are
        // replaced and not merged.
        QCOMPARE(statsOf(to, 3), statsOf(from, 2).remove("|Hidden=not exported/Hidden"));
        QCOMPARE(statsOf(to, 4), QString("none"));

        // Twice, and now with the user-made figure: still one stats row per unit.
        result = XMLImportModule::ImportROZStats(to, *parsed.items, true);
        QCOMPARE(result.imported, 3);
        // The user-made figure is unit 4 here and unit 3 in the sender: items find their unit by
        // the figure number, never by the other database's row id.
        QCOMPARE(statsOf(to, 4), statsOf(from, 3));
        // Units 1 and 3 have now been imported twice. Three rows for three distinct units show
        // that the second run replaced their rows instead of adding to them.
        Statement rows = to.prepare("SELECT count(*), count(DISTINCT FigureID) FROM UnitStatsTable");
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), 3);
        QCOMPARE(rows.integer(1), 3);
    }

    void exportWithoutStatsKeepsTheOldFile() {
        const QString empty = fixture::makePlayer(QDir(dir.path()), "Empty.pdb");
        Database db;
        QVERIFY(db.open(empty));
        const QString file = dir.filePath("old.xml");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("keep me") == 7);
        old.close();
        // Having nothing to export counts as a failure with a reason. It must not truncate the
        // target on the way, or the seven bytes written above would be lost.
        const auto r = XMLExportModule::ExportROZStats(db, file);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("keep me"));
    }

    void readerTakesNamesInAnyCaseButTheItemExactly() {
        // Four elements look like items, but two count: the StatItem under Other lies outside the
        // statnode, and statitem is in the wrong case. The Speed inside Unknown must not replace
        // the 5, because only direct children of the item are its fields.
        const QByteArray xml = "<?xml version='1.0'?><ZorvROZStatExport><Other><StatItem/></Other>"
                               "<statnode><StatItem><speed>5</speed><DEFFRONT> 7x</DEFFRONT><defrear>-2</defrear>"
                               "<ai1>a</ai1><At3>z</At3><SACOUNT>3 abilities</SACOUNT><FigureId>12</FigureId>"
                               "<Unknown><Speed>9</Speed></Unknown><rozwarzones>It's here</rozwarzones>"
                               "<salist><Anything><HEADER>H1</HEADER></Anything><SAKey><text>T2</text></SAKey></salist>"
                               "</StatItem><statitem><FigureID>13</FigureID></statitem><StatItem/></statnode>"
                               "</ZorvROZStatExport>";
        const ROZStatParse parsed = ParseROZStatXml(xml);
        QVERIFY(parsed.items);
        QCOMPARE(parsed.items->size(), 2);
        const StatItem &item = parsed.items->first();
        QCOMPARE(item.speed, QString("5"));
        QCOMPARE(item.defFront, 7);
        QCOMPARE(item.defRear, -2);
        QCOMPARE(item.ai[0], QString("a"));
        QCOMPARE(item.at[2], QString("z"));
        QCOMPARE(item.saCount, 3);
        QCOMPARE(item.figureId, 12);
        QCOMPARE(item.warZones, QString("It's here"));
        // A child of salist is one ability whatever its tag is called, and a missing header or
        // text is left empty instead of dropping the ability.
        QCOMPARE(item.abilities, QList<StatKey>({{"H1", ""}, {"", "T2"}}));
        QCOMPARE(parsed.items->at(1), StatItem{}); // present but empty: zeros and empty texts

        // Leading blanks are skipped and reading stops at the first character that is no digit.
        // Without digits the result is 0, and a number too long for 64 bits is held at the largest
        // value instead of wrapping.
        QCOMPARE(leadingNumber(u"  42abc"), 42);
        QCOMPARE(leadingNumber(u"abc"), 0);
        QCOMPARE(leadingNumber(u"99999999999999999999999"), std::numeric_limits<qint64>::max());
    }

    void badFilesAreRefusedWithAMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString damaged = DamagedStatFileMessage;
        QTest::newRow("empty") << QByteArray() << damaged;
        QTest::newRow("not xml") << QByteArray("PK\x03\x04 zip file") << damaged;
        QTest::newRow("truncated") << QByteArray("<ZorvROZStatExport><StatNode><StatItem><Speed>4</Sp") << damaged;
        // Field names may come in any case, but the root name must match exactly.
        QTest::newRow("root in another case") << QByteArray("<zorvrozstatexport/>") << damaged;
        QTest::newRow("another kind") << QByteArray("<ZorvSetExport><SetNode/></ZorvSetExport>") << damaged;
        QTest::newRow("garbage after the root") << QByteArray("<ZorvROZStatExport/><x/>") << damaged;
        QTest::newRow("undeclared entity") << QByteArray("<ZorvROZStatExport>&boom;</ZorvROZStatExport>") << damaged;
        // The text is one character over MaxTextChars in an otherwise well-formed file, so only
        // the length limit can be the cause of the refusal.
        QTest::newRow("huge text") << "<ZorvROZStatExport><StatNode><StatItem><Speed>" +
                                          QByteArray(ExchangeValues::MaxTextChars + 1, 'x') +
                                          "</Speed></StatItem></StatNode></ZorvROZStatExport>"
                                   << damaged;
    }

    void badFilesAreRefusedWithAMessage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const ROZStatParse parsed = ParseROZStatXml(bytes);
        QVERIFY(!parsed.items);
        QCOMPARE(parsed.error, message);
    }

    void importFailureChangesNothing() {
        const QString receiver = makeReceiver("Broken.pdb");
        Database db;
        QVERIFY(db.open(receiver));
        const QString before = statsOf(db, 3);
        // The first item is valid and the second carries the ability the trigger will refuse. Unit
        // 3 has therefore been through the import when the failure comes, and only undoing the
        // whole transaction brings back its old text.
        StatItem a, b;
        a.figureId = 13;
        a.speed = "1";
        b.figureId = 12;
        b.saCount = 1;
        b.abilities = {{K::StringToB64("New"), {}}};
        // Abilities can no longer be written: the second unit fails, and the first is rolled back too.
        QCOMPARE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON SATable BEGIN SELECT RAISE(ABORT, 'full'); END"),
                 0);
        const auto r = XMLImportModule::ImportROZStats(db, {a, b, StatItem{}}, true);
        QVERIFY(!r.error.ok());
        QVERIFY(r.error.message.contains("full"));
        QCOMPARE(statsOf(db, 3), before);
        QCOMPARE(statsOf(db, 1), QString("none"));

        // Figures the player does not own (or ids in no catalog) are skipped without harm.
        QCOMPARE(db.execute("DROP TRIGGER refuse"), 0);
        StatItem stranger;
        stranger.figureId = 424242;
        const auto skipped = XMLImportModule::ImportROZStats(db, {stranger}, true);
        QVERIFY(skipped.error.ok());
        QCOMPARE(skipped.imported, 0);
        QCOMPARE(skipped.skipped, 1);
    }

    // Another connection holds the write lock and lets it go just as the import
    // gives up waiting for it: the import's transaction never began, so it must
    // write nothing (not unit by unit) and say so.
    void importWhoseTransactionCannotBeginChangesNothing() {
        const QString receiver = makeReceiver("Locked.pdb");
        Database db, other;
        QVERIFY(db.open(receiver) && other.open(receiver));
        const QString before = statsOf(db, 3);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, so the
        // import's own attempt to begin finds the database busy.
        QCOMPARE(other.execute("BEGIN IMMEDIATE"), 0);
        // This replaces any busy handling the connection had before. SQLite calls the handler when
        // it meets the lock, and a return of 0 tells it to give up with a busy error.
        sqlite3_busy_handler(
            db.handle(),
            [](void *holder, int) {
                // The lock is released before giving up, so single writes outside a transaction
                // would now succeed. An import that ignored the failed begin would change unit 3,
                // and the last comparison would catch it.
                static_cast<Database *>(holder)->execute("ROLLBACK");
                return 0;
            },
            &other);
        StatItem a;
        a.figureId = 13;
        a.speed = "1";
        const auto r = XMLImportModule::ImportROZStats(db, {a}, true);
        QVERIFY(!r.error.ok());
        QCOMPARE(r.imported, 0);
        QCOMPARE(statsOf(db, 3), before);
    }
};

QTEST_GUILESS_MAIN(TestROZStats)
#include "tst_rozstats.moc"
