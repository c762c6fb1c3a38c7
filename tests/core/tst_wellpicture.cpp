// Picture well normalisation and the small value holders.
#include "common/ListSaverObject.h"
#include "common/OutObject.h"
#include "common/WellPicture.h"

#include <QPainter>
#include <QtTest>

using namespace zorv;

namespace {

QImage filled(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Limits instead of exact red leave room for rounding when a picture is scaled. White fails, as
// its green and blue are 255.
bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TestWellPicture : public QObject {
    Q_OBJECT

private slots:
    void squareSizesAndPlacement_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("content"); // where the red source lands in the 64 x 64 result
        // A longer side above 64 is scaled down to 64, a smaller picture keeps its size, and the
        // result is centred. 128 x 32 becomes 64 x 16 with (64 - 16) / 2 = 24 rows above it; 40 x
        // 30 lands at (64 - 40) / 2 = 12 and (64 - 30) / 2 = 17.
        QTest::newRow("large square shrinks to fill") << QSize(200, 200) << QRect(0, 0, 64, 64);
        QTest::newRow("small picture centred unscaled") << QSize(40, 30) << QRect(12, 17, 40, 30);
        QTest::newRow("wide picture: longer side fits") << QSize(128, 32) << QRect(0, 24, 64, 16);
        QTest::newRow("tall picture: longer side fits") << QSize(50, 100) << QRect(16, 0, 32, 64);
        QTest::newRow("exact size kept") << QSize(64, 64) << QRect(0, 0, 64, 64);
    }
    void squareSizesAndPlacement() {
        QFETCH(QSize, source);
        QFETCH(QRect, content);
        const QImage out = WellPicture::SquarePicture(filled(source.width(), source.height(), Qt::red), 64);
        QCOMPARE(out.size(), QSize(64, 64));
        QCOMPARE(out.depth(), 32);
        QVERIFY(isRed(out.pixel(content.topLeft())));
        // bottomRight is the last pixel inside the rectangle: for 40 x 30 at (12, 17) it is (51,
        // 46).
        QVERIFY(isRed(out.pixel(content.bottomRight())));
        // The margin checks look one pixel outside the content. Each condition skips a side
        // without a margin, where that pixel would lie outside the image.
        if (content.left() > 0)
            QCOMPARE(out.pixel(content.left() - 1, content.top()), qRgb(255, 255, 255));
        if (content.top() > 0)
            QCOMPARE(out.pixel(content.left(), content.top() - 1), qRgb(255, 255, 255));
        if (content.bottom() < 63)
            QCOMPARE(out.pixel(content.left(), content.bottom() + 1), qRgb(255, 255, 255));
    }

    void wideTrimsTurnsAndStretches() {
        // A red bar on a wide white margin: only the bar survives, stretched.
        QImage src = filled(100, 300, Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is complete
        // before src is read.
        QPainter(&src).fillRect(40, 50, 20, 100, Qt::red);
        const QImage out = WellPicture::WidePicture(src, 120, 30);
        QCOMPARE(out.size(), QSize(120, 30));
        for (QPoint p : {QPoint(0, 0), QPoint(119, 29), QPoint(60, 15)})
            QVERIFY2(isRed(out.pixel(p)), qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));

        // All white: nothing to trim to, the result is white rather than nothing.
        const QImage blank = WellPicture::WidePicture(filled(10, 10, Qt::white), 40, 20);
        QCOMPARE(blank.size(), QSize(40, 20));
        QCOMPARE(blank.pixel(20, 10), qRgb(255, 255, 255));
    }

    void noPictureGivesNoPicture() {
        QVERIFY(WellPicture::SquarePicture(QImage(), 64).isNull());
        QVERIFY(WellPicture::WidePicture(QImage(), 40, 20).isNull());
        // A width of 0 gives a null image even though the source is valid.
        QVERIFY(WellPicture::WidePicture(filled(4, 4, Qt::red), 0, 20).isNull());
    }

    void holders() {
        ListSaverObject saver(4);
        saver.AddData(12);
        saver.AddData("x");
        QVERIFY(saver.CheckID(4));
        // Positions count from 0, so 12 is at 0 and "x" at 1. A position past the end or below 0
        // gives an empty string.
        QCOMPARE(saver.GetData(1).toString(), QString("x"));
        QCOMPARE(saver.GetData(2), QVariant(QString()));
        QCOMPARE(saver.GetData(-1), QVariant(QString()));

        OutObject out(true, "Northland", 10, "NL", false);
        out.AddCost(32);
        // The costs are added as numbers before they become text: 10 + 32 = 42.
        QCOMPARE(out.GetCostString(), QString("42"));
        QVERIFY(out.SameCode("NL"));
        QVERIFY(!out.SameCode("nl"));
    }
};

QTEST_GUILESS_MAIN(TestWellPicture)
#include "tst_wellpicture.moc"
