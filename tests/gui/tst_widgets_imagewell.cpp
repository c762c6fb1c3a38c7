// The picture well: drops, files, the open dialog, square and wide processing.
#include "ScriptedInteraction.h"
#include "widgets/DropImageWell.h"
#include "widgets/WidgetAccessibility.h"

#include <QAccessible>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv::gui;

namespace {

// Drives a picture well with synthetic events and scripted dialog answers, then reads back what it
// stored. Pictures go in by drop, by SetImage or by key press. They come out through GetImage and
// GetFileName, while a spy on InsertAction separates a user's change from a program's. The tests
// build their own wells and share one temporary folder, where they write files under different
// names.
QImage filled(int w, int h, QColor colour = Qt::red) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Drops the data on the well as the toolkit would: enter, then drop when accepted.
bool drop(DropImageWell &well, QMimeData *mime) {
    const QPoint at = well.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&well, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&well, &dropped);
    return true;
}

} // namespace

class TestImageWell : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

private slots:
    // QtTest runs this ahead of the tests. setImageAndClear needs it, because it reads the well's
    // role and description through QAccessible.
    void initTestCase() {
        InstallWidgetAccessibility();
        QVERIFY(mDir.isValid());
    }

    void initializeComesOnceBeforeDrops() {
        DropImageWell well;
        QList<bool> acceptingAtInit;
        // The slot records whether drops were on when the signal came, and makes the well wide so
        // that isWide() below proves the slot ran.
        connect(&well, &DropImageWell::Initialize, this, [&] {
            acceptingAtInit << well.acceptDrops();
            well.SetWideSize(120, 30);
        });
        QVERIFY(!well.acceptDrops());
        well.show();
        well.hide();
        well.show();
        // One entry covers two rules: showing the well a second time raises no second Initialize,
        // and drops are still off while it runs.
        QCOMPARE(acceptingAtInit, QList<bool>{false});
        QVERIFY(well.acceptDrops());
        QVERIFY(well.isWide());
    }

    void droppedPicturesAreNormalised() {
        ScriptedInteraction ui;
        DropImageWell well;
        well.setInteraction(&ui);
        well.resize(80, 80);
        well.show();
        QSignalSpy inserted(&well, &DropImageWell::InsertAction);

        auto *data = new QMimeData;
        data->setImageData(filled(200, 200));
        QVERIFY(drop(well, data));
        // The data is deleted before the picture is read, so the well must not depend on it once
        // the drop event has returned.
        delete data;
        // The test sets no size, so 64 is the well's own default side. The 80 by 80 widget does
        // not influence it.
        QCOMPARE(well.GetImage().size(), QSize(64, 64));
        QCOMPARE(inserted.size(), 1);

        // A small picture file is centred unscaled, and its name remembered.
        const QString file = mDir.filePath("small.png");
        QVERIFY(filled(40, 30).save(file));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(drop(well, &files));
        QCOMPARE(well.GetFileName(), file);
        QCOMPARE(inserted.size(), 2);
        const QImage out = well.GetImage();
        QCOMPARE(out.size(), QSize(64, 64));
        // The margins are (64 - 40) / 2 = 12 columns and (64 - 30) / 2 = 17 rows, so red fills
        // columns 12 to 51 and rows 17 to 46. The four pixels sit on either side of the left and
        // right edges, at the top and bottom rows.
        QCOMPARE(out.pixel(11, 17), qRgb(255, 255, 255));
        QCOMPARE(out.pixel(12, 17), qRgb(255, 0, 0));
        QCOMPARE(out.pixel(51, 46), qRgb(255, 0, 0));
        QCOMPARE(out.pixel(52, 46), qRgb(255, 255, 255));

        // An unreadable picture file beeps and keeps the stored picture.
        const QString broken = mDir.filePath("broken.jpg");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        QMimeData bad;
        bad.setUrls({QUrl::fromLocalFile(broken)});
        // The drop still counts as delivered: a .jpg address passes the enter event, and the
        // failure comes only when the file is read.
        QVERIFY(drop(well, &bad));
        QCOMPARE(ui.beeps, 1);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(well.GetImage(), out);

        // Files of other types are refused at the door.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(mDir.filePath("notes.txt"))});
        QVERIFY(!drop(well, &text));
        well.grab(); // draws the stored picture at the well's size
    }

    void setImageAndClear() {
        DropImageWell well;
        QSignalSpy inserted(&well, &DropImageWell::InsertAction);
        // The interface is fetched once and asked again after each change, so its description has
        // to follow the well's current picture.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&well);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QCOMPARE(iface->text(QAccessible::Description), QString("No picture"));

        well.SetWideSize(120, 30);
        // Turning 30 by 90 gives 90 by 30, which is then widened to 120 by 30.
        well.SetImage(filled(30, 90)); // upright: turned, then stretched
        QCOMPARE(well.GetImage().size(), QSize(120, 30));
        QCOMPARE(iface->text(QAccessible::Description), QString("Picture"));
        // SetImage is the program's own change, so it raises no InsertAction, unlike a drop or a
        // file chosen in the dialog.
        QVERIFY(inserted.isEmpty());

        well.SetImage(QImage());
        QVERIFY(well.GetImage().isNull());
        QCOMPARE(iface->text(QAccessible::Description), QString("No picture"));
    }

    void keyboardOpensTheFileDialog() {
        const QString file = mDir.filePath("chosen.png");
        QVERIFY(filled(10, 10, Qt::blue).save(file));
        ScriptedInteraction ui;
        // The answers are used in order: Space gets the file, Return gets the empty string that
        // stands for a cancelled dialog.
        ui.fileAnswers << file << QString(); // chosen, then cancelled
        DropImageWell well;
        well.setInteraction(&ui);
        well.SetPixSize(32);
        QSignalSpy inserted(&well, &DropImageWell::InsertAction);
        QTest::keyClick(&well, Qt::Key_Space);
        QCOMPARE(well.GetImage().size(), QSize(32, 32));
        QCOMPARE(well.GetFileName(), file);
        QTest::keyClick(&well, Qt::Key_Return);
        // Still one after two key presses: cancelling raises nothing and leaves the earlier file
        // name in place.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(well.GetFileName(), file);
    }
};

QTEST_MAIN(TestImageWell)
#include "tst_widgets_imagewell.moc"
