#include "support/MenuDriving.h"

#include "app/Vx5MainMenu.h"

#include <QAction>
#include <QMenu>

namespace menudriving {

void openMenusOf(QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            emit menu->aboutToShow();
    }
}

QAction *shownItem(QMenuBar *bar, int tag)
{
    QAction *item = Vx5MainMenu::actionWithTag(bar, tag);
    if (item)
        openMenusOf(item);
    return item;
}

} // namespace menudriving
