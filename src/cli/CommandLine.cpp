/*
 * Recognises a command line that asks for a job, for help or for the version, and carries it out
 * without a window. IsCommandLineJob decides from the first argument alone, before any application
 * object exists. Run then prepares the platform, the logging and the message handler, creates the
 * application and hands over to runJob if the first argument names a job, otherwise to runGeneral.
 * Both build their own parser and call parse, not process, which would print its messages and end
 * the program by itself.
 */
#include "CommandLine.h"

#include "Job.h"

#include "Version.h"
#include "app/DataFolders.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstring>
#include <exception>

namespace zorv::cli {

namespace {

// Keeps the order of declaration, which runJob needs to name the arguments that are missing.
QStringList argumentNames(const QList<Argument> &arguments) {
    QStringList names;
    for (const Argument &argument : arguments)
        names << argument.name;
    return names;
}

// The parser's help, which names the program by the path it was started with.
QString helpText(const QCommandLineParser &parser) {
    QString text = parser.helpText();
    const QString path = QCoreApplication::arguments().value(0);
    const qsizetype at = text.indexOf(path);
    // Only a path in the first line, the usage line, is replaced. The test for an empty path
    // matters because an empty string is found at position 0, and the name would be put in front
    // of the text.
    if (!path.isEmpty() && at >= 0 && at < text.indexOf(QLatin1Char('\n')))
        text.replace(at, path.size(), QStringLiteral("zorvmanager"));
    return text;
}

// Compared whole, and with the first argument only: a document followed by --help does not match.
const char *const HelpAndVersion[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};

// Lists each job with its arguments and, indented below, its summary, for example "check DB". A
// job that AllJobs returns appears here without further work.
QString overview() {
    QString text = QStringLiteral(
        "Zorv Manager keeps your collection of World War II miniatures. Started without a job it opens its "
        "window, and the player databases given as DOCUMENTs.\n\nJobs (they open no window):\n");
    for (const Job &job : AllJobs())
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(job.name + QLatin1Char(' ') + argumentNames(job.arguments).join(u' '), job.summary);
    text += QStringLiteral(
        "\nRun 'zorvmanager JOB --help' for a job's options. The exit status is 0 on success, 1 on a failure and 2 "
        "on a usage error; messages go to standard error.");
    return text;
}

int runGeneral(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(overview());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("DOCUMENT"), QStringLiteral("A player database to open."),
                                 QStringLiteral("[DOCUMENT...] | JOB [options] ARGUMENTS"));
    if (!parser.parse(arguments)) {
        writeErr(QStringLiteral("zorvmanager: %1\nTry 'zorvmanager --help'.\n").arg(parser.errorText()));
        return UsageError;
    }
    // Tested before help, so a command line with both options prints the version.
    if (parser.isSet(version)) {
        writeOut(QStringLiteral("Zorv Manager %1\n").arg(Version::longVersion()));
        return Success;
    }
    // addHelpOption also adds --help-all but returns only the option for --help, so the other has
    // to be looked up by name.
    if (parser.isSet(help) || parser.optionNames().contains(QStringLiteral("help-all"))) {
        writeOut(helpText(parser));
        return Success;
    }
    return UsageError;
}

// Parses the arguments for one job, checks their number and calls its function. A job's function
// can therefore read each argument it declared by index without checking that it is there.
int runJob(const Job &job, const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(job.description);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions(job.options);
    // The job's name is declared as a positional argument so that the usage line shows it. It is
    // then also the first positional argument parsed, which mid(1) drops below.
    parser.addPositionalArgument(job.name, QStringLiteral("The job."), job.name);
    for (const Argument &argument : job.arguments)
        parser.addPositionalArgument(argument.name, argument.help);
    // Has no arguments yet and serves to report usage errors; the job itself gets withArguments.
    JobRun run(job, parser, {});
    if (!parser.parse(arguments))
        return run.usage(parser.errorText());
    // Help comes before the count of arguments, so "check --help" works without a DB.
    if (parser.isSet(help) || parser.optionNames().contains(QStringLiteral("help-all"))) {
        writeOut(helpText(parser));
        return Success;
    }
    QStringList given = parser.positionalArguments().mid(1);
    // For a job taking DB, NAME and FILE, one given argument yields "missing NAME FILE"; with four
    // given, the fourth is named as unexpected.
    if (given.size() != job.arguments.size())
        return run.usage(
            given.size() < job.arguments.size()
                ? QStringLiteral("missing %1").arg(argumentNames(job.arguments).mid(given.size()).join(u' '))
                : QStringLiteral("unexpected argument '%1'").arg(given.value(job.arguments.size())));
    JobRun withArguments(job, parser, given);
    try {
        return job.run(withArguments);
    } catch (const std::exception &e) {
        // An exception from a job ends as an ordinary failure with its text as the detail, instead
        // of ending the program abruptly.
        return withArguments.fail(QStringLiteral("A program error occured."), QString::fromLocal8Bit(e.what()));
    }
}

QtMessageHandler previousHandler = nullptr;

// Drops a message only if it is a warning and begins with this text; everything else goes on to
// the handler that was installed before.
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousHandler(type, context, message);
}

} // namespace

// Works on the raw argv because no application exists yet. The test of argc comes first, as
// argv[1] is read without another check.
bool IsCommandLineJob(int argc, char **argv) {
    if (argc < 2)
        return false;
    for (const char *option : HelpAndVersion)
        if (std::strcmp(argv[1], option) == 0)
            return true;
    return FindJob(QString::fromLocal8Bit(argv[1])) != nullptr;
}

int Run(int argc, char **argv) {
    // The jobs never show a window, whatever display the shell has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the job's own messages. The measurements the
    // stat cards log (informational) stay off unless QT_LOGGING_RULES turns
    // them on, and so does the warning about a missing runtime folder that a
    // shell without a session (cron) always gets.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    // Installed before the application is created, so that messages from its construction pass
    // through the filter too.
    previousHandler = qInstallMessageHandler(filterMessages);
    QGuiApplication application(argc, argv);
    DataFolders::NameTheProgram();
    const QStringList arguments = QCoreApplication::arguments();
    if (const Job *job = FindJob(arguments.value(1)))
        return runJob(*job, arguments);
    return runGeneral(arguments);
}

} // namespace zorv::cli
