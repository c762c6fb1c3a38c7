// Stats objects, special ability and Q&A lists, and their text output.
#include "fixtures/FixtureDb.h"

#include "cards/SAListManager.h"
#include "collection/Collection.h"
#include "collection/FigListRows.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace zorv;
using namespace zorv::cards;
using store::Database;

// Checks how stats, special abilities and Q&A entries are looked up and turned into text, using a
// catalog and a player database. QtTest runs initTestCase first; it opens both databases and adds
// the one unit whose id the stats test uses. The tests share these connections, so the one that
// inserts rows deletes them again at the end. Most results are compared through headers, which
// reduces a list to its titles in order.
class TestStats : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_catalog;
    Database m_db;
    qint64 m_unit = 0;

    QStringList headers(const QList<SATagObject> &list) {
        QStringList out;
        for (const auto &sa : list)
            out << sa.mHeader;
        return out;
    }

private slots:
    // A failure in here makes QtTest skip the tests, which would otherwise run without their
    // databases or unit.
    void initTestCase() {
        QVERIFY(m_catalog.open(fixture::makeCatalog(QDir(m_dir.path()))));
        QVERIFY(m_db.open(fixture::makePlayer(QDir(m_dir.path()), "p.pdb", "1.0.12")));
        m_unit = collection::Collection::AddOneUnit(
            m_db, m_catalog, collection::figureFromRow(collection::readFigList(m_catalog, 1, {}).rows.at(1)), 1,
            3); // Pike Tank
        QVERIFY(m_unit > 0);
    }

    void saArrayKeepsListOrder() {
        // The result follows the order of the ids in the text, not that of the table, and a space
        // after the comma is accepted. On the next line the unknown id 99 is left out without
        // disturbing its neighbours.
        QCOMPARE(headers(SAListManager::GetSAArray(m_catalog, "2, 1")), (QStringList{"Scout", "Blitz 'Fast'"}));
        QCOMPARE(headers(SAListManager::GetSAArray(m_catalog, "1,99,2")), (QStringList{"Blitz 'Fast'", "Scout"}));
        QVERIFY(SAListManager::GetSAArray(m_catalog, "").isEmpty());
        // A list that isn't made of numbers gives an empty result. The table check after it shows
        // that the text was not run as SQL.
        QVERIFY(SAListManager::GetSAArray(m_catalog, "x, 0); DROP TABLE SATable;--").isEmpty());
        QVERIFY(m_catalog.tableExists("SATable"));
    }

    void catalogStatsWhenOwnStatsAreOffOrMissing() {
        // The unit's own stats are stored under its unit id in FigureID. Only a few values are
        // filled, and they differ from the catalog's, so each check below shows which source was
        // used.
        m_db.execute(QString("INSERT INTO UnitStatsTable (FigureID, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, "
                             "AT3, SACount, ROZWarZones) VALUES (%1, '9', 1, 2, '', '', '', '', '', '7', 1, 'East')")
                         .arg(m_unit));
        m_db.execute(
            QString("INSERT INTO SATable (FigureID, Header, Text, SortText) VALUES (%1, 'TWluZQ==', NULL, 'Mine')")
                .arg(m_unit));
        // The old text shows that getStatsOB overwrites the list: with the catalog's ids here, and
        // with nothing when own stats are used.
        QString saList = "stale";
        // With the flag off, the catalog's stats come back although the unit has a row of its own.
        auto catalogStats = SAListManager::getStatsOB(m_unit, m_db, m_catalog, false, &saList);
        QVERIFY(catalogStats);
        QCOMPARE(saList, QString("2, 1"));
        QCOMPARE(catalogStats->mSpeed, QString("4"));
        QCOMPARE(catalogStats->GetDefs(), QString("5/3"));
        QCOMPARE(catalogStats->ai(0), QString("6"));
        QCOMPARE(catalogStats->ai(1), QString("-"));
        QCOMPARE(catalogStats->mAT1, QString("6")); // the first display row lives in mAT1..3
        QCOMPARE(catalogStats->at(0), QString("10"));
        QCOMPARE(headers(catalogStats->mSot), (QStringList{"Scout", "Blitz 'Fast'"}));

        auto own = SAListManager::getStatsOB(m_unit, m_db, m_catalog, true, &saList);
        QVERIFY(own);
        QVERIFY(saList.isEmpty());
        QCOMPARE(own->mSpeed, QString("9"));
        QCOMPARE(own->attack(0), QString("-"));
        // attack() counts through all six values, AI1 to AI3 and then AT1 to AT3, so index 5 is
        // AT3 with its 7. Index 0 is the empty AI1, shown as a dash.
        QCOMPARE(own->attack(5), QString("7"));
        QCOMPARE(own->mHHRWZ, QString("East"));
        QCOMPARE(headers(own->mSot), QStringList{"Mine"});

        // An id that belongs to no unit gives no object, so callers must test the result before
        // using it.
        QVERIFY(!SAListManager::getStatsOB(9999, m_db, m_catalog, true));
        m_db.execute("DELETE FROM UnitStatsTable");
        m_db.execute("DELETE FROM SATable");
    }

    void qaByTypeAndAbilities() {
        // Type 1 matches entry 1; abilities 2 and 1 match entry 2; "/11/" never matches type 1.
        QCOMPARE(headers(SAListManager::GetQAArray(m_catalog, 1, "2, 1")), (QStringList{"Q1", "Q2"}));
        // Without abilities only the type can match.
        QCOMPARE(headers(SAListManager::GetQAArray(m_catalog, 2, "")), QStringList{"Q3"});
        QCOMPARE(headers(SAListManager::GetQAArray(m_catalog, 5, "12")), QStringList{"Q4"});
        QVERIFY(SAListManager::GetQAArray(m_catalog, 5, "' OR 1=1 --").isEmpty());
    }

    void textOutput() {
        QList<SATagObject> list{SATagObject("SGVhZA==", "Qm9keQ==", 1), SATagObject("Tm9UZXh0", "", 2)};
        // Each entry is its title, a line break, its text and another line break, with an empty
        // line between entries. The second entry has no text and gets a single space, so its line
        // is still there.
        QCOMPARE(SAListManager::PlainTextOutput(list), QString("Head\nBody\n\nNoText\n \n"));
        QTextDocument doc;
        doc.setPlainText("old");
        SAListManager::CreateTextOutput(doc, list);
        // The old content is replaced, not added to, and the text equals the plain version, so the
        // two outputs must be changed together.
        QCOMPARE(doc.toPlainText(), QString("Head\nBody\n\nNoText\n \n"));
        const QTextCharFormat head = doc.firstBlock().begin().fragment().charFormat();
        QCOMPARE(head.fontWeight(), int(QFont::Bold));
        QCOMPARE(head.fontPointSize(), 12.0);
        const QTextCharFormat body = doc.firstBlock().next().begin().fragment().charFormat();
        QCOMPARE(body.fontWeight(), int(QFont::Normal));
        QCOMPARE(body.fontPointSize(), 11.0);
        // An empty list must still clear the document, or the previous entry's answers would stay
        // on show.
        SAListManager::CreateQATextOutput(doc, {});
        QVERIFY(doc.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
