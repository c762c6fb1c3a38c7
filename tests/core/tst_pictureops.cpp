// Scaling, rotation, trimming and format helpers.
#include "store/PictureOps.h"

#include <QPainter>
#include <QtTest>

using namespace zorv;

namespace {

// A 60 x 20 white picture with a red 10 x 10 square at its left end.
QImage marked() {
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the picture is no longer being
    // painted on when it is returned.
    QPainter(&img).fillRect(0, 0, 10, 10, Qt::red);
    return img;
}

// The thresholds leave room for small colour shifts from smoothing.
bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TestPictureOps : public QObject {
    Q_OBJECT

private slots:
    // The target ignores the proportions of 60 x 20, and the source keeps its own size.
    void scaleGivesTheExactSize() {
        const QImage src = marked();
        const QImage out = PictureOps::BilinearScale(src, 123, 7);
        QCOMPARE(out.size(), QSize(123, 7));
        QCOMPARE(src.size(), QSize(60, 20));
        QVERIFY(PictureOps::BilinearScale(QImage(), 10, 10).isNull());
    }

    // Each point lies well inside the turned square. For +90 the point (5, 5) moves to (19 - 5, 5)
    // = (14, 5), next to the one probed.
    void quarterTurnsAreExact_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("redAt");
        // Clockwise on screen: the top-left corner goes to the top right for +90.
        QTest::newRow("90") << 90.0 << QSize(20, 60) << QPoint(15, 5);
        QTest::newRow("-90") << -90.0 << QSize(20, 60) << QPoint(5, 55);
        QTest::newRow("180") << 180.0 << QSize(60, 20) << QPoint(55, 15);
        QTest::newRow("360") << 360.0 << QSize(60, 20) << QPoint(5, 5);
    }
    void quarterTurnsAreExact() {
        QFETCH(double, angle);
        QFETCH(QSize, size);
        QFETCH(QPoint, redAt);
        const QImage out = PictureOps::RotatePicture(marked(), angle, Qt::white);
        QCOMPARE(out.size(), size);
        QVERIFY(isRed(out.pixel(redAt)));
    }

    void twoHalfTurnsRestoreThePicture() {
        const QImage src = marked();
        const QImage back = PictureOps::RotatePicture(PictureOps::RotatePicture(src, 180), 180);
        // Images of different formats compare as unequal even with the same pixels, so the result
        // is converted first.
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), src);
    }

    void otherAnglesGiveTheBoundingPicture() {
        QImage square(100, 100, QImage::Format_RGB32);
        square.fill(Qt::black);
        const QImage out = PictureOps::RotatePicture(square, 45, Qt::white);
        // The diagonal of a 100-pixel square is about 141.4, which rounds up to 142. One pixel
        // either way is accepted.
        QVERIFY(qAbs(out.width() - 142) <= 1);
        QVERIFY(qAbs(out.height() - 142) <= 1);
        QCOMPARE(out.pixel(1, 1), qRgb(255, 255, 255)); // uncovered corner
        QCOMPARE(qGray(out.pixel(out.width() / 2, out.height() / 2)), 0);
    }

    void trimFindsTheContent() {
        QImage img(50, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter(&img).fillRect(10, 5, 20, 8, Qt::black);
        QCOMPARE(PictureOps::TrimPicture(img, Qt::white, 0).size(), QSize(20, 8));
        // The last argument is a margin on every side: 20 + 2 by 8 + 2. A margin of 100 stops at
        // the picture's edges.
        QCOMPARE(PictureOps::TrimPicture(img, Qt::white, 1).size(), QSize(22, 10));
        QCOMPARE(PictureOps::TrimPicture(img, Qt::white, 100).size(), QSize(50, 40)); // clipped
        img.fill(Qt::white);
        // A picture of background only has no content to keep and gives a null picture.
        QVERIFY(PictureOps::TrimPicture(img, Qt::white, 0).isNull());
    }

    void formatsBecome32Bits() {
        QImage indexed(8, 8, QImage::Format_Indexed8);
        indexed.setColorCount(1);
        indexed.setColor(0, qRgb(1, 2, 3));
        indexed.fill(0);
        QCOMPARE(PictureOps::EnsurePictureBits(indexed, 32).depth(), 32);
        // The pixel must come out as the palette's colour, not as its index 0.
        QCOMPARE(PictureOps::EnsurePictureBits(indexed, 32).pixel(0, 0), qRgb(1, 2, 3));
        const QImage compatible = PictureOps::EnsurePictureCompatible(QImage(4, 4, QImage::Format_RGB16));
        QCOMPARE(compatible.format(), QImage::Format_RGB32);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8); // source untouched
    }
};

// QImage and plain painting work without a GUI application.
QTEST_GUILESS_MAIN(TestPictureOps)
#include "tst_pictureops.moc"
