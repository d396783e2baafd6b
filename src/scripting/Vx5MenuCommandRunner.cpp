/*
 * Walks a window's menus depth first for an item with the asked title and runs it, on the given
 * document where that document answers the command, otherwise through the item's own action. Each
 * level reports one of three outcomes, and the public functions reduce them to true for a command
 * that ran and false for the rest. The overload without a menu bar first picks the window and then
 * goes the same way.
 */
#include "scripting/Vx5MenuCommandRunner.h"

#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "platform/MenuCommand.h"
#include "scripting/ScriptConventions.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
// Refused covers an item that was found but is disabled, fails validation or could not be invoked.
enum class MenuSearchOutcome { NotFound, Ran, Refused };

MenuSearchOutcome runMenuItem(QAction *item, Vx6WindowController *windowController,
                              Vx5Document *document)
{
    namespace command = platform::menucommand;
    const QByteArray selector = command::selectorOf(item);
    // The document is asked directly, so the item's enabled state is first worked out against this
    // document and not against the one in front.
    if (document && command::answers(document, selector)) {
        if (!command::validateWith(document, item))
            return MenuSearchOutcome::Refused;
        return command::invoke(document, selector, item) ? MenuSearchOutcome::Ran
                                                         : MenuSearchOutcome::Refused;
    }
    // Items without a selector (scripts, windows, recent files) act by themselves and keep
    // their own enabled state; the others are validated as when their menu is shown.
    if (!selector.isEmpty())
        editorServices().validateMenuItemInWindow(item, windowController);
    // Read after the validation above, which may have just changed it. Testing it here is what
    // lets the caller learn of a disabled item, since trigger reports nothing.
    if (!item->isEnabled())
        return MenuSearchOutcome::Refused;
    item->trigger();
    return MenuSearchOutcome::Ran;
}

MenuSearchOutcome searchMenu(QMenu *menu, const QString &title,
                             Vx6WindowController *windowController, Vx5Document *document)
{
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        // An item that opens a submenu is only a way in: its own title is never compared. A
        // refusal inside the submenu does not stop the walk through this menu.
        if (QMenu *submenu = item->menu()) {
            if (searchMenu(submenu, title, windowController, document) == MenuSearchOutcome::Ran)
                return MenuSearchOutcome::Ran;
            continue;
        }
        // The shortcut marker in the menu text is taken off before comparing, so scripts give the
        // title as the user sees it. The comparison is exact, case included.
        if (scriptconventions::titleWithoutMnemonic(item->text()) == title)
            return runMenuItem(item, windowController, document);
    }
    return MenuSearchOutcome::NotFound;
}
} // namespace

namespace Vx5MenuCommandRunner {

bool executeMenuItem(QMenuBar *menuBar, Vx6WindowController *windowController, const QString &title,
                     Vx5Document *document)
{
    if (!menuBar)
        return false;
    for (QAction *top : menuBar->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        // A refused item ends the search of its own menu only.
        if (searchMenu(menu, title, windowController, document) == MenuSearchOutcome::Ran)
            return true;
    }
    return false;
}

bool executeMenuItem(const QString &title, Vx5Document *document)
{
    // The document's own window comes first; the main window serves when there is no document, or
    // when it has no controller or window. With neither, the answer is false.
    Vx6TabbedWindow *window = nullptr;
    if (document && document->windowController())
        window = document->windowController()->tabbedWindow();
    if (!window)
        window = Vx6TabbedWindow::mainWindow();
    if (!window)
        return false;
    return executeMenuItem(window->menuBar(), window->windowController(), title, document);
}

} // namespace Vx5MenuCommandRunner
