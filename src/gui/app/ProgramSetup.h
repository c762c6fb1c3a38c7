#pragma once

namespace zorv::gui {

class App;
class ZorvApplication;

// Everything between creating the application object and the event loop:
// naming the program, wiring the windows the start screen and menus open,
// the start-up sequence, documents given on the command line, and the end of
// the run.
namespace ProgramSetup {
void wireWindows(App &app);
int run(ZorvApplication &qapp, App &app);
} // namespace ProgramSetup

} // namespace zorv::gui
