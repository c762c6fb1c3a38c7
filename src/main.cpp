// Zorv Manager: program entry.
#include "app/App.h"
#include "app/ProgramSetup.h"
#include "app/QtInteraction.h"
#include "app/ZorvApplication.h"

int main(int argc, char *argv[]) {
    zorv::gui::ZorvApplication qapp(argc, argv);
    zorv::gui::QtInteraction interaction;
    zorv::gui::App app(interaction, zorv::gui::AppPaths::standard());
    qapp.setApp(&app);
    return zorv::gui::ProgramSetup::run(qapp, app);
}
