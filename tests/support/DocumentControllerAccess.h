// The application's document controller, as the tests reach it.
#pragma once

#include "app/Vx5DocumentController.h"

inline Vx5DocumentController *controller()
{
    return Vx5DocumentController::sharedDocumentController();
}
