// Figure list rows: finishing a row from the catalog through the logo cache.
#include "common/ArmyLogoCache.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;

// The tests share one catalog with a single army added, number 7, so a test that changes it must
// put it back. Models and caches are made anew in each test.
class TestFigureListModel : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    store::Database mCatalog;

    // Makes a row as it is before finishing: Finished is -1, and army name, side and picture are
    // not filled in. Number 3 of 60, cost 17 and year 1942 are fixed, and the accessible
    // description is checked against them.
    static FigureRow figure(const QString &name, int id, int armyId) {
        FigureRow r;
        r.text = name;
        r.setTag(FigureRow::FigureIdTag, id);
        r.setTag(FigureRow::FinishedTag, -1);
        r.setTag(FigureRow::ArmyIdTag, armyId);
        r.setTag(FigureRow::NumberTag, 3);
        r.setTag(FigureRow::SetCountTag, 60);
        r.setTag(FigureRow::CostTag, 17);
        r.setTag(FigureRow::YearTag, 1942);
        return r;
    }

    // Names are stored encoded, so the new one is encoded before it is bound. A failed QCOMPARE
    // returns only from this helper; the calling test is marked as failed but runs on.
    void renameArmy(int armyId, const QString &name) {
        store::Statement q = mCatalog.prepare("UPDATE ArmyTable SET ArmyName=? WHERE rowid=?");
        q.bind(1, KelvoPictureStuff::StringToB64(name)).bind(2, armyId);
        QCOMPARE(q.exec(), 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        const QString file = mDir.filePath("Figures.mdb");
        QVERIFY(store::CatalogSchema::CreateTheDatabase(file));
        QVERIFY(mCatalog.open(file));
        // The logo is square, 48 by 48, so that the 48 by 40 of the finished row's picture shows
        // that it was adapted on the way.
        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::red);
        store::Statement q = mCatalog.prepare(
            "INSERT INTO ArmyTable (rowid, ArmyName, IsAxis, ArmyPicture, ArmyPicMask) VALUES (7, ?, 1, ?, NULL)");
        q.bind(1, KelvoPictureStuff::StringToB64("Northland")).bind(2, KelvoPictureStuff::PictureToString(logo));
        QCOMPARE(q.exec(), 0);
    }

    // Armies are read when rows are set, once per army; finishing a row (what a
    // paint does) only looks them up and decodes each army's logo once.
    void finishingUsesTheArmiesReadWithTheRows() {
        namespace Tag = tags::FigureList;
        ArmyLogoCache cache;
        FigureListModel model;
        // Checks the model's signals and indexes against Qt's rules at every change and reports a
        // breach as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCatalog(&mCatalog);
        model.setLogoCache(&cache);
        // Two rows share army 7 and the third names army 99, which the catalog does not have. The
        // first pair shows that the work is done once per army, the last what a missing army does.
        model.setRows({figure("Scout", 1, 7), figure("Gunner", 2, 7), figure("Orphan", 3, 99)});

        // The catalog changes and even goes away: drawing does not notice.
        renameArmy(7, "Renamed");
        // The path is taken while the catalog is open, as it is needed to open the same file
        // again.
        const QString file = mCatalog.path();
        mCatalog.close();
        // With the catalog closed, a row can only be finished from what setRows has read; a query
        // at this point would find no database.
        for (int row = 0; row < 3; ++row)
            model.FinalizeRowLoader(row);
        QVERIFY(mCatalog.open(file));

        const QModelIndex first = model.index(0, 0);
        QCOMPARE(first.data(TagRole + Tag::Finished).toInt(), 1);
        // Still the old name, although the table was changed before the row was finished.
        QCOMPARE(first.data(TagRole + Tag::ArmyName).toString(), QString("Northland"));
        QCOMPARE(first.data(TagRole + Tag::IsAxis).toBool(), true);
        QCOMPARE(first.data(Qt::DecorationRole).value<QImage>().size(), QSize(48, 40));
        QCOMPARE(model.index(1, 0).data(TagRole + Tag::ArmyName).toString(), QString("Northland"));
        QCOMPARE(model.index(1, 0).data(Qt::DecorationRole).value<QImage>(), cache.GetLargePicture(7));
        // Two rows were finished for army 7, yet there is one cached picture; the orphan adds
        // none.
        QCOMPARE(cache.largePictures().size(), 1);

        // A missing army leaves the row without name, side and picture, but finished.
        const QModelIndex orphan = model.index(2, 0);
        // Finished must be 1 here too, so that a row without an army is not taken for one that
        // still has to be finished.
        QCOMPARE(orphan.data(TagRole + Tag::Finished).toInt(), 1);
        QVERIFY(orphan.data(TagRole + Tag::ArmyName).toString().isEmpty());
        // The role gives no value at all, rather than an empty image.
        QVERIFY(!orphan.data(Qt::DecorationRole).isValid());

        // The next load shows the catalog as it is now.
        model.setRows({figure("Scout", 1, 7)});
        model.FinalizeRowLoader(0);
        QCOMPARE(model.index(0, 0).data(TagRole + Tag::ArmyName).toString(), QString("Renamed"));
        // Puts the name back, because the catalog is shared with the other tests.
        renameArmy(7, "Northland");
    }

    void rowsReadForScreenReadersAndDrags() {
        FigureListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No catalog or logo cache is set: text, description and dragging need only the row's own
        // values.
        model.appendRow(figure("Scout", 41, 7));
        const QModelIndex i = model.index(0, 0);
        QCOMPARE(i.data(Qt::DisplayRole).toString(), QString("Scout"));
        QCOMPARE(i.data(Qt::AccessibleDescriptionRole).toString(), QString("3/60, Cost: 17, 1942"));
        // Rows cannot be dragged until a drag type is set.
        QVERIFY(!(model.flags(i) & Qt::ItemIsDragEnabled));

        model.setDragType("Trad");
        QVERIFY(model.flags(i) & Qt::ItemIsDragEnabled);
        // mimeData() hands over a new object that the caller must delete. The drag type serves as
        // the format name, and the data is the figure id as decimal text.
        std::unique_ptr<QMimeData> mime(model.mimeData({i}));
        QCOMPARE(mime->data("Trad"), QByteArray("41"));

        // Writing through TagRole plus a number sets that tag of the row, and reading with the
        // same role returns it.
        QVERIFY(model.setData(i, 5, TagRole + 20));
        QCOMPARE(i.data(TagRole + 20).toInt(), 5);
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 0);
    }

    void cacheAnswersTheFirstEntryOfAnArmy() {
        ArmyLogoCache cache;
        // An army without an entry gives a null image, so callers can ask without checking first.
        QVERIFY(cache.GetSmallPicture(3).isNull());
        QImage a(16, 16, QImage::Format_RGB32), b(16, 16, QImage::Format_RGB32);
        a.fill(Qt::red);
        b.fill(Qt::blue);
        cache.AddSmallPicture(3, a);
        // The second picture is added as an entry of its own and does not replace the first. The
        // lookup returns the first match, so red wins, while entry 1 still belongs to army 3.
        cache.AddSmallPicture(3, b);
        QCOMPARE(cache.GetSmallPicture(3), a);
        QVERIFY(cache.GetLargePicture(3).isNull()); // the two caches are separate
        QVERIFY(cache.smallPictures().at(1).CompareID(3));
    }
};

QTEST_GUILESS_MAIN(TestFigureListModel)
#include "tst_figurelistmodel.moc"
