/*
 * Shows the shared preferences panel on command, whichever action sent it.
 */
#include "app/Vx5DocumentController.h"

#include "prefs/Vx6PrefController.h"

void Vx5DocumentController::showPreferencesPanel(QAction *)
{
    Vx6PrefController::sharedPrefsController()->showPrefPanel();
}
