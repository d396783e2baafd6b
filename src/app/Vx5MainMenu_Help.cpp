/*
 * Puts the search item into the Help menu; triggering it closes the menu first, then passes the
 * item to the shared document controller, which searches the manual.
 */
#include "app/Vx5MainMenu_Help.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5HelpSearch.h"

#include <QMenu>

namespace Vx5MainMenu {

void installHelpItems(QMenu *helpMenu)
{
    Vx5HelpSearch *search = Vx5HelpSearch::installInHelpMenu(helpMenu);
    Vx5CommandForwarding::setSelector(search, "searchVelloxManual");
    QObject::connect(search, &QAction::triggered, helpMenu, [helpMenu, search] {
        helpMenu->close();
        Vx5DocumentController::sharedDocumentController()->searchVelloxManual(search);
    });
}

} // namespace Vx5MainMenu
