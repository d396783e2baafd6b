#include "app/Vx5Application.h"
#include "find/Vx5FindPanelController.h"

int main(int argc, char **argv)
{
    Vx5Application app(argc, argv);
    Vx5FindPanelController::installPanelLoader();
    return app.run();
}
