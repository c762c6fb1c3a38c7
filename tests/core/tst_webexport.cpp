// The web page export of a collection and of a trading list, written from
// small player databases and read back with an XML parser.
#include "fixtures/FixtureDb.h"
#include "fixtures/UnitRows.h"

#include "FaultInjection.h"

#include "Version.h"
#include "common/BackgroundJob.h"
#include "export/PictureFolder.h"
#include "export/WebExport.h"
#include "export/WebExportTarget.h"
#include "export/WebPageWriter.h"
#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace zorv;
using namespace zorv::webexport;
using fixture::Army;
using fixture::Unit;
using Status = WebExportResult::Status;

namespace {

// The page puts U+00A0 between some words, as in "7/60" after a set's name. It compares unequal to
// an ordinary blank, so expected texts have to be built with this string.
const QString Nbsp = QString(QChar(0xA0));

// Reads without text translation, so carriage returns and picture bytes arrive as they are stored.
// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the bytes that a stored picture string stands for. When a written file equals them, the
// export has passed the picture through without encoding it again.
QByteArray jpegBytes(const QString &pictureString) {
    return KelvoPictureStuff::DecodeBase64Lines(pictureString);
}

// The page's texts in document order (trimmed, blanks dropped); fails the test
// when the page is not well-formed.
QStringList pageTexts(const QByteArray &html) {
    // The reader gets the raw bytes rather than a string, so it decodes them by the encoding that
    // the page's own XML declaration names.
    QXmlStreamReader xml(html);
    QStringList texts;
    QString run; // character data between two tags, however the reader splits it
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            run += xml.text();
            continue;
        }
        // Any token other than characters ends the run, so "a<b>c</b>" gives "a" and "c" as two
        // entries. Trimming also takes U+00A0 off the ends, while one inside a text stays.
        if (!run.trimmed().isEmpty())
            texts << run.trimmed();
        // Cleared even when the run was blank; otherwise the line breaks between tags would be
        // carried over into the next text.
        run.clear();
    }
    if (xml.hasError())
        qWarning() << "not well-formed:" << xml.lineNumber() << xml.columnNumber() << xml.errorString();
    // A single marker replaces the partial list, so a page that breaks off halfway cannot satisfy
    // a test with the texts read before the error.
    return xml.hasError() ? QStringList{QStringLiteral("<malformed>")} : texts;
}

// The texts from the one after `from` up to (not including) `to`.
QStringList between(const QStringList &texts, const QString &from, const QString &to) {
    const qsizetype a = texts.indexOf(from);
    // The search starts behind `from`, so an equal text earlier in the page is not taken for the
    // end. With the texts A, x, y, B, a is 0 and b is 3, and mid(1, 2) gives x, y. Without a `to`
    // the rest of the page is returned, without a `from` nothing.
    const qsizetype b = texts.indexOf(to, a + 1);
    return a < 0 ? QStringList() : texts.mid(a + 1, (b < 0 ? texts.size() : b) - a - 1);
}

// Every path below dir, relative, sorted.
QStringList tree(const QString &dir) {
    QStringList out;
    // Folders are listed as well as files, so "img" has an entry of its own, and hidden entries
    // count too: a leftover of either kind shows up when two listings are compared.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // QDirIterator promises no order, but the comparisons and pageDigest need a fixed one. Sorting
    // puts "img" first, then "img/...", then "index.html".
    out.sort();
    return out;
}

// One digest of a written page: every file's relative path and bytes, with the
// program's version in index.html set aside so that a new version keeps it.
QByteArray pageDigest(const QString &folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : tree(folder)) {
        // The zero byte behind each path and each content marks where it ends; without it, bytes
        // moved from one to the next could give the same digest. The folder "img" adds its path
        // and no content, since it cannot be read as a file.
        hash.addData(path.toUtf8() + '\0');
        QByteArray bytes = readAll(QDir(folder).filePath(path));
        if (path == "index.html")
            bytes.replace(Version::shortVersion().toLatin1(), "VERSION");
        hash.addData(bytes + '\0');
    }
    return hash.result().toHex();
}

} // namespace

// initTestCase writes one collection that most tests read, and the tests export to differently
// named folders below dir, so they do not disturb one another's pages. The sums, picture names and
// digests expected further down follow from the armies and units set up here: a changed cost,
// piece count or picture must be carried through to them.
class TestWebExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Two neutral armies, one Axis, two Allied armies sharing a short name.
    Army snow{5, "Snowland", "SN", false, true, fixture::pictureString(Qt::blue, 48)};
    // The two flags stand for Axis and neutral; with both false the army is Allied. The id goes
    // into the logo's file name with at least three digits, so army 5 gets Image_005.jpg.
    Army ice{9, "Icemark", "IM", false, true, fixture::pictureString(Qt::cyan, 48)};
    Army rost{7, "Rostland", "RO", true, false, fixture::pictureString(Qt::red, 48)};
    Army union_{3, "Union", "UN", false, false, fixture::pictureString(Qt::green, 48)};
    Army marines{4, "Union Marines", "UN", false, false, fixture::pictureString(Qt::darkGreen, 48)};
    // Kept as a member so that the written file can be compared with the very string that went
    // into the database.
    QString rommelPicture = fixture::pictureString(Qt::yellow);
    QString collection;

    // Stores six units of five armies and the player's own data. An empty path means that a step
    // failed; initTestCase turns that into a failure, after which Qt Test runs none of the tests.
    QString makeCollection() {
        const QString file = fixture::makePlayer(QDir(dir.path()), "Collection.pdb");
        store::Database db;
        if (file.isEmpty() || !db.open(file))
            return {};
        // Cost 10 times 2 pieces gives Snowland its value of 20, rank 3 gives three stars, and
        // figure 7 of set 12 gives Image_1207.jpg. The name holds an ampersand, angle brackets and
        // both kinds of quote, the characters that need escaping.
        Unit rommel{snow, "Rommel's <Best> & \"Co\"", 10, 2, 1, 3, 12, 7, 60, "Winter's Set"};
        rommel.forSale = true;
        rommel.price = "$9.95";
        rommel.picture = rommelPicture;
        // Worth 5 x 1 = 5 in the second neutral army. Together with the Marine it makes up the
        // Infantry row of the unit count.
        Unit rider{ice, "Ice Rider", 5, 1, 2, 0, 3, 4};
        rider.typeId = 2;
        rider.typeName = "Infantry";
        rider.picture = fixture::pictureString(Qt::white);
        // Not for sale, so its absence from a page tells that the page shows sale figures only.
        // Its 7 x 3 = 21 is the whole value of Rostland.
        const Unit sleepy{rost, "Sleepy Unit", 7, 3, 0, 0, 3, 5};
        const Unit tank{union_, "Union Tank", 20, 1, 0, 0, 3, 6};
        // Worth 4 x 2 = 8. Its army shares the short name UN with Union: the value summary must
        // keep the two apart, while the unit count adds them up in one column.
        Unit marine{marines, "Marine", 4, 2, 0, 0, 3, 8};
        marine.typeId = 2;
        marine.typeName = "Infantry";
        // Without pieces it is worth 100 x 0 = 0, so Union's value stays at the 20 of the Union
        // Tank.
        const Unit gone{union_, "Gone Unit", 100, 0, 0, 0, 3, 9};
        for (const Unit &u : {rommel, rider, sleepy, tank, marine, gone})
            if (!fixture::addUnit(db, u))
                return {};
        store::Statement info = db.prepare("INSERT INTO PlayerInfoTable VALUES (?1, 0, ?2, ?3, ?4, '1.0.12')");
        // Three of these four texts hold quotes or angle brackets, so the player information is
        // put through the escaping as well. They are stored as Base64.
        info.bind(1, KelvoPictureStuff::StringToB64("Hans O'Neil"))
            .bind(2, KelvoPictureStuff::StringToB64("hans@example.org"))
            .bind(3, KelvoPictureStuff::StringToB64("Nowhere <land>"))
            .bind(4, KelvoPictureStuff::StringToB64("Nicky \"N\""));
        return info.exec() == 0 ? file : QString();
    }

    // Calls the export function directly, so the page is finished, or given up, when this returns.
    // The second field of the request, the catalog's path, stays empty for a collection. An empty
    // player means the shared collection.
    WebExportResult run(const QString &tags, const QString &folder, const QString &player = {}) {
        DirectJobControl job;
        return FullExportThread({player.isEmpty() ? collection : player, {}, folder, WebExportOptions::fromTags(tags)},
                                job);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        collection = makeCollection();
        QVERIFY(!collection.isEmpty());
    }

    void defaultPageIsWellFormedWithItsPictures() {
        // The folder's name becomes the page's title, so the ampersand here has to come out
        // escaped there.
        const QString folder = dir.filePath("My Page & Co");
        const WebExportResult r = run(WebExportOptions::defaults().tags(), folder);
        QCOMPARE(r.status, Status::Done);
        QCOMPARE(r.indexFile, QDir(folder).filePath("index.html"));
        const QByteArray html = readAll(r.indexFile);
        QVERIFY(html.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r"));
        QVERIFY(html.contains("<title>My Page &amp; Co</title>"));
        const QStringList texts = pageTexts(html);
        // Player information, both summaries, costs and pieces; no ranking, sale tag or price.
        for (const char *shown : {"Nicky \"N\"", "Hans O'Neil", "Age:-", "Nowhere <land>", "Army value summary",
                                  "Unit count summary", "Cost:10", "Total value:20", "Uncommon"})
            QVERIFY2(texts.contains(QString::fromUtf8(shown)), shown);
        // Rommel's two pieces take the plural, the single piece of the Ice Rider or the Union Tank
        // the singular.
        QVERIFY(texts.contains("2" + Nbsp + "pieces"));
        QVERIFY(texts.contains("1" + Nbsp + "piece"));
        for (const char *hidden : {"Rank:", "For Sale", "$9.95"})
            QVERIFY2(!html.contains(hidden), hidden);
        QVERIFY(!texts.contains("Gone Unit")); // no pieces, no box
        QVERIFY(texts.last().startsWith("Created with Zorv Manager version "));

        // Figure 7 of set 12 and army 5's logo, the figure's JPEG bytes unchanged.
        QCOMPARE(readAll(QDir(folder).filePath("img/Image_1207.jpg")), jpegBytes(rommelPicture));
        QVERIFY(QImage(QDir(folder).filePath("img/Image_005.jpg")).size() == QSize(48, 48));
        QVERIFY(html.contains("<img src=\"img/Image_1207.jpg\""));
        QVERIFY(html.contains("<img src=\"img/Image_005.jpg\""));
        // Every picture the page names exists, and nothing else is in img/.
        QStringList named;
        static const QRegularExpression src("src=\"img/([^\"]+)\"");
        // The page declares ISO-8859-1, so fromLatin1 turns each byte into its character. The
        // captured part is the bare file name; "img/" is put back in front to match the paths that
        // tree returns.
        for (auto it = src.globalMatch(QString::fromLatin1(html)); it.hasNext();)
            named << "img/" + it.next().captured(1);
        // Several boxes can show the same picture while its file exists once, and sorting brings
        // the names into the order of tree. The comparison then fails for a missing file as well
        // as for a surplus one.
        named.removeDuplicates();
        named.sort();
        QCOMPARE(tree(folder), QStringList{"img"} + named + QStringList{"index.html"});
    }

    // The page and its pictures byte for byte as the export has written them
    // since its first release: a faster export must write the very same files.
    void pageIsUnchangedByteForByte_data() {
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QByteArray>("digest");
        // Tag 3 is left out because it takes figures away instead of adding something to them.
        QTest::newRow("everything shown")
            << QString("0;1;2;4;5;6;7;8;9;")
            << QByteArray("5028fcd509e36b3ff8524d2c934aab7d5d1b57bd861e9d615e5ec84fdad39cb2");
        QTest::newRow("only for sale, summaries")
            << QString("3;6;8;") << QByteArray("705339b91505c7cace2818bcb0bb42f574e9971538d7a875fff4f5057a683a17");
        // The tags are taken from the defaults themselves, so this row also fails when the default
        // options change and the writer does not.
        QTest::newRow("defaults") << WebExportOptions::defaults().tags()
                                  << QByteArray("b79a5d40cd2a5863f9c9e123880e8d5e47bbc38aeda9f1c3d0473f1f1e576ec6");
    }

    void pageIsUnchangedByteForByte() {
        QFETCH(QString, tags);
        QFETCH(QByteArray, digest);
        // replace changes a string in place, hence the copy of tags. The folder's name is the
        // page's title and so part of index.html: naming the folder differently would change all
        // three digests.
        const QString folder = dir.filePath("unchanged " + QString(tags).replace(';', '_'));
        QCOMPARE(run(tags, folder).status, Status::Done);
        QCOMPARE(pageDigest(folder), digest);
    }

    void userTextsAreEscapedNotRewritten() {
        const QString folder = dir.filePath("escaping");
        QCOMPARE(run("2;5;", folder).status, Status::Done);
        const QByteArray html = readAll(QDir(folder).filePath("index.html"));
        QVERIFY(html.contains("Rommel&#39;s &lt;Best&gt; &amp; &quot;Co&quot;"));
        QVERIFY(html.contains("Winter&#39;s Set"));
        // Parsing undoes one level of escaping. The original text coming back shows that nothing
        // was escaped twice or lost on the way.
        const QStringList texts = pageTexts(html);
        QVERIFY(texts.contains("Rommel's <Best> & \"Co\""));
        QVERIFY(texts.contains("Winter's Set" + Nbsp + "7/60"));
        QVERIFY(texts.contains("$9.95"));
    }

    void eachOptionAlone_data() {
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QList<int>>("visible");
        // Option 8, the unit count, shows nothing without option 6, so alone it expects an empty
        // list, and the extra row below tests the two together. Every other option is expected to
        // show itself and nothing else.
        for (int i = 0; i < WebExportOptions::Count; ++i)
            QTest::addRow("option %d", i) << QString("%1;").arg(i) << (i == 8 ? QList<int>{} : QList<int>{i});
        QTest::newRow("army totals with units/type") << QString("6;8;") << QList<int>{6, 8};
    }

    void eachOptionAlone() {
        QFETCH(QString, tags);
        QFETCH(QList<int>, visible);
        const QString folder = dir.filePath("option " + QString(tags).replace(';', '_'));
        QCOMPARE(run(tags, folder).status, Status::Done);
        // Joined into one string, the page can be searched for parts of texts: U+00A0 and "piece"
        // finds one piece as well as several.
        const QString page = pageTexts(readAll(QDir(folder).filePath("index.html"))).join('|');
        QVERIFY(!page.contains("<malformed>"));
        // An entry's position is its option's number, so the order here must follow the tags.
        // Option 3 is read in reverse: it is on when the Sleepy Unit, which is not for sale, is
        // gone.
        const bool seen[] = {page.contains(Nbsp + "piece"),
                             page.contains("Uncommon"),
                             page.contains("Nicky"),
                             !page.contains("Sleepy Unit"),
                             page.contains("For Sale"),
                             page.contains("$9.95"),
                             page.contains("Army value summary"),
                             page.contains("Rank:"),
                             page.contains("Unit count summary"),
                             page.contains("Cost:")};
        // Tested in both directions: an option that fails to show is an error, and so is one that
        // shows without being asked for.
        for (int j = 0; j < WebExportOptions::Count; ++j)
            QVERIFY2(seen[j] == visible.contains(j), qPrintable(QString("option %1").arg(j)));
        QVERIFY(page.contains("Rommel's <Best>")); // the figures are always there
    }

    // Values are cost times pieces: Icemark 5 x 1 = 5 and Snowland 10 x 2 = 20 make 25, Rostland
    // has 7 x 3 = 21, Union 20 x 1 = 20 and Union Marines 4 x 2 = 8 make 28.
    void summariesGroupArmiesBySideAndId() {
        const QString folder = dir.filePath("summaries");
        QCOMPARE(run("6;8;", folder).status, Status::Done);
        // pageTexts drops empty cells, so a row of the unit count can be shorter than its heading.
        // Infantry reads 1 for IM, 2 for UN and the sum 3, with nothing for RO and SN; Tank reads
        // 3 for RO, 2 for SN, 1 for UN and the sum 6.
        const QStringList texts = pageTexts(readAll(QDir(folder).filePath("index.html")));
        // Two neutral armies under one heading; two Allied armies with one short name stay apart.
        QCOMPARE(between(texts, "Army value summary", "Unit count summary"),
                 QStringList({"Neutral", "Icemark", "5", "Snowland", "20", "Sum:", "25", "Axis", "Rostland", "21",
                              "Sum:", "21", "Allies", "Union", "20", "Union Marines", "8", "Sum:", "28"}));
        // Pieces per type (rows, by the stored type name) and short army name (columns).
        QCOMPARE(between(texts, "Unit count summary", "Neutral" + Nbsp + "-" + Nbsp + "Icemark"),
                 QStringList({"Unit type", "IM", "RO", "SN", "UN",   "Sum:", "Infantry", "1", "2", "3", "Tank",
                              "3",         "2",  "1",  "6",  "Sum:", "1",    "3",        "2", "3", "9"}));
    }

    // Five units have pieces and so a box. Rommel alone has a rank, 3, which gives three stars and
    // leaves four boxes with "unranked"; he is also the one unit for sale.
    void rankingStarsAndSaleTags() {
        const QString folder = dir.filePath("ranking");
        QCOMPARE(run("4;7;", folder).status, Status::Done);
        const QByteArray html = readAll(QDir(folder).filePath("index.html"));
        // The star is the logo of army 5 drawn at 20 x 20. Matching the whole tag with its alt
        // text keeps other uses of the same file out of the count.
        QCOMPARE(html.count("<img src=\"img/Image_005.jpg\" alt=\"star\" width=\"20\" height=\"20\"/>"), 3);
        const QStringList texts = pageTexts(html);
        QCOMPARE(texts.count("unranked"), 4);
        QCOMPARE(texts.count("For Sale"), 1);
    }

    // A figure's picture number is set x 100 + figure, written with at least four digits: 12 x 100
    // + 7 = 1207, 1 x 100 + 107 = 207 and 2 x 100 + 7 = 207. The logo of army 1207 wants
    // Image_1207 too. Whichever comes second to a name gets "_2" added.
    void pictureNamesNeverCollide() {
        // Army 1207's logo, figure 7 of set 12, figure 107 of set 1 and figure 7 of set 2.
        const QString file = fixture::makePlayer(QDir(dir.path()), "Collide.pdb");
        store::Database db;
        QVERIFY(db.open(file));
        const Army axis{1207, "Axis Army", "AX", true, false, fixture::pictureString(Qt::black, 48)};
        const Army allies{3, "Allied Army", "AL", false, false, fixture::pictureString(Qt::gray, 48)};
        // Three colours give three different pictures, so the bytes of a file tell which unit it
        // came from.
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        const Unit units[] = {{axis, "Twelve Seven", 1, 1, 0, 0, 12, 7},
                              {allies, "One Hundred Seven", 2, 1, 0, 0, 1, 107},
                              {allies, "Two Seven", 3, 1, 0, 0, 2, 7}};
        for (int i = 0; i < 3; ++i) {
            Unit u = units[i];
            u.picture = fixture::pictureString(colours[i]);
            QVERIFY(fixture::addUnit(db, u));
        }
        // Any rowid is read, a negative one too.
        QCOMPARE(db.execute("UPDATE UnitsTable SET rowid=-3 WHERE rowid=1"), 0);
        const QString folder = dir.filePath("collide");
        QCOMPARE(run("6;", folder, file).status, Status::Done);
        const QDir img(QDir(folder).filePath("img"));
        QCOMPARE(
            img.entryList(QDir::Files, QDir::Name),
            QStringList({"Image_003.jpg", "Image_0207.jpg", "Image_0207_2.jpg", "Image_1207.jpg", "Image_1207_2.jpg"}));
        QCOMPARE(QImage(img.filePath("Image_1207.jpg")).size(), QSize(48, 48)); // the logo came first
        QCOMPARE(readAll(img.filePath("Image_1207_2.jpg")), jpegBytes(fixture::pictureString(Qt::red)));
        // A collection that starts with an Axis army opens its summary with a sum of 0.
        const QStringList texts = pageTexts(readAll(QDir(folder).filePath("index.html")));
        QCOMPARE(between(texts, "Army value summary", "Axis").mid(0, 2), QStringList({"Sum:", "0"}));
    }

    void picturesOfOtherFormatsArePublishedAsJpeg() {
        // An exchange file may bring a PNG (with transparency) or a string that is
        // no picture at all; the page shows the first as a JPEG, the second not.
        const QString file = fixture::makePlayer(QDir(dir.path()), "Formats.pdb");
        store::Database db;
        QVERIFY(db.open(file));
        QImage png(30, 20, QImage::Format_ARGB32);
        // Qt::transparent is black with an alpha of 0. A conversion that merely dropped the alpha
        // channel would give a black picture and fail the brightness check at the end.
        png.fill(Qt::transparent);
        QByteArray pngBytes;
        QBuffer buffer(&pngBytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && png.save(&buffer, "PNG"));
        // The army's picture string is empty, so no logo file is expected in img/ either.
        const Army army{3, "Allied Army", "AL", false, false, {}};
        Unit clear{army, "Clear Picture", 1, 1, 0, 0, 2, 1};
        clear.picture = KelvoPictureStuff::EncodeBase64Lines(pngBytes);
        Unit broken{army, "Broken Picture", 1, 1, 0, 0, 2, 2};
        broken.picture = KelvoPictureStuff::EncodeBase64Lines("not a picture");
        QVERIFY(fixture::addUnit(db, clear) && fixture::addUnit(db, broken));
        const QString folder = dir.filePath("formats");
        QCOMPARE(run("6;", folder, file).status, Status::Done);
        const QDir img(QDir(folder).filePath("img"));
        // Figure 1 of set 2 gives 2 x 100 + 1 = 201. One name in the list means that the broken
        // picture left no file behind, not even an empty one.
        QCOMPARE(img.entryList(QDir::Files), QStringList({"Image_0201.jpg"}));
        const QByteArray written = readAll(img.filePath("Image_0201.jpg"));
        // JPEG data begins with these three bytes. The ".jpg" in the name alone would not show
        // that the PNG was converted.
        QVERIFY(written.startsWith("\xFF\xD8\xFF"));
        const QImage shown = QImage::fromData(written, "JPEG");
        QCOMPARE(shown.size(), QSize(30, 20));
        // The limit is 240 and not 255 because JPEG compression may shift the white a little.
        QVERIFY(qGray(shown.pixel(15, 10)) > 240); // transparency flattened on white
    }

    // place takes a picture before its final name is known and returns a number for it; settle
    // later gives out the final names in the order of its calls, and write does both in one step.
    // Names thus follow the page although the pictures were read in another order.
    void picturesPlacedInStorageOrderGetPageOrderNames() {
        QTemporaryDir tmp;
        const QByteArray red = fixture::pictureString(Qt::red).toLatin1(),
                         green = fixture::pictureString(Qt::green).toLatin1(),
                         blue = fixture::pictureString(Qt::blue).toLatin1(),
                         logo = fixture::pictureString(Qt::black, 48).toLatin1();
        PictureFolder folder(tmp.path());
        // Read in storage order: two units share a name, a third's name a logo will take.
        const int a = folder.place("Image_0207", red);
        const int b = folder.place("Image_0207", green);
        const int c = folder.place("Image_1207", blue);
        // Data that is no picture gets -1 instead of a number and takes up no name, so no
        // Image_0001.jpg appears in the listing below.
        QCOMPARE(folder.place("Image_0001", "not a picture"), -1);
        QVERIFY(a >= 0 && b >= 0 && c >= 0);
        // The page shows b before a, and the logo before c.
        QCOMPARE(folder.settle(b, "Image_0207"), "Image_0207.jpg");
        // b already has the plain name, so a takes "_2" although it was placed first.
        QCOMPARE(folder.settle(a, "Image_0207"), "Image_0207_2.jpg");
        QCOMPARE(folder.write("Image_1207", logo), "Image_1207.jpg");
        QCOMPARE(folder.settle(c, "Image_1207"), "Image_1207_2.jpg");
        // All three placed pictures are settled by now, so nothing may be thrown away here and
        // four files must remain.
        folder.discardUnsettled();
        // The files are looked at after finish. Its result also covers the pictures handed over
        // earlier: in the blocked folder below, the failed write is reported by this call.
        QVERIFY(folder.finish());
        QCOMPARE(tree(tmp.path()),
                 QStringList({"Image_0207.jpg", "Image_0207_2.jpg", "Image_1207.jpg", "Image_1207_2.jpg"}));
        // The names alone would not show a mix-up, so the contents are compared too: green is b,
        // red is a, blue is c.
        QCOMPARE(readAll(tmp.filePath("Image_0207.jpg")), jpegBytes(green));
        QCOMPARE(readAll(tmp.filePath("Image_0207_2.jpg")), jpegBytes(red));
        QCOMPARE(readAll(tmp.filePath("Image_1207.jpg")), jpegBytes(logo));
        QCOMPARE(readAll(tmp.filePath("Image_1207_2.jpg")), jpegBytes(blue));

        // A picture that cannot be written (its name is taken by a folder) is reported.
        QTemporaryDir blocked;
        QVERIFY(QDir(blocked.path()).mkdir("Image_0005.jpg"));
        PictureFolder failing(blocked.path());
        failing.place("Image_0005", red);
        QVERIFY(!failing.finish());
        QVERIFY2(failing.error().contains("Image_0005.jpg"), qPrintable(failing.error()));
    }

    // CheckTarget tells three kinds apart: Free where nothing exists, Replaceable for an empty
    // folder or an earlier page, Refused for a plain file or a folder with other things in it. The
    // failed run below shows that the export itself keeps to this as well.
    void onlyAPreviousPageIsReplaced() {
        const QString folder = dir.filePath("replace");
        QCOMPARE(run("1;", folder).status, Status::Done);
        QCOMPARE(CheckTarget(folder).kind, TargetCheck::Kind::Replaceable);
        QCOMPARE(run("7;", folder).status, Status::Done);
        // "Rank:" comes with tag 7 and not with tag 1, so finding it proves that the second page
        // took the place of the first.
        QVERIFY(readAll(QDir(folder).filePath("index.html")).contains("Rank:"));

        // A file of the user's own in the folder makes it his: refused and left as it was.
        QFile own(QDir(folder).filePath("notes.txt"));
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
        own.close();
        const QStringList before = tree(folder);
        QCOMPARE(CheckTarget(folder).kind, TargetCheck::Kind::Refused);
        const WebExportResult r = run("1;", folder);
        QCOMPARE(r.status, Status::Failed);
        QVERIFY(r.error.contains("not a web page made by Zorv Manager"));
        QCOMPARE(tree(folder), before);

        // A plain file, and a folder of other things, are never export targets.
        QCOMPARE(CheckTarget(collection).kind, TargetCheck::Kind::Refused);
        QCOMPARE(CheckTarget(dir.path()).kind, TargetCheck::Kind::Refused);
        QVERIFY(QDir(dir.path()).mkdir("empty"));
        QCOMPARE(CheckTarget(dir.filePath("empty")).kind, TargetCheck::Kind::Replaceable);
        QCOMPARE(CheckTarget(dir.filePath("not there")).kind, TargetCheck::Kind::Free);
    }

    void cancelAndFailureLeaveWhatWasThere() {
        const QString folder = dir.filePath("cancel");
        QCOMPARE(run("1;", folder).status, Status::Done);
        const QByteArray page = readAll(QDir(folder).filePath("index.html"));
        // Taken after the first export and with hidden entries included, so anything a later run
        // leaves beside the page shows up as a difference.
        const QStringList siblings = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

        DirectJobControl job;
        int rows = 0;
        job.onProgress = [&](qint64, qint64) {
            if (++rows == 3) // cancelled part-way through the figures
                job.cancelRequested = true;
        };
        // Tag 0 would add the piece counts, which the first page lacks. An export that ran on in
        // spite of the cancel would therefore change index.html and be noticed.
        const WebExportResult r = FullExportThread({collection, {}, folder, WebExportOptions::fromTags("0;1;")}, job);
        QCOMPARE(r.status, Status::Cancelled);
        QCOMPARE(readAll(QDir(folder).filePath("index.html")), page);
        // No staging folder is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), siblings);

        // This player database does not exist. The export has to fail with a message and, like the
        // cancelled one, leave the earlier page alone.
        const WebExportResult broken = run("1;", folder, dir.filePath("missing.pdb"));
        QCOMPARE(broken.status, Status::Failed);
        QVERIFY(!broken.error.isEmpty());
        QCOMPARE(readAll(QDir(folder).filePath("index.html")), page);
    }

    // Each write of an export over an earlier page fails in turn (a full disk,
    // an I/O error, a write torn short), every later one too: the export says
    // so, the earlier page is still whole in its place, and nothing is left
    // beside it.
    void failedWritesLeaveTheEarlierPage() {
        const QString folder = dir.filePath("faults");
        QCOMPARE(run("1;", folder).status, Status::Done);
        const QStringList before = tree(folder);
        const QByteArray page = readAll(QDir(folder).filePath("index.html"));
        const QStringList siblings = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        faults::installFileLayer();
        faults::setFolder(dir.path());
        faults::resetCount();
        // No fault is armed for this run. It counts the writes needed to replace a "1;" page with
        // a "7;" page, and the loop then lets each of them fail in turn, starting from the same
        // kind of page.
        QCOMPARE(run("7;", folder).status, Status::Done);
        const qint64 writes = faults::operations();
        // kinds[at % 3] gives write 1 an I/O error, write 2 a torn write and write 3 a full disk,
        // so with more than three writes each kind has its turn.
        QVERIFY(writes > 3);
        const QList<faults::Fault> kinds{faults::Fault::Full, faults::Fault::IoError, faults::Fault::Torn};
        for (qint64 at = 1; at <= writes; ++at) {
            // Puts the "1;" page back, the state in which `before` and `page` were taken. It runs
            // ahead of resetCount and arm, so its own writes are neither counted nor made to fail.
            QCOMPARE(run("1;", folder).status, Status::Done);
            faults::resetCount();
            faults::arm(kinds[at % 3], at);
            const WebExportResult r = run("7;", folder);
            // Disarmed before the next round, whose first export has to succeed again.
            faults::disarm();
            QVERIFY2(r.status == Status::Failed, qPrintable(faults::firstFailure()));
            QVERIFY(!r.error.isEmpty());
            QCOMPARE(tree(folder), before);
            QCOMPARE(readAll(QDir(folder).filePath("index.html")), page);
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), siblings);
        }
        faults::setFolder({});
    }

    void tradingListShowsOffersAndWants() {
        QTemporaryDir tmp;
        const QString catalog = fixture::makeCatalog(QDir(tmp.path()));
        const QString player = fixture::makePlayer(QDir(tmp.path()), "Trader.pdb");
        QVERIFY(!catalog.isEmpty() && !player.isEmpty());
        const QString picture = fixture::pictureString(Qt::magenta);
        {
            // Both database objects live in this block, so they are gone before the export opens
            // the same files.
            store::Database cat;
            QVERIFY(cat.open(catalog));
            store::Statement st = cat.prepare("UPDATE FigureTable SET FigurePicture=?1 WHERE rowid=12");
            st.bind(1, picture);
            QVERIFY(st.exec() == 0);
            store::Database db;
            QVERIFY(db.open(player));
            // Figure 12 (set number 3, number 12) once, 13 three times, and one no longer in the catalog.
            QCOMPARE(db.execute("INSERT INTO TradingTable VALUES (12, 1, 1); INSERT INTO TradingTable VALUES "
                                "(999, 1, 2); INSERT INTO TradingTable VALUES (13, 1, 3)"),
                     0);
        }
        const QString folder = tmp.filePath("trade");
        DirectJobControl job;
        // Here the request names the catalog: a trading row holds the figure and the number of
        // pieces, while name, set, rarity and cost come from the catalog.
        const WebExportResult r = TradeExportThread({player, catalog, folder, WebExportOptions::defaults()}, job);
        QCOMPARE(r.status, Status::Done);
        const QByteArray html = readAll(r.indexFile);
        const QStringList texts = pageTexts(html);
        QVERIFY(texts.contains("I have the following figures for trading"));
        // All three rows have 1 in their second column and count as offers, so the heading for
        // wanted figures must be absent.
        QVERIFY(!texts.contains("I am looking for the following figures"));
        // The list runs up to the page's closing line, so the comparison also proves that figure
        // 999 left no box. The pieces, 1 and 3, are the third column of the rows for figures 12
        // and 13.
        QCOMPARE(between(texts, "I have the following figures for trading",
                         "Created with Zorv Manager version " + Version::shortVersion()),
                 QStringList({"Pike Tank", "Base Set" + Nbsp + "12/60", "Uncommon", "Cost:20", "1" + Nbsp + "piece",
                              "Rifle Squad", "Base Set" + Nbsp + "13/60", "Common", "Cost:8", "3" + Nbsp + "pieces"}));
        // The collection's parts never show on the trading page.
        QVERIFY(!texts.contains("Army value summary"));
        // Set 3 and number 12 give 3 x 100 + 12 = 312.
        QCOMPARE(readAll(tmp.filePath("trade/img/Image_0312.jpg")), jpegBytes(picture));
        // Progress counts the trading rows read, including the one for figure 999 that shows
        // nothing.
        QCOMPARE(job.lastDone, 3);
    }
};

// The pictures are handled as QImage, which needs no GUI application, so the test also runs
// without a display.
QTEST_GUILESS_MAIN(TestWebExport)
#include "tst_webexport.moc"
