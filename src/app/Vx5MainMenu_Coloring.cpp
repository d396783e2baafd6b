/*
 * Lists the syntax coloring sets in a window's Coloring submenu and rebuilds the list when the
 * coloring store signals a change. The submenu is found by its tag; without one, nothing is
 * installed or connected. Each set's item carries a tag made from its position and runs through
 * the main menu's performItem.
 */
#include "app/Vx5MainMenu_Coloring.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenu.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "names/Vx5MenuTags.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
namespace view = menutag::view;

// Recolor, Color While Typing and the separator stay; the sets follow them.
constexpr int fixedColoringItemCount = 3;

QMenu *coloringSubmenu(QMenuBar *menuBar)
{
    for (QAction *item : Vx5MainMenu::allItems(menuBar)) {
        if (item->menu() && item->data().toInt() == view::coloring)
            return item->menu();
    }
    return nullptr;
}

void rebuildColoringSetItems(QMenu *menu, Vx6WindowController *controller)
{
    // Clears from the end, so the fixed items must stay first: of 7 actions the last 4 go.
    while (menu->actions().size() > fixedColoringItemCount) {
        QAction *last = menu->actions().constLast();
        menu->removeAction(last);
        delete last;
    }
    const QStringList names = Vx5SyntaxColoringStore::sharedInstance().setNames();
    for (int i = 0; i < names.size(); ++i) {
        // The third name gets firstColoringSet + 2. Names that would pass lastColoringSet get no
        // item, which keeps the tags inside their range.
        const int tag = view::firstColoringSet + i;
        if (tag > view::lastColoringSet)
            break;
        QAction *item = menu->addAction(names.at(i));
        item->setData(tag);
        // Only makes a mark possible; which set is marked is not decided here.
        item->setCheckable(true);
        Vx5CommandForwarding::setSelector(item, "setSyntaxColoring");
        QPointer<Vx6WindowController> wc = controller;
        QObject::connect(item, &QAction::triggered, item,
                         [item, wc] { Vx5MainMenu::performItem(item, wc); });
    }
}
} // namespace

namespace Vx5MainMenu {

void installColoringItems(QMenuBar *menuBar, Vx6WindowController *controller)
{
    QMenu *menu = coloringSubmenu(menuBar);
    if (!menu)
        return;
    rebuildColoringSetItems(menu, controller);
    QPointer<Vx6WindowController> wc = controller;
    QObject::connect(&Vx5SyntaxColoringStore::sharedInstance(), &Vx5SyntaxColoringStore::changed,
                     menu, [menu, wc] { rebuildColoringSetItems(menu, wc); });
}

} // namespace Vx5MainMenu
