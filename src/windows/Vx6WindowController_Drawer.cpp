#include "windows/Vx6WindowController.h"

Vx5InfoDrawer *Vx6WindowController::drawer(bool)
{
    return nullptr;
}
