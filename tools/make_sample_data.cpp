// Makes the sample data of the project: the catalog placed beside the program,
// the page flip sound, and large player databases for the benchmarks.
//
//   zorv_sampledata catalog FILE [--if-missing] [--sets 24,36,...]
//   zorv_sampledata player FILE --catalog CATALOG [--units N] [--battlesets N] [--scenarios N] [--stats]
//   zorv_sampledata sound FILE [--if-missing]
#include "SampleArtwork.h"
#include "SampleCatalog.h"
#include "SamplePlayer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "zorv_sampledata: %s\n", qPrintable(message));
    return 1;
}

QString option(const QStringList &args, const QString &name, const QString &fallback = {}) {
    const qsizetype i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // fonts for the drawn pictures
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail("usage: zorv_sampledata catalog|player|sound FILE [options]");
    const QString command = args[1];
    const QString file = args[2];
    if (args.contains("--if-missing") && QFileInfo::exists(file))
        return 0;

    if (command == "catalog") {
        sample::CatalogOptions options;
        if (const QString sets = option(args, "--sets"); !sets.isEmpty()) {
            options.setSizes.clear();
            for (const QString &n : sets.split(','))
                options.setSizes << n.toInt();
        }
        // Write beside the target and move into place, so a half-made catalog never appears.
        const QString partial = file + ".part";
        if (const QString error = sample::writeSampleCatalog(partial, options); !error.isEmpty())
            return fail(error);
        QFile::remove(file);
        if (!QFile::rename(partial, file))
            return fail("could not move the catalog into place");
        return 0;
    }
    if (command == "player") {
        sample::PlayerOptions options;
        options.units = option(args, "--units", "40").toInt();
        options.battleSets = option(args, "--battlesets", "3").toInt();
        options.scenarios = option(args, "--scenarios", "2").toInt();
        options.ownStats = args.contains(QStringLiteral("--stats"));
        const QString catalog = option(args, "--catalog");
        if (catalog.isEmpty())
            return fail("player needs --catalog FILE");
        if (const QString error = sample::writeSamplePlayer(file, catalog, options); !error.isEmpty())
            return fail(error);
        return 0;
    }
    if (command == "sound") {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(sample::makeFlipSound()) < 0 || !out.commit())
            return fail(out.errorString());
        return 0;
    }
    return fail("unknown command " + command);
}
