/*
 * Builds the menu bar from tables of rows and connects each item to the command system. A window
 * first gets only the titles; opening one of them asks the window to fill its menus, which adds
 * the rows to those same menus. Each item carries a tag and a selector, and the target is looked
 * up when the item is validated or triggered. Controllers are held by guarded pointers, as a menu
 * may outlive them.
 */
#include "app/Vx5MainMenu.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenuItems.h"
#include "app/Vx5MainMenu_Browse.h"
#include "app/Vx5MainMenu_Coloring.h"
#include "app/Vx5MainMenu_Find.h"
#include "app/Vx5MainMenu_Help.h"
#include "app/Vx5MainMenu_Recent.h"
#include "app/Vx5MainMenu_Windows.h"
#include "app/Vx5MenuKeyEquivalents.h"
#include "app/Vx5WindowsMenu.h"
#include "keybindings/Vx5MenuShortcuts.h"
#include "platform/Localization.h"
#include "platform/MenuItems.h"
#include "plugins/Vx5PluginManager.h"
#include "scripting/Vx5ScriptMenus.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {
QIcon swatchIcon(const QColor &color)
{
    QPixmap pixmap(20, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the given width and height, so 19 by 11 frames
    // the full 20 by 12 picture.
    painter.drawRect(0, 0, 19, 11);
    painter.end();
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Disabled); // the colour stays readable on a disabled item
    return icon;
}

// Declared ahead because addRow() and addRows() call each other for submenus.
void addRows(QMenu *menu, const std::vector<Vx5MenuRow> &rows, Vx6WindowController *controller);

// States are worked out each time the menu opens, not when it is built, so they follow the
// document's current state.
void validateOnShow(QMenu *menu, Vx6WindowController *controller)
{
    QPointer<Vx6WindowController> wc = controller;
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, wc] { Vx5MainMenu::validateMenu(menu, wc); });
}

// A row is a separator, a submenu or a command, tested in that order. Tags are set on submenus as
// well as on commands, so both can be found by number.
void addRow(QMenu *menu, const Vx5MenuRow &row, Vx6WindowController *controller)
{
    if (row.isSeparator()) {
        menu->addSeparator();
        return;
    }
    if (row.isSubmenu()) {
        QMenu *sub = menu->addMenu(platform::localized(row.title));
        sub->menuAction()->setData(row.tag);
        addRows(sub, row.submenu, controller);
        validateOnShow(sub, controller);
        return;
    }
    QAction *action = menu->addAction(platform::localized(row.title));
    action->setData(row.tag);
    action->setShortcuts(row.shortcuts);
    action->setCheckable(row.checkable);
    if (row.swatch.isValid())
        action->setIcon(swatchIcon(row.swatch));
    // Only the selector's name is kept with the item; performItem() finds the object that answers
    // to it.
    Vx5CommandForwarding::setSelector(action, row.selector);
    QPointer<Vx6WindowController> wc = controller;
    QObject::connect(action, &QAction::triggered, action,
                     [action, wc] { Vx5MainMenu::performItem(action, wc); });
}

void addRows(QMenu *menu, const std::vector<Vx5MenuRow> &rows, Vx6WindowController *controller)
{
    for (const Vx5MenuRow &row : rows)
        addRow(menu, row, controller);
}

// The bar's menu of the tag, made with its title when the bar has none yet.
QMenu *topMenu(QMenuBar *bar, const char *title, int tag)
{
    for (QAction *action : bar->actions()) {
        // Compared by tag and not by title, so the menus made by addStandardTitles() are found
        // again in any language and filled in place.
        if (action->menu() && action->data().toInt() == tag)
            return action->menu();
    }
    QMenu *menu = bar->addMenu(platform::localized(title));
    menu->menuAction()->setData(tag);
    return menu;
}

QMenu *addMenu(QMenuBar *bar, const Vx5MenuTable &table, Vx6WindowController *controller)
{
    QMenu *menu = topMenu(bar, table.title, table.tag);
    addRows(menu, table.rows, controller);
    validateOnShow(menu, controller);
    return menu;
}

// addStandardMenus() picks these by index, 0 for File up to 5 for Help, so a new or moved table
// means changing the indexes there too. The order is also that of the titles in the bar.
std::vector<Vx5MenuTable> standardTables()
{
    return {Vx5MainMenuItems::fileMenu(),   Vx5MainMenuItems::editMenu(),
            Vx5MainMenuItems::viewMenu(),   Vx5MainMenuItems::formatMenu(),
            Vx5MainMenuItems::windowMenu(), Vx5MainMenuItems::helpMenu()};
}

// The menus that fillWindowMenus() extends after the standard rows are in.
struct StandardMenus
{
    QMenu *file = nullptr;
    QMenu *window = nullptr;
    QMenu *help = nullptr;
};

StandardMenus addStandardMenus(QMenuBar *bar, Vx6WindowController *controller)
{
    const std::vector<Vx5MenuTable> tables = standardTables();
    StandardMenus menus;
    menus.file = addMenu(bar, tables.at(0), controller);
    QMenu *edit = addMenu(bar, tables.at(1), controller);
    // Has to stand between the two batches of Edit rows, so that the second batch follows the Find
    // part.
    Vx5MainMenu::installFindMenu(bar);
    // addRows() and not addMenu(), because the Edit menu already has its validation connected; a
    // second connection would validate it twice on each opening.
    addRows(edit, Vx5MainMenuItems::editMenuAfterFind(), controller);
    addMenu(bar, tables.at(2), controller);
    addMenu(bar, tables.at(3), controller);
    menus.window = addMenu(bar, tables.at(4), controller);
    menus.help = addMenu(bar, tables.at(5), controller);
    return menus;
}

// The titles alone: opening one of them fills the window's menus first.
void addStandardTitles(QMenuBar *bar, Vx6TabbedWindow *window)
{
    QPointer<Vx6TabbedWindow> guarded = window;
    for (const Vx5MenuTable &table : standardTables()) {
        QMenu *menu = topMenu(bar, table.title, table.tag);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [guarded] {
            if (guarded)
                guarded->fillMenus();
        });
    }
}

void fillWindowMenus(Vx6TabbedWindow *window, Vx6WindowController *controller)
{
    // The qualified call reaches QMainWindow's own bar even if the window class declares a
    // menuBar() itself.
    QMenuBar *bar = window->QMainWindow::menuBar();
    const StandardMenus menus = addStandardMenus(bar, controller);
    Vx5MainMenu::installRecentItems(menus.file);
    Vx5MainMenu::installHelpItems(menus.help);
    Vx5PluginManager::sharedPluginManager()->setupPluginsMenu(menus.help);
    Vx5ScriptMenus::updateMacroMenu(bar);
    Vx5MainMenu::installColoringItems(bar, controller);
    // Comes after the rows, macros and colouring items, so they exist when shortcuts are assigned,
    // and before the browser rows, which are left out.
    Vx5MenuShortcuts::installInMenuBar(bar);
    Vx5MainMenu::installBrowseItems(bar, controller); // their shortcuts are the browser rows' own
    Vx5MainMenu::installWindowsItems(menus.window, window);
}

} // namespace

namespace Vx5MainMenu {

void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *controller)
{
    addStandardTitles(window->QMainWindow::menuBar(), window);
    QPointer<Vx6WindowController> guarded = controller;
    // The filler is kept by the window it captures, so a plain pointer is enough for that; the
    // controller may go earlier and is guarded.
    window->setMenuFiller([window, guarded] { fillWindowMenus(window, guarded); });
    // Every window is listed in the others' Window menus from its showing on.
    Vx5WindowsMenu::shared()->watchWindow(window);
    Vx5MenuKeyEquivalents::install();
}

// Fills the bar at once and without a controller, as there is no window to do it later.
void fillDetachedMenuBar(QMenuBar *menuBar)
{
    addStandardMenus(menuBar, nullptr);
    for (QAction *item : allItems(menuBar))
        item->setShortcutContext(Qt::WidgetShortcut); // never fires: no widget takes focus
}

QList<QAction *> allItems(QMenuBar *menuBar)
{
    return platform::menuitems::allItems(menuBar);
}

QAction *actionWithTag(QMenuBar *menuBar, int tag)
{
    return platform::menuitems::itemWithTag(menuBar, tag);
}

// Sets the item's enabled state and also returns it.
bool validateItem(QAction *item, Vx6WindowController *controller)
{
    const QByteArray selector = Vx5CommandForwarding::selectorOf(item);
    const bool enabled = Vx5CommandForwarding(controller).validate(selector, item);
    item->setEnabled(enabled);
    return enabled;
}

// Goes down into submenus at once, so items at every depth are up to date. A submenu's own title
// is never disabled here.
void validateMenu(QMenu *menu, Vx6WindowController *controller)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            validateMenu(action->menu(), controller);
        else
            validateItem(action, controller);
    }
}

// Validates again before running, since a shortcut can trigger an item whose menu has not been
// opened lately. The same target is used for the check and the call, and without a target the item
// is disabled and nothing runs.
void performItem(QAction *item, Vx6WindowController *controller)
{
    const QByteArray selector = Vx5CommandForwarding::selectorOf(item);
    const Vx5CommandForwarding forwarding(controller);
    QObject *target = forwarding.targetForAction(selector);
    const bool enabled = target && Vx5CommandForwarding::validateWith(target, item);
    item->setEnabled(enabled);
    if (enabled)
        Vx5CommandForwarding::invoke(target, selector, item);
}

} // namespace Vx5MainMenu
