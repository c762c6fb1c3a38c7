// Zorv Manager: program entry.
#include "CommandLine.h"
#include "app/App.h"
#include "app/ProgramSetup.h"
#include "app/QtInteraction.h"
#include "app/ZorvApplication.h"

int main(int argc, char *argv[]) {
    // A job (export-web, print-set ...), --help or --version runs without windows.
    if (zorv::cli::IsCommandLineJob(argc, argv))
        return zorv::cli::Run(argc, argv);
    zorv::gui::ZorvApplication qapp(argc, argv);
    zorv::gui::QtInteraction interaction;
    zorv::gui::App app(interaction, zorv::gui::AppPaths::standard());
    qapp.setApp(&app);
    return zorv::gui::ProgramSetup::run(qapp, app);
}
