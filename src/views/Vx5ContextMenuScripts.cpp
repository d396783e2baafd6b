/*
 * Keeps one replaceable callback that adds entries to a menu; while it is empty, the menu is left
 * as it is.
 */
#include "views/Vx5ContextMenuScripts.h"

namespace Vx5ContextMenuScripts {

namespace {
Adder &installedAdder()
{
    static Adder adder;
    return adder;
}
} // namespace

void setAdder(Adder adder)
{
    installedAdder() = std::move(adder);
}

void addTo(QMenu *menu)
{
    if (installedAdder())
        installedAdder()(menu);
}

} // namespace Vx5ContextMenuScripts
