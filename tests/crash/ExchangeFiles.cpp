/*
 * Builds the import files by running a fixture folder's own data through the program's exporters:
 * scenarios and unit stats come from the player database, sets from the catalog. Each writer opens
 * its database, reads the source rows, checks that they suffice and then writes files numbered
 * from 1. The first failure ends the writer with its message, and files already written stay in
 * place. The databases must therefore exist in the folder before a writer is called.
 */
#include "ExchangeFiles.h"

#include "CrashFixture.h"
#include "app/CatalogFiles.h"
#include "catalog/SetExport.h"
#include "catalog/SetFile.h"
#include "common/BackgroundJob.h"
#include "exchange/ROZStatExchange.h"
#include "exchange/ScenarioExchange.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QDir>
#include <QSaveFile>

using namespace zorv;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

namespace crash {

// An empty name gives the import folder itself, which writeScenarioFiles uses to create it.
QString importFile(const QString &folder, const QString &name) {
    return QDir(folder).filePath(QStringLiteral("import/") + name);
}

namespace {

QString writeBytes(const QString &file, const QByteArray &bytes) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return QStringLiteral("cannot make the folder of %1").arg(file);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves no half-written import file.
    QSaveFile out(file);
    // A short write counts as a failure too; the chain stops at the first step that fails.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("%1: %2").arg(file, out.errorString());
    return {};
}

QString catalogOf(const QString &folder) {
    return CatalogFiles::catalogPath(dataDir(folder));
}

// The first column of every row, in order; empty (with *error) on failure.
QList<qint64> ids(Database &db, const QString &sql, QString *error) {
    QList<qint64> out;
    Statement st = db.prepare(sql);
    while (st.next())
        out << st.integer(0);
    // The loop also ends when a step fails, so the error is looked at afterwards. On success
    // *error is left alone, which lets a caller pass one string through several queries and test
    // it once.
    if (!st.error().ok())
        *error = st.error().message;
    return out;
}

} // namespace

QString writeScenarioFiles(const QString &folder) {
    Database player;
    if (!player.open(playerFile(folder)))
        return player.lastError().message;
    QString error;
    const QList<qint64> scenarios =
        ids(player, QStringLiteral("SELECT rowid FROM ScenarioTable ORDER BY rowid"), &error);
    // The size check also keeps scenarios[n - 1] below within the list.
    if (!error.isEmpty() || scenarios.size() < ScenarioFiles)
        return QStringLiteral("the fixture has too few scenarios %1").arg(error);
    // The exporter is handed a file path directly and does not go through writeBytes, so the
    // folder is made here.
    if (!QDir().mkpath(importFile(folder, QString())))
        return QStringLiteral("cannot make %1").arg(importFile(folder, QString()));
    for (int n = 1; n <= ScenarioFiles; ++n) {
        DirectJobControl control;
        const auto result = exchange::ScenarioExchange::ExportScenario(
            playerFile(folder), catalogOf(folder), scenarios[n - 1],
            importFile(folder, QStringLiteral("scenario-%1.xml").arg(n)), control);
        if (!result.ok)
            return QStringLiteral("scenario %1 was not exported: %2").arg(n).arg(result.error);
    }
    return {};
}

QString writeStatFiles(const QString &folder) {
    Database player;
    if (!player.open(playerFile(folder)))
        return player.lastError().message;
    store::DbError error;
    const QList<exchange::StatItem> stats = exchange::XMLExportModule::ReadROZStats(player, error);
    if (!error.ok() || stats.isEmpty())
        return QStringLiteral("the fixture has no unit stats to export %1").arg(error.message);
    for (int n = 1; n <= StatFiles; ++n) {
        // A fresh copy for each file, so that changes made for one do not carry over into the
        // next.
        QList<exchange::StatItem> items = stats;
        for (qsizetype i = 0; i < items.size(); ++i) {
            exchange::StatItem &item = items[i];
            // Stays within 1 to 9 and shifts with the file: the first unit gets 2 in file 1 and 3
            // in file 2, while the ninth gets 1 in file 1.
            item.speed = QString::number((n + i) % 9 + 1);
            item.defFront = n + 1;
            item.at[0] = QString::number(n);
            item.warZones = QStringLiteral("Imported front %1").arg(n);
            // Ability text is stored encoded, so the new text is encoded as well; a unit without
            // abilities is left without.
            if (!item.abilities.isEmpty())
                item.abilities.first().text = K::StringToB64(QStringLiteral("Changed by file %1").arg(n));
        }
        if (const QString e =
                writeBytes(importFile(folder, QStringLiteral("stats-%1.xml").arg(n)), exchange::WriteROZStatXml(items));
            !e.isEmpty())
            return e;
    }
    return {};
}

QString writeSetFiles(const QString &folder) {
    Database catalog;
    if (!catalog.open(catalogOf(folder), Database::OpenMode::ReadOnly))
        return catalog.lastError().message;
    QString error;
    const QList<qint64> sets = ids(catalog, QStringLiteral("SELECT rowid FROM SetTable ORDER BY rowid"), &error);
    const QList<qint64> lastSet = ids(catalog, QStringLiteral("SELECT max(rowid) FROM SetTable"), &error);
    const QList<qint64> lastFigure = ids(catalog, QStringLiteral("SELECT max(rowid) FROM FigureTable"), &error);
    // One test covers all three queries above, and the size keeps sets[n - 1] valid.
    if (!error.isEmpty() || sets.size() < SetFiles)
        return QStringLiteral("the catalog has too few sets %1").arg(error);
    for (int n = 1; n <= SetFiles; ++n) {
        std::optional<catalog::SetFileContents> contents = catalog::SetExport::collect(catalog, sets[n - 1]);
        if (!contents)
            return QStringLiteral("set %1 cannot be exported").arg(sets[n - 1]);
        // Ids above everything the catalog has, apart for each file.
        contents->set.id = lastSet.value(0) + n;
        contents->set.name = K::StringToB64(QStringLiteral("Imported Set %1").arg(n));
        contents->set.number = 900 + n;
        // Each file gets its own block of 1000 ids: if the highest is 5000, file 1 starts at 6000
        // and file 2 at 7000. A set of more than 1000 figures would run into the next block.
        qint64 figureId = lastFigure.value(0) + 1000 * n;
        for (catalog::SetFileFigure &figure : contents->figures) {
            figure.id = figureId++;
            // The figures must follow the set to its new id, or they would still point to the
            // catalog's set.
            figure.setId = contents->set.id;
        }
        if (const QString e = writeBytes(importFile(folder, QStringLiteral("set-%1.xml").arg(n)),
                                         catalog::SetFile::toBytes(*contents));
            !e.isEmpty())
            return e;
    }
    return {};
}

} // namespace crash
