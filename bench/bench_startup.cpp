// Start-up of the real program to the first paint of its start screen, against
// a bare Qt window (bench_bare_window). Both are started as processes on one
// virtual X server of the benchmark's own, alternately, and each is timed from
// its start until it reports that its window has been painted
// (ZORV_FIRST_PAINT_REPORT); then it ends by itself.
//
// The program runs from a folder of its own with the sample catalog, its
// backup already made and the page flip sound in place, the agreement accepted
// and nothing to reopen, on a desktop session bus of the benchmark's own (as a
// desktop has one; without dbus-daemon there is none): the start a user makes
// every day.
//
// Usage: bench_startup [rounds [program]]   (needs Xvfb; without it the benchmark
// is skipped). program: another build of zorvmanager to time instead of this one.
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "app/KelvoPrefHandler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Milliseconds from the start of program until it reports its first paint;
// negative when it did not.
double timeToFirstPaint(const QString &program, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    double ms = -1;
    QByteArray out;
    while (process.waitForReadyRead(20000)) {
        out += process.readAllStandardOutput();
        if (out.contains("first paint\n")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[]) {
    // The sample catalog's pictures are drawn off screen; the programs get the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 15;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("start-up to first paint: skipped (needs Xvfb)\n");
        return 0;
    }

    QTemporaryDir dir;
    const auto path = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char *folder : {"home", "config", "run", "program/data/extras"})
        QDir().mkpath(path(folder));
    // The user's runtime folder is a memory file system on a desktop (/run/user/...).
    QTemporaryDir shm(QStringLiteral("/dev/shm/zorv-bench-XXXXXX"));
    const QString runtime = shm.isValid() ? shm.path() : path("run");
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString program = path("program/zorvmanager");
    const QString built = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZORV_PROGRAM);
    if (!QFile::copy(built, program) ||
        !QFile::copy(QStringLiteral(ZORV_FLIP_SOUND), path("program/data/extras/flip001.wav"))) {
        std::fprintf(stderr, "could not place the program\n");
        return 1;
    }
    const QString catalog = path("program/data/Figures.mdb");
    if (const QString error = sample::writeSampleCatalog(catalog, {});
        !error.isEmpty() || !QFile::copy(catalog, path("program/data/Figures_backup.mdb"))) {
        std::fprintf(stderr, "no sample catalog: %s\n", qPrintable(error));
        return 1;
    }
    {
        zorv::KelvoPrefHandler prefs(path("config/Zorv_Prefs"));
        prefs.SetValueForKey(QStringLiteral("EULAShown"), QStringLiteral("1"));
        prefs.SetValueForKey(QStringLiteral("AUTOLAUNCH"), QStringLiteral("FALSE"));
        if (!prefs.Flush()) {
            std::fprintf(stderr, "could not write the preferences\n");
            return 1;
        }
    }

    // Without -noreset the server resets when the last client leaves, and a
    // program started during the reset cannot connect.
    QProcess xserver;
    xserver.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   QStringLiteral("-noreset")});
    if (!xserver.waitForStarted(10000) || !xserver.waitForReadyRead(20000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QString display = QStringLiteral(":") + QString::fromLatin1(xserver.readLine()).trimmed();

    QProcess sessionBus;
    QString busAddress;
    if (!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        sessionBus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                         QStringLiteral("--print-address=1")});
        if (sessionBus.waitForStarted(10000) && sessionBus.waitForReadyRead(10000))
            busAddress = QString::fromLatin1(sessionBus.readLine()).trimmed();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (busAddress.isEmpty())
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), path("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ZORV_FIRST_PAINT_REPORT"), QStringLiteral("1"));

    // One start of each first: the files are then in the system's cache for both.
    const QString floor = QStringLiteral(ZORV_BARE_WINDOW);
    int failed = 0;
    failed += timeToFirstPaint(program, env) < 0;
    failed += timeToFirstPaint(floor, env) < 0;
    std::vector<double> ours, bare;
    for (int i = 0; i < rounds && !failed; ++i) {
        const double a = timeToFirstPaint(program, env);
        const double b = timeToFirstPaint(floor, env);
        failed += a < 0 || b < 0;
        ours.push_back(a);
        bare.push_back(b);
    }
    for (QProcess *server : {&xserver, &sessionBus}) {
        server->terminate();
        server->waitForFinished(5000);
    }
    if (failed) {
        std::fprintf(stderr, "a start did not report its first paint\n");
        return 1;
    }
    const bench::Result r{bench::median(ours), bench::median(bare)};
    std::printf("%-34s ours %9.3f ms  floor %9.3f ms  ratio %.3f%s\n", "start-up to first paint", r.ours, r.floor,
                r.ratio(), busAddress.isEmpty() ? "  (no session bus)" : "");
    return 0;
}
