/*
 * Gathers the jobs into one list, looks them up by name and gives a running job its messages and
 * its checks of the input files. A job gets a JobRun, reads its arguments and options from it, and
 * returns the status that fail or usage hands back after writing to standard error. The checks
 * write their reason themselves and return only false or nothing, so a caller just ends with
 * Failure. They open the player database read-only, so a job opens the file again for its own
 * work.
 */
#include "Job.h"

#include "app/CatalogFiles.h"
#include "app/DataFolders.h"
#include "collection/PlayerFile.h"
#include "store/Database.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QFileInfo>

#include <cstdio>

namespace zorv::cli {

namespace {

// Converts to the locale's encoding for the terminal and flushes at once, so text on the two
// streams appears in the order it was written.
void write(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Each line gets two spaces and a line end, the last one included: "a\nb" becomes "  a\n  b\n".
QString indented(const QString &text) {
    QString out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        out += QStringLiteral("  ") + line + QLatin1Char('\n');
    return out;
}

} // namespace

void writeOut(const QString &text) {
    write(stdout, text);
}

void writeErr(const QString &text) {
    write(stderr, text);
}

// Built on the first call and kept until the program ends. The pointers from FindJob and the
// reference inside JobRun point into this list, so it must not be rebuilt or changed afterwards.
const QList<Job> &AllJobs() {
    static const QList<Job> jobs = [] {
        QList<Job> all = exportJobs();
        all += exchangeJobs();
        all += printJobs();
        all << checkJob();
        return all;
    }();
    return jobs;
}

// The name has to match exactly, letter case included; an unknown one gives a null pointer that
// the caller must test.
const Job *FindJob(const QString &name) {
    for (const Job &job : AllJobs())
        if (job.name == name)
            return &job;
    return nullptr;
}

QCommandLineOption catalogOption() {
    return QCommandLineOption(
        QStringLiteral("catalog"),
        QStringLiteral("The catalog database to use instead of the program's own (its Figures.mdb)."),
        QStringLiteral("FILE"));
}

Argument databaseArgument() {
    return {QStringLiteral("DB"), QStringLiteral("The player database (.pdb).")};
}

// The job and the parser are kept as references and have to outlive this object; the arguments are
// its own copy.
JobRun::JobRun(const Job &job, const QCommandLineParser &parser, QStringList arguments)
    : m_job(job), m_parser(parser), m_arguments(std::move(arguments)) {}

int JobRun::fail(const QString &message, const QString &explanation) const {
    note(message, explanation);
    return Failure;
}

int JobRun::usage(const QString &message) const {
    // Both texts are filled in by one arg call, so a "%1" typed by the user inside the message is
    // not replaced in turn.
    writeErr(QStringLiteral("zorvmanager %1: %2\nTry 'zorvmanager %1 --help'.\n").arg(m_job.name, message));
    return UsageError;
}

void JobRun::note(const QString &message, const QString &explanation) const {
    QString text = QStringLiteral("zorvmanager %1: %2\n").arg(m_job.name, message);
    // An explanation of nothing but white space counts as none, so a database error without text
    // leaves no blank indented line.
    if (!explanation.trimmed().isEmpty())
        text += indented(explanation.trimmed());
    writeErr(text);
}

bool JobRun::checkPlayerDatabase(const QString &file) const {
    // isFile also turns down a folder. Testing first gives a missing file its own message instead
    // of a failed open.
    if (!QFileInfo(file).isFile()) {
        fail(QStringLiteral("There is no player database %1.").arg(file));
        return false;
    }
    store::Database db;
    if (!db.open(file, store::Database::OpenMode::ReadOnly)) {
        fail(QStringLiteral("%1 cannot be opened as a player database.").arg(file), db.lastError().message);
        return false;
    }
    using collection::PlayerFile::Contents;
    // Settles what the file is before its version is asked for; only a player database goes on to
    // the version check.
    switch (collection::PlayerFile::Inspect(db)) {
    case Contents::PlayerDatabase: break;
    case Contents::Empty:
    case Contents::Foreign: fail(QStringLiteral("This file is not a player database."), file); return false;
    case Contents::Unreadable:
        fail(QStringLiteral("%1 cannot be read.").arg(file), db.lastError().message);
        return false;
    }
    using Check = store::PlayerDBUpgrade::Check;
    const store::PlayerDBUpgrade::VersionCheck check = store::PlayerDBUpgrade::CheckVersion(db);
    switch (check.outcome) {
    case Check::NewDatabase:
    case Check::UpToDate: return true;
    // A job does not upgrade the file itself: both outcomes end here and send the user to the
    // program.
    case Check::NeedsUpgrade:
    case Check::ReadOnly:
        fail(QStringLiteral("%1 was written by Zorv Manager %2 and must be brought up to date first.")
                 .arg(file, check.storedVersion),
             QStringLiteral("Open it once in Zorv Manager: the program upgrades it and keeps a backup of the old "
                            "file."));
        return false;
    case Check::Refused:
        fail(QStringLiteral("%1 was made by the test version %2, whose databases cannot be upgraded.")
                 .arg(file, check.storedVersion));
        return false;
    case Check::Unreadable:
        fail(QStringLiteral("The version of %1 cannot be read: the file is damaged.").arg(file),
             db.lastError().message);
        return false;
    }
    // Reached only for an outcome that is none of the cases above, which counts as not usable.
    return false;
}

std::optional<QString> JobRun::catalogFile() const {
    // A catalog named by the user is taken or refused; a wrong path does not fall back to the
    // program's own, which would quietly give results from another catalog.
    if (m_parser.isSet(QStringLiteral("catalog"))) {
        const QString file = m_parser.value(QStringLiteral("catalog"));
        if (QFileInfo(file).isFile())
            return file;
        fail(QStringLiteral("There is no catalog %1.").arg(file));
        return std::nullopt;
    }
    const DataFolders::Layout layout = DataFolders::Standard();
    // The order decides: the shipped folder is tried only when the data folder has no catalog
    // file.
    for (const QString &folder : {layout.dataDir, layout.shippedDir}) {
        const QString file = CatalogFiles::catalogPath(folder);
        if (QFileInfo(file).isFile())
            return file;
    }
    fail(QStringLiteral("The program's catalog was not found."),
         QStringLiteral("Looked for Figures.mdb in %1. Give one with --catalog FILE.").arg(layout.dataDir));
    return std::nullopt;
}

QString JobRun::extrasFolder() const {
    return DataFolders::Standard().extrasDir();
}

} // namespace zorv::cli
