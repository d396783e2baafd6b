// The Open Recent menus: two lists (files and remote URLs) kept in the user defaults and shown
// in the Open Recent submenu of every window's File menu.
#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5KeyState.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMenu>

using platform::defaults;
using platform::localized;

namespace {
// The anchors are menu items that stay in place; each list is inserted right after its own anchor.
constexpr int kLocalAnchorTag = 100;
constexpr int kRemoteAnchorTag = 200;
const char *const kRepresentedURL = "representedURL";

// An action without data also reads as 0, the tag of a recent item. Every fixed item in these
// menus that is not a separator therefore needs a tag other than 0, or clearRecentMenu() removes
// it.
int recentItemTag(const QAction *action)
{
    return action->data().toInt();
}

// With the anchor at index 2 the result is 3; without the anchor it is the end of the menu.
int indexAfterTag(const QMenu *menu, int tag)
{
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (recentItemTag(actions.at(i)) == tag)
            return int(i) + 1;
    }
    return int(actions.size());
}

QIcon smallIcon(const QIcon &icon)
{
    return QIcon(icon.pixmap(16, 16));
}

void insertItem(QMenu *menu, int index, const QString &title, const QUrl &url, const QIcon &icon)
{
    // The menu owns the item, so items left in a menu are deleted with it.
    auto *item = new QAction(title, menu);
    item->setData(0);
    // The URL travels as a property because the data slot holds the tag that clearRecentMenu()
    // looks for.
    item->setProperty(kRepresentedURL, url);
    item->setIcon(icon);
    QObject::connect(item, &QAction::triggered, item, [item] {
        Vx5DocumentController::sharedDocumentController()->recentItemSelected(item);
    });
    const QList<QAction *> actions = menu->actions();
    // An index at the end of the list gives a null action, and insertAction() then appends.
    menu->insertAction(actions.value(index, nullptr), item);
}
} // namespace

// Loading comes first, because updateRecentMenu() may store the local list again after dropping
// missing files.
void Vx5DocumentController::initRecentMenu()
{
    m_recentLocalUrls.load(defaults());
    m_recentRemoteUrls.load(defaults());
    updateRecentMenu();
}

void Vx5DocumentController::storeRecentLists()
{
    m_recentLocalUrls.store(defaults());
    m_recentRemoteUrls.store(defaults());
}

void Vx5DocumentController::noteNewRecentDocumentURL(const QUrl &url)
{
    // The flag is off while applicationOpenFile() opens a file for an external editor or the
    // relay, which keeps such files out of both lists.
    if (!m_noteRecentFlag || !url.isValid())
        return;
    Vx5RecentList &list = url.isLocalFile() ? m_recentLocalUrls : m_recentRemoteUrls;
    list.note(url, defaults());
    list.store(defaults());
    updateRecentMenu();
}

void Vx5DocumentController::clearRecentDocuments(QAction *)
{
    m_recentLocalUrls.clear();
    m_recentRemoteUrls.clear();
    storeRecentLists();
    updateRecentMenu();
}

void Vx5DocumentController::removeRecentDocumentOfLocalUrl(const QUrl &url)
{
    m_recentLocalUrls.remove(url);
    m_recentLocalUrls.store(defaults());
    updateRecentMenu();
}

// Leaves the menus alone; a caller that wants them to match has to rebuild them.
void Vx5DocumentController::validateRecentLocalUrls()
{
    if (m_recentLocalUrls.removeMissingFiles())
        m_recentLocalUrls.store(defaults());
}

void Vx5DocumentController::registerRecentMenu(QMenu *menu)
{
    // Null entries go first, so the list does not gather them as windows come and go.
    m_recentMenus.removeAll(nullptr);
    m_recentMenus.append(menu);
    rebuildRecentMenu(menu);
}

// Takes out the recent items and leaves the anchors, other tagged items and separators, so that
// rebuildRecentMenu() finds its places again.
void Vx5DocumentController::clearRecentMenu()
{
    m_recentMenus.removeAll(nullptr);
    for (QMenu *menu : std::as_const(m_recentMenus)) {
        // actions() returns a list of its own, so removing from the menu does not disturb the
        // loop.
        for (QAction *action : menu->actions()) {
            if (recentItemTag(action) == 0 && !action->isSeparator()) {
                menu->removeAction(action);
                action->deleteLater(); // it may be the item being chosen right now
            }
        }
    }
}

// The order matters: old items go first because rebuilding only inserts, and missing files are
// dropped before the rebuild so that they get no new item.
void Vx5DocumentController::updateRecentMenu()
{
    clearRecentMenu();
    validateRecentLocalUrls();
    for (QMenu *menu : std::as_const(m_recentMenus))
        rebuildRecentMenu(menu);
}

namespace {
// The provider makes a fresh icon, read from the style's files, for every file: one icon of
// each kind (a folder, a link, a suffix) serves every window's menu.
QIcon recentItemIcon(const QFileIconProvider &icons, const QFileInfo &file)
{
    static QHash<QString, QIcon> byKind;
    // Files a.TXT and b.txt share the kind "txt", a folder is "/" and a link to a folder "@/". The
    // first file of a kind settles the icon for the rest of the run.
    const QString kind = (file.isSymLink() ? QStringLiteral("@") : QString()) +
                         (file.isDir() ? QStringLiteral("/") : file.suffix().toLower());
    auto known = byKind.constFind(kind);
    if (known == byKind.constEnd())
        known = byKind.insert(kind, smallIcon(icons.icon(file)));
    return *known;
}
} // namespace

// Only adds items: a menu that still holds recent ones would show them twice, so it must be new or
// cleared first.
void Vx5DocumentController::rebuildRecentMenu(QMenu *menu)
{
    const QList<QUrl> &local = m_recentLocalUrls.urls();
    // The titles are read by the same index as the URLs, so both lists must keep one order and
    // length.
    const QStringList titles = makeTitleArrayFromURLS(local);
    const QFileIconProvider icons;
    const int localIndex = indexAfterTag(menu, kLocalAnchorTag);
    // Inserting the oldest first at one place leaves the most recent on top.
    for (qsizetype i = local.size() - 1; i >= 0; --i) {
        insertItem(menu, localIndex, titles.at(i), local.at(i),
                   recentItemIcon(icons, QFileInfo(local.at(i).toLocalFile())));
    }
    const QList<QUrl> &remote = m_recentRemoteUrls.urls();
    // Looked up after the local items are in, since they can move the anchor: if it stood at index
    // 3 below the local anchor, two local items push it to 5, and the remote items go in at 6.
    const int remoteIndex = indexAfterTag(menu, kRemoteAnchorTag);
    const QIcon remoteIcon = smallIcon(icons.icon(QFileIconProvider::Network));
    for (qsizetype i = remote.size() - 1; i >= 0; --i)
        insertItem(menu, remoteIndex, remote.at(i).toString(QUrl::FullyEncoded), remote.at(i),
                   remoteIcon);
}

// Runs from the item's own triggered signal, while updateRecentMenu() may take that same item out
// of its menu.
void Vx5DocumentController::recentItemSelected(QAction *sender)
{
    if (!sender)
        return;
    const QUrl url = sender->property(kRepresentedURL).toUrl();
    if (!url.isValid())
        return;
    if (CheckOptionKey()) {
        // Alt held: the item goes, nothing opens.
        Vx5RecentList &list = url.isLocalFile() ? m_recentLocalUrls : m_recentRemoteUrls;
        list.remove(url);
        list.store(defaults());
        updateRecentMenu();
        return;
    }
    if (url.isLocalFile())
        openRecentLocalItem(url);
    else
        openRecentRemoteItem(url);
}

// The result of a local open is known on return, so the item can be dropped here without a
// callback.
void Vx5DocumentController::openRecentLocalItem(const QUrl &url)
{
    // The open road reports the failure itself.
    if (!openFile(url.toLocalFile(), windowControllerForOpening()))
        removeRecentDocumentOfLocalUrl(url);
}

void Vx5DocumentController::openRecentRemoteItem(const QUrl &url)
{
    const QString urlString = url.toString(QUrl::FullyEncoded);
    // The callback may run after this method has returned, so it holds its own copies of the URL
    // and its text. Only a failed result removes the item; any other leaves the list as it was.
    openURL(urlString, nullptr, [this, url, urlString](Vx5Document *, RemoteOpenResult result) {
        if (result != RemoteOpenResult::Failed)
            return;
        // The list is saved and the menus rebuilt before the modal alert, so the entry is already
        // gone while the alert is up.
        m_recentRemoteUrls.remove(url);
        m_recentRemoteUrls.store(defaults());
        updateRecentMenu();
        platform::AlertSpec spec;
        spec.title = localized("Open File Failed");
        spec.message =
            localized("Couldn\u2019t open '%@'.").replace(QStringLiteral("%@"), urlString);
        spec.buttons = {localized("OK")};
        platform::Alert::runModal(spec);
    });
}
