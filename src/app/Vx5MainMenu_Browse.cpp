/*
 * Fills the browser part of a window's Browse menu from the browser list and keeps it current.
 * Installing finds the submenu by its tag, builds the items, then builds them again when the
 * settings report a change under the browser list's key. A chosen item runs through the main
 * menu's performItem with the window's controller, which is held by a weak pointer.
 */
#include "app/Vx5MainMenu_Browse.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenu.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/BrowserLaunch.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5HTMLBrowserList.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// The separator and "Browse with All Browsers" stay.
constexpr int fixedBrowseItemCount = 2;

QMenu *browseSubmenu(QMenuBar *menuBar)
{
    for (QAction *item : Vx5MainMenu::allItems(menuBar)) {
        if (item->menu() && item->data().toInt() == menutag::view::browse)
            return item->menu();
    }
    return nullptr;
}

void rebuildBrowserItems(QMenu *menu, Vx6WindowController *controller)
{
    // Clears from the front, so the fixed items must stay last: of 5 actions the first 3 go.
    while (menu->actions().size() > fixedBrowseItemCount) {
        QAction *first = menu->actions().constFirst();
        menu->removeAction(first);
        delete first;
    }
    // What is now the first fixed item; inserting before it keeps the list's order. On an empty
    // menu this is nullptr, and insertAction then appends.
    QAction *before = menu->actions().value(0);
    const QVector<Vx5HTMLBrowserRow> rows = Vx5HTMLBrowserList::rows();
    for (int i = 0; i < rows.size(); ++i) {
        const Vx5HTMLBrowserRow &row = rows.at(i);
        // Counts rows, not visible items: if row 1 has no application, rows 0 and 2 get
        // firstBrowser and firstBrowser + 2.
        const int tag = menutag::view::firstBrowser + i;
        if (tag > menutag::view::lastBrowser)
            break;
        if (!QFileInfo::exists(row.applicationPath))
            continue; // its number stays taken, so the tags of the rows after it hold
        auto *item = new QAction(row.name, menu);
        item->setData(tag);
        item->setIcon(platform::BrowserLaunch::icon(row.applicationPath));
        if (!row.key.isEmpty())
            item->setShortcut(Vx5HTMLBrowserList::shortcutOf(row.key, row.modifierMask));
        Vx5CommandForwarding::setSelector(item, "browseHTMLFromMenu");
        QPointer<Vx6WindowController> wc = controller;
        QObject::connect(item, &QAction::triggered, item,
                         [item, wc] { Vx5MainMenu::performItem(item, wc); });
        menu->insertAction(before, item);
    }
}

} // namespace

namespace Vx5MainMenu {

void installBrowseItems(QMenuBar *menuBar, Vx6WindowController *controller)
{
    QMenu *menu = browseSubmenu(menuBar);
    if (!menu)
        return;
    rebuildBrowserItems(menu, controller);
    QPointer<Vx6WindowController> wc = controller;
    // The menu is the context object, so the connection ends with it and the lambda's plain menu
    // pointer is not used afterwards.
    QObject::connect(&platform::UserDefaults::standard(), &platform::UserDefaults::changed, menu,
                     [menu, wc](const QString &key) {
                         if (key == QLatin1String(settingskey::htmlBrowsers))
                             rebuildBrowserItems(menu, wc);
                     });
}

} // namespace Vx5MainMenu
