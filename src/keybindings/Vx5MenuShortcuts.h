// The menu part of key-binding sets: read from the tagged items of a menu bar, and written
// into them when a set is applied. Items with tag 0 keep their shortcuts whatever set applies.
#pragma once

#include "views/KeyStroke.h"

#include <QString>

class QMenuBar;

namespace Vx5MenuShortcuts {

// Keyset -> tag of every tagged item's shortcuts; two items with one shortcut log
// "Duplicate Key!!!!" and the later one wins.
views::KeyBindingDictionary menuPartOf(QMenuBar *menuBar);
// Takes the shortcuts of every tagged item, then gives each item the first stroke of every
// keyset the set binds to its tag.
void assignKeybind(QMenuBar *menuBar, const views::KeyBindingDictionary &set);
// The title of the first item with the tag, depth first; empty when none has it.
QString titleForMenuTag(QMenuBar *menuBar, int tag);

// A new window's menu bar: the first one gives the built-in set its menu part; with a user
// set current, the bar takes that set's shortcuts. Later set changes reach every window.
void installInMenuBar(QMenuBar *menuBar);

} // namespace Vx5MenuShortcuts
