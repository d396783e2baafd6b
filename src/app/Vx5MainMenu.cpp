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
    painter.drawRect(0, 0, 19, 11);
    painter.end();
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Disabled); // the colour stays readable on a disabled item
    return icon;
}

void addRows(QMenu *menu, const std::vector<Vx5MenuRow> &rows, Vx6WindowController *controller);

void validateOnShow(QMenu *menu, Vx6WindowController *controller)
{
    QPointer<Vx6WindowController> wc = controller;
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, wc] { Vx5MainMenu::validateMenu(menu, wc); });
}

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

QMenu *addMenu(QMenuBar *bar, const Vx5MenuTable &table, Vx6WindowController *controller)
{
    QMenu *menu = bar->addMenu(platform::localized(table.title));
    menu->menuAction()->setData(table.tag);
    addRows(menu, table.rows, controller);
    validateOnShow(menu, controller);
    return menu;
}

struct StandardMenus
{
    QMenu *file = nullptr;
    QMenu *window = nullptr;
    QMenu *help = nullptr;
};

StandardMenus addStandardMenus(QMenuBar *bar, Vx6WindowController *controller)
{
    StandardMenus menus;
    menus.file = addMenu(bar, Vx5MainMenuItems::fileMenu(), controller);
    QMenu *edit = addMenu(bar, Vx5MainMenuItems::editMenu(), controller);
    Vx5MainMenu::installFindMenu(bar);
    addRows(edit, Vx5MainMenuItems::editMenuAfterFind(), controller);
    addMenu(bar, Vx5MainMenuItems::viewMenu(), controller);
    addMenu(bar, Vx5MainMenuItems::formatMenu(), controller);
    menus.window = addMenu(bar, Vx5MainMenuItems::windowMenu(), controller);
    menus.help = addMenu(bar, Vx5MainMenuItems::helpMenu(), controller);
    return menus;
}

} // namespace

namespace Vx5MainMenu {

void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *controller)
{
    QMenuBar *bar = window->menuBar();
    const StandardMenus menus = addStandardMenus(bar, controller);
    installRecentItems(menus.file);
    installWindowsItems(menus.window, window);
    installHelpItems(menus.help);
    Vx5PluginManager::sharedPluginManager()->setupPluginsMenu(menus.help);
    Vx5ScriptMenus::updateMacroMenu(bar);
    installColoringItems(bar, controller);
    Vx5MenuShortcuts::installInMenuBar(bar);
    installBrowseItems(bar, controller); // their shortcuts are the browser rows' own
    Vx5MenuKeyEquivalents::install();
}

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

bool validateItem(QAction *item, Vx6WindowController *controller)
{
    const QByteArray selector = Vx5CommandForwarding::selectorOf(item);
    const bool enabled = Vx5CommandForwarding(controller).validate(selector, item);
    item->setEnabled(enabled);
    return enabled;
}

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
