// What the file drawer does with its files: a double-click enters a folder or opens the
// selection (in tabs when the drawer's preference says so), the context menu opens here, in a
// new window or with the default application and asks the file manager to show a file, and a
// dropped folder becomes the root.
#include "windows/Vx6FileDrawerView.h"

#include "document/Vx5Document.h"
#include "find/FileMatching.h"
#include "host/EditorServices.h"
#include "platform/FileManagerLink.h"
#include "platform/Localization.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "windows/FDDataSource.h"
#include "windows/FDFileSystemItem.h"
#include "windows/FDOutlineView.h"
#include "windows/Vx6WindowController.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

using platform::localized;

namespace {
// One line of the context menu: name becomes the action's object name, title is localized when the
// menu is made, and action is the method to call. A row with a null name stands for a separator.
struct MenuRow
{
    const char *name;
    const char *title;
    void (Vx6FileDrawerView::*action)();
};

const MenuRow kMenuRows[] = {
    {"openWithTab", "Open in Tab", &Vx6FileDrawerView::openWithTab},
    {"openWithWindow", "Open in New Window", &Vx6FileDrawerView::openWithWindow},
    {"openWithFinder", "Open with Default Application", &Vx6FileDrawerView::openWithFinder},
    {nullptr, nullptr, nullptr},
    {"showInFinder", "Show in File Manager", &Vx6FileDrawerView::showInFinder},
    {"showFinderInfo", "Show Information", &Vx6FileDrawerView::showFinderInfo},
};

// Resolves symbolic links through the canonical path. That path is empty when the file does not
// exist, and then the path given is used instead.
QString openablePath(const QString &path)
{
    return Vx5Document::cleanedUpPath(
        QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath());
}
} // namespace

// The current item counts only if it is also selected, because a view can keep a current index
// after the selection is cleared. An empty result means nothing to act on, and the menu actions
// test for it.
QString Vx6FileDrawerView::selectedPath() const
{
    const QModelIndex current = m_outlineView->currentIndex();
    if (!current.isValid() || !m_outlineView->selectionModel()->isSelected(current))
        return QString();
    FDFileSystemItem *item = m_dataSource->itemForIndex(current);
    return item ? openablePath(item->fullPath()) : QString();
}

// Orders the selection by the top edge of each row on screen. Row numbers would not do, as they
// count within one parent and cannot compare items of different folders.
QStringList Vx6FileDrawerView::selectedPathsInRowOrder() const
{
    QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return m_outlineView->visualRect(a).top() < m_outlineView->visualRect(b).top();
    });
    QStringList paths;
    for (const QModelIndex &row : rows) {
        if (FDFileSystemItem *item = m_dataSource->itemForIndex(row))
            paths.append(openablePath(item->fullPath()));
    }
    return paths;
}

void Vx6FileDrawerView::doubleClicked(const QModelIndex &index)
{
    FDFileSystemItem *item = index.isValid() ? m_dataSource->itemForIndex(index) : nullptr;
    if (!item)
        return;
    // Taken as a copy before setRootDirectory replaces the root item; the clicked item must not be
    // used after that call.
    const QString path = openablePath(item->fullPath());
    if (FDFileSystemItem::isListableFolder(path)) {
        setRootDirectory(path);
        return;
    }
    // A double-click on a file opens the whole selection, top to bottom; the clicked file alone is
    // the fallback when nothing is selected.
    QStringList paths = selectedPathsInRowOrder();
    if (paths.isEmpty())
        paths.append(path);
    // With the drawer's choice of tabs each file goes to the front window; without it, the
    // usual open road decides. The tab preference itself is left alone.
    EditorServices &services = editorServices();
    if (platform::UserDefaults::standard().boolForKey(openWithTabKey)) {
        for (const QString &file : paths)
            services.applicationOpenFile(file, true);
    } else {
        services.applicationOpenFiles(paths);
    }
}

QMenu *Vx6FileDrawerView::makeContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("fileDrawerMenu"));
    for (const MenuRow &row : kMenuRows) {
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(localized(row.title));
        action->setObjectName(QString::fromLatin1(row.name));
        connect(action, &QAction::triggered, this, row.action);
    }
    return menu;
}

// Enables or disables all entries together, depending on whether selectedPath finds an item.
void Vx6FileDrawerView::validateContextMenu(QMenu *menu) const
{
    const bool hasItem = !selectedPath().isEmpty();
    for (QAction *action : menu->actions())
        action->setEnabled(hasItem);
}

void Vx6FileDrawerView::openWithTab()
{
    const QString path = selectedPath();
    if (!path.isEmpty())
        Vx5Document::openDocumentWithPath(path, activeWindowController());
}

void Vx6FileDrawerView::openWithWindow()
{
    const QString path = selectedPath();
    // The new window is asked for only once there is a path, so an empty selection does not leave
    // an empty window behind.
    if (!path.isEmpty())
        Vx5Document::openDocumentWithPath(path, newWindowController());
}

void Vx6FileDrawerView::openWithFinder()
{
    const QString path = selectedPath();
    if (!path.isEmpty())
        platform::SafeOpener::openFile(path, window());
}

void Vx6FileDrawerView::showInFinder()
{
    const QString path = selectedPath();
    if (!path.isEmpty())
        platform::FileManagerLink::showItems({path}, window());
}

void Vx6FileDrawerView::showFinderInfo()
{
    const QString path = selectedPath();
    if (!path.isEmpty())
        platform::FileManagerLink::showItemProperties({path}, window());
}

// Acts on the first dropped path that exists and ignores those after it. The result is false when
// none of them exists, which includes an empty list.
bool Vx6FileDrawerView::acceptDroppedFiles(const QStringList &paths)
{
    for (const QString &dropped : paths) {
        const QString path = openablePath(dropped);
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        if (info.isDir() && isSearchableDirectory(path)) {
            setRootDirectory(path);
            return true;
        }
        // A dropped file makes its folder the root and is then opened: "/a/b.txt" sets "/a" and
        // opens b.txt in the active window.
        setRootDirectory(info.absolutePath());
        editorServices().openFileInWindow(path, activeWindowController());
        return true;
    }
    return false;
}
