/*
 * Validates a menu item by the integer tag in its data; a null item counts as valid.
 */
#include "app/Vx5DocumentController.h"

#include <QAction>

bool Vx5DocumentController::validateMenuItem(QAction *item) const
{
    return !item || validateMenuItemTag(item->data().toInt());
}
