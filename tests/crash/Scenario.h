#pragma once

// One write path as the crash driver runs it: the user actions through the
// windows, what they write, and what the program may say.
#include "Driving.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace crash {

// What the actions of a run work with: the program, the main window on the
// player database (null when the scenario opens none), and the run folder.
struct Run {
    Session &session;
    zorv::gui::PlayerDBWindow *window;
    QString folder;
};

// One user action; n counts the actions of the run from 0.
using Action = std::function<void(Run &, int n)>;

struct Scenario {
    enum class Kind {
        Actions, // actions in a main window (or the catalog editor); state n follows n actions
        Upgrade, // opening an old player database: every step boundary is a state
        Start,   // the program's start (and, with an action, what the user does right after)
    };

    QString name;
    Action action;
    int actions = 1;
    // What the check follows, relative to the run folder: databases (".pdb",
    // ".mdb": their content and header), other files (their bytes) and
    // folders (ending in "/": every file in them). A missing one is a state too.
    QStringList written;
    Kind kind = Kind::Actions;
    // Adds to the template what the runs read (files to import, an earlier
    // export, preferences). Returns an error or nothing.
    std::function<QString(const QString &folder)> prepareFiles = {};
    // Opens what the actions work in, before the first state is taken.
    std::function<void(Run &)> setUp = {};
    // What the program may say besides the questions of a deletion.
    QStringList messages = {};
    // Whether the actions need the main window on the player database.
    bool opensPlayer = true;
    // After an injected fault, what the user does to try again (by default the
    // action again from the start).
    Action retry = {};
    // Whether trying again needs the program started again (what it writes as
    // it ends, or once per run).
    bool retryAfterRestart = false;
    // How many actions the fault scan covers (their writes are the points).
    int faultActions = 2;
    // The output is several files written one after another (the pages of a
    // printout): each file on its own must be as before or as after.
    bool perFile = false;
    // Makes the starting folder (default: the sample collection).
    std::function<QString(const QString &folder, const QString &catalog)> writeFixture = {};
};

// Every scenario, by name.
const QList<Scenario> &allScenarios();
const Scenario &scenario(const QString &name);

// The scenarios of each area (PlayerPaths.cpp, CatalogPaths.cpp, FilePaths.cpp).
QList<Scenario> playerScenarios();
QList<Scenario> catalogScenarios();
QList<Scenario> fileScenarios();

} // namespace crash
