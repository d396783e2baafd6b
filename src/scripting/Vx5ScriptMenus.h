// The user's scripts in the Macro menu and in the text views' context menus. The lists live in
// the support folder ("MacroMenu.plist", "ContextMenu.plist"), the scripts in its "scripts"
// folder; each entry is [title, key, modifier mask, script name or a group's entries]. A chosen
// item is traced back to its entry in the list as it is on disk when it runs.
#pragma once

#include "names/Vx5MenuTags.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariantList>

class QAction;
class QMenu;
class QMenuBar;

namespace Vx5ScriptMenus {

QString scriptsFolderPath();
// The shortcut of an entry's key and modifier mask (an upper-case key adds Shift).
QKeySequence shortcutOf(const QString &key, unsigned mask);
QString listPath(bool context);
// Reads a list; a missing or unreadable file is an empty list.
QVariantList readList(bool context);

// At launch: the factory lists where the user has none, the factory scripts where the user's
// are missing or older. A "scripts" that is a file is moved aside, never removed.
void initScriptMenus();

// The Macro menu of a window's menu bar, made or rebuilt from the list.
void updateMacroMenu(QMenuBar *menuBar);
// Every open window's Macro menu.
void updateMacroMenus();
// A context menu's script items after the view's own (earlier script items replaced).
void addContextScripts(QMenu *menu);
// Every text view's context menu ends with the scripts of "ContextMenu.plist", read afresh.
void installContextMenuScripts();
// One item per entry (groups as submenus), each tagged kScriptItemTag.
void addScripts(const QVariantList &list, QMenu *menu, bool context);

// The entry at that index path of the list on disk; its script runs. False (logged) when the
// path leaves the list or ends on a group or a separator.
bool runEntry(const QList<int> &indexPath, bool context);
// A chosen script item: its position among the script items of its menu and the menus above.
QList<int> indexPathOf(QAction *item);

// The file of a script name inside "scripts"; empty (logged) for an absolute path or one with
// a ".." component.
QString scriptPathFor(const QString &name);

} // namespace Vx5ScriptMenus
