// The plug-ins' application commands.
#include "app/Vx5DocumentController.h"

#include "document/Vx5DocumentPlugins.h"
#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5PluginManager.h"
#include "plugins/Vx5VetrixPlugin.h"

// Without an installed plug-ins object the command does nothing.
void Vx5DocumentController::openComparePanel(QAction *)
{
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->openComparePanel(this);
}

void Vx5DocumentController::showAboutVetrix(QAction *sender)
{
    // A null gVetrix makes the command do nothing.
    if (gVetrix)
        gVetrix->showAboutVetrix(sender);
}

void Vx5DocumentController::showAboutComparo(QAction *sender)
{
    // The same rule as for gVetrix: the pointer is tested at each call, so the menu item may exist
    // without the plug-in.
    if (gComparo)
        gComparo->showAboutComparo(sender);
}
