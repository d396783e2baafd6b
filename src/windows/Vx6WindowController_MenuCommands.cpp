// The window controller's own menu commands and their validation. Document commands pass it
// by: the command forwarding offers them to the selected tab's document directly.
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "document/Vx5DocumentPlugins.h"
#include "platform/Localization.h"
#include "platform/MenuCommand.h"
#include "windows/Vx6FileDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"

#include <QAbstractButton>

namespace {
// Windows without a window controller are left out of the count, so merging is offered only when
// two or more windows have one.
int documentWindowCount()
{
    int count = 0;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        count += window->windowController() ? 1 : 0;
    return count;
}
} // namespace

void Vx6WindowController::addNewTab(QAction *sender)
{
    // The overload is told whether a button asked: true when the action's parent is a
    // QAbstractButton, false for a null sender or another parent.
    addNewTab(qobject_cast<QAbstractButton *>(sender ? sender->parent() : nullptr) != nullptr);
}

void Vx6WindowController::toggleTabBar(QAction *)
{
    if (tabView()->numberOfTabViewItems() == 1)
        tabView()->setHideForSingleTab(!tabView()->hideForSingleTab());
}

// Validation also rewrites the titles of the toggling items, so a title is current only after this
// has run. Commands not named here go to the selected document, and without one they are disabled.
bool Vx6WindowController::validateMenuItem(QAction *item) const
{
    if (!item)
        return true;
    // The comparison plug-in's window, when key, takes no window commands.
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed();
        plugins && plugins->comparisonWindowIsKey())
        return false;
    const QByteArray command = platform::menucommand::selectorOf(item);
    const int tabs = tabView()->numberOfTabViewItems();
    if (command == "addNewTab")
        return true;
    if (command == "selectLeftTabView" || command == "selectRightTabView" ||
        command == "moveTabToNewWindow")
        return tabs != 1;
    if (command == "toggleTabBar") {
        const bool single = tabs == 1;
        // One tab with hiding switched on gives "Show TabBar"; two tabs give "Hide TabBar" and a
        // disabled item, matching toggleTabBar, which acts on a single tab only.
        item->setText(platform::localized(single && tabView()->hideForSingleTab() ? "Show TabBar"
                                                                                  : "Hide TabBar"));
        return single;
    }
    if (command == "toggleFileDrawer") {
        // Passing false keeps validation from making a drawer merely to read its state; a missing
        // drawer counts as closed.
        Vx6FileDrawer *files = const_cast<Vx6WindowController *>(this)->fileDrawer(false);
        const bool open = files && files->state() == DrawerDock::Open;
        item->setText(platform::localized(open ? "Close File Drawer" : "Open File Drawer"));
        return true;
    }
    if (command == "mergeAllWindows")
        return documentWindowCount() > 1;
    if (command == "toggleToolbarShown") {
        // A toolbar that has not been built yet reads as hidden, so the title offers to show it.
        item->setText(platform::localized(
            builtToolbar() && !builtToolbar()->isHidden() ? "Hide Toolbar" : "Show Toolbar"));
        return true;
    }
    if (command == "customizeToolbar")
        return true;
    Vx5Document *document = currentDocument();
    return document && document->validateMenuItem(item);
}
