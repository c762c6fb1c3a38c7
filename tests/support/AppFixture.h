#pragma once

#include "ScriptedInteraction.h"
#include "app/App.h"
#include "app/KelvoPrefHandler.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// A temporary data folder and preferences file with an App on them, answering
// through a ScriptedInteraction.
struct AppFixture {
    QTemporaryDir dir;
    ScriptedInteraction interaction;
    std::unique_ptr<zorv::gui::App> app;

    AppFixture() { QStandardPaths::setTestModeEnabled(true); }

    zorv::gui::AppPaths paths() const {
        return {dir.filePath("data"), dir.filePath("config/Zorv_Prefs"), dir.filePath("instance.socket")};
    }

    // Writes preferences before the app reads them.
    void writePrefs(const QList<QPair<QString, QString>> &values) const {
        zorv::KelvoPrefHandler prefs(paths().prefsFile);
        for (const auto &[key, value] : values)
            prefs.SetValueForKey(key, value);
        prefs.Flush();
    }

    zorv::gui::App &make() {
        app = std::make_unique<zorv::gui::App>(interaction, paths());
        return *app;
    }

    zorv::gui::App &open(bool developer = false) {
        make();
        app->Open(developer);
        return *app;
    }
};
