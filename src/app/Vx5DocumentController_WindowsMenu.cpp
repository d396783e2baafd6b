/*
 * Brings forward the window behind a chosen menu item; a null sender or unmatched item does
 * nothing.
 */
#include "app/Vx5DocumentController.h"

#include "app/Vx5WindowsMenu.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>

void Vx5DocumentController::orderFrontWindowsItem(QAction *sender)
{
    if (Vx6TabbedWindow *window = sender ? Vx5WindowsMenu::windowOfItem(sender) : nullptr)
        window->makeKeyAndOrderFront();
}
