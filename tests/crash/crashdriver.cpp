// Drives the program's own windows through one write path at a time, so that
// scripts/crashtest.sh can kill it (SIGKILL) in the middle of a write, or make
// a write fail, and check what the path wrote afterwards (the player database,
// the catalog, an exported file or folder, the preferences).
//
//   zorv_crashdriver prepare SCENARIO DIR
//       DIR/template: catalog, preferences, player database and the files the
//       path reads; DIR/expected: what the path has written before and after
//       each action, from two uninterrupted runs.
//   zorv_crashdriver run SCENARIO RUNDIR
//       Performs the scenario's actions through the windows, announcing each on
//       stdout: "ready", "begin N", "end N", "done". Writes are slowed (see
//       slowWrites) so that a kill at a random moment often lands inside one.
//   zorv_crashdriver check SCENARIO DIR RUNDIR LOG
//       After a kill: PRAGMA integrity_check, and what was written must be the
//       state before or after the action the log shows under way, never a mix,
//       never an action applied twice. A driver that gave up fails. Paths whose
//       work the program finishes when it starts or opens the file again (the
//       upgrade, the start's catalog and backup) are then started again and
//       must end as an uninterrupted run. Prints "ok ..." or "FAIL ...".
//   zorv_crashdriver count SCENARIO DIR
//       The number of writes the scenario's fault actions make (every write,
//       sync, truncate, copy, rename and new folder, database or not).
//   zorv_crashdriver faults SCENARIO DIR FROM TO [KIND]
//       For each write N from FROM to TO, a run on a fresh copy in which write N
//       and every later one fail (KIND: full, ioerr, torn, or rotate: the
//       three in turns by N). Checked after each: integrity, the state is the
//       one before or after the action the fault hit, the program said
//       something when the action did not happen (and nothing when it did),
//       and, the fault gone, doing the action again works. One line per N:
//       "point N KIND: ok ..." or "point N KIND: FAIL ...".
#include "CrashFixture.h"
#include "FaultInjection.h"
#include "Scenario.h"
#include "StateDigest.h"
#include "app/CatalogFiles.h"
#include "collection/PlayerDBWindow.h"
#include "store/Database.h"
#include "store/upgrade/PlayerDBUpgrade.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <thread>

using namespace zorv;
using namespace crash;

namespace crash {

const QList<Scenario> &allScenarios() {
    static const QList<Scenario> all = playerScenarios() + catalogScenarios() + fileScenarios();
    return all;
}

const Scenario &scenario(const QString &name) {
    for (const Scenario &s : allScenarios())
        if (s.name == name)
            return s;
    die(QStringLiteral("unknown scenario %1").arg(name));
}

} // namespace crash

namespace {

QElapsedTimer g_clock;

// Makes every connection pause briefly, every few steps of SQLite's virtual
// machine, while a transaction is open. Only the timing changes: the kill then
// lands inside a write far more often than at full speed.
int pauseInsideTransactions(void *db) {
    if (!sqlite3_get_autocommit(static_cast<sqlite3 *>(db)))
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    return 0;
}
int slowWrites(sqlite3 *db, char **, const sqlite3_api_routines *) {
    sqlite3_progress_handler(db, 25, pauseInsideTransactions, db);
    return SQLITE_OK;
}

// What the program said that the scenario does not expect (questions are the
// program asking, never a complaint).
QStringList complaints(const Scenario &s, const QStringList &messages) {
    QStringList out;
    for (const QString &m : messages)
        // A snapshot that could not be taken is told on any path that opens a
        // player database, and never stops the work.
        if (!s.messages.contains(m) && !m.startsWith(QLatin1String("No backup of ")))
            out << m;
    return out;
}

// What the run does around each action: before(n) as action n begins (n from
// 0), after(n) once n actions are done (0: everything open, nothing done yet);
// after returning false ends the run there.
struct Hooks {
    std::function<void(int)> before = [](int) {};
    std::function<bool(int)> after = [](int) { return true; };
};

// Runs the scenario in folder. Returns what the program said (its messages).
QStringList runScenario(const Scenario &s, const QString &folder, const Hooks &hooks) {
    if (s.kind == Scenario::Kind::Start) {
        say(QStringLiteral("ready %1").arg(g_clock.elapsed()));
        hooks.before(0);
        say(QStringLiteral("begin 1"));
        Session session(folder);
        if (!session.started && !faultRun())
            die(QStringLiteral("the program did not start"));
        say(QStringLiteral("end 1"));
        hooks.after(1);
        say(QStringLiteral("done %1").arg(g_clock.elapsed()));
        return session.interaction.messages;
    }
    Session session(folder);
    if (!session.started)
        die(QStringLiteral("the program did not start"));
    say(QStringLiteral("ready %1").arg(g_clock.elapsed()));
    if (s.kind == Scenario::Kind::Upgrade) {
        hooks.before(0);
        say(QStringLiteral("begin 1"));
        if (!session.open(folder) && !faultRun())
            die(QStringLiteral("the database did not open"));
        say(QStringLiteral("end 1"));
        hooks.after(1);
    } else {
        Run run{session, s.opensPlayer ? session.open(folder) : nullptr, folder};
        if (s.opensPlayer && !run.window)
            die(QStringLiteral("the database did not open"));
        if (s.setUp)
            s.setUp(run);
        if (hooks.after(0))
            for (int n = 0; n < s.actions; ++n) {
                hooks.before(n);
                say(QStringLiteral("begin %1").arg(n + 1));
                s.action(run, n);
                say(QStringLiteral("end %1").arg(n + 1));
                if (!hooks.after(n + 1))
                    break;
            }
    }
    say(QStringLiteral("done %1").arg(g_clock.elapsed()));
    return session.interaction.messages;
}

using State = QMap<QString, QByteArray>;

State stateOrDie(const Scenario &s, const QString &folder) {
    QString error;
    const State state = fileStates(folder, s.written, &error);
    if (state.isEmpty())
        die(QStringLiteral("cannot read what %1 wrote: %2").arg(s.name, error));
    return state;
}

QString templateOf(const QString &dir) {
    return QDir(dir).filePath(QStringLiteral("template"));
}

QString freshCopy(const QString &dir, const QString &name) {
    const QString folder = QDir(dir).filePath(name);
    if (!copyFolder(templateOf(dir), folder))
        die(QStringLiteral("cannot copy the template"));
    return folder;
}

// The states an uninterrupted run passes through, by action count.
QList<State> referenceStates(const Scenario &s, const QString &dir, const QString &name) {
    const QString folder = freshCopy(dir, name);
    QList<State> states;
    if (s.kind != Scenario::Kind::Actions)
        states << stateOrDie(s, folder);
    Hooks hooks;
    hooks.after = [&](int) {
        states << stateOrDie(s, folder);
        return true;
    };
    const QStringList said = runScenario(s, folder, hooks);
    if (const QStringList unexpected = complaints(s, said); !unexpected.isEmpty())
        die(QStringLiteral("an uninterrupted run of %1 was told: %2")
                .arg(s.name, unexpected.join(QStringLiteral(" / "))));
    return states;
}

// The states the upgrade passes through step by step, as the upgrade sheet runs it.
QList<State> upgradeStates(const Scenario &s, const QString &dir) {
    const QString folder = freshCopy(dir, QStringLiteral("steps"));
    QList<State> states{stateOrDie(s, folder)};
    store::Database db, catalog;
    if (!db.open(playerFile(folder)) || !catalog.open(CatalogFiles::catalogPath(dataDir(folder))))
        die(QStringLiteral("cannot open the upgrade copy"));
    const auto check = store::PlayerDBUpgrade::CheckVersion(db);
    if (check.outcome != store::PlayerDBUpgrade::Check::NeedsUpgrade)
        die(QStringLiteral("the template needs no upgrade"));
    store::PlayerDBUpgrade upgrade(db, catalog, check.entry);
    while (!upgrade.atEnd()) {
        if (!upgrade.runNextStep())
            die(QStringLiteral("upgrade step failed: %1").arg(upgrade.lastError().message));
        states << stateOrDie(s, folder);
    }
    return states;
}

QString expectedFile(const QString &dir) {
    return QDir(dir).filePath(QStringLiteral("expected"));
}

void writeStates(const QString &dir, const QList<State> &states) {
    QFile out(expectedFile(dir));
    if (!out.open(QIODevice::WriteOnly))
        die(out.errorString());
    for (const State &state : states) {
        QStringList parts;
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value());
        out.write(parts.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
}

QList<State> readStates(const QString &dir) {
    QFile in(expectedFile(dir));
    if (!in.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read the expected states"));
    QList<State> states;
    for (const QByteArray &line : in.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        State state;
        for (const QByteArray &part : line.split('\t')) {
            const qsizetype eq = part.lastIndexOf('=');
            state.insert(QString::fromUtf8(part.left(eq)), part.mid(eq + 1));
        }
        states << state;
    }
    return states;
}

int prepare(const Scenario &s, const QString &dir) {
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/Figures.mdb"));
    const QString catalog = QFile::exists(shipped) ? shipped : QString();
    const QString folder = templateOf(dir);
    const QString e = s.writeFixture ? s.writeFixture(folder, catalog) : writeFixture(folder, catalog);
    if (!e.isEmpty())
        die(e);
    if (s.prepareFiles)
        if (const QString more = s.prepareFiles(folder); !more.isEmpty())
            die(more);
    QList<State> states;
    if (s.kind == Scenario::Kind::Upgrade) {
        states = upgradeStates(s, dir);
        const QList<State> window = referenceStates(s, dir, QStringLiteral("reference"));
        if (window.last() != states.last() || window.first() != states.first())
            die(QStringLiteral("the window's upgrade differs from the step-by-step upgrade"));
    } else {
        states = referenceStates(s, dir, QStringLiteral("reference"));
        // The check compares states exactly: a second run must pass through the same ones.
        if (referenceStates(s, dir, QStringLiteral("reference2")) != states)
            die(QStringLiteral("two uninterrupted runs of %1 differ").arg(s.name));
        // Each action changes what is written, so that the check can tell the states apart.
        QSet<QByteArray> distinct;
        for (const State &state : std::as_const(states))
            distinct << combinedState(state);
        if (distinct.size() != states.size())
            die(QStringLiteral("two states of %1 are alike: the check could not tell them apart").arg(s.name));
    }
    writeStates(dir, states);
    say(QStringLiteral("prepared %1: %2 states").arg(s.name).arg(states.size()));
    return 0;
}

int run(const Scenario &s, const QString &folder) {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(slowWrites));
    runScenario(s, folder, {});
    return 0;
}

int fail(const QString &why) {
    say(QStringLiteral("FAIL %1").arg(why));
    return 1;
}

// Every database the scenario writes passes PRAGMA integrity_check.
QString integrityOf(const Scenario &s, const QString &folder) {
    for (const QString &entry : s.written)
        if ((entry.endsWith(QLatin1String(".pdb")) || entry.endsWith(QLatin1String(".mdb"))) &&
            QFile::exists(QDir(folder).filePath(entry)))
            if (const QString found = integrityCheck(QDir(folder).filePath(entry)); found != QLatin1String("ok"))
                return QStringLiteral("%1: %2").arg(entry, found);
    return {};
}

// Whether now is the state before (at) or after (at + 1) an action: as a
// whole, or file by file for outputs made of several files written one by one.
bool isStateOf(const Scenario &s, const State &now, const QList<State> &expected, int at, bool orAfter) {
    if (now == expected.value(at) || (orAfter && at + 1 < expected.size() && now == expected[at + 1]))
        return true;
    if (!s.perFile)
        return false;
    QSet<QString> keys;
    for (int i = at; i <= at + (orAfter ? 1 : 0) && i < expected.size(); ++i)
        for (auto it = expected[i].cbegin(); it != expected[i].cend(); ++it)
            keys << it.key();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        keys << it.key();
    for (const QString &key : keys) {
        const QByteArray value = now.value(key, QByteArrayLiteral("absent"));
        bool known = false;
        for (int i = at; i <= at + (orAfter ? 1 : 0) && i < expected.size(); ++i)
            known = known || expected[i].value(key, QByteArrayLiteral("absent")) == value;
        if (!known)
            return false;
    }
    return true;
}

// Where now differs from a recorded state, for the log: the first entry.
QString differenceFrom(const State &now, const State &recorded) {
    QSet<QString> keys;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        keys << it.key();
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
        keys << it.key();
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    for (const QString &key : sorted)
        if (now.value(key, "absent") != recorded.value(key, "absent"))
            return QStringLiteral("%1 is %2, not %3")
                .arg(key, QString::fromLatin1(now.value(key, "absent")),
                     QString::fromLatin1(recorded.value(key, "absent")));
    return {};
}

int indexOfState(const QList<State> &expected, const State &now) {
    return int(expected.indexOf(now));
}

struct LogFacts {
    int begun = 0, ended = 0;
    QStringList said;
    QString gaveUp;
};

LogFacts readLog(const QString &logFile) {
    QFile in(logFile);
    if (!in.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read the log"));
    LogFacts facts;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("begin ")))
            facts.begun = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("end ")))
            facts.ended = line.mid(4).toInt();
        else if (line.startsWith(QLatin1String("message: ")))
            facts.said << line.mid(9);
        else if (line.startsWith(QLatin1String("gave up: ")))
            facts.gaveUp = line.mid(9);
    }
    return facts;
}

// Starts the program again on the folder (and opens the player database for
// the upgrade): what it left unfinished must be finished then.
QString startAgain(const Scenario &s, const QString &folder, QStringList *said) {
    Session session(folder);
    if (!session.started)
        return QStringLiteral("the program did not start again");
    if (s.kind == Scenario::Kind::Upgrade && !session.open(folder))
        return session.interaction.messages.isEmpty()
                   ? QStringLiteral("the database did not open again")
                   : QStringLiteral("the database did not open again: %1")
                         .arg(session.interaction.messages.join(QStringLiteral(" / ")));
    *said = complaints(s, session.interaction.messages);
    return {};
}

int check(const Scenario &s, const QString &dir, const QString &folder, const QString &logFile) {
    const QList<State> expected = readStates(dir);
    const LogFacts log = readLog(logFile);
    if (!log.gaveUp.isEmpty())
        return fail(QStringLiteral("the driver gave up before the kill: %1").arg(log.gaveUp));
    if (const QStringList unexpected = complaints(s, log.said); !unexpected.isEmpty())
        return fail(QStringLiteral("the program said: %1").arg(unexpected.join(QStringLiteral(" / "))));
    if (const QString bad = integrityOf(s, folder); !bad.isEmpty())
        return fail(QStringLiteral("integrity check: %1").arg(bad));
    const State now = stateOrDie(s, folder);
    const int at = indexOfState(expected, now);

    if (s.kind == Scenario::Kind::Actions) {
        // State n follows n actions; the one under way may or may not have happened.
        const bool under = log.begun > log.ended;
        if (isStateOf(s, now, expected, log.ended, under)) {
            say(QStringLiteral("ok after %1 of %2 actions").arg(at >= 0 ? at : log.ended).arg(s.actions));
            return 0;
        }
        if (at >= 0)
            return fail(QStringLiteral("the data is as after %1 actions, but %2 had ended and %3 begun")
                            .arg(at)
                            .arg(log.ended)
                            .arg(log.begun));
        return fail(QStringLiteral("the data matches no state of an uninterrupted run (%1 actions ended, %2 begun): "
                                   "a half-done action: %3")
                        .arg(log.ended)
                        .arg(log.begun)
                        .arg(differenceFrom(now, expected.value(log.ended))));
    }

    // The upgrade commits each step on its own: any step boundary may be left.
    // The start writes in one go: before or after.
    if (at < 0)
        return fail(s.kind == Scenario::Kind::Upgrade
                        ? QStringLiteral("after the kill the data is at no step boundary of the upgrade: a half-done "
                                         "step")
                        : QStringLiteral("after the kill the data is neither as before nor as after the start"));
    if (log.ended && at != expected.size() - 1)
        return fail(QStringLiteral("the work had ended but the data is at state %1").arg(at));
    if (s.kind == Scenario::Kind::Upgrade) {
        const QString backup =
            store::PlayerDBUpgrade::backupFileName(playerFile(folder), QString::fromLatin1(OldVersion));
        if (QFile::exists(backup) && stateDigestOfFile(backup) != expected.first().value(QStringLiteral("Player.pdb")))
            return fail(QStringLiteral("the backup does not hold the database as it was before the upgrade"));
    }
    QStringList said;
    if (const QString e = startAgain(s, folder, &said); !e.isEmpty())
        return fail(QStringLiteral("%1 (killed at state %2)").arg(e).arg(at));
    if (!said.isEmpty())
        return fail(QStringLiteral("started again, the program said: %1").arg(said.join(QStringLiteral(" / "))));
    const State resumed = stateOrDie(s, folder);
    if (resumed != expected.last()) {
        const int where = indexOfState(expected, resumed);
        return fail(QStringLiteral("killed at state %1 of %2, started again it ends in %3")
                        .arg(at)
                        .arg(expected.size() - 1)
                        .arg(where >= 0 ? QStringLiteral("state %1").arg(where)
                                        : QStringLiteral("a state an uninterrupted run never has")));
    }
    say(QStringLiteral("ok killed at state %1, finished when started again").arg(at));
    return 0;
}

// ---- injected faults

// The writes of the fault actions of an uninterrupted run.
qint64 countPoints(const Scenario &s, const QString &dir) {
    const QString folder = freshCopy(dir, QStringLiteral("count"));
    faults::setFolder(folder);
    qint64 points = 0;
    Hooks hooks;
    hooks.before = [](int n) {
        if (n == 0)
            faults::resetCount();
    };
    hooks.after = [&](int n) {
        if (s.kind != Scenario::Kind::Actions || n == s.faultActions)
            points = faults::operations();
        return s.kind != Scenario::Kind::Actions || n < s.faultActions;
    };
    runScenario(s, folder, hooks);
    faults::setFolder({});
    return points;
}

// One run with write `at` and every later one failing; the verdict on stdout.
int faultPoint(const Scenario &s, const QString &dir, qint64 at, faults::Fault kind) {
    const QList<State> expected = readStates(dir);
    const QString folder = freshCopy(dir, QStringLiteral("faultrun"));
    const QString point = QStringLiteral("point %1 %2: ").arg(at).arg(faults::nameOf(kind));
    auto verdict = [&point](bool ok, const QString &what) {
        say(point + (ok ? QStringLiteral("ok ") : QStringLiteral("FAIL ")) + what);
        return ok ? 0 : 1;
    };
    faults::setFolder(folder);
    int hit = -1;
    QStringList said;
    QString failedWrite;
    const auto arm = [&] {
        faults::resetCount();
        faults::arm(kind, at);
    };
    const auto lift = [&](int action) {
        if (hit >= 0 || faults::failures() == 0)
            return hit < 0;
        hit = action;
        failedWrite = faults::firstFailure();
        faults::disarm();
        return false;
    };

    if (s.kind != Scenario::Kind::Actions) {
        // The work happens as the program starts or opens the database.
        Hooks hooks;
        hooks.before = [&](int) { arm(); };
        hooks.after = [&](int) { return lift(0); };
        said = runScenario(s, folder, hooks);
        faults::disarm();
        if (hit < 0)
            return verdict(true, QStringLiteral("no write at this point"));
        const State now = stateOrDie(s, folder);
        const int state = indexOfState(expected, now);
        if (const QString bad = integrityOf(s, folder); !bad.isEmpty())
            return verdict(false, QStringLiteral("(%1) integrity check: %2").arg(failedWrite, bad));
        if (state < 0)
            return verdict(
                false,
                QStringLiteral("(%1) the data is at no state of an uninterrupted run: half done").arg(failedWrite));
        const bool finished = state == expected.size() - 1;
        if (!finished && said.isEmpty())
            return verdict(false, QStringLiteral("(%1) the work stopped at state %2 and the program said nothing")
                                      .arg(failedWrite)
                                      .arg(state));
        if (finished && !complaints(s, said).isEmpty())
            return verdict(false, QStringLiteral("(%1) the work was done, but the program said: %2")
                                      .arg(failedWrite, complaints(s, said).join(QStringLiteral(" / "))));
        QStringList again;
        if (const QString e = startAgain(s, folder, &again); !e.isEmpty())
            return verdict(false, QStringLiteral("(%1) the fault gone: %2").arg(failedWrite, e));
        if (!again.isEmpty() || stateOrDie(s, folder) != expected.last())
            return verdict(
                false, QStringLiteral("(%1) the fault gone, starting again did not finish the work%2")
                           .arg(failedWrite, again.isEmpty() ? QString() : QStringLiteral(": ") + again.join(u'/')));
        faults::setFolder({});
        return verdict(true, QStringLiteral("(%1) stopped at state %2%3, finished when started again")
                                 .arg(failedWrite)
                                 .arg(state)
                                 .arg(said.isEmpty() ? QString() : QStringLiteral(", said \"%1\"").arg(said.first())));
    }

    Session session(folder);
    if (!session.started)
        die(QStringLiteral("the program did not start"));
    Run run{session, s.opensPlayer ? session.open(folder) : nullptr, folder};
    if (s.opensPlayer && !run.window)
        die(QStringLiteral("the database did not open"));
    if (s.setUp)
        s.setUp(run);
    int action = 0;
    qsizetype saidBefore = 0;
    for (; action < s.faultActions; ++action) {
        if (action == 0)
            arm();
        saidBefore = session.interaction.messages.size();
        say(QStringLiteral("begin %1").arg(action + 1));
        s.action(run, action);
        say(QStringLiteral("end %1").arg(action + 1));
        if (!lift(action))
            break;
    }
    faults::disarm();
    if (hit < 0)
        return verdict(true, QStringLiteral("no write at this point"));
    said = session.interaction.messages.mid(saidBefore);
    if (const QString bad = integrityOf(s, folder); !bad.isEmpty())
        return verdict(false, QStringLiteral("(%1) integrity check: %2").arg(failedWrite, bad));
    const State now = stateOrDie(s, folder);
    const bool kept = isStateOf(s, now, expected, hit, false);
    const bool applied = now == expected.value(hit + 1);
    if (!kept && !applied)
        return verdict(false, QStringLiteral("(%1) action %2 is half done: %3")
                                  .arg(failedWrite)
                                  .arg(hit + 1)
                                  .arg(differenceFrom(now, expected.value(hit))));
    if (!applied && said.isEmpty())
        return verdict(
            false,
            QStringLiteral("(%1) action %2 did not happen and the program said nothing").arg(failedWrite).arg(hit + 1));
    // Done, it may say only what an uninterrupted run says.
    if (applied && !complaints(s, said).isEmpty())
        return verdict(false, QStringLiteral("(%1) action %2 was done, but the program said: %3")
                                  .arg(failedWrite)
                                  .arg(hit + 1)
                                  .arg(complaints(s, said).join(QStringLiteral(" / "))));
    // The fault gone, the user tries again (or goes on) and it works.
    const int next = applied ? hit + 1 : hit;
    if (next < s.actions) {
        const Action again = applied || !s.retry ? s.action : s.retry;
        QStringList afterwards;
        if (s.retryAfterRestart) {
            Session restarted(folder);
            Run second{restarted, s.opensPlayer ? restarted.open(folder) : nullptr, folder};
            if (s.setUp)
                s.setUp(second);
            again(second, next);
            afterwards = restarted.interaction.messages;
        } else {
            const qsizetype before = session.interaction.messages.size();
            again(run, next);
            afterwards = session.interaction.messages.mid(before);
        }
        afterwards = complaints(s, afterwards);
        if (!afterwards.isEmpty())
            return verdict(false, QStringLiteral("(%1) the fault gone, action %2 again was told: %3")
                                      .arg(failedWrite)
                                      .arg(next + 1)
                                      .arg(afterwards.join(QStringLiteral(" / "))));
        if (stateOrDie(s, folder) != expected.value(next + 1))
            return verdict(false, QStringLiteral("(%1) the fault gone, action %2 again did not give the state of an "
                                                 "uninterrupted run")
                                      .arg(failedWrite)
                                      .arg(next + 1));
    }
    faults::setFolder({});
    return verdict(true, QStringLiteral("(%1) action %2 %3%4")
                             .arg(failedWrite)
                             .arg(hit + 1)
                             .arg(applied ? QStringLiteral("done") : QStringLiteral("kept as before"))
                             .arg(said.isEmpty() ? QString() : QStringLiteral(", said \"%1\"").arg(said.first())));
}

int faultRange(const Scenario &s, const QString &dir, qint64 from, qint64 to, const QString &kindName) {
    faults::installVfs();
    faults::installFileLayer();
    faultRun() = true;
    const QList<faults::Fault> rotation{faults::Fault::Full, faults::Fault::IoError, faults::Fault::Torn};
    int failed = 0;
    for (qint64 at = from; at <= to; ++at) {
        const faults::Fault kind =
            kindName == QLatin1String("rotate") ? rotation[int((at - 1) % 3)] : faults::faultFromName(kindName);
        if (kind == faults::Fault::None)
            die(QStringLiteral("unknown fault %1").arg(kindName));
        failed += faultPoint(s, dir, at, kind);
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[]) {
    g_clock.start();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = qapp.arguments();
    const QString command = args.value(1);
    if (args.size() < 4)
        die(QStringLiteral("usage: zorv_crashdriver prepare|run|check|count|faults SCENARIO DIR [...]"));
    const Scenario &s = scenario(args[2]);
    const QString dir = QFileInfo(args[3]).absoluteFilePath();
    if (command == QLatin1String("prepare"))
        return prepare(s, dir);
    if (command == QLatin1String("run"))
        return run(s, dir);
    if (command == QLatin1String("check") && args.size() == 6)
        return check(s, dir, QFileInfo(args[4]).absoluteFilePath(), args[5]);
    if (command == QLatin1String("count")) {
        faults::installVfs();
        faults::installFileLayer();
        say(QStringLiteral("points %1").arg(countPoints(s, dir)));
        return 0;
    }
    if (command == QLatin1String("faults") && args.size() >= 6)
        return faultRange(s, dir, args[4].toLongLong(), args[5].toLongLong(), args.value(6, QStringLiteral("rotate")));
    die(QStringLiteral("unknown command %1").arg(command));
}
