/*
 * Finds menu items by tag, opens the menus holding them and lets Vx5MainMenu validate or perform
 * them against the document's window controller. choose goes through isEnabled, so the menu is
 * opened before the item is performed.
 */
#include "support/MenuDriving.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace menudriving {

void openMenusOf(QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        // An action can also sit in a menu bar or toolbar; the cast passes over those.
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

bool isEnabled(Vx5Document *document, int tag)
{
    QAction *item = shownItem(document->window()->menuBar(), tag);
    return item && Vx5MainMenu::validateItem(item, document->windowController());
}

bool choose(Vx5Document *document, int tag)
{
    if (!isEnabled(document, tag))
        return false;
    // Looked up again, as isEnabled returns only a bool.
    Vx5MainMenu::performItem(Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag),
                             document->windowController());
    return true;
}

} // namespace menudriving
