// The figure list: rows finished lazily on first draw, and read by screen readers.
#include "common/ArmyLogoCache.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "widgets/FigureList.h"
#include "widgets/WidgetAccessibility.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

// Rows start out unfinished, and drawing them fills in the army data from the catalog. The tests
// read that state back through the model's tag roles, and the screen reader's view through
// QAccessible.
class TestFigureList : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Filled once in initTestCase() and only read afterwards.
    store::Database mCatalog;

    // Ids and numbers count from 1, and the armies alternate between 1 and 2, matching the two
    // catalog entries. Row 1 thus gets number 2, army 2, cost 11 and year 1941. A finished tag of
    // -1 marks a row whose army data is still to be fetched.
    static QList<FigureRow> rows(int count) {
        QList<FigureRow> out;
        for (int i = 0; i < count; ++i) {
            FigureRow r;
            r.text = QString("Figure %1").arg(i);
            r.setTag(FigureRow::FigureIdTag, i + 1);
            r.setTag(FigureRow::FinishedTag, -1);
            r.setTag(FigureRow::ArmyIdTag, 1 + i % 2);
            r.setTag(FigureRow::NumberTag, i + 1);
            r.setTag(FigureRow::SetCountTag, count);
            r.setTag(FigureRow::CostTag, 10 + i);
            r.setTag(FigureRow::YearTag, 1940 + i % 6);
            out << r;
        }
        return out;
    }

    // Counts the rows whose finished tag, read as TagRole + 1, has become 1; untouched rows still
    // hold -1 and add nothing.
    static int finished(const FigureList &list) {
        int n = 0;
        for (int i = 0; i < list.model()->rowCount(); ++i)
            n += list.model()->index(i, 0).data(TagRole + 1).toInt() == 1;
        return n;
    }

private slots:
    void initTestCase() {
        InstallWidgetAccessibility();
        QVERIFY(mDir.isValid());
        const QString file = mDir.filePath("Figures.mdb");
        QVERIFY(store::CatalogSchema::CreateTheDatabase(file));
        QVERIFY(mCatalog.open(file));
        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        for (int id : {1, 2}) {
            store::Statement q =
                mCatalog.prepare("INSERT INTO ArmyTable (rowid, ArmyName, IsAxis, ArmyPicture) VALUES (?, ?, ?, ?)");
            // The name goes in encoded, while the finished row has to show it as plain "Army 1".
            // Only army 1 is marked as axis, so the two can be told apart later.
            q.bind(1, id).bind(2, KelvoPictureStuff::StringToB64(QString("Army %1").arg(id))).bind(3, id == 1);
            q.bind(4, KelvoPictureStuff::PictureToString(logo));
            QCOMPARE(q.exec(), 0);
        }
    }

    void onlyDrawnRowsAreFinishedAndOnlyOnce() {
        ArmyLogoCache cache;
        FigureList list;
        list.setCatalog(&mCatalog);
        list.setLogoCache(&cache);
        // Room for four rows of 48 pixels each.
        list.resize(300, 48 * 4);
        list.model()->setRows(rows(2000));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Forces a paint now, since drawing is what finishes a row; without it the count would
        // hang on when the window system asks for one.
        list.grab();

        const int drawn = finished(list);
        // Four rows fit; up to two more are allowed for rows partly in sight. Finishing all 2000
        // is what this must catch.
        QVERIFY2(drawn >= 4 && drawn <= 6, qPrintable(QString::number(drawn)));
        QCOMPARE(list.model()->index(0, 0).data(TagRole + 7).toString(), QString("Army 1"));
        // Row 1 belongs to army 2, which was stored as not axis.
        QCOMPARE(list.model()->index(1, 0).data(TagRole + 5).toBool(), false);
        QCOMPARE(cache.largePictures().size(), 2); // one decode per army

        list.grab();
        list.grab();
        // Painting the same rows again must find them finished and neither fetch nor decode
        // anything more.
        QCOMPARE(finished(list), drawn);
        QCOMPARE(cache.largePictures().size(), 2);

        list.scrollToBottom();
        list.grab();
        QCOMPARE(list.model()->index(1999, 0).data(TagRole + 1).toInt(), 1);
        // The jump to the end passes over the middle, so row 1000 was never drawn and must still
        // be unfinished.
        QVERIFY(list.model()->index(1000, 0).data(TagRole + 1).toInt() == -1);
    }

    void rowsAreNamedByTheirFigure() {
        FigureList list;
        list.setObjectName("FigList");
        list.model()->setRows(rows(3));
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(iface);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        QAccessibleInterface *cell = table->cellAt(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QString("Figure 1"));
        // Row 1 is number 2 of a set of 3, with cost 10 + 1 and year 1940 + 1. No catalog is set
        // here, so the description has to come from the row's own tags.
        QCOMPARE(cell->text(QAccessible::Description), QString("2/3, Cost: 11, 1941"));
    }

    // A name too long for its row is cut before the army logo, never drawn over
    // it: the logo's place stays clear of text (a row without a logo shows it).
    void aLongNameStopsShortOfTheLogo() {
        FigureList list;
        QList<FigureRow> one = rows(1);
        // Sixty wide letters are far more than 300 pixels can hold, so the name has to be cut.
        one[0].text = QString(60, QLatin1Char('M'));
        one[0].setTag(FigureRow::FinishedTag, 1); // drawn as it is, without a catalog
        list.model()->setRows(one);
        list.resize(300, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage drawn = list.viewport()->grab().toImage();
        // Sampled inside the logo's square, which is empty because this row has no logo.
        const QColor background = drawn.pixelColor(2, 2);
        int ink = 0;
        // Any pixel in the 48 by 48 square that differs from the background would be text running
        // into the logo's place.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ink += drawn.pixelColor(x, y) != background;
        QCOMPARE(ink, 0);
        // The text is there, right of the logo.
        int text = 0;
        // Guards against a false pass: an empty row would also leave the logo's place clear. The
        // strip starts at 54, past the logo, and stops short of the right edge.
        for (int y = 0; y < 14; ++y)
            for (int x = 54; x < drawn.width() - 5; ++x)
                text += drawn.pixelColor(x, y) != background;
        QVERIFY(text > 0);
    }
};

QTEST_MAIN(TestFigureList)
#include "tst_widgets_figurelist.moc"
