#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorv::cli {

// How a job ends, as the shell sees it.
enum Status { Success = 0, Failure = 1, UsageError = 2 };

class JobRun;

// A positional argument of a job: its name ("DB") and its help.
struct Argument {
    QString name, help;
};

// One job of the command line: its name, its arguments and options, and what
// it does. The work is the core code the windows call; a job only turns the
// command line into the window's choices and reports as the window would.
struct Job {
    QString name;
    QList<Argument> arguments; // in order
    QString summary;           // one line, for the list of jobs
    QString description;       // for the job's --help
    QList<QCommandLineOption> options;
    std::function<int(JobRun &)> run;
};

// Every job, in the order --help lists them.
const QList<Job> &AllJobs();
const Job *FindJob(const QString &name);

// A job being run: its arguments and options, and its messages on standard
// error ("zorvmanager JOB: message", the explanation indented below).
class JobRun {
public:
    JobRun(const Job &job, const QCommandLineParser &parser, QStringList arguments);

    const Job &job() const { return m_job; }
    QString argument(int index) const { return m_arguments.value(index); }
    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QString value(const QString &option) const { return m_parser.value(option); }

    // A failure (status 1) and a usage error (status 2), said on standard error.
    int fail(const QString &message, const QString &explanation = {}) const;
    int usage(const QString &message) const;
    // A message that does not end the job (what the window would tell after it).
    void note(const QString &message, const QString &explanation = {}) const;

    // The player database argument as the windows would open it: an existing
    // player database that needs no upgrade. False after saying why.
    bool checkPlayerDatabase(const QString &file) const;
    // The catalog: --catalog, else the program's own (the user's copy, or the
    // shipped one before the first start). Nothing after saying why.
    std::optional<QString> catalogFile() const;
    // The folder of the card templates and the page flip sound.
    QString extrasFolder() const;

private:
    const Job &m_job;
    const QCommandLineParser &m_parser;
    QStringList m_arguments;
};

// Writes text as it is to standard output or standard error.
void writeOut(const QString &text);
void writeErr(const QString &text);

// The option every job that reads the catalog takes, and the player database
// argument every job takes first.
QCommandLineOption catalogOption();
Argument databaseArgument();

// The jobs, by file.
QList<Job> exportJobs();
QList<Job> exchangeJobs();
QList<Job> printJobs();
Job checkJob();

} // namespace zorv::cli
