// The text codec and the picture string codec against the raw Qt operations
// they are built on, on the same data.
#include "BenchHarness.h"
#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace K = zorv::KelvoPictureStuff;

int main(int argc, char *argv[]) {
    // Qt reads this variable when the application object is built, so it must be set first. With
    // it the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Texts like the catalog's: names, and descriptions of a few hundred characters.
    QStringList texts;
    // Lengths cycle through 1 to 12 repeats: i = 0 gives 24 characters, i = 11 gives 12 x 25 =
    // 300.
    for (int i = 0; i < 4000; ++i)
        texts << QStringLiteral("Unit %1 of the sample set").arg(i).repeated(1 + i % 12);
    // Converted ahead of the timing, so the floor pays for Base64 alone and not for the change
    // from QString.
    QList<QByteArray> latin1;
    for (const QString &t : texts)
        latin1 << t.toLatin1();

    bench::compare(
        "text codec round trip", 31,
        [&] {
            for (const QString &t : texts)
                bench::keep(K::B64ToString(K::StringToB64(t)));
        },
        [&] {
            for (const QByteArray &b : latin1)
                bench::keep(QByteArray::fromBase64(b.toBase64()));
        });

    // Figure-sized pictures with some detail, so JPEG has real work.
    QList<QImage> pictures;
    for (int i = 0; i < 40; ++i) {
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(QColor(40 + i * 3, 120, 200 - i * 2));
        QPainter p(&img);
        // The multipliers scatter the 30 blocks and vary their colours, and i shifts them, so no
        // two pictures are alike.
        for (int k = 0; k < 30; ++k)
            p.fillRect((k * 37 + i) % 150, (k * 23) % 110, 12, 9, QColor((k * 50) % 255, (k * 90) % 255, i * 5));
        pictures << img;
    }
    QList<QString> strings;
    QList<QByteArray> jpegs;
    // Each decoder gets input from its own encoder, made from the same picture.
    for (const QImage &img : pictures) {
        strings << K::PictureToString(img);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG");
        jpegs << buf.data();
    }

    bench::compare(
        "picture string encode", 15,
        [&] {
            for (const QImage &img : pictures)
                bench::keep(K::PictureToString(img));
        },
        [&] {
            for (const QImage &img : pictures) {
                // A new array in every pass keeps the cost of growing the buffer in the floor.
                QByteArray bytes;
                QBuffer buf(&bytes);
                buf.open(QIODevice::WriteOnly);
                img.save(&buf, "JPEG");
                bench::keep(bytes);
            }
        });

    bench::compare(
        "picture string decode", 15,
        [&] {
            for (const QString &s : strings)
                bench::keep(K::StringToPicture(s));
        },
        [&] {
            for (const QByteArray &b : jpegs)
                bench::keep(QImage::fromData(b, "JPEG"));
        });
    // The ratios are only printed; none of them changes the exit code.
    return 0;
}
