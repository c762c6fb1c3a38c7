// The collection roster: adding from the catalog, counts, the battle set guard,
// disbanding, ranking, Fix Cards, and the roster and figure list models.
#include "fixtures/FixtureDb.h"

#include "collection/Collection.h"
#include "collection/FigListRows.h"
#include "collection/PlayerFile.h"
#include "collection/RosterModel.h"
#include "common/ArmyLogoCache.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"
#include "store/Transaction.h"

#include <sqlite3.h>

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::collection;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Runs the collection code on real SQLite files: one small catalog opened for the whole run and a
// new player file for each test. Figures get into the collection through addFigure(), which takes
// the same path as the roster page: readFigList, figureFromRow, then Collection::AddOneUnit. A
// test then calls a Collection operation and checks its effect with SQL, or loads the RosterModel
// or FigureListModel and reads the cells and tags back. A test that closes the shared catalog must
// open it again, since nothing else does so between tests.
FigureChoice choice(qint64 figure, qint64 army, qint64 set, qint64 type, const QString &name) {
    FigureChoice f;
    f.figureId = figure;
    f.armyId = army;
    f.setId = set;
    f.typeId = type;
    f.name = name;
    return f;
}

// A result of -1 means the query gave no row, which keeps a missing row apart from a stored 0.
qint64 scalar(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.integer(0) : -1;
}

QString text(Database &db, const QString &sql) {
    Statement st = db.prepare(sql);
    return st.next() ? st.text(0) : QString("<none>");
}

} // namespace

class TestCollection : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Opened once in initTestCase() and shared by all tests, so its rows must stay as the fixture
    // made them.
    Database m_catalog;
    Database m_db;
    // Numbers the player files p1.pdb, p2.pdb and so on, so a test never opens the file of the one
    // before.
    int m_counter = 0;

    // A fresh player database for each test.
    void freshPlayer() {
        // The member may still hold the file of the previous test, so it is closed before it is
        // pointed at the next.
        m_db.close();
        const QString file = fixture::makePlayer(QDir(m_dir.path()), QString("p%1.pdb").arg(++m_counter), "1.0.12");
        QVERIFY(m_db.open(file));
    }

    // Adds a figure the way the roster page does: from its figure list row.
    qint64 addFigure(qint64 setId, qint64 figureId, int pieces) {
        // The empty set means no figure is filtered out as owned. The same figure can therefore be
        // added again, which truncatedDatabase() uses to fill its file.
        const FigListLoad read = readFigList(m_catalog, setId, {});
        for (const FigureRow &row : read.rows)
            if (row.tag(tags::FigureList::FigureId).toLongLong() == figureId)
                return Collection::AddOneUnit(m_db, m_catalog, figureFromRow(row), pieces, read.setNumber.value_or(0));
        // AddOneUnit also returns 0 when it fails, so callers need only check for a rowid above 0.
        return 0;
    }

private slots:
    // QtTest runs none of the tests when this function fails, so they can rely on an open catalog.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString cat = fixture::makeCatalog(QDir(m_dir.path()));
        QVERIFY(!cat.isEmpty());
        QVERIFY(m_catalog.open(cat));
    }
    // QtTest calls this before every test function and before every row of a data-driven one, so
    // each of them starts with an empty collection.
    void init() { freshPlayer(); }

    void addingCopiesTheCatalogRow() {
        const qint64 rowid = addFigure(1, 12, 3);
        QVERIFY(rowid > 0);
        // The numbers in the checks below are positions in this column list. Inserting a column in
        // the middle shifts all checks after it.
        Statement st = m_db.prepare(
            "SELECT FigureID, IsAxis, Name, Cost, Year, Pieces, Availability, FigurePicture, ArmyID, ArmyNameLong, "
            "ArmyNameShort, ArmyPicture, ArmyPicMask, SetID, SetName, SetBase, SetIndex, SetNumber, TypeID, UnitType, "
            "UnitComment, IsForSale, UnitPrice, ArmySortField, Ranking, IsNeutral FROM UnitsTable WHERE rowid=" +
            QString::number(rowid));
        QVERIFY(st.next());
        QCOMPARE(st.integer(0), 12);
        QCOMPARE(st.integer(1), 1);
        // Names are stored encoded, so they must be decoded before they are compared with plain
        // text.
        QCOMPARE(K::B64ToString(st.text(2)), QString("Pike Tank"));
        QCOMPARE(st.integer(3), 20);
        QCOMPARE(st.integer(4), 1942);
        QCOMPARE(st.integer(5), 3);
        QCOMPARE(st.integer(6), 1);
        QCOMPARE(st.text(7), QString("RklHMTI="));
        QCOMPARE(st.integer(8), 1);
        QCOMPARE(st.text(9), QString("Um9zdGxhbmQ="));
        QCOMPARE(st.text(10), QString("UkU="));
        QCOMPARE(st.text(11), QString("TkVXUElDMQ=="));
        QCOMPARE(st.text(12), QString("TkVXTUFTSzE="));
        QCOMPARE(st.integer(13), 1);
        QCOMPARE(st.text(14), QString("QmFzZSBTZXQ="));
        QCOMPARE(st.integer(15), 12); // figure 12 of a 60-figure set
        QCOMPARE(st.integer(16), 60);
        QCOMPARE(st.integer(17), 3);
        QCOMPARE(st.integer(18), 1);
        QCOMPARE(st.text(19), QString("VGFuaw=="));
        // A new unit has no comment, no price and no ranking: these columns stay NULL rather than
        // becoming empty text or 0.
        QVERIFY(st.isNull(20));
        QCOMPARE(st.integer(21), 0);
        QVERIFY(st.isNull(22));
        // Plain text, unlike the short name in column 10, so sorting by this column compares the
        // letters and not their encoded form.
        QCOMPARE(st.text(23), QString("RE"));
        QVERIFY(st.isNull(24));
        QCOMPARE(st.integer(25), 0);
        // Asks by the catalog's figure id, not by the unit's rowid.
        QVERIFY(Collection::HasThisFigure(m_db, 12));
        QVERIFY(!Collection::HasThisFigure(m_db, 13));
    }

    // A unit whose figure, army, set and type are all unknown to the catalog is still stored, with
    // only what the caller supplied.
    void missingCatalogRowsLeaveColumnsEmpty() {
        FigureChoice ghost;
        ghost.figureId = 4242;
        ghost.armyId = 77;
        ghost.setId = 88;
        ghost.typeId = 99;
        // The blanks around the name are removed before it is encoded, as the check below shows.
        ghost.name = "  Ghost  ";
        const qint64 rowid = Collection::AddOneUnit(m_db, m_catalog, ghost, 1, 0);
        QVERIFY(rowid > 0);
        QCOMPARE(K::B64ToString(text(m_db, "SELECT Name FROM UnitsTable")), QString("Ghost"));
        // All conditions stand in one query, so the count is 1 only if the single unit has NULL in
        // every one of these columns.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable WHERE ArmyNameLong IS NULL AND SetName IS NULL "
                              "AND UnitType IS NULL AND FigurePicture IS NULL AND IsAxis IS NULL"),
                 1);
        // The roster still lists it.
        RosterModel roster;
        QVERIFY(roster.load(m_db));
        QCOMPARE(roster.rowCount(), 1);
        // A missing army name shows as an empty cell, not as a placeholder.
        QCOMPARE(roster.index(0, 0).data().toString(), QString());
    }

    // Adding is allowed only with a figure chosen, a count above 0 and a figure that is not owned
    // yet. Each refused row breaks exactly one of these conditions.
    void validateAdds_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<qint64>("figure");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ok") << true << qint64(13) << "1" << true;
        QTest::newRow("no selection") << false << qint64(13) << "1" << false;
        QTest::newRow("empty count") << true << qint64(13) << "" << false;
        QTest::newRow("zero") << true << qint64(13) << "0" << false;
        QTest::newRow("no digits") << true << qint64(13) << "ab" << false;
        // Only the leading digits count, so "2x" is taken as 2, while "ab" has none and is
        // refused.
        QTest::newRow("leading digits") << true << qint64(13) << "2x" << true;
        QTest::newRow("owned") << true << qint64(12) << "1" << false;
    }
    void validateAdds() {
        QFETCH(bool, chosen);
        QFETCH(qint64, figure);
        QFETCH(QString, count);
        QFETCH(bool, enabled);
        // Makes figure 12 owned for every data row. The other rows use figure 13, which this does
        // not affect.
        QVERIFY(addFigure(1, 12, 1) > 0);
        FigureChoice f;
        f.figureId = figure;
        // A null pointer is how the page says that nothing is selected.
        QCOMPARE(Collection::ValidateAdds(m_db, chosen ? &f : nullptr, count), enabled);
    }

    void rosterRowsTagsAndIgnoreList() {
        QVERIFY(addFigure(1, 12, 2) > 0);
        const qint64 jay = addFigure(2, 177, 1);
        QVERIFY(jay > 0);
        // Fixes the unranked case, which the ranking column must show as 0.
        m_db.execute("UPDATE UnitsTable SET Ranking=NULL");
        RosterModel roster;
        // Checks the model's own consistency whenever it changes and reports violations as test
        // failures.
        QAbstractItemModelTester tester(&roster, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(roster.load(m_db));
        QCOMPARE(roster.rowCount(), 2);
        // The list follows the order in which the units were read, not the order of the rows on
        // screen.
        QCOMPARE(roster.ignoreList(), QString("12,177")); // SetName order: Base Set, Second Set
        // Sorted by Country: RE before UN.
        QCOMPARE(roster.index(0, 0).data().toString(), QString("RE"));
        QCOMPARE(roster.index(0, 1).data().toString(), QString("Pike Tank"));
        // This cell is put together from the set's name, the figure's number in the set and the
        // size of the set.
        QCOMPARE(roster.index(0, 2).data().toString(), QString("Base Set 12/60"));
        QCOMPARE(roster.index(0, 3).data().toString(), QString("20"));
        QCOMPARE(roster.index(0, 5).data().toString(), QString("2"));
        QCOMPARE(roster.index(0, 6).data().toString(), QString("0"));
        namespace Tag = tags::Roster;
        // Each cell has a tag whose meaning depends on the column: the unit's rowid in column 0,
        // the size of the set in column 1 and the number in the set in column 2.
        QCOMPARE(roster.index(1, 0).data(CellTagRole).toLongLong(), jay);
        QCOMPARE(roster.index(1, 0).data(TagRole + Tag::UnitId).toLongLong(), jay);
        QCOMPARE(roster.index(0, 1).data(CellTagRole).toInt(), 60);
        QCOMPARE(roster.index(0, 2).data(CellTagRole).toInt(), 12);
        QCOMPARE(roster.index(0, 0).data(TagRole + Tag::SetIndex).toInt(), 60);
        // The tags hold decoded values, "Rostland" here, although the table stores the army's name
        // encoded.
        QCOMPARE(roster.index(0, 0).data(TagRole + Tag::ArmyName).toString(), QString("Rostland"));
        QCOMPARE(roster.index(0, 0).data(TagRole + Tag::Rarity).toString(), QString("Uncommon"));
        QCOMPARE(roster.index(0, 0).data(TagRole + Tag::SetNumber).toInt(), 3);
        QCOMPARE(roster.index(0, 0).data(TagRole + Tag::FigureId).toInt(), 12);
        QCOMPARE(roster.index(0, 0).data(ArmyIdRole).toLongLong(), 1);
        QCOMPARE(roster.index(0, 0).data(ArmyPictureRole).toString(), QString("TkVXUElDMQ=="));
        // Without a logo provider there is no decoration at all, so the model can be used without
        // pictures.
        QVERIFY(!roster.index(0, 0).data(Qt::DecorationRole).isValid());
        QCOMPARE(roster.headerData(2, Qt::Horizontal).toString(), QString("Set Information"));
        int calls = 0;
        roster.setLogoProvider([&](qint64 army, const QString &, const QString &) {
            ++calls;
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(army == 1 ? Qt::red : Qt::blue);
            return img;
        });
        QCOMPARE(roster.index(0, 0).data(Qt::DecorationRole).value<QImage>().pixelColor(0, 0), QColor(Qt::red));
        // Two rows are loaded but only the first was asked for its picture, so the provider ran
        // once. Loading or setting the provider must not call it.
        QCOMPARE(calls, 1);
    }

    void rosterSortRules() {
        RosterRow a, b, c;
        a.name = "alpha";
        a.cost = 10;
        a.setNumber = 2;
        a.setBase = 30;
        a.setInformation = "Z 30/60";
        b.name = "Beta";
        b.cost = 10;
        b.setNumber = 10;
        b.setBase = 2;
        b.setInformation = "A 2/60";
        c.name = "gamma";
        c.cost = 5;
        c.setNumber = 2;
        c.setBase = 4;
        c.setInformation = "Z 4/60";
        QList<RosterRow> rows{b, a, c};
        // Set information: set number, then number in the set, never the text.
        std::stable_sort(rows.begin(), rows.end(), [](auto &x, auto &y) { return RosterModel::lessThan(x, y, 2); });
        // By text the order would be the reverse, "A 2/60", "Z 30/60", "Z 4/60". By numbers it is
        // (2, 4), (2, 30), (10, 2), which puts gamma first and Beta last.
        QCOMPARE(rows[0].name, QString("gamma"));
        QCOMPARE(rows[1].name, QString("alpha"));
        QCOMPARE(rows[2].name, QString("Beta"));
        // Cost: equal costs by name regardless of case.
        std::stable_sort(rows.begin(), rows.end(), [](auto &x, auto &y) { return RosterModel::lessThan(x, y, 3); });
        // gamma costs 5 and comes first. The other two cost 10, and a case-sensitive comparison
        // would put "Beta" before "alpha", since upper case letters have the lower codes.
        QCOMPARE(rows[0].name, QString("gamma"));
        QCOMPARE(rows[1].name, QString("alpha"));
        QCOMPARE(rows[2].name, QString("Beta"));
        // Every column is a strict weak ordering: irreflexive and asymmetric.
        for (int col = 0; col < RosterModel::ColumnCount; ++col)
            for (const auto &x : rows) {
                // The standard sort functions have undefined behaviour when a comparison breaks
                // these rules, so a new column has to keep them as well.
                QVERIFY(!RosterModel::lessThan(x, x, col));
                for (const auto &y : rows)
                    QVERIFY(!(RosterModel::lessThan(x, y, col) && RosterModel::lessThan(y, x, col)));
            }
    }

    void sortingTheModelKeepsSelection() {
        addFigure(1, 12, 1);
        addFigure(1, 13, 4);
        addFigure(1, 14, 2);
        RosterModel roster;
        QAbstractItemModelTester tester(&roster, QAbstractItemModelTester::FailureReportingMode::QtTest);
        roster.load(m_db);
        // Rowids start at 1 in a new file, so unit 3 is the third figure added. A persistent index
        // must move with its row when the model sorts.
        QPersistentModelIndex jay = roster.index(roster.rowOfUnit(3), 1);
        roster.sort(RosterModel::Count, Qt::DescendingOrder);
        QCOMPARE(roster.index(0, 5).data().toString(), QString("4"));
        // The counts 1, 4 and 2 in descending order put 4 at the top and 1 at the bottom.
        QCOMPARE(roster.index(2, 5).data().toString(), QString("1"));
        QCOMPARE(jay.data().toString(), QString("Jay Car"));
        // A reload keeps the sort the user chose.
        roster.load(m_db);
        QCOMPARE(roster.sortColumn(), int(RosterModel::Count));
        QCOMPARE(roster.index(0, 5).data().toString(), QString("4"));
    }

    void countsAndTheBattleSetGuard() {
        const qint64 unit = addFigure(1, 13, 3);
        // The count goes to 4 and back to 3, so the guard below starts from a unit with 3 pieces.
        QVERIFY(Collection::SetPieces(m_db, unit, 4));
        QCOMPARE(scalar(m_db, "SELECT Pieces FROM UnitsTable"), 4);
        QVERIFY(Collection::SetPieces(m_db, unit, 3));
        m_db.execute("INSERT INTO BattleSetsTable (IsAxis, Name) VALUES (0, 'WmVicmE=')"); // Zebra
        m_db.execute("INSERT INTO BattleSetsTable (IsAxis, Name) VALUES (0, 'QWxwaGE=')"); // Alpha
        // The first battle set holds 2 pieces of the unit. The sets have no explicit ids, so they
        // are numbered 1 and 2 in the order they were inserted.
        m_db.execute(QString("INSERT INTO BattleUnitsTable VALUES (1, %1, 2)").arg(unit));
        QString names;
        // Owned 3, held 2: down to 2 is allowed, down to 1 is not.
        QVERIFY(Collection::ValidateAgainstBattleSets(m_db, unit, 3, &names));
        QVERIFY(names.isEmpty());
        // The argument is the count before one piece is taken away, not the count afterwards, and
        // the stored 3 plays no part. With 2, the unit would drop to 1, and "Zebra" needs 2.
        QVERIFY(!Collection::ValidateAgainstBattleSets(m_db, unit, 2, &names));
        QCOMPARE(names, QString("Zebra"));
        m_db.execute(QString("INSERT INTO BattleUnitsTable VALUES (2, %1, 1)").arg(unit));
        QVERIFY(!Collection::ValidateAgainstBattleSets(m_db, unit, 1, &names));
        // Dropping from 1 to 0 breaks both sets. They are named in alphabetical order, although
        // Zebra was created first.
        QCOMPARE(names, QString("Alpha, Zebra"));
        QCOMPARE(Collection::belongsToBattleSetExplanation(names),
                 QString("This figuren is a member of BattleSet 'Alpha, Zebra'"));
    }

    void disbandDeletesUnitStatsAndAbilities() {
        const qint64 keep = addFigure(1, 12, 1);
        const qint64 gone = addFigure(1, 13, 1);
        for (qint64 id : {keep, gone}) {
            // In these two tables FigureID holds the rowid of the unit in UnitsTable, not the id
            // of the catalog figure.
            m_db.execute(QString("INSERT INTO UnitStatsTable (FigureID, Speed) VALUES (%1, '4')").arg(id));
            m_db.execute(QString("INSERT INTO SATable (FigureID, Header) VALUES (%1, 'QQ==')").arg(id));
        }
        QVERIFY(Collection::RemoveUnit(m_db, gone));
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 1);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitStatsTable"), 1);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable"), 1);
        // The counts alone would also be right if the wrong unit's abilities had been deleted, so
        // the owner of the remaining row is checked too.
        QCOMPARE(scalar(m_db, "SELECT FigureID FROM SATable"), keep);
    }

    void disbandIsAllOrNothing() {
        const qint64 unit = addFigure(1, 13, 1);
        // With the table gone, the removal fails after its earlier deletes have run, and those
        // must be undone.
        m_db.execute("DROP TABLE SATable"); // the last delete fails
        QVERIFY(!Collection::RemoveUnit(m_db, unit));
        // The unit is back only because the deletes share one transaction.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 1);
    }

    // Inside a caller's transaction each write is a savepoint: a write that
    // fails half-way undoes only its own rows and says why, the others are
    // kept, and nothing is durable before the caller commits.
    void writesCombineInsideAnOuterTransaction() {
        // Two units, so that a failed removal of one can be told apart from the successful writes
        // to the other.
        const qint64 kept = addFigure(1, 12, 1);
        const qint64 held = addFigure(1, 13, 1);
        m_db.execute(QString("INSERT INTO UnitStatsTable (FigureID, Speed) VALUES (%1, '4')").arg(held));
        m_db.execute(QString("INSERT INTO SATable (FigureID, Header) VALUES (%1, 'QQ==')").arg(held));
        // The last of the three deletes of a removal is refused.
        QCOMPARE(m_db.execute("CREATE TEMP TRIGGER keepAbilities BEFORE DELETE ON SATable "
                              "BEGIN SELECT RAISE(ABORT, 'abilities are kept'); END"),
                 0);
        {
            store::Transaction outer(m_db);
            QVERIFY(Collection::SetPieces(m_db, kept, 4));
            // The trigger stops the removal at the abilities, when the unit and its stats are
            // already deleted. Rolling back to the savepoint restores them and leaves the new
            // count of the other unit alone.
            QVERIFY(!Collection::RemoveUnit(m_db, held));
            QCOMPARE(m_db.lastError().message, QString("abilities are kept"));
            // No unit has rowid 999. An UPDATE that matches no row is not an error in SQL, so
            // SetPieces has to report this case itself.
            QVERIFY(!Collection::SetPieces(m_db, 999, 2));
            QCOMPARE(m_db.lastError().message, QString("The unit is no longer in the collection."));
            // A write after two failed ones still works, which shows that the outer transaction
            // stayed usable.
            QVERIFY(Collection::UpdateRanking(m_db, kept, 2));
            QCOMPARE(outer.commit(), 0);
        }
        QCOMPARE(m_db.execute("DROP TRIGGER keepAbilities"), 0);
        QCOMPARE(scalar(m_db, QString("SELECT Pieces FROM UnitsTable WHERE rowid=%1").arg(kept)), 4);
        QCOMPARE(scalar(m_db, QString("SELECT Ranking FROM UnitsTable WHERE rowid=%1").arg(kept)), 2);
        // Both units are still there: the refused removal cost nothing, even though the outer
        // transaction was committed.
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 2);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitStatsTable"), 1);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM SATable"), 1);

        // A write that succeeded is undone with the caller's transaction.
        {
            // The block ends without a commit, so the destructor rolls back both writes although
            // each of them reported success.
            store::Transaction outer(m_db);
            QVERIFY(Collection::SetPieces(m_db, kept, 9));
            QVERIFY(Collection::RemoveUnit(m_db, held));
        }
        // Back at the committed 4, not at the 9 set inside the block.
        QCOMPARE(scalar(m_db, QString("SELECT Pieces FROM UnitsTable WHERE rowid=%1").arg(kept)), 4);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 2);
    }

    // A write that cannot begin its transaction (another program holds the
    // file) runs none of its statements and says why.
    void aWriteThatCannotBeginChangesNothing() {
        const qint64 unit = addFigure(1, 12, 1);
        // A second connection to the same file plays the part of the other program.
        Database holder;
        QVERIFY(holder.open(m_db.path()));
        QCOMPARE(holder.execute("BEGIN EXCLUSIVE"), 0);
        // A short wait, so that each refused write below returns quickly instead of waiting for a
        // lock that will not be released.
        m_db.setBusyTimeout(10);
        QVERIFY(!Collection::SetPieces(m_db, unit, 5));
        QCOMPARE(m_db.lastError().code, SQLITE_BUSY);
        QVERIFY(!Collection::RemoveUnit(m_db, unit));
        // Failure to begin is reported as rowid 0, with the reason left in lastError() of the
        // player database.
        QCOMPARE(Collection::AddOneUnit(m_db, m_catalog, choice(13, 1, 1, 1, "Rifle Squad"), 1, 3), 0);
        QCOMPARE(m_db.lastError().code, SQLITE_BUSY);
        // Closing the connection ends its exclusive transaction. Until then m_db could not even
        // read the file for the checks below.
        holder.close();
        m_db.setBusyTimeout(2000);
        QCOMPARE(scalar(m_db, "SELECT Pieces FROM UnitsTable"), 1);
        QCOMPARE(scalar(m_db, "SELECT count(*) FROM UnitsTable"), 1);
    }

    void ranking_data() {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("shown");
        // Rank 0 has a mark of its own, as an empty text would look like no value. From 1 upwards
        // the text has one star for each rank.
        QTest::newRow("0") << 0 << "x";
        QTest::newRow("1") << 1 << "*";
        QTest::newRow("3") << 3 << "***";
        QTest::newRow("5") << 5 << "*****";
    }
    void ranking() {
        QFETCH(int, rank);
        QFETCH(QString, shown);
        const qint64 unit = addFigure(1, 13, 1);
        QVERIFY(Collection::UpdateRanking(m_db, unit, rank));
        QCOMPARE(scalar(m_db, "SELECT Ranking FROM UnitsTable"), rank);
        QCOMPARE(Collection::RankText(rank), shown);
    }

    void fixCardsRecopiesCatalogValues() {
        const qint64 unit = addFigure(1, 12, 1);
        // Neither figure 4242 nor army 55 is in the catalog, but set 1 is, so only the lookups by
        // figure and army come back empty.
        const qint64 ghost = Collection::AddOneUnit(m_db, m_catalog, choice(4242, 55, 1, 1, "Ghost"), 1, 0);
        // There is no WHERE, so both units are spoiled in the same way and whatever is right
        // afterwards must come from FixCards.
        m_db.execute("UPDATE UnitsTable SET Name='T2xk', Cost=1, Year=1, FigurePicture='x', SetBase=99, "
                     "ArmyPicture='y', ArmyPicMask='z', ArmyNameLong='w'");
        QVERIFY(Collection::FixCards(m_db, m_catalog));
        Statement st = m_db.prepare("SELECT Name, Cost, Year, FigurePicture, SetBase, ArmyPicture, ArmyPicMask, "
                                    "ArmyNameLong FROM UnitsTable WHERE rowid=" +
                                    QString::number(unit));
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QString("UGlrZSBUYW5r"));
        QCOMPARE(st.integer(1), 20);
        QCOMPARE(st.integer(2), 1942);
        QCOMPARE(st.text(3), QString("RklHMTI="));
        // The number in the set is restored from 99 to the catalog's 12.
        QCOMPARE(st.integer(4), 12);
        QCOMPARE(st.text(5), QString("TkVXUElDMQ=="));
        QCOMPARE(st.text(6), QString("TkVXTUFTSzE="));
        QCOMPARE(st.text(7), QString("w")); // army names are not refreshed
        // The unit without catalog rows keeps what it had.
        QCOMPARE(text(m_db, "SELECT Name FROM UnitsTable WHERE rowid=" + QString::number(ghost)), QString("T2xk"));
        QCOMPARE(text(m_db, "SELECT ArmyPicture FROM UnitsTable WHERE rowid=" + QString::number(ghost)), QString("y"));
    }

    // The roster page's figure list: the figures of a set not owned, in set
    // order, with their catalog values; the army part only once a row is drawn.
    void figListOmitsOwnedFiguresAndFinishesRowsLazily() {
        namespace Tag = tags::FigureList;
        namespace Stat = tags::RosterFigList;
        FigListLoad read = readFigList(m_catalog, 1, {});
        // Falling back to -1 turns a missing set number into a failed comparison, as value() on an
        // empty optional would throw.
        QCOMPARE(read.setNumber.value_or(-1), 3);
        QCOMPARE(read.setCount, 60);
        FigureListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ArmyLogoCache cache;
        model.setCatalog(&m_catalog);
        model.setLogoCache(&cache);
        model.setRows(read.rows);
        QCOMPARE(model.rowCount(), 3);
        // Ordered by number in the set: Jay Car (2), Pike Tank (12), Rifle Squad (13).
        QCOMPARE(model.index(0).data().toString(), QString("Jay Car"));
        const QModelIndex pike = model.index(1);
        QCOMPARE(pike.data(TagRole + Tag::FigureId).toLongLong(), 12);
        // -1 marks a row whose army part is still to be filled in. FinalizeRowLoader turns it into
        // 1.
        QCOMPARE(pike.data(TagRole + Tag::Finished).toInt(), -1);
        QCOMPARE(pike.data(TagRole + Tag::Number).toInt(), 12);
        QCOMPARE(pike.data(TagRole + Tag::SetCount).toInt(), 60);
        QCOMPARE(pike.data(TagRole + Tag::Cost).toInt(), 20);
        // The stat panel's values, as stored: an empty attack value stays empty.
        QCOMPARE(pike.data(TagRole + Stat::AI1).toString(), QString("6"));
        // QString("") is empty but not null, and QCOMPARE treats both alike, so this checks only
        // that no text such as "0" is made up.
        QCOMPARE(pike.data(TagRole + Stat::AI2).toString(), QString(""));
        QCOMPARE(pike.data(TagRole + Stat::AT1).toString(), QString("10"));
        QCOMPARE(pike.data(TagRole + Stat::SAList).toString(), QString("2, 1"));
        QCOMPARE(pike.data(TagRole + Stat::Speed).toString(), QString("4"));
        // An invalid value, not an empty name, is what a row gives before it is finished.
        QVERIFY(!pike.data(TagRole + Tag::ArmyName).isValid());

        // Finishing a row needs no database: the armies were read with the rows.
        const QString catalogFile = m_catalog.path();
        // With the catalog closed, any query made while finishing the row would fail. It is opened
        // again at once because later steps and other tests share it.
        m_catalog.close();
        model.FinalizeRowLoader(1);
        QVERIFY(m_catalog.open(catalogFile));
        QCOMPARE(pike.data(TagRole + Tag::Finished).toInt(), 1);
        QCOMPARE(pike.data(TagRole + Tag::ArmyName).toString(), QString("Rostland"));
        QCOMPARE(pike.data(TagRole + Tag::IsAxis).toBool(), true);
        QCOMPARE(pike.data(Qt::DecorationRole).value<QImage>().size(), QSize(48, 40));
        // Only the row asked for was finished, and its neighbour still waits.
        QCOMPARE(model.index(0).data(TagRole + Tag::Finished).toInt(), -1);

        // Read back for adding, it is the catalog figure as listed.
        const FigureChoice back = figureFromRow(model.rowAt(1));
        QCOMPARE(back.figureId, 12);
        QCOMPARE(back.setBase, 12);
        QCOMPARE(back.setCount, 60);
        QCOMPARE(back.ai1, QString("6"));
        QCOMPARE(back.ai2, QString(""));
        QCOMPARE(back.at1, QString("10"));
        QCOMPARE(back.saList, QString("2, 1"));
        QCOMPARE(back.speed, QString("4"));

        // Owned figures are left out; a set without its SetTable row lists nothing.
        QVERIFY(addFigure(1, 12, 1) > 0);
        RosterModel roster;
        roster.load(m_db);
        // The ids owned in the roster serve as the filter: with figure 12 owned, two of the three
        // figures remain.
        read = readFigList(m_catalog, 1, roster.ownedFigureIds());
        QCOMPARE(read.rows.size(), 2);
        model.setRows(read.rows);
        // Number 12 exists in the set but is no longer listed, which gives -1.
        QCOMPARE(Collection::SeekCard(model, "12"), -1);
        read = readFigList(m_catalog, 5, {});
        QCOMPARE(read.rows.size(), 0);
        // An empty optional tells an unknown set apart from one whose number is 0.
        QVERIFY(!read.setNumber.has_value());
    }

    // The roster's small logos come from the application's cache, built once per army.
    void rosterLogosAreBuiltOncePerArmy() {
        // Figure 12 is of army 1, figures 13 and 14 of army 2.
        for (qint64 figure : {12, 13, 14})
            QVERIFY(addFigure(1, figure, 1) > 0);
        // Declared before the roster and so destroyed after it, since the roster's provider draws
        // on this cache.
        ArmyLogoCache cache;
        RosterModel roster;
        roster.setLogoProvider(smallLogoProvider(cache));
        roster.load(m_db);
        // Loading the roster builds no logo. The first one is made when a cell is asked for its
        // decoration.
        QVERIFY(cache.GetSmallPicture(1).isNull());
        for (int row = 0; row < roster.rowCount(); ++row)
            roster.index(row, 0).data(Qt::DecorationRole);
        // Three rows were drawn, but they belong to two armies, so the second unit of army 2 found
        // its picture ready.
        QCOMPARE(cache.smallPictures().size(), 2);
        for (int row = 0; row < roster.rowCount(); ++row) {
            const QModelIndex i = roster.index(row, 0);
            const qint64 army = i.data(ArmyIdRole).toLongLong();
            QCOMPARE(i.data(Qt::DecorationRole).value<QImage>(), cache.GetSmallPicture(int(army)));
            QCOMPARE(i.data(Qt::DecorationRole).value<QImage>().size(), QSize(16, 16));
        }
    }

    void seekCard_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        // With figure 12 left out, the list is Jay Car (2) and Rifle Squad (13), so 13 stands in
        // row 1.
        QTest::newRow("listed") << "13" << 1;
        QTest::newRow("owned") << "12" << -1;
        // -2 means that the text is no usable number, and -1 that the number is fine but not
        // listed. Callers must keep the two apart, as both are negative.
        QTest::newRow("zero") << "0" << -2;
        QTest::newRow("empty") << "" << -2;
        // More than two digits are refused before any search, so this gives -2 and not -1.
        QTest::newRow("three digits") << "100" << -2;
    }
    void seekCard() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        FigureListModel figs;
        figs.setRows(readFigList(m_catalog, 1, QSet<qint64>{12}).rows);
        QCOMPARE(figs.rowCount(), 2);
        QCOMPARE(Collection::SeekCard(figs, typed), row);
    }

    void pdbNameIsEnsured() {
        QTemporaryDir dir;
        const QString plain = dir.filePath("Mine");
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The file itself is renamed and the new path is returned, so the caller must go on with
        // the result and not with the path it passed.
        QCOMPARE(PlayerFile::EnsurePdbName(plain), plain + ".pdb");
        QVERIFY(!QFileInfo::exists(plain));
        QVERIFY(QFileInfo::exists(plain + ".pdb"));
        QCOMPARE(PlayerFile::EnsurePdbName(plain + ".pdb"), plain + ".pdb");
        // The ending is recognised whatever its case. This file does not exist, so a name that is
        // already right needs no file behind it.
        QCOMPARE(PlayerFile::EnsurePdbName(dir.filePath("Upper.PDB")), dir.filePath("Upper.PDB"));
        // Never over an existing file.
        QFile g(plain);
        // Creates "Mine" again while "Mine.pdb" from the first rename is still there, so a second
        // rename would have to overwrite it.
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        // An empty result means failure, and the file keeps its old name.
        QVERIFY(PlayerFile::EnsurePdbName(plain).isEmpty());
        QVERIFY(QFileInfo::exists(plain));
    }

    // A file cut short: reading it neither crashes nor writes.
    void truncatedDatabase() {
        // Alternates between figure 12 of set 1 and figure 176 of set 2, which gives 40 units and
        // a file large enough to lose data when cut.
        for (int i = 0; i < 40; ++i)
            addFigure(1 + i % 2, i % 2 ? 176 : 12, 1);
        const QString file = m_db.path();
        m_db.close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        const QString cut = m_dir.filePath("cut.pdb");
        QFile c(cut);
        QVERIFY(c.open(QIODevice::WriteOnly));
        // An SQLite file consists of whole pages of at least 512 bytes, so half its size is a
        // multiple of 256. Adding 100 puts the cut inside a page and never on a boundary.
        c.write(bytes.left(bytes.size() / 2 + 100));
        c.close();
        const QByteArray before = fixture::fileHash(cut);
        Database db;
        // Opening may succeed or fail, and both are accepted. The results of the calls are ignored
        // too, as the test asks only that they return and leave the file alone.
        if (db.open(cut)) {
            RosterModel roster;
            roster.load(db);
            QString names;
            Collection::ValidateAgainstBattleSets(db, 1, 1, &names);
            Collection::HasThisFigure(db, 12);
            readFigList(m_catalog, 1, roster.ownedFigureIds());
        }
        // Closed before the file is hashed, so that anything written at closing would be noticed
        // too.
        db.close();
        QCOMPARE(fixture::fileHash(cut), before);
        QVERIFY(m_db.open(file));
    }

    void readOnlyDatabaseRefusesChanges() {
        const qint64 unit = addFigure(1, 13, 1);
        const QString file = m_db.path();
        m_db.close();
        // Hashed after closing, when the connection has nothing left to write.
        const QByteArray before = fixture::fileHash(file);
        Database ro;
        QVERIFY(ro.open(file, Database::OpenMode::ReadOnly));
        QVERIFY(!Collection::SetPieces(ro, unit, 5));
        QVERIFY(!Collection::RemoveUnit(ro, unit));
        // All three kinds of write are tried, and each reports failure in its usual way: false, or
        // rowid 0 for an add.
        QCOMPARE(Collection::AddOneUnit(ro, m_catalog, choice(14, 2, 1, 1, "Jay Car"), 1, 3), 0);
        ro.close();
        // Equal hashes show that the refused writes did not change a single byte.
        QCOMPARE(fixture::fileHash(file), before);
        QVERIFY(m_db.open(file));
    }
};

// No GUI application is created, since the models and QImage work without one.
QTEST_GUILESS_MAIN(TestCollection)
#include "tst_collection.moc"
