#pragma once

#include "App.h"

class QMainWindow;

namespace zorv::gui {

// The menu bars MenuBar1 (most windows) and MenuBar2 (the catalog editor).
// Application-wide items are handled by App; "Close" closes its own window;
// DebugCurrent and DBRestore are left for the window that owns them to connect
// (find them by objectName).
namespace MenuBars {
void install(App &app, QMainWindow *window, App::MenuBarKind kind);
}

} // namespace zorv::gui
