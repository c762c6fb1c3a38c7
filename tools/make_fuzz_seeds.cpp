// Writes the seed inputs of the fuzz targets from the sample data, small enough
// to keep in the repository:
//
//   zorv_fuzzseeds FOLDER      # fills FOLDER/<target>/seed-* (usually fuzz/corpus)
//
// Inputs already there under other names (crash inputs kept after a fix) stay.
#include "SampleCatalog.h"
#include "SamplePlayer.h"
#include "app/KelvoPrefHandler.h"
#include "catalog/SetExport.h"
#include "catalog/SetFile.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/PlayerSchema.h"
#include "store/Statement.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;
using namespace zorv::store;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Builds a sample catalog in a temporary folder, derives small inputs from it and stores them as
// seed files, one folder per fuzz target. main runs the steps in a chain of &&, so the first
// failure skips the rest. The steps that read the catalog share one read-only connection, while
// the database step alters files of its own in the work folder. This variable carries the first
// error message from any step to main, which prints it.
QString g_error;

// Returns false so that a caller can report and leave in one statement. Only the first message is
// kept: when shrink() fails on the new player database, its own message survives and the more
// general one from databaseSeeds() is dropped.
bool fail(const QString &message) {
    if (g_error.isEmpty())
        g_error = message;
    return false;
}

// Makes the target's folder if needed and replaces a seed of the same name. QSaveFile puts the new
// content in place only at commit(), so a failed or short write leaves the earlier seed as it was.
bool writeSeed(const QDir &root, const QString &target, const QString &name, const QByteArray &bytes) {
    if (!root.mkpath(target))
        return fail("cannot make " + root.filePath(target));
    QSaveFile out(root.filePath(target + "/seed-" + name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.errorString());
    return true;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Shrinks a database for the corpus: pictures dropped (the picture target has
// its own seeds), small pages, no free space.
bool shrink(const QString &file, const QStringList &pictureColumns) {
    Database db;
    if (!db.open(file))
        return fail(db.lastError().message);
    // Entries have the form Table.Column: UnitsTable.FigurePicture becomes UPDATE UnitsTable SET
    // FigurePicture = NULL. SQL cannot bind table and column names, so they are joined into the
    // text and must come from fixed lists.
    for (const QString &column : pictureColumns)
        if (db.execute("UPDATE " + column.section('.', 0, 0) + " SET " + column.section('.', 1, 1) + " = NULL") != 0)
            return fail(db.lastError().message);
    // In SQLite a new page size takes effect on an existing file only when VACUUM rebuilds it. It
    // has to follow the updates, as it also drops the pages that the removed pictures leave free.
    if (db.execute("PRAGMA page_size = 512; VACUUM") != 0)
        return fail(db.lastError().message);
    return true;
}

bool prefsSeeds(const QDir &root, const QDir &work) {
    const QString file = work.filePath("Zorv_Prefs");
    {
        // The block ends the handler's life before the file is read back, and Flush() reports a
        // failed write while there is still time to stop.
        KelvoPrefHandler prefs(file);
        prefs.SetValueForKey(PrefKeys::PrintSettings,
                             R"({"printer":"","paper":"A4","orientation":0,"margins":[10,10,10,10]})");
        prefs.SetValueForKey(PrefKeys::PlayFlipSound, "TRUE");
        prefs.SetValueForKey(PrefKeys::AutoLaunch, "FALSE");
        prefs.SetValueForKey(PrefKeys::UseROZ, "TRUE");
        prefs.SetValueForKey(PrefKeys::AutoVersionCheck, "FALSE");
        prefs.SetValueForKey(PrefKeys::OwnStats, "TRUE");
        // Holds <, &, quotes and a line break, characters that need care when a text is stored as
        // XML.
        prefs.SetValueForKey(PrefKeys::Notes, "Bring the <big> dice & the \"old\" maps\nSecond line");
        prefs.SetValueForKey(PrefKeys::LastOpenedDB, K::StringToB64("/home/player/Collection.pdb"));
        prefs.SetValueForKey(PrefKeys::EULAShown, "1");
        if (!prefs.Flush())
            return fail("cannot write " + file);
    }
    // The first seed is the file the handler wrote. The second adds XML forms by hand: an
    // attribute, a CDATA section, an empty element, entity and character references, and an
    // element nested in a value.
    return writeSeed(root, "prefs", "program", readAll(file)) &&
           writeSeed(root, "prefs", "by-hand",
                     "<?xml version=\"1.0\"?>\n<Preferences>\n  <AUTOLAUNCH a=\"1\">TRUE</AUTOLAUNCH>\n"
                     "  <PREFNOTES><![CDATA[notes <kept>]]></PREFNOTES>\n  <EULAShown/>\n"
                     "  <USE_ROZ>&amp;&#65;<x/></USE_ROZ>\n</Preferences>\n");
}

bool base64Seeds(const QDir &root, Database &catalog) {
    // Column texts as stored (Base64 lines) and as typed.
    Statement st = catalog.prepare("SELECT FigureName FROM FigureTable ORDER BY rowid LIMIT 1");
    if (!st.next())
        return fail("the sample catalog has no figures");
    const QString stored = st.text(0);
    // 59 characters three times make 177, for a long column that is stored once as encoded and
    // once with its line ends changed to CR LF.
    const QString longText = QString("Both sides race for the bridge at dawn; the river is high. ").repeated(3);
    return writeSeed(root, "base64", "column", stored.toLatin1()) &&
           writeSeed(root, "base64", "typed", K::B64ToString(stored).toUtf8()) &&
           writeSeed(root, "base64", "long-column", K::StringToB64(longText).toLatin1()) &&
           writeSeed(root, "base64", "latin1-typed", QString::fromUtf8("  Café Großmann, naïve  ").toUtf8()) &&
           writeSeed(root, "base64", "crlf-column", K::StringToB64(longText).replace("\n", "\r\n").toLatin1());
}

// Encodes in memory: the buffer writes into bytes and must be open before the writer uses it.
QByteArray jpegBytes(const QImage &image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

bool pictureSeeds(const QDir &root, Database &catalog) {
    Statement army = catalog.prepare("SELECT ArmyPicture, ArmyPicMask FROM ArmyTable ORDER BY rowid LIMIT 1");
    Statement figure = catalog.prepare("SELECT FigurePicture FROM FigureTable ORDER BY rowid LIMIT 1");
    Statement map = catalog.prepare("SELECT MapThumbnail FROM MapsTable ORDER BY rowid LIMIT 1");
    if (!army.next() || !figure.next() || !map.next())
        return fail("the sample catalog lacks pictures");
    // scaled() ignores the aspect ratio by default, so the tile is exactly 60 x 34. It serves
    // three seeds: the progressive JPEG for two targets and a grey one.
    const QImage tile = K::StringToPicture(map.text(0)).scaled(60, 34);
    // The picture wells read files: the same pictures as files.
    if (!writeSeed(root, "wellpicture", "tile-progressive", jpegBytes(tile, true)))
        return false;
    // Logo and mask keep the bytes stored in the catalog, while the figure and the tile are
    // encoded anew at their smaller size.
    return writeSeed(root, "picture", "logo", K::DecodeBase64Lines(army.text(0))) &&
           writeSeed(root, "picture", "mask", K::DecodeBase64Lines(army.text(1))) &&
           writeSeed(root, "picture", "figure-small",
                     jpegBytes(K::StringToPicture(figure.text(0)).scaled(40, 40), false)) &&
           writeSeed(root, "picture", "tile-progressive", jpegBytes(tile, true)) &&
           writeSeed(root, "picture", "tile-gray", jpegBytes(tile.convertToFormat(QImage::Format_Grayscale8), false));
}

bool stampVersion(const QString &file, const QString &version) {
    Database db;
    if (!db.open(file))
        return fail(db.lastError().message);
    // Without a WHERE clause the update reaches every row of the table.
    Statement st = db.prepare("UPDATE PlayerInfoTable SET ProgramVersion = ?1");
    st.bind(1, version);
    return st.exec() == 0 || fail(st.error().message);
}

bool databaseSeeds(const QDir &root, const QDir &work, const QString &catalogFile) {
    const QStringList unitPictures = {"UnitsTable.FigurePicture", "UnitsTable.ArmyPicture", "UnitsTable.ArmyPicMask"};
    const QString player = work.filePath("Player.pdb");
    sample::PlayerOptions options;
    options.units = 6;
    options.battleSets = 2;
    options.scenarios = 2;
    if (const QString e = sample::writeSamplePlayer(player, catalogFile, options); !e.isEmpty())
        return fail(e);
    if (!shrink(player, unitPictures) || !writeSeed(root, "database", "player", readAll(player)))
        return false;
    // The same collection as an older version left it: opening it runs the upgrade.
    if (!stampVersion(player, "1.0 fc6") || !writeSeed(root, "database", "player-1.0fc6", readAll(player)))
        return false;
    const QString fresh = work.filePath("New.pdb");
    if (!PlayerSchema::DoNewPlayerDataBase(fresh) || !shrink(fresh, {}) ||
        !writeSeed(root, "database", "player-new", readAll(fresh)))
        return fail("cannot make a new player database");
    const QString catalog = work.filePath("Figures.mdb");
    // QFile::copy() does not overwrite, so a file of that name has to go first. The copy is needed
    // because shrink() removes pictures, and main still has the original open for later steps.
    QFile::remove(catalog);
    if (!QFile::copy(catalogFile, catalog) || !shrink(catalog, {"ArmyTable.ArmyPicture", "ArmyTable.ArmyPicMask",
                                                                "FigureTable.FigurePicture", "MapsTable.MapThumbnail"}))
        return false;
    return writeSeed(root, "database", "catalog", readAll(catalog));
}

// A set of the sample catalog as "Export Set" writes it, cut down: no figure
// pictures, one army logo, two unit types and three abilities.
bool setFileSeeds(const QDir &root, Database &catalog) {
    Statement set = catalog.prepare("SELECT rowid FROM SetTable ORDER BY rowid LIMIT 1");
    if (!set.next())
        return fail("the sample catalog has no sets");
    // Before :: the compiler looks only for namespaces and types, so catalog:: means the namespace
    // although the parameter has the same name.
    std::optional<catalog::SetFileContents> contents = catalog::SetExport::collect(catalog, set.integer(0));
    if (!contents)
        return fail("the sample set cannot be exported");
    for (catalog::SetFileFigure &figure : contents->figures)
        figure.picture.clear();
    for (qsizetype i = 1; i < contents->armies.size(); ++i)
        contents->armies[i].picture = contents->armies[i].mask = QString();
    // mid() returns what there is when a list is shorter, so small sets need no check.
    contents->types = contents->types.mid(0, 2);
    contents->abilities = contents->abilities.mid(0, 3);
    const QByteArray bytes = catalog::SetFile::toBytes(*contents);
    return writeSeed(root, "setfile", "exported", bytes) && writeSeed(root, "setimport", "exported", bytes);
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // fonts for the sample pictures
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_fuzzseeds FOLDER\n");
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir temp;
    const QDir work(temp.path());
    const QString catalogFile = work.filePath("SampleCatalog.mdb");
    if (const QString e = sample::writeSampleCatalog(catalogFile, {{4}}); !e.isEmpty()) {
        std::fprintf(stderr, "zorv_fuzzseeds: %s\n", qPrintable(e));
        return 1;
    }
    // Declared after temp and therefore destroyed before it, so the connection is gone when the
    // temporary folder is removed.
    Database catalog;
    const bool ok = catalog.open(catalogFile, Database::OpenMode::ReadOnly) && prefsSeeds(root, work) &&
                    base64Seeds(root, catalog) && pictureSeeds(root, catalog) &&
                    databaseSeeds(root, work, catalogFile) && setFileSeeds(root, catalog);
    // A failed open() of the catalog does not go through fail(), so g_error is empty then and the
    // message comes from the database itself.
    if (!ok) {
        std::fprintf(stderr, "zorv_fuzzseeds: %s\n",
                     qPrintable(g_error.isEmpty() ? catalog.lastError().message : g_error));
        return 1;
    }
    return 0;
}
