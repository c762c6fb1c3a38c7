// check: what a database file is and whether it is sound, for a script or a
// player who wonders.
#include "Job.h"

#include "Version.h"
#include "app/DatabaseCheck.h"

#include <QFileInfo>

namespace zorv::cli {

namespace {

using DatabaseCheck::Kind;

// Pads the label and its colon to 22 characters so that the values stand in one column: "Kind:"
// gets 17 spaces after it. A longer label is not cut, but its value then follows without a gap.
QString line(const QString &label, const QString &value) {
    return (label + QLatin1Char(':')).leftJustified(22) + value + QLatin1Char('\n');
}

// Turns the outcome of the version check into the text of the Version line. The outcome alone
// picks the sentence; the stored version is quoted only where there is one to show.
QString versionText(const store::PlayerDBUpgrade::VersionCheck &version) {
    using Check = store::PlayerDBUpgrade::Check;
    switch (version.outcome) {
    case Check::NewDatabase: return QStringLiteral("none yet (a new database without player information)");
    case Check::UpToDate: return QStringLiteral("%1 (up to date)").arg(version.storedVersion);
    // An upgrade is due in both cases, so they share one sentence: the stored version first, then
    // this program's own as the one it would become.
    case Check::NeedsUpgrade:
    case Check::ReadOnly:
        return QStringLiteral("%1 (an upgrade to %2 is due; opening it in Zorv Manager makes it)")
            .arg(version.storedVersion, Version::shortVersion());
    case Check::Refused:
        return QStringLiteral("%1 (a test version that cannot be upgraded)").arg(version.storedVersion);
    case Check::Unreadable: return QStringLiteral("cannot be read");
    }
    return {};
}

// Builds the report as one string and writes it to standard output, while the verdict goes through
// fail and the exit status. A script can therefore rely on the status and a player can read the
// lines.
int check(JobRun &run) {
    const QString file = run.argument(0);
    // A folder fails this test as well as a missing path, and gets the same message.
    if (!QFileInfo(file).isFile())
        return run.fail(QStringLiteral("There is no file %1.").arg(file));
    const DatabaseCheck::Report report = DatabaseCheck::Check(file);
    QString out = line(QStringLiteral("File"), QFileInfo(file).absoluteFilePath());
    // The first three kinds end the job here: they write the File and Kind lines before failing,
    // so the output still says what was found. The last two only add their Kind line and go on to
    // the details.
    switch (report.kind) {
    case Kind::NotADatabase:
        writeOut(out + line(QStringLiteral("Kind"), QStringLiteral("not a database")));
        return run.fail(QStringLiteral("%1 is not a database.").arg(file), report.openError);
    case Kind::Empty:
        writeOut(out + line(QStringLiteral("Kind"), QStringLiteral("an empty database")));
        return run.fail(QStringLiteral("%1 holds no tables.").arg(file));
    case Kind::Other:
        writeOut(out + line(QStringLiteral("Kind"), QStringLiteral("a database of another program")));
        return run.fail(QStringLiteral("%1 is neither a player database nor a catalog.").arg(file));
    case Kind::PlayerDatabase: out += line(QStringLiteral("Kind"), QStringLiteral("player database")); break;
    case Kind::Catalog: out += line(QStringLiteral("Kind"), QStringLiteral("catalog")); break;
    }
    // The first problem stands beside the label and each further one on its own line, indented by
    // two spaces.
    out += line(QStringLiteral("Integrity"), report.integrityProblems.isEmpty()
                                                 ? QStringLiteral("ok")
                                                 : report.integrityProblems.join(QStringLiteral("\n  ")));
    if (report.kind == Kind::PlayerDatabase)
        out += line(QStringLiteral("Version"), versionText(report.version));
    using Check = store::PlayerDBUpgrade::Check;
    // An empty problem list prints as "complete", so the Schema line is left out for a player
    // database whose upgrade is due, refused or whose version is unreadable.
    const bool schemaLookedAt = report.kind == Kind::Catalog || report.version.outcome == Check::NewDatabase ||
                                report.version.outcome == Check::UpToDate;
    if (schemaLookedAt)
        out += line(QStringLiteral("Schema"), report.schemaProblems.isEmpty()
                                                  ? QStringLiteral("complete")
                                                  : report.schemaProblems.join(QStringLiteral("\n  ")));
    for (const DatabaseCheck::Count &count : report.counts)
        out += line(count.what, QString::number(count.number));
    // Written before the verdict, because the failure message below points the reader to these
    // lines.
    writeOut(out);
    if (!report.sound())
        return run.fail(QStringLiteral("%1 has problems (see above).").arg(file));
    return Success;
}

} // namespace

// The single argument declared here is what check reads as argument 0; runJob refuses any other
// number of arguments before calling it.
Job checkJob() {
    return {QStringLiteral("check"),
            {{QStringLiteral("DB"), QStringLiteral("The player database or catalog to check.")}},
            QStringLiteral("Checks a player database or catalog and says what it holds."),
            QStringLiteral("Reads the player database or catalog DB without changing it and writes what it is, "
                           "whether SQLite finds it sound (integrity check), whether it has every table and column "
                           "of its kind, whether an upgrade is due and how many rows it holds. The status is 1 when "
                           "it is not sound: damaged, incomplete, not a database of this program, or a player "
                           "database of a test version that cannot be upgraded. An upgrade that is due is reported "
                           "but is not a failure."),
            {},
            check};
}

} // namespace zorv::cli
