// Base64 text and picture strings, and the small picture helpers built on them.
#include "store/KelvoPictureStuff.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
namespace K = zorv::KelvoPictureStuff;

namespace {

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// JPEG is lossy and shifts colours slightly, so decoded pixels are compared channel by channel
// with a tolerance instead of exactly.
bool near(QRgb a, QColor b, int tolerance = 24) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

class TestPictureStrings : public QObject {
    Q_OBJECT

private slots:
    // The last column is the number of base64 lines expected. A line holds 57 bytes, which encode
    // to 57 / 3 x 4 = 76 characters.
    void textRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<int>("lines");
        QTest::newRow("blanks trimmed") << "  Pike Grenadier \t"
                                        << "Pike Grenadier" << 1;
        QTest::newRow("latin-1 kept") << QStringLiteral("Fallschirmjäger à Caën")
                                      << QStringLiteral("Fallschirmjäger à Caën") << 1;
        // The euro sign has no place in Latin-1 and is dropped without a substitute, while the
        // blank before it stays because it is inside the text.
        QTest::newRow("outside latin-1 lost") << QStringLiteral("Tank \u20ac9") << "Tank 9" << 1;
        // Blanks left at an end by a dropped character go as well, so the stored text
        // encodes again the same way (names are compared encoded).
        QTest::newRow("blank beside a lost character") << QStringLiteral("\u20ac Tank \u20ac") << "Tank" << 1;
        QTest::newRow("57 characters, one line") << QString(57, 'a') << QString(57, 'a') << 1;
        // One character past a full line must open a second one.
        QTest::newRow("58 characters, two lines") << QString(58, 'a') << QString(58, 'a') << 2;
        const QString longText =
            QStringLiteral("Hold the ridge until relieved; then fall back. ").repeated(6).trimmed();
        // Adding 56 before dividing rounds up. The text has 6 x 47 - 1 = 281 characters once the
        // last blank is trimmed, and (281 + 56) / 57 gives 5 lines.
        QTest::newRow("several lines") << longText << longText << int((longText.size() + 56) / 57);
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("only blanks") << "   "
                                     << "" << 0;
    }
    void textRoundTrip() {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QFETCH(int, lines);
        const QString b64 = K::StringToB64(text);
        // Text with nothing left after trimming encodes to a null string, not merely an empty one,
        // and to no lines at all.
        QCOMPARE(b64.isNull(), lines == 0);
        if (lines > 0) {
            const QStringList parts = b64.split(K::B64LineSeparator);
            QCOMPARE(parts.size(), lines);
            QVERIFY(parts.first().size() <= K::B64LineLength);
            if (text.size() == 57)
                QCOMPARE(parts.first().size(), 76);
        }
        QCOMPARE(K::B64ToString(b64), decoded);
        // Other line breaks written by older files read the same.
        QString crlf = b64;
        // Each separator becomes a carriage return and line feed, so the decoder has to skip
        // characters that its own encoder does not write.
        crlf.replace(QLatin1Char(K::B64LineSeparator), QStringLiteral("\r\n"));
        QCOMPARE(K::B64ToString(crlf), decoded);
    }

    void sameTextEncodesTheSameWay() { QCOMPARE(K::StringToB64(" Set One"), K::StringToB64("Set One ")); }

    void strayCharactersAreReported() {
        // The flag starts as true, so the first call has to clear it. The valid text at the end
        // has to set it again after two failures.
        bool ok = true;
        // One wrong character refuses the whole text. The good group in front of it is not
        // returned on its own.
        QCOMPARE(K::B64ToString("QUJD*RA==", &ok), QString());
        QVERIFY(!ok);
        QCOMPARE(K::B64ToString(QStringLiteral("QUJ\u00e9"), &ok), QString());
        QVERIFY(!ok);
        QCOMPARE(K::B64ToString("QUJD", &ok), QStringLiteral("ABC"));
        QVERIFY(ok);
    }

    // Picture strings read from a database as bytes decode exactly as the same
    // text does, and refuse the same input.
    void bytesDecodeLikeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("decoded"); // empty when refused
        // The blank after the last escape ends the hexadecimal number. The 18 bytes are repeated
        // to 162, a multiple of three, so the encoded form fills three lines and needs no padding.
        const QByteArray bytes = QByteArray("\xFF\xD8\xFF picture bytes ").repeated(9);
        const QString lines = K::EncodeBase64Lines(bytes);
        QTest::newRow("lines") << lines << bytes;
        QTest::newRow("crlf and blanks") << QString(lines).replace("\n", "\r\n ") << bytes;
        QTest::newRow("one padding") << "QUI=" << QByteArray("AB");
        QTest::newRow("two padding") << "QQ==" << QByteArray("A");
        // The same text with its padding decodes two rows above. Lengths that are not whole groups
        // of four are refused, not completed.
        QTest::newRow("missing padding") << "QUI" << QByteArray();
        QTest::newRow("data after padding") << "QQ==QUJD" << QByteArray();
        // Position 100 is past the first line of 76 characters, so the check has to cover later
        // lines as well.
        QTest::newRow("stray character") << QString(lines).insert(100, '*') << QByteArray();
        QTest::newRow("beyond ascii") << QStringLiteral("QUJ\u00e9") << QByteArray();
    }
    void bytesDecodeLikeText() {
        QFETCH(QString, text);
        QFETCH(QByteArray, decoded);
        bool textOk = false, bytesOk = false;
        QCOMPARE(K::DecodeBase64Lines(text, &textOk), decoded);
        QCOMPARE(K::DecodeBase64Lines(QByteArrayView(text.toUtf8()), &bytesOk), decoded);
        // An empty expected value stands for refusal, so the flag must agree with it, and both
        // overloads must agree with each other.
        QCOMPARE(textOk, !decoded.isEmpty());
        QCOMPARE(bytesOk, textOk);
    }

    void pictureRoundTrip() {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        const QString s = K::PictureToString(picture);
        QVERIFY(!s.isEmpty());
        // The line length holds for pictures as it does for text, since both go through the same
        // line format.
        for (const QString &line : s.split(K::B64LineSeparator))
            QVERIFY(line.size() <= 76);
        const QImage back = K::StringToPicture(s);
        QCOMPARE(back.size(), picture.size());
        QVERIFY(near(back.pixel(20, 15), QColor(200, 40, 40)));
        // A null picture gives an empty string, not the encoding of an empty JPEG.
        QCOMPARE(K::PictureToString(QImage()), QString());
    }

    void undecodablePictureStringsGiveNoPicture_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mayDecodePartly");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("not base64") << "%%%%" << false;
        // This one passes the base64 step and fails only when the bytes are read as a picture.
        QTest::newRow("base64 of text") << K::StringToB64("not a jpeg at all") << false;
        // A JPEG cut short may still give the rows that arrived; it must never crash.
        QString cut = K::PictureToString(solid(64, 64, Qt::blue));
        cut.truncate(cut.size() / 3);
        cut.chop(cut.size() % 4);
        QTest::newRow("truncated jpeg") << cut << true;
    }
    void undecodablePictureStringsGiveNoPicture() {
        QFETCH(QString, text);
        QFETCH(bool, mayDecodePartly);
        const QImage picture = K::StringToPicture(text);
        // How much of a cut JPEG is usable is up to the decoder. Either there is no picture or it
        // has the full declared size, but not some size in between.
        if (mayDecodePartly)
            QVERIFY(picture.isNull() || picture.size() == QSize(64, 64));
        else
            QVERIFY(picture.isNull());
    }

    // A few hundred bytes whose header declares 5000 x 5000 pixels: within Qt's own
    // allocation limit, far beyond any picture the program stores.
    void hugeDeclaredSizeIsRefused() {
        // The test starts from a real JPEG so that everything except the declared size stays
        // valid.
        QByteArray jpeg = K::DecodeBase64Lines(K::PictureToString(solid(16, 16, Qt::red)));
        // The length is given explicitly because the bytes are searched as raw data. From the
        // marker on, two bytes of marker, two of length and one of precision put the height at
        // offset 5 and the width at offset 7.
        const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2)); // frame header: length, precision, h, w
        QVERIFY(sof > 0);
        const auto declare = [&jpeg, sof](int side) {
            for (qsizetype at : {sof + 5, sof + 7}) {
                // JPEG stores numbers with the high byte first: 5000 is 0x1388, so 0x13 goes in
                // front of 0x88. The bytes are changed in place, and each call overwrites the size
                // set by the one before.
                jpeg[at] = char(side >> 8);
                jpeg[at + 1] = char(side & 0xff);
            }
            return K::StringToPicture(K::EncodeBase64Lines(jpeg));
        };
        QVERIFY(declare(5000).isNull());
        // Within the cap the same bytes decode, as far as they go.
        QCOMPARE(declare(64).size(), QSize(64, 64));
    }

    // A null mask counts as no mask. Every seventh pixel both ways is sampled, which is 49 points
    // over the whole picture.
    void logoWithoutMaskIsOpaque() {
        const QImage logo = K::FixAndFilterArmyLogo(solid(48, 48, Qt::red), QImage());
        QCOMPARE(logo.size(), QSize(48, 48));
        for (int y = 0; y < 48; y += 7)
            for (int x = 0; x < 48; x += 7)
                QCOMPARE(qAlpha(logo.pixel(x, y)), 255);
    }

    void maskDecidesOpacity() {
        // Black in the mask keeps the logo and white makes it transparent. The left 24 columns are
        // black, so a point at x = 5 stays and one at x = 40 vanishes.
        QImage mask = solid(48, 48, Qt::white);
        QPainter(&mask).fillRect(0, 0, 24, 48, Qt::black);
        const QImage logo = K::FixAndFilterArmyLogo(solid(48, 48, Qt::red), mask);
        QCOMPARE(qAlpha(logo.pixel(5, 5)), 255);
        QCOMPARE(qAlpha(logo.pixel(40, 5)), 0);
    }

    void thumbnailsHaveTheirSizesAndPlaces() {
        const QString logo = K::PictureToString(solid(48, 48, Qt::red));
        QCOMPARE(K::MakeSmallPictFromString(logo, QString()).size(), QSize(16, 16));
        QCOMPARE(K::MakeStatMediumPictFromString(logo, QString()).size(), QSize(32, 32));
        const QImage medium = K::MakeMediumPictFromString(logo, QString());
        QCOMPARE(medium.size(), QSize(48, 40));
        // The medium logo sits at the right with an 8-pixel margin on the left.
        QCOMPARE(qAlpha(medium.pixel(3, 20)), 0);
        QCOMPARE(qAlpha(medium.pixel(30, 20)), 255);
        QVERIFY(near(medium.pixel(30, 20), Qt::red));
        // An empty logo string still gives a thumbnail of the usual size, so callers need not deal
        // with a null picture here.
        QVERIFY(K::MakeSmallPictFromString(QString(), QString()).size() == QSize(16, 16));
    }

    // JPEG has no transparency, so the masked half has to be painted white before encoding. The
    // points lie far from the edge at x = 24, and the wide tolerance allows for two rounds of
    // compression.
    void webShadowFlattensOnWhite() {
        QImage mask = solid(48, 48, Qt::white);
        QPainter(&mask).fillRect(0, 0, 24, 48, Qt::black);
        const QImage flat = K::StringToPicture(
            K::MakeWebShadowImageString(K::PictureToString(solid(48, 48, Qt::blue)), K::PictureToString(mask)));
        QCOMPARE(flat.size(), QSize(48, 48));
        QVERIFY(near(flat.pixel(5, 24), Qt::blue, 40));
        QVERIFY(near(flat.pixel(44, 24), Qt::white, 40));
    }

    // The corners count from left to right and then downwards, so 1 and 3 are on the right, 2 and
    // 3 at the bottom.
    void mapListPictureMarksTheCorner_data() {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPoint>("marker");
        QTest::newRow("top left") << 0 << QPoint(5, 5);
        QTest::newRow("top right") << 1 << QPoint(74, 5);
        QTest::newRow("bottom left") << 2 << QPoint(5, 40);
        QTest::newRow("bottom right") << 3 << QPoint(74, 40);
    }
    void mapListPictureMarksTheCorner() {
        QFETCH(int, corner);
        QFETCH(QPoint, marker);
        const QImage thumb = K::MakeMapListPicture(solid(300, 168, QColor(0, 100, 0)), corner);
        QCOMPARE(thumb.size(), QSize(80, 46));
        // The marker is small and JPEG blurs its edges, hence the larger tolerance for it than for
        // the plain background.
        QVERIFY(near(thumb.pixel(marker), QColor(255, 255, 0), 60));
        QVERIFY(near(thumb.pixel(40, 23), QColor(0, 100, 0)));
        // The three other corners must still show the map, so a marker drawn in more than one
        // place fails too.
        for (const QPoint other : {QPoint(5, 5), QPoint(74, 5), QPoint(5, 40), QPoint(74, 40)})
            if (other != marker)
                QVERIFY(near(thumb.pixel(other), QColor(0, 100, 0)));
    }

    void jpegFilesKeepTheirBytes() {
        QTemporaryDir dir;
        const QString s = K::PictureToString(solid(20, 20, Qt::green));
        const QString file = dir.filePath("a.jpg");
        QVERIFY(K::WriteToJPEGFile(file, s));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file has to hold the decoded bytes unchanged. Decoding to a picture and compressing
        // it again would alter them and lose quality with each save.
        QCOMPARE(K::EncodeBase64Lines(f.readAll()), s);
        QCOMPARE(K::ReadJPEGFile(file).size(), QSize(20, 20));
        QString error;
        // Text that is not base64 and a folder that does not exist both make the write fail; the
        // first must also fill in the error text.
        QVERIFY(!K::WriteToJPEGFile(dir.filePath("b.jpg"), "@@@", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!K::WriteToJPEGFile(dir.filePath("missing/c.jpg"), s, &error));
        QVERIFY(K::ReadJPEGFile(dir.filePath("none.jpg")).isNull());
    }

    // Both single and double quotes go, inside a word as well as around it, and the letters close
    // up.
    void sortStringDropsQuotes() {
        QCOMPARE(K::MakeSQLSortString(QStringLiteral("\"Hell's\" Highway")), QStringLiteral("Hells Highway"));
    }

    void realStringHeightCoversTheWrappedText() {
        // The surface is never filled, as the painter is only used to measure text in its font.
        QImage surface(400, 400, QImage::Format_RGB32);
        QPainter p(&surface);
        const QString text = QString("word ").repeated(60);
        const int h = K::RealStringHeight(p, text, 120);
        const QFontMetrics fm(p.font());
        // Sixty short words cannot fit in fewer than five lines of 120 pixels. The next check ties
        // the result to the height Qt itself needs for the wrapped text.
        QVERIFY(h >= fm.height() * 5);
        QVERIFY(h >= p.boundingRect(QRect(0, 0, 120, 100000), Qt::TextWordWrap, text).height());
    }
};

// Measuring text needs fonts, and those need a GUI application, which this form of main creates.
QTEST_MAIN(TestPictureStrings)
#include "tst_picturestrings.moc"
