/*
 * Creates the application object, installs the find, mark list, text tool and key binding hooks on
 * it before run starts, and returns run's status.
 */
#include "app/Vx5Application.h"
#include "app/Vx5TextToolHooks.h"
#include "app/Vx5TextToolServices.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "platform/MorphemeReadings.h"

int main(int argc, char **argv)
{
    Vx5Application app(argc, argv);
    Vx5FindPanelController::installPanelLoader();
    Vx5TextFinder::installDocumentHooks();
    Vx5MarkListController::installDocumentHooks();
    Vx5TextToolHooks::install();
    Vx5KeyBindingSets::installAsKeyBindingSource();
    Vx5TextToolServices::install();
    const int status = app.run();
    // Runs after run has returned but while the application object still exists.
    platform::MorphemeReadings::finalize();
    return status;
}
