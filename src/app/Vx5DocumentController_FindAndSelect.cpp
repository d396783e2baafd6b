/*
 * Shows the shared find-and-select panel on command, whichever action sent it.
 */
#include "app/Vx5DocumentController.h"

#include "find/Vx5FindAndSelectController.h"

void Vx5DocumentController::orderFrontFindAndSelectPanel(QAction *)
{
    Vx5FindAndSelectController::sharedInstance()->orderFrontFindAndSelectPanel();
}
