/*
 * Builds the script entries of the macro menu and the context menu from two property lists in the
 * support folder, and runs the chosen one. Each menu item carries its path of positions in the
 * list and which list it is from, not the script itself. A choice reads the list again, follows
 * the path to the entry and gives its file to the script runner. initScriptMenus puts the lists
 * and factory scripts in place, so it has to come before the menus are built for them to show the
 * factory entries.
 */
#include "scripting/Vx5ScriptMenus.h"

#include "fileio/UpdateDirectoryContents.h"
#include "platform/Localization.h"
#include "platform/PropertyList.h"
#include "platform/Vx5SupportFolder.h"
#include "scripting/Vx5ScriptRunner.h"
#include "scripting/Vx5ScriptWindow.h"
#include "views/Vx5ContextMenuScripts.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace Vx5ScriptMenus {

namespace {
// Set on each item by addScriptsAt and read back when it is chosen. The two belong together: a
// path is meaningful only with the list it was counted in.
const char kIndexProperty[] = "vxScriptIndex";
const char kContextProperty[] = "vxScriptContext";

// The prefix ":/" names the files built into the program as Qt resources.
QString factoryPath(const QString &name)
{
    return QStringLiteral(":/") + name;
}

// A support-folder file where a folder belongs goes aside under a free name.
void moveAside(const QString &path)
{
    // Tries "scripts.moved", then "scripts.moved1", "scripts.moved2" and so on until a name is
    // free. The rename is attempted once; a failure is logged and not repeated, as the next name
    // would most likely fail too.
    for (int suffix = 0;; ++suffix) {
        const QString aside =
            path + QStringLiteral(".moved") + (suffix ? QString::number(suffix) : QString());
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(path, aside))
            qWarning("%s is not a folder; moved aside to %s", qPrintable(path), qPrintable(aside));
        else
            qWarning("%s is not a folder and could not be moved aside", qPrintable(path));
        return;
    }
}

void runChosenItem(QAction *item);

// A user's copy that a newer factory script is about to replace goes to the Trash first, so
// edits made to it are never lost. Answers the relative paths of the copies trashed.
QStringList trashOlderCopies(const QString &factoryFolder, const QString &userFolder)
{
    QStringList trashed;
    // Walks the factory folder and not the user's, so scripts the user added under other names are
    // not looked at.
    QDirIterator it(factoryFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(factoryFolder).relativeFilePath(it.filePath());
        const QFileInfo user(QDir(userFolder).filePath(relative));
        // Strictly newer: a copy of the same date stays, as does one the user saved after the
        // factory script's date.
        if (!user.isFile() || !(it.fileInfo().lastModified() > user.lastModified()))
            continue;
        // Only copies that really reached the Trash are listed, because the caller reports those
        // as updated.
        if (QFile::moveToTrash(user.filePath()))
            trashed.append(relative);
        else
            qWarning("%s could not be moved to the Trash before its update",
                     qPrintable(user.filePath()));
    }
    return trashed;
}

QMenu *macroMenuOf(QMenuBar *menuBar)
{
    for (QAction *top : menuBar->actions()) {
        // The menu is known by its tag and not by its title, which is translated.
        if (top->data().toInt() == menutag::macro::menu && top->menu())
            return top->menu();
    }
    QMenu *menu = new QMenu(platform::localized("&Macro"), menuBar);
    menu->menuAction()->setData(menutag::macro::menu);
    // Before the Window menu, as the application's own menus end with Window and Help.
    const QList<QAction *> tops = menuBar->actions();
    // The new menu is not yet in the bar when this is counted. With six menus it goes before index
    // 4, the second to last; with fewer than two, before is null and insertMenu adds it at the
    // end.
    QAction *before = tops.size() >= 2 ? tops.at(tops.size() - 2) : nullptr;
    menuBar->insertMenu(before, menu);
    return menu;
}
void runChosenItem(QAction *item)
{
    runEntry(indexPathOf(item), item->property(kContextProperty).toBool());
}
} // namespace

// Turns a stored key and modifier mask into a shortcut. "k" with 0x100000 gives Ctrl+K, "K" with
// the same mask Ctrl+Shift+K, and 0x180000 adds Alt because it holds two of the bits. Other bits
// are ignored, and an empty key means no shortcut.
QKeySequence shortcutOf(const QString &key, unsigned mask)
{
    if (key.isEmpty())
        return {};
    int keys = 0;
    if (mask & 0x100000)
        keys |= Qt::CTRL;
    if (mask & 0x80000)
        keys |= Qt::ALT;
    if (mask & 0x40000)
        keys |= Qt::META;
    const QChar c = key.at(0);
    if (c.isUpper())
        keys |= Qt::SHIFT; // an upper-case key implies Shift
    // The letter is raised to upper case to name the key, so "k" and "K" differ by the Shift added
    // above and not by the key.
    return QKeySequence(keys | QKeySequence(QString(c.toUpper()))[0].key());
}

QString scriptsFolderPath()
{
    return Vx5SupportFolder::pathFor(QStringLiteral("scripts"));
}

QString listPath(bool context)
{
    return Vx5SupportFolder::pathFor(context ? QStringLiteral("ContextMenu.plist")
                                             : QStringLiteral("MacroMenu.plist"));
}

QVariantList readList(bool context)
{
    const platform::PropertyListReadResult read =
        platform::PropertyList::readFile(listPath(context));
    // A list that cannot be read counts as empty: the menu then shows no scripts, and a choice
    // from it is reported by runEntry.
    return read ? read.value->toList() : QVariantList();
}

void initScriptMenus()
{
    for (const bool context : {false, true}) {
        // Copied only when missing, so a list the user has changed is never overwritten.
        const QString path = listPath(context);
        // A copy of a resource is read-only; the script window writes the list.
        if (!QFileInfo::exists(path) && QFile::copy(factoryPath(QFileInfo(path).fileName()), path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString scripts = scriptsFolderPath();
    const QFileInfo info(scripts);
    if (info.exists() && !info.isDir())
        moveAside(scripts);
    // Creates missing parent folders as well and does nothing when the folder is there. It has to
    // follow the moving aside, as a file of that name would block it.
    QDir().mkpath(scripts);
    // Has to run before the update: once the factory script is copied over, the user's edits would
    // be gone.
    const QStringList trashed = trashOlderCopies(factoryPath(QStringLiteral("scripts")), scripts);
    UpdateDirectoryContents(factoryPath(QStringLiteral("scripts")), scripts);
    // The update took the trashed copies for missing ones; they were updated all the same.
    for (const QString &relative : trashed) {
        // Reported only if the file is back in place after the update.
        if (QFileInfo(QDir(scripts).filePath(relative)).isFile())
            qInfo("%s is updated...", qPrintable(relative));
    }
}

QString scriptPathFor(const QString &name)
{
    // Compared part by part, so "tools/../../x" is refused while "tools/a..b" is a normal name.
    if (name.isEmpty() || QDir::isAbsolutePath(name) ||
        name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        qWarning("The script entry \"%s\" leaves the scripts folder; not run", qPrintable(name));
        return {};
    }
    return QDir(scriptsFolderPath()).filePath(name);
}

namespace {
// Adds one level of the list. An entry holds the title, the shortcut key, its modifier mask and
// then either a script name or a nested list, which becomes a submenu. The parameter above is the
// path of the entry this level belongs to, empty at the top.
void addScriptsAt(const QVariantList &list, QMenu *menu, bool context, const QVariantList &above)
{
    int index = 0;
    for (const QVariant &each : list) {
        const QVariantList entry = each.toList();
        const QString title = entry.value(0).toString();
        // A single & in a menu text marks a mnemonic, so it is doubled: "R&D" would otherwise lose
        // its &.
        QAction *item =
            title.isEmpty()
                ? menu->addSeparator()
                : menu->addAction(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Separators are tagged too, so addContextScripts removes them along with the scripts.
        item->setData(menutag::macro::scriptItem);
        // The position counts each entry, separators included, so it equals the index in the
        // stored list. The second entry of a submenu at position 3 gets the path 3, 1.
        const QVariantList path = QVariantList(above) << index++;
        item->setProperty(kIndexProperty, path);
        item->setProperty(kContextProperty, context);
        const QVariant script = entry.value(3);
        if (script.typeId() == QMetaType::QVariantList) {
            QMenu *submenu = new QMenu(title, menu);
            addScriptsAt(script.toList(), submenu, context, path);
            item->setMenu(submenu);
            continue;
        }
        if (title.isEmpty())
            continue;
        // The context menu has no shortcuts.
        if (!context)
            item->setShortcut(shortcutOf(entry.value(1).toString(), entry.value(2).toUInt()));
        // The item is also the context of the connection, so the closure cannot run after the item
        // is gone.
        QObject::connect(item, &QAction::triggered, item, [item] { runChosenItem(item); });
    }
}
} // namespace

void addScripts(const QVariantList &list, QMenu *menu, bool context)
{
    addScriptsAt(list, menu, context, {});
}

void updateMacroMenu(QMenuBar *menuBar)
{
    QMenu *menu = macroMenuOf(menuBar);
    // Emptied and rebuilt as a whole, with the script window's item added last, so this menu
    // should hold nothing put there by others.
    menu->clear();
    addScripts(readList(false), menu, false);
    menu->addSeparator();
    QAction *show = menu->addAction(platform::localized("Show Script Window"));
    show->setData(menutag::macro::showScriptWindow);
    QObject::connect(show, &QAction::triggered, show, &Vx5ScriptWindow::showScriptWindow);
}

void updateMacroMenus()
{
    // Each window has a menu bar of its own, so a change to the list has to be carried to all of
    // them.
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        updateMacroMenu(window->menuBar());
}

void addContextScripts(QMenu *menu)
{
    // actions() gives a copy of the list, so items can be removed while it is walked. Old script
    // items go first so that a menu shown again does not collect them twice.
    for (QAction *item : menu->actions()) {
        if (item->data().toInt() == menutag::macro::scriptItem) {
            menu->removeAction(item);
            item->deleteLater();
        }
    }
    addScripts(readList(true), menu, true);
}

void installContextMenuScripts()
{
    Vx5ContextMenuScripts::setAdder([](QMenu *menu) {
        const QVariantList list = readList(true);
        // Tested before the separator is added, so an empty list does not leave a line at the end
        // of the menu.
        if (list.isEmpty())
            return;
        if (!menu->isEmpty())
            menu->addSeparator();
        addContextScripts(menu);
    });
}

QList<int> indexPathOf(QAction *item)
{
    QList<int> path;
    // An item without the property gives an empty path, for which runEntry runs nothing.
    for (const QVariant &index : item->property(kIndexProperty).toList())
        path.append(index.toInt());
    return path;
}

bool runEntry(const QList<int> &indexPath, bool context)
{
    QVariantList list = readList(context);
    QVariant entry;
    // Goes down one level per index. For the path 3, 1 the entry is first the fourth of the top
    // list, whose nested list becomes the current one, and then the second of that.
    for (qsizetype depth = 0; depth < indexPath.size(); ++depth) {
        const int index = indexPath.at(depth);
        // The list is read anew at each choice and may have become shorter since the menu was
        // built, so each index is checked against what is there now.
        if (index < 0 || index >= list.size()) {
            qWarning("The chosen script is no longer in %s; nothing run",
                     qPrintable(listPath(context)));
            return false;
        }
        entry = list.at(index);
        if (depth + 1 < indexPath.size())
            list = entry.toList().value(3).toList();
    }
    const QVariant script = entry.toList().value(3);
    // Catches a submenu, whose fourth value is a list, a separator without a script, and the empty
    // path, which leaves entry unset.
    if (script.typeId() != QMetaType::QString || script.toString().isEmpty()) {
        qWarning("The chosen entry of %s names no script; nothing run",
                 qPrintable(listPath(context)));
        return false;
    }
    const QString path = scriptPathFor(script.toString());
    if (path.isEmpty())
        return false;
    Vx5ScriptRunner::runScript(path);
    // True means the script was handed to the runner; it does not tell how the script ended.
    return true;
}

} // namespace Vx5ScriptMenus
