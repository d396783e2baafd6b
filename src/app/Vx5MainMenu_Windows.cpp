/*
 * Keeps the list of open windows at the end of a window's Window menu. A tagged separator marks
 * where the list begins, and a rebuild replaces everything behind it. Rebuilds run once at
 * installation, whenever the shared window list changes, and before the menu shows.
 */
#include "app/Vx5MainMenu_Windows.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5WindowsMenu.h"
#include "names/Vx5MenuTags.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {
QAction *anchorOf(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() && action->data().toInt() == menutag::window::windowItemsAnchor)
            return action;
    }
    return nullptr;
}

// Needs the anchor separator in the menu, which installWindowsItems adds before the first rebuild.
// Any action appended behind the anchor is deleted here, so fixed items belong before it.
void rebuildWindowItems(QMenu *menu, Vx6TabbedWindow *owner)
{
    QAction *anchor = anchorOf(menu);
    const QList<QAction *> actions = menu->actions();
    // Walks a copy of the action list, so removing actions does not shift the indexes.
    for (qsizetype i = actions.indexOf(anchor) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions.at(i));
        delete actions.at(i);
    }
    Vx6TabbedWindow *front = Vx6TabbedWindow::mainWindow();
    int listed = 0;
    for (const Vx5WindowsMenu::Entry &entry : Vx5WindowsMenu::shared()->entries()) {
        const QString title = entry.window ? Vx5WindowsMenu::itemTitle(entry.window) : QString();
        if (title.isEmpty())
            continue; // an untitled moment of a window: its digit waits for the title
        QAction *item = menu->addAction(title);
        Vx5WindowsMenu::setWindowItem(item, entry.window);
        // Only the front window's item carries a mark, as window lists do.
        item->setCheckable(entry.window == front);
        item->setChecked(entry.window == front);
        // Digit 0 means the window has no shortcut.
        if (entry.digit != 0)
            item->setShortcut(Vx5WindowsMenu::shortcutForDigit(entry.digit));
        Vx5CommandForwarding::setSelector(item, "orderFrontWindowsItem");
        QPointer<Vx6TabbedWindow> guardedOwner = owner;
        QObject::connect(item, &QAction::triggered, item, [item, guardedOwner] {
            if (guardedOwner)
                Vx5MainMenu::performItem(item, guardedOwner->windowController());
        });
        ++listed;
    }
    // Hides the separator when no window is listed. It stays among the menu's actions, so the next
    // rebuild still finds it.
    anchor->setVisible(listed > 0);
}
} // namespace

namespace Vx5MainMenu {

void installWindowsItems(QMenu *windowMenu, Vx6TabbedWindow *window)
{
    windowMenu->addSeparator()->setData(menutag::window::windowItemsAnchor);
    QPointer<QMenu> menu = windowMenu;
    QPointer<Vx6TabbedWindow> owner = window;
    // Weak pointers turn a late signal into a no-op once the menu or its window is gone.
    auto rebuild = [menu, owner] {
        if (menu && owner)
            rebuildWindowItems(menu, owner);
    };
    QObject::connect(Vx5WindowsMenu::shared(), &Vx5WindowsMenu::changed, windowMenu, rebuild);
    QObject::connect(windowMenu, &QMenu::aboutToShow, windowMenu, rebuild);
    rebuild();
}

} // namespace Vx5MainMenu
