// The rules data of the catalog: special abilities, formations with their
// lines, Q&A entries with their id list texts, and the abilities reference.
#include "fixtures/FixtureDb.h"

#include "cards/SAListManager.h"
#include "catalog/AbilityEdits.h"
#include "catalog/CatalogLists.h"
#include "catalog/FormationEdits.h"
#include "catalog/FormationLineModel.h"
#include "catalog/QAEdits.h"
#include "catalog/QAIdListText.h"
#include "catalog/RulesLists.h"
#include "catalog/SAListText.h"
#include "catalog/SAPedia.h"
#include "catalog/UnitUsesModel.h"
#include "common/ArmyLogoCache.h"
#include "common/ListRoles.h"
#include "store/KelvoPictureStuff.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::catalog;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;
using Ids = QList<qint64>;

// Checks the editing and reading of abilities, Q&A entries and formations, and the reference that
// lists figures by ability. The tests share one connection, and init() gives it a new fixture
// database for each run, so dropped tables and added triggers stay within a test. Edits are judged
// by their EditResult and by raw SQL on the stored columns; readers and models are judged by the
// labels and tags they hand out. Much turns on two text forms of id lists, "2, 1" for figures and
// "/3/17/" for Q&A entries, which must match whole ids and not digits.
class TestCatalogRules : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Comes after m_dir so that the connection object is gone before the directory is removed.
    Database db;

    // With no row the result is -1, so the checks for 0 below need a real answer from the table.
    qint64 scalar(const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.integer(0) : -1;
    }
    QString text(const QString &sql) {
        Statement st = db.prepare(sql);
        return st.next() ? st.text(0) : QStringLiteral("<none>");
    }
    // A failed QCOMPARE normally returns from the function it stands in, which is this helper. The
    // failure is recorded, but the calling test goes on to its next line.
    void exec(const QString &sql) { QCOMPARE(db.execute(sql), 0); }

    // The year is a parameter so that a test can tell an update that was stored from one that was
    // rolled back. The blanks around the nationality are expected to be gone in the list label.
    static FormationEdits::FormationInput formation(const QString &year = QStringLiteral("1942")) {
        return {QStringLiteral(" Ostmark "),      QStringLiteral("Spearhead"), QStringLiteral("75"), year,
                QStringLiteral("Fast and hard."), int(FormationSide::Allies)};
    }

private slots:
    // Runs before each test function and each data row. The order counts: close the connection,
    // drop the old file, build the catalog, then open it.
    void init() {
        db.close();
        QFile::remove(m_dir.filePath("Figures.mdb"));
        QVERIFY(!fixture::makeCatalog(QDir(m_dir.path())).isEmpty());
        QVERIFY(db.open(m_dir.filePath("Figures.mdb")));
    }

    // Rows are checked in both directions, so the text must be exactly what join() writes and also
    // what split() takes apart.
    void qaIdListText_data() {
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<QString>("text");
        QTest::newRow("two") << Ids{3, 17} << "/3/17/";
        QTest::newRow("one") << Ids{5} << "/5/";
        // No ids give an empty text, not a lone slash.
        QTest::newRow("none") << Ids{} << "";
    }
    void qaIdListText() {
        QFETCH(Ids, ids);
        QFETCH(QString, text);
        QCOMPARE(QAIdListText::join(ids), text);
        // Needed beside the comparison above, because QString treats a null and an empty string as
        // equal.
        QVERIFY(!QAIdListText::join(ids).isNull()); // stored as an empty text, never NULL
        QCOMPARE(QAIdListText::split(text), ids);
    }

    void qaIdListTextReadsWhatOthersWrote() {
        QCOMPARE(QAIdListText::split(QStringLiteral("/")), Ids{});
        // Empty parts, the x and the 0 are dropped, and the blank before 9 does no harm, which
        // leaves 4 and 9.
        QCOMPARE(QAIdListText::split(QStringLiteral("//4//x/ 9/0/")), (Ids{4, 9}));
        // The slashes on both sides make LIKE find a whole id: the pattern matches "/12/1/" but
        // not "/112/". This is why a stored list begins and ends with a slash.
        QCOMPARE(QAIdListText::likePattern(12), QStringLiteral("%/12/%"));
    }

    void saListMatchesWholeIds_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("hasOne");
        QTest::newRow("itself") << "1" << true;
        QTest::newRow("second, blank before") << "2, 1" << true;
        QTest::newRow("longer id only") << "12" << false;
        // A 1 occurs in all three ids, yet none of them is 1; a plain text search would say yes
        // here.
        QTest::newRow("digits around") << "21, 12, 10" << false;
        QTest::newRow("twice") << "1, 1" << true;
        QTest::newRow("empty") << "" << false;
    }
    void saListMatchesWholeIds() {
        QFETCH(QString, list);
        QFETCH(bool, hasOne);
        QCOMPARE(SAListText::contains(list, 1), hasOne);
    }

    void abilitiesAreSavedUpdatedAndDeleted() {
        // Names are measured as stored: blanks around one letter are refused.
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("  A  "), QString()}) {
            const EditResult r = AbilityEdits::saveNew(db, name, QStringLiteral("text"));
            // One letter is too short however many blanks surround it, and the empty name gets the
            // same answer.
            QVERIFY(r.refused());
            QCOMPARE(r.message, QStringLiteral("Correct SA name missing"));
            QCOMPARE(r.field, int(AbilityEdits::Field::Name));
        }
        // Taken as a difference, so the test does not depend on how many abilities the fixture
        // has.
        const qint64 before = scalar("SELECT count(*) FROM SATable");
        const EditResult first = AbilityEdits::saveNew(db, QStringLiteral(" Smoke  "), QStringLiteral("Blocks sight."));
        // The same name again is accepted and gets an id of its own: abilities, unlike sets and
        // maps, need no unique name.
        const EditResult second = AbilityEdits::saveNew(db, QStringLiteral("Smoke"), QString());
        QVERIFY(first.ok() && second.ok() && first.id != second.id);
        QCOMPARE(scalar("SELECT count(*) FROM SATable"), before + 2);
        QCOMPARE(text(QStringLiteral("SELECT Header FROM SATable WHERE rowid=%1").arg(first.id)),
                 K::StringToB64("Smoke"));
        // The header is stored encoded and the sort text plain, so sorting by SortText follows the
        // real letters.
        QCOMPARE(text(QStringLiteral("SELECT SortText FROM SATable WHERE rowid=%1").arg(first.id)), "Smoke");
        // An empty description becomes NULL. The query answers 1 for that, 0 for an empty text,
        // and scalar() gives -1 if the row is missing.
        QCOMPARE(scalar(QStringLiteral("SELECT Text IS NULL FROM SATable WHERE rowid=%1").arg(second.id)), 1);

        QVERIFY(AbilityEdits::update(db, first.id, QStringLiteral("Zeal"), QStringLiteral("Again.")).ok());
        // Being last under its new name shows that the update rewrote the sort text along with the
        // header.
        QCOMPARE(CatalogLists::abilities(db).last().header, QStringLiteral("Zeal")); // SortText order
        QCOMPARE(CatalogLists::abilities(db).last().text, QStringLiteral("Again."));

        // Ability 1 is used by figures 12 and 14; they keep its id.
        QVERIFY(AbilityEdits::remove(db, 1).ok());
        QCOMPARE(scalar("SELECT count(*) FROM SATable WHERE rowid=1"), 0);
        QCOMPARE(text("SELECT SAList FROM FigureTable WHERE rowid=12"), "2, 1");
        const EditResult gone = AbilityEdits::update(db, 1, QStringLiteral("Blitz"), QString());
        // Updating a deleted ability is refused with a message and must not bring the row back, as
        // the count below confirms.
        QVERIFY(gone.refused() && !gone.message.isEmpty());
        QCOMPARE(scalar("SELECT count(*) FROM SATable WHERE rowid=1"), 0);
    }

    void qaChecksRunInOrder_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("body");
        QTest::addColumn<Ids>("types");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        // Exactly ten characters, the shortest text that passes.
        const QString ten = QStringLiteral("0123456789");
        const int label = int(QAEdits::Field::Label), body = int(QAEdits::Field::Text);
        QTest::newRow("label of one") << " Q " << ten << Ids{1} << "No QA header entered" << label;
        // Thirteen characters as typed but nine once trimmed, one short of the minimum.
        QTest::newRow("nine characters") << "Q1"
                                         << "  012345678  " << Ids{1} << "More QA text needs to be entered" << body;
        // An entry needs at least one type or ability, since those links are how it is found. The
        // fault lies in two lists at once, so no single field is named.
        QTest::newRow("no links") << "Q1" << ten << Ids{} << "Neither an SA, nor a Type is selected, try again."
                                  << int(EditResult::NoField);
        QTest::newRow("accepted") << "Q1" << ten << Ids{1} << "" << int(EditResult::NoField);
    }
    void qaChecksRunInOrder() {
        QFETCH(QString, label);
        QFETCH(QString, body);
        QFETCH(Ids, types);
        QFETCH(QString, message);
        QFETCH(int, field);
        // The last two members are the linked types and the linked abilities, here none.
        const EditResult r = QAEdits::check({label, body, types, {}});
        QCOMPARE(r.ok(), message.isEmpty());
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
    }

    void qaEntriesAreStoredAndFoundByTheStatWindows() {
        const EditResult saved = QAEdits::saveNew(
            db, {QStringLiteral("Tanks in towns"), QStringLiteral("Q: Can they?\nA: Yes."), {3, 17}, {}});
        QVERIFY(saved.ok());
        // The shared tail of the queries below; it stays valid after the update because the entry
        // keeps its id.
        const QString row = QStringLiteral(" FROM QATable WHERE rowid=%1").arg(saved.id);
        QCOMPARE(text("SELECT TypeList" + row), "/3/17/");
        // typeof tells an empty text from NULL. With a NULL the whole concatenation would be NULL
        // instead of "text:".
        QCOMPARE(text("SELECT typeof(SAList) || ':' || SAList" + row), "text:");
        const QARow listed = RulesLists::qaEntries(db).last();
        QCOMPARE(listed.header, QStringLiteral("Tanks in towns"));
        QCOMPARE(listed.typeList, QStringLiteral("/3/17/"));
        // Asks as a statistics window would, with a figure's type and its ability list in the "5,
        // 1" form, and keeps just the headers.
        auto headers = [&](qint64 type, const QString &abilities) {
            QStringList out;
            for (const cards::SATagObject &qa : cards::SAListManager::GetQAArray(db, type, abilities))
                out << qa.mHeader;
            return out;
        };
        QVERIFY(headers(17, {}).contains("Tanks in towns"));
        // The entry is linked to 17, and the 7 inside it must not count as type 7.
        QVERIFY(!headers(7, {}).contains("Tanks in towns"));

        // Moves the links from types to abilities. Both lists are written anew, so the old type
        // list must end up empty.
        QVERIFY(
            QAEdits::update(db, saved.id, {QStringLiteral("Smoke"), QStringLiteral("Q: Smoke?\nA: No."), {}, {12, 1}})
                .ok());
        // The ids keep the order in which they were given; nothing sorts them.
        QCOMPARE(text("SELECT SAList" + row), "/12/1/");
        QCOMPARE(text("SELECT TypeList" + row), "");
        // Type 99 is not linked, so the match can only come from ability 1, found in both the
        // figure's list and the entry's.
        QVERIFY(headers(99, QStringLiteral("5, 1")).contains("Smoke"));
        QVERIFY(!headers(17, {}).contains("Smoke"));
        QVERIFY(QAEdits::remove(db, saved.id).ok());
        QCOMPARE(scalar("SELECT count(*)" + row), 0);
    }

    void withoutAQATableThereAreNoEntriesAndSavesFail() {
        exec("DROP TABLE QATable");
        // Reading copes with a missing table by giving no entries, while saving reports it as a
        // database failure. No table is created here, unlike on the first save of a formation.
        QVERIFY(RulesLists::qaEntries(db).isEmpty());
        const EditResult r = QAEdits::saveNew(db, {QStringLiteral("Q1"), QStringLiteral("0123456789"), {1}, {}});
        QVERIFY(r.failed());
        QVERIFY(r.error.message.contains("QATable"));
    }

    void formationChecksRunInOrder_data() {
        QTest::addColumn<QString>("nationality");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("field");
        using F = FormationEdits::Field;
        // Rows with a field other than None break a single rule. The nationality is one letter
        // after trimming, too short like the one-letter name below.
        QTest::newRow("nationality") << " O "
                                     << "Spearhead"
                                     << "75"
                                     << "1942" << int(F::Nationality);
        QTest::newRow("name") << "Ostmark"
                              << "S"
                              << "75"
                              << "1942" << int(F::Name);
        QTest::newRow("cost") << "Ostmark"
                              << "Spearhead"
                              << ""
                              << "1942" << int(F::Cost);
        // Formations have their own range, 1939 to 1945 with both ends allowed, narrower than the
        // 1900 to 1945 of figures.
        QTest::newRow("1938") << "Ostmark"
                              << "Spearhead"
                              << "75"
                              << "1938" << int(F::Year);
        QTest::newRow("1946") << "Ostmark"
                              << "Spearhead"
                              << "75"
                              << "1946" << int(F::Year);
        QTest::newRow("1939") << "Ostmark"
                              << "Spearhead"
                              << "75"
                              << "1939" << int(F::None);
        QTest::newRow("1945") << "Ostmark"
                              << "Spearhead"
                              << "75"
                              << "1945" << int(F::None);
    }
    void formationChecksRunInOrder() {
        QFETCH(QString, nationality);
        QFETCH(QString, name);
        QFETCH(QString, cost);
        QFETCH(QString, year);
        QFETCH(int, field);
        // Description and side are left empty and 0: neither is needed for the checks to pass.
        const EditResult r = FormationEdits::check({nationality, name, cost, year, {}, 0});
        QCOMPARE(r.ok(), field == int(FormationEdits::Field::None));
        QCOMPARE(r.field, field);
        QVERIFY(r.message.isEmpty()); // the page only beeps and moves the focus
    }

    void aFormationGetsItsLinesByUpdate() {
        // The small catalog has no formation tables: the first save makes them.
        QVERIFY(RulesLists::formations(db).isEmpty());
        const EditResult saved = FormationEdits::saveNew(db, formation());
        QVERIFY2(saved.ok(), qPrintable(saved.error.message));
        // saveNew() takes no lines, so the line table exists afterwards but is empty; lines arrive
        // with update().
        QCOMPARE(scalar("SELECT count(*) FROM FormationLineTable"), 0);
        // value(0) gives a default row if the list is empty, so a failure shows as a wrong label
        // and not as a crash.
        const FormationRow row = RulesLists::formations(db).value(0);
        QCOMPARE(row.label(), QStringLiteral("Ostmark: Spearhead (75)"));
        QCOMPARE(row.side, int(FormationSide::Allies));
        QCOMPARE(row.year, 1942);

        // A line is a figure id, a name and an amount. The order here differs from the one read
        // back, so the check below cannot pass by keeping the input order.
        const QList<RulesLists::FormationLine> lines{{13, "Rifle Squad", 2}, {12, "Pike Tank", 1}, {14, "Jay Car", 3}};
        QVERIFY(FormationEdits::update(db, saved.id, formation("1944"), lines).ok());
        QCOMPARE(scalar("SELECT year FROM FormationsTable"), 1944);
        // Read back with the figures' names, by the encoded name.
        const QList<RulesLists::FormationLine> stored = RulesLists::formationLines(db, saved.id);
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].name, QStringLiteral("Jay Car"));
        QCOMPARE(stored[0].amount, 3);
        // The amounts 2, 1 and 3 add up to 6, so all three lines were stored with their own
        // amounts.
        QCOMPARE(scalar("SELECT sum(Amount) FROM FormationLineTable"), 6);

        // The given lines replace the stored ones. Merging them would leave three lines with a sum
        // of 2 + 4 + 3 = 9, not one line of 4.
        QVERIFY(FormationEdits::update(db, saved.id, formation(), {{12, "Pike Tank", 4}}).ok());
        QCOMPARE(text("SELECT count(*) || '/' || sum(Amount) FROM FormationLineTable"), "1/4");

        QVERIFY(FormationEdits::remove(db, saved.id).ok());
        QCOMPARE(scalar("SELECT count(*) FROM FormationsTable"), 0);
        // The lines must go with their formation, or they would be left with no owner.
        QCOMPARE(scalar("SELECT count(*) FROM FormationLineTable"), 0);
        // With the formation gone the update must stop before it writes lines, which the count
        // below confirms.
        QVERIFY(FormationEdits::update(db, saved.id, formation(), lines).refused());
        QCOMPARE(scalar("SELECT count(*) FROM FormationLineTable"), 0);
    }

    void aFailedUpdateChangesNothing() {
        const EditResult saved = FormationEdits::saveNew(db, formation());
        QVERIFY(FormationEdits::update(db, saved.id, formation(), {{12, "Pike Tank", 2}, {13, "Rifle Squad", 1}}).ok());
        // The third line of the next update cannot be written.
        exec("CREATE TRIGGER refuse_line BEFORE INSERT ON FormationLineTable WHEN NEW.FigureID=14 BEGIN SELECT "
             "RAISE(ABORT, 'refused by test'); END");
        // The trigger lets figures 176 and 199 pass and stops at 14, so the failure comes after
        // part of the work. None of these figures is in the stored lines, which makes a leftover
        // easy to see.
        const EditResult failed = FormationEdits::update(
            db, saved.id, formation("1945"), {{176, "Sable Tank", 1}, {199, "Mountain Gun", 1}, {14, "Jay Car", 1}});
        QVERIFY(failed.failed());
        QVERIFY(failed.error.message.contains("refused by test"));
        // The new year 1945 must be undone along with the lines, so header and lines have to share
        // one transaction.
        QCOMPARE(scalar("SELECT year FROM FormationsTable"), 1942);
        // The inner query sorts by figure so that the joined text has a steady order. The two
        // original lines are expected with their old amounts.
        QCOMPARE(text("SELECT group_concat(FigureID || 'x' || Amount) FROM (SELECT * FROM FormationLineTable ORDER BY "
                      "FigureID)"),
                 "12x2,13x1");
        // The connection is usable afterwards: nothing is left open.
        QVERIFY(FormationEdits::update(db, saved.id, formation("1945"), {}).ok());
        QCOMPARE(scalar("SELECT count(*) FROM FormationLineTable"), 0);
    }

    void formationsAreListedByEncodedNationalityThenCost() {
        // The order of saving, costs 50, 40, 90, matches neither the expected order nor its
        // reverse, so the result can only come from sorting. Within one nationality the dearer
        // formation comes first.
        for (const auto &[nationality, cost] : {std::pair{"Reich", "50"}, {"Soviet", "40"}, {"Reich", "90"}})
            QVERIFY(FormationEdits::saveNew(db, {nationality, "Group", cost, "1942", {}, 0}).ok());
        QStringList labels;
        for (const FormationRow &f : RulesLists::formations(db))
            labels << f.label();
        // Encoded, "Soviet" (U292...) comes before "Reich" (UmVp...).
        QCOMPARE(labels, (QStringList{"Soviet: Group (40)", "Reich: Group (90)", "Reich: Group (50)"}));
    }

    void theWorkingCopyKeepsOneLinePerFigure() {
        FormationLineModel lines;
        QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The return value is the row that holds the figure, new or already there.
        QCOMPARE(lines.addFigure(12, "Pike Tank"), 0);
        QCOMPARE(lines.addFigure(13, "Rifle Squad"), 1);
        // Adding figure 12 again makes no third row; it raises the amount of row 0 to 2, as column
        // 1 shows.
        QCOMPARE(lines.addFigure(12, "Pike Tank"), 0);
        QCOMPARE(lines.index(0, 1).data().toString(), QStringLiteral("2"));
        QCOMPARE(lines.index(0, 0).data(TagRole + tags::FormationFigures::FigureId).toLongLong(), 12);
        QCOMPARE(lines.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
        lines.addOne(1);
        // The result says whether the line itself went. Here the amount just drops from 2 to 1, so
        // it is false.
        QVERIFY(!lines.removeOne(0));
        QVERIFY(lines.removeOne(0)); // a line of 1 goes
        QCOMPARE(lines.rowCount(), 1);
        // With row 0 gone, "Rifle Squad" moves up from row 1 and keeps the amount of 2 that
        // addOne() gave it.
        QCOMPARE(lines.rowAt(0).figureId, 13);
        QCOMPARE(lines.rowAt(0).amount, 2);
    }

    void theReferenceListsFiguresWithTheAbilityItself() {
        // Figure 12 has "2, 1" and 14 has "1"; these add one with 12 only, one
        // naming 1 twice, and two whose army or set is not in the catalog.
        exec("INSERT INTO FigureTable (rowid, FigureName, FigureCost, ArmyID, SetID, ItemTypeIndex, SAList) VALUES "
             "(300, 'VHdlbHZl', 9, 1, 2, 20, '12'), (301, 'RG91Ymxl', 4, 2, 2, 9, '1, 1'), "
             "(302, 'Tm8gQXJteQ==', 4, 99, 1, 30, '1'), (303, 'Tm8gU2V0', 4, 1, 99, 1, '1')");
        UnitUsesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The model does no lookup for these rows; it shows what unitUses() found for ability 1.
        model.setRows(SAPedia::unitUses(db, 1));
        QStringList labels;
        for (int r = 0; r < model.rowCount(); ++r)
            labels << model.index(r, 0).data().toString() + " = " + model.index(r, 1).data().toString();
        // Set 2 (number 1) comes before set 1 (number 3); within a set by number.
        QCOMPARE(labels,
                 (QStringList{"Set:1 (9/40) Double = 4", "Set:3 (2/60) Jay Car = 6", "Set:3 (12/60) Pike Tank = 20"}));
        QCOMPARE(model.index(0, 0).data(TagRole + tags::UnitUsesList::FigureId).toLongLong(), 301);
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Figure 300 lists "12" and is the one hit; figure 12 itself does not match, since the
        // search looks at the ability list and not at figure ids.
        QCOMPARE(SAPedia::unitUses(db, 12).size(), 1);
        QVERIFY(SAPedia::unitUses(db, 77).isEmpty());
    }

    void armyLogosAreMadeOnceAndCached() {
        // The small catalog's logos are not pictures; give army 2 a real one.
        QImage logo(48, 48, QImage::Format_RGB32);
        // One plain colour, so any pixel away from the edge can stand for the whole picture after
        // scaling.
        logo.fill(Qt::red);
        Statement st = db.prepare("UPDATE ArmyTable SET ArmyPicture=?1, ArmyPicMask=NULL WHERE rowid=2");
        st.bind(1, K::PictureToString(logo));
        QCOMPARE(st.exec(), 0);
        ArmyLogoCache cache;
        UnitUsesModel model;
        // The function holds db and cache by reference. Both must outlive the model, which is why
        // the cache is declared before it.
        model.setLogoSource([&](qint64 army) { return SAPedia::smallLogo(db, cache, army); });
        model.setRows(SAPedia::unitUses(db, 1)); // figure 14 of army 2
        // The logo is asked for through the decoration role, the way a view would do it, so the
        // lookup by army id is tested as well.
        const QImage shown = model.index(0, 0).data(Qt::DecorationRole).value<QImage>();
        QCOMPARE(shown.size(), QSize(16, 16));
        // Tests the centre and accepts any strong red rather than exactly 255, which leaves room
        // for small shifts from encoding or scaling.
        QCOMPARE(QColor(shown.pixel(8, 8)).red() > 200, true);
        (void)model.index(0, 0).data(Qt::DecorationRole);
        // The picture has been asked for twice by now, and the cache still holds one entry.
        QCOMPARE(cache.smallPictures().size(), 1);
        // An army that is not in the catalog gives a null image, so a caller can go without a
        // logo.
        QVERIFY(SAPedia::smallLogo(db, cache, 99).isNull());
    }
};

// No GUI application is needed even for the logo test, because QImage works without one; QPixmap
// would not.
QTEST_GUILESS_MAIN(TestCatalogRules)
#include "tst_catalog_rules.moc"
