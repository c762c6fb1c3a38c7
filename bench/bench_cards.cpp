// Stat cards: rendering one card against the floor of decoding the template
// and the figure picture and drawing the same texts, alternately; then all
// cards of a 2,000-unit collection printed to PDF in a fresh process, with the
// peak memory the printout took.
//
//   bench_cards                      makes its own sample data
//   bench_cards --print PLAYER PDF   the printout alone (run by the first form)
#include "BenchHarness.h"
#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include "cards/ROZCard.h"
#include "print/PrintSurface.h"
#include "print/ROZCardPrintout.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorv;
namespace K = zorv::KelvoPictureStuff;

namespace {

// Both sides of the comparison and the printout read from this folder. ZORV_CARDS_DIR has to be
// defined as a string literal when this is compiled.
const QString Templates = QStringLiteral(ZORV_CARDS_DIR);

// The key must carry its colon, because the text after it is cut at the first space: "VmRSS:
// 51200 kB" leaves "51200 kB" and gives 51200. Returns -1 when the file cannot be opened or no
// line starts with the key.
long statusKiB(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// Writing 5 to clear_refs makes Linux set VmHWM back to the present resident size. When this
// returns false, printAlone reports the peak as an absolute figure instead of a difference.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The floor of one card: the template and the figure picture decoded, and the
// card's texts drawn at the layout's places without measuring or fitting.
QImage floorCard(store::Database &player, qint64 unit, const cards::ROZDescriptor &d) {
    // The decoded picture is brought to a 32-bit format that QPainter can draw on, whatever format
    // the JPEG decoder chose.
    QImage card = K::ReadJPEGFile(Templates + QStringLiteral("/hhrallies.jpg")).convertToFormat(QImage::Format_RGB32);
    store::Statement st = player.prepare(
        QStringLiteral("SELECT u.Name, u.UnitType, u.FigurePicture, s.Speed, s.AI1, s.AI2, s.AI3, s.AT1, s.AT2, s.AT3, "
                       "s.ROZWarZones FROM UnitsTable u, UnitStatsTable s WHERE u.rowid=?1 AND s.FigureID=?1"));
    st.bind(1, unit);
    // Without a matching stats row there is nothing to draw, and the caller gets a null image.
    if (!st.next())
        return {};
    QPainter p(&card);
    p.drawImage(QPoint(d.mUnitPicX, d.mUnitPicY), K::StringToPicture(st.text(2)));
    auto text = [&](int x, int y, int size, const QString &s) {
        p.setFont(cards::CardFont(size, false));
        p.drawText(QPoint(x, y), s);
    };
    text(d.mUnitNameX, d.mUnitNameY, d.mUnitFontSize, K::B64ToString(st.text(0)));
    // The floor draws a fixed text here and runs no query for it.
    text(d.mSetIDX - 80, d.mSetIDY, d.mSetIDFontSize, QStringLiteral("12/60"));
    text(d.mTypeInfoX, d.mTypeInfoY, d.mTypeInfoFontSize, K::B64ToString(st.text(1)));
    text(d.mTheaterX, d.mTheaterY, d.mTheaterFontSize, d.mTheaterText);
    text(d.mSAHX, d.mSAHY, d.mSAHFontSize, d.mSAHText);
    text(d.mWZX, d.mWZY, d.mWZFontSize, st.text(10));
    // Columns 4 to 6 (AI1 to AI3) fill the upper stat line and columns 7 to 9 (AT1 to AT3) the
    // lower, 80 pixels apart. For i = 2 that is AI3 and AT3 at mStatS + 160.
    for (int i = 0; i < 3; ++i) {
        text(d.mStatS + i * 80, d.mStatL2, d.mStatFontSize, st.text(4 + i));
        text(d.mStatS + i * 80, d.mStatL3, d.mStatFontSize, st.text(7 + i));
    }
    text(d.mStatN, d.mStatL2, d.mStatFontSize, QStringLiteral("Speed:") + st.text(3));
    store::Statement sa = player.prepare(QStringLiteral("SELECT Header, Text FROM SATable WHERE FigureID=?"));
    sa.bind(1, unit);
    int y = d.mSAY;
    while (sa.next()) {
        // Each row takes a fixed 90 pixels, header first and text 30 below it, so the second one
        // has its header at mSAY + 90 and its text at mSAY + 120. No text height is measured.
        p.setFont(cards::CardFont(d.mSAFontSize, true));
        p.drawText(QRect(d.mSAX, y, d.mSAMaxWid, 400), Qt::TextWordWrap, K::B64ToString(sa.text(0)));
        p.setFont(cards::CardFont(d.mSAFontSize, false));
        p.drawText(QRect(d.mSAX, y + 30, d.mSAMaxWid, 400), Qt::TextWordWrap, K::B64ToString(sa.text(1)));
        y += 90;
    }
    return card;
}

// Opening the database comes before the peak reset and the first reading, so its memory counts as
// held before. Returns 1 on failure, which main sees as the child's exit code.
int printAlone(const QString &playerFile, const QString &pdf) {
    store::Database player;
    if (!player.open(playerFile, store::Database::OpenMode::ReadOnly))
        return std::fprintf(stderr, "cannot open the player database\n"), 1;
    const bool peakReset = resetPeak();
    const long before = statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    int printed = 0;
    {
        // The writer and surface live in this block so that both are destroyed, and the PDF is
        // closed, before its size is read below.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        print::PrintSurface surface(writer);
        cards::ROZTemplates templates(Templates);
        const QList<print::ROZPrintUnit> units = print::ROZCardPrintList(player);
        // Checked before the first page, so missing templates end the run with a message rather
        // than a partial printout.
        if (print::CheckROZTemplates(units, templates) != cards::ROZCardProblem::None)
            return std::fprintf(stderr, "no templates in %s\n", qPrintable(Templates)), 1;
        printed = print::PrintROZCards(player, units, templates, surface);
        surface.finish();
    }
    // VmHWM keeps the highest value since the reset, so it can be read after the printing objects
    // are gone.
    const long peak = statusKiB("VmHWM:");
    std::printf("print %d cards to PDF: %.0f ms, %lld KiB file\n", printed, timer.nsecsElapsed() / 1e6,
                QFile(pdf).size() / 1024);
    if (peakReset)
        std::printf("peak memory while printing: %ld KiB above the %ld KiB resident before\n", peak - before, before);
    else
        std::printf("peak memory of the printing process: %ld KiB (the peak could not be reset here)\n", peak);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // fonts and pictures
    if (argc == 4 && QByteArray(argv[1]) == "--print")
        return printAlone(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The folder is deleted when main returns, so the child process, which reads and writes in it,
    // must have ended by then.
    QTemporaryDir dir;
    const QString catalogFile = dir.filePath(QStringLiteral("Figures.mdb"));
    const QString playerFile = dir.filePath(QStringLiteral("Cards.pdb"));
    std::printf("making a sample catalog and a 2,000-unit collection with own stats ...\n");
    std::fflush(stdout);
    sample::PlayerOptions options;
    options.units = 2000;
    // floorCard joins UnitStatsTable on the unit's rowid and draws nothing when no row matches, so
    // the collection needs stats of its own.
    options.ownStats = true;
    if (QString e = sample::writeSampleCatalog(catalogFile, {}); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    if (QString e = sample::writeSamplePlayer(playerFile, catalogFile, options); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    store::Database player;
    if (!player.open(playerFile))
        return std::fprintf(stderr, "cannot open the collection\n"), 1;
    // 0 stands for no unit found. The unit must have IsAxis=0 because floorCard always draws on
    // the hhrallies template.
    qint64 unit = 0;
    {
        store::Statement st = player.prepare(QStringLiteral("SELECT rowid FROM UnitsTable WHERE IsAxis=0 LIMIT 1"));
        if (st.next())
            unit = st.integer(0);
    }
    const cards::ROZDescriptor layout(Templates + QStringLiteral("/hhrallies.xml"));
    if (!unit || !layout.IsOK())
        return std::fprintf(stderr, "no Allied unit or no layout\n"), 1;
    // The floor uses the layout parsed above, outside the timing, while the real side sets up its
    // templates in every round.
    const bench::Result one = bench::compare(
        "render one card", 40,
        [&] {
            cards::ROZTemplates templates(Templates); // as the card window does: read afresh
            bench::keep(cards::GenerateROZStatCard(player, unit, templates, {}));
        },
        [&] { bench::keep(floorCard(player, unit, layout)); });

    QProcess child;
    // Forwarding puts the child's result lines into this program's output. compare() has flushed
    // stdout already, so they follow the ratio line.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--print"), playerFile, dir.filePath(QStringLiteral("cards.pdf"))});
    child.waitForFinished(-1);
    // Only the size of this image is used: 850 x 1195 pixels at 4 bytes are 4,063,000 bytes, or
    // 3967 KiB, and 2,000 of them take about 7.9 million KiB.
    const QImage card = QImage(850, 1195, QImage::Format_RGB32);
    std::printf("one card picture holds %lld KiB; all 2,000 at once would hold %lld KiB\n", card.sizeInBytes() / 1024,
                card.sizeInBytes() * 2000 / 1024);
    // A failed printout fails the benchmark even when the ratio is good. Exit code 2 marks a
    // missed limit, 1 a failed setup.
    const bool ok = one.ratio() <= 1.5 && child.exitCode() == 0;
    std::printf("%s\n", ok ? "within 1.5 of the floor" : "ABOVE 1.5 of the floor (or the printout failed)");
    return ok ? 0 : 2;
}
