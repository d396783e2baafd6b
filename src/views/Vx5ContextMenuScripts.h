// The text views' context menus end with the user's scripts. The scripting floor installs what
// adds them; until it has, nothing is added.
#pragma once

#include <functional>

class QMenu;

namespace Vx5ContextMenuScripts {

using Adder = std::function<void(QMenu *menu)>;
void setAdder(Adder adder);
void addTo(QMenu *menu);

} // namespace Vx5ContextMenuScripts
