/*
 * Builds the drawer's controls and manages its root folder. Choosing a place, going up, reloading,
 * sorting and closing the filter panel lead to setRootDirectory, which replaces the root item and
 * lists the folder on a worker thread. The result comes back through the event loop, where a
 * generation number rejects the listing of an earlier root, and finishListing restores the
 * controls and emits rootListed. The data source gets a plain pointer to the root item this view
 * owns, so it is detached before that item is replaced. The sort type and the last folder are kept
 * in the user defaults.
 */
#include "windows/Vx6FileDrawerView.h"

#include "find/FileMatching.h"
#include "platform/Localization.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "windows/FDDataSource.h"
#include "windows/FDFileSystemItem.h"
#include "windows/FDFilterPanel.h"
#include "windows/FDOutlineView.h"
#include "windows/FDPlacesHistory.h"
#include "windows/Vx6FileDrawer.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using platform::localized;

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1; // 0 a folder, 1 the folder dialog
// Has the same number as kPathRole without a clash, since this one is used on the sort pop-up and
// the other on the root pop-up.
constexpr int kTagRole = Qt::UserRole;

QString folderTitle(const QString &path)
{
    // "/usr/lib" gives "lib"; "/" has no file name and is shown as the path itself.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QIcon folderIcon()
{
    static const auto *provider = new QFileIconProvider; // lives to the end of the process
    return provider->icon(QFileIconProvider::Folder);
}
} // namespace

Vx6FileDrawerView::Vx6FileDrawerView(Vx6FileDrawer *drawer) : QWidget(drawer), m_drawer(drawer)
{
    setObjectName(QStringLiteral("fileDrawerView"));
    m_dataSource = new FDDataSource(this);
    m_dataSource->setParent(this);
    buildControls();
    const auto &defaults = platform::UserDefaults::standard();
    m_sortType = int(defaults.integerForKey(sortTypeKey));
    selectSortPopupButton(m_sortType);
    // The sort type has to be set before this call, which hands it to the new root item and to the
    // listing.
    setRootDirectory(defaults.stringForKey(lastPathKey));
}

Vx6FileDrawerView::~Vx6FileDrawerView()
{
    // The worker shares ownership of the flag, so it can still read it after the view is gone.
    if (m_cancelListing)
        *m_cancelListing = true;
}

void Vx6FileDrawerView::buildControls()
{
    m_rootPopUp = new QComboBox(this);
    m_rootPopUp->setObjectName(QStringLiteral("rootPopUpButton"));
    m_sortPopUp = new QComboBox(this);
    m_sortPopUp->setObjectName(QStringLiteral("sortPopUpButton"));
    const std::pair<const char *, int> sorts[] = {
        {"Name", 1}, {"Date Modified", 2}, {"Size", 3}, {"Kind", 4}};
    for (const auto &[title, tag] : sorts)
        m_sortPopUp->addItem(localized(title), tag);
    m_sortPopUp->insertSeparator(m_sortPopUp->count());
    // Tag 0 lies outside the sort tags 1 to 4, which is how sortPopupSelected tells this command
    // from a sort order.
    m_sortPopUp->addItem(localized("Filter..."), 0);
    m_toUpperButton = new QToolButton(this);
    m_toUpperButton->setObjectName(QStringLiteral("toUpperButton"));
    m_toUpperButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_toUpperButton->setToolTip(localized("Enclosing Folder"));
    m_reloadButton = new QToolButton(this);
    m_reloadButton->setObjectName(QStringLiteral("reloadButton"));
    m_reloadButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_reloadButton->setToolTip(localized("Reload"));
    m_loadingIndicator = new QProgressBar(this);
    m_loadingIndicator->setObjectName(QStringLiteral("loadingIndicator"));
    m_loadingIndicator->setRange(0, 0); // spins while the root lists
    m_loadingIndicator->setTextVisible(false);
    m_loadingIndicator->setMaximumWidth(40);
    m_loadingIndicator->hide();
    m_outlineView = new FDOutlineView(this);
    m_outlineView->setModel(m_dataSource);

    auto *top = new QHBoxLayout;
    top->addWidget(m_rootPopUp, 1);
    top->addWidget(m_toUpperButton);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_sortPopUp, 1);
    bottom->addWidget(m_reloadButton);
    bottom->addWidget(m_loadingIndicator);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_outlineView, 1);
    layout->addLayout(bottom);

    // activated is emitted when the user chooses an entry, not on setCurrentIndex, so the code can
    // set the current entry without starting a new listing.
    connect(m_rootPopUp, &QComboBox::activated, this, &Vx6FileDrawerView::rootPopUpSelected);
    connect(m_sortPopUp, &QComboBox::activated, this, &Vx6FileDrawerView::sortPopupSelected);
    connect(m_toUpperButton, &QToolButton::clicked, this, &Vx6FileDrawerView::toUpperButtonClicked);
    connect(m_reloadButton, &QToolButton::clicked, this, &Vx6FileDrawerView::reloadButtonClicked);
}

QString Vx6FileDrawerView::rootPath() const
{
    return m_rootItem ? m_rootItem->fullPath() : QString();
}

// ---- the root --------------------------------------------------------------------------------

void Vx6FileDrawerView::setRootDirectory(const QString &folder)
{
    // Made absolute and cleaned first, so the pop-up, the defaults and the history get one plain
    // form: "/a/b/../" becomes "/a".
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_reloadButton->hide();
    m_loadingIndicator->show();
    m_listing = true;
    // Asks a listing still under way to stop early. Its result would be dropped in any case by the
    // generation check below.
    if (m_cancelListing)
        *m_cancelListing = true;
    // Each call takes a new number, and the finished handler keeps a copy. If folder A got 5 and B
    // is chosen before A is listed, B gets 6, and A's late result is dropped because 5 is not 6.
    const int generation = ++m_listingGeneration;
    // The data source must let go of the old root before the next line destroys it.
    m_dataSource->setRootItem(nullptr);
    m_rootItem = std::make_unique<FDFileSystemItem>(root, nullptr, m_sortType);
    m_dataSource->setRootItem(m_rootItem.get());
    rebuildRootPopUp(root);
    platform::UserDefaults::standard().setString(lastPathKey, root);
    FDPlacesHistory::registerPlacesHistory(root);
    // Such a root is finished within this call, so rootListed is emitted before setRootDirectory
    // returns. For other roots it comes later, from the event loop.
    if (!FDFileSystemItem::isListableFolder(root)) {
        m_rootItem->adoptListing({}); // an unreadable root lists nothing
        finishListing();
        return;
    }
    auto cancel = std::make_shared<std::atomic_bool>(false);
    m_cancelListing = cancel;
    // The sort type and filter are copied here, so the worker works on its own values and touches
    // no member of the view.
    const int sort = m_sortType;
    const FDListingFilter filter = FDListingFilter::fromDefaults();
    using Listing = std::vector<FDEntryInfo>;
    auto *watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcher<Listing>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_listingGeneration)
            return; // a newer root has taken over
        // Detached while the children are taken in and then set again, so the data source meets
        // the filled root as a new one.
        m_dataSource->setRootItem(nullptr);
        m_rootItem->adoptListing(watcher->future().takeResult());
        m_dataSource->setRootItem(m_rootItem.get());
        finishListing();
    });
    watcher->setFuture(QtConcurrent::run([root, sort, filter, cancel] {
        return FDFileSystemItem::listFolder(root, sort, filter, cancel.get());
    }));
}

void Vx6FileDrawerView::finishListing()
{
    // Reached only for the newest root, so the flag dropped here is not one that a later listing
    // still needs.
    m_cancelListing.reset();
    m_listing = false;
    m_loadingIndicator->hide();
    m_reloadButton->show();
    emit rootListed();
}

void Vx6FileDrawerView::openFileDrawerFor(const QString &folder)
{
    setRootDirectory(folder);
    openDrawer();
}

void Vx6FileDrawerView::toggleDrawer()
{
    if (m_drawer->state() == DrawerDock::Open)
        closeDrawer();
    else
        openDrawer();
}

void Vx6FileDrawerView::openDrawer()
{
    m_drawer->openWithContentSize(QSize(Vx6FileDrawer::contentWidth, 0));
}

void Vx6FileDrawerView::closeDrawer()
{
    m_drawer->closeDrawer();
}

// ---- the root pop-up -------------------------------------------------------------------------

void Vx6FileDrawerView::addFolderItem(const QString &path)
{
    m_rootPopUp->addItem(folderIcon(), folderTitle(path), path);
    m_rootPopUp->setItemData(m_rootPopUp->count() - 1, 0, kKindRole);
}

void Vx6FileDrawerView::rebuildRootPopUp(const QString &folder)
{
    // Clearing and filling move the current index; the blocker keeps these changes from being
    // signalled as if someone had made a choice.
    const QSignalBlocker blocker(m_rootPopUp);
    m_rootPopUp->clear();
    // Walks up to the top: "/usr/lib" adds "/usr/lib", "/usr" and "/". Item 0 is thus the root and
    // item 1 its parent, an order that toUpperButtonClicked relies on. The test for an unchanged
    // path ends the loop where a path has no further parent.
    for (QString path = folder;;) {
        addFolderItem(path);
        const QString up = QFileInfo(path).path();
        if (path == QLatin1String("/") || up == path || path.isEmpty())
            break;
        path = up;
    }
    m_rootPopUp->insertSeparator(m_rootPopUp->count());
    // This entry carries a path too, so rootPopUpSelected has to test the kind before the path.
    m_rootPopUp->addItem(localized("Open Directory Panel"), folder);
    m_rootPopUp->setItemData(m_rootPopUp->count() - 1, 1, kKindRole);
    const QStringList history = FDPlacesHistory::places();
    if (!history.isEmpty()) {
        m_rootPopUp->insertSeparator(m_rootPopUp->count());
        m_rootPopUp->addItem(localized("Recent Places"));
        // The heading is disabled so that it cannot be chosen like the places below it.
        if (auto *model = qobject_cast<QStandardItemModel *>(m_rootPopUp->model()))
            model->item(m_rootPopUp->count() - 1)->setEnabled(false);
        for (const QString &place : history) {
            if (m_rootPopUp->findText(folderTitle(place), Qt::MatchExactly) < 0)
                addFolderItem(place);
        }
    }
    m_rootPopUp->setCurrentIndex(0);
}

void Vx6FileDrawerView::rootPopUpSelected(int index)
{
    const QString path = m_rootPopUp->itemData(index, kPathRole).toString();
    if (m_rootPopUp->itemData(index, kKindRole).toInt() == 1)
        changeRootByDirectoryDialog();
    else if (!path.isEmpty())
        setRootDirectory(path);
}

void Vx6FileDrawerView::changeRootByDirectoryDialog()
{
    // Choosing the dialog entry made it current; the pop-up goes back to the root, which stays the
    // root if the dialog is cancelled.
    m_rootPopUp->setCurrentIndex(0);
    auto *dialog = new QFileDialog(window(), localized("Choose a folder"), rootPath());
    dialog->setObjectName(QStringLiteral("fileDrawerFolderPanel"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<Vx6FileDrawerView> self = this;
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &folder) {
        if (self && !folder.isEmpty())
            self->setRootDirectory(folder);
    });
    // Returns at once; the choice arrives through fileSelected, and the dialog deletes itself when
    // closed.
    dialog->open();
}

void Vx6FileDrawerView::toUpperButtonClicked()
{
    // "/" without recent places makes three entries: the folder, a separator and the dialog entry.
    // "/usr" makes at least four, as its parent is listed too.
    if (m_rootPopUp->count() <= 3)
        return;
    const QString parent = m_rootPopUp->itemData(1, kPathRole).toString();
    if (parent.isEmpty() || m_rootPopUp->itemData(1, kKindRole).toInt() != 0)
        platform::Sound::beep(); // the root is "/": item 1 is the separator
    else
        setRootDirectory(parent);
}

void Vx6FileDrawerView::reloadButtonClicked()
{
    setRootDirectory(rootPath());
}

// ---- sorting and the filter ------------------------------------------------------------------

void Vx6FileDrawerView::sortPopupSelected(int index)
{
    // A separator has no tag and also reads as 0.
    const int tag = m_sortPopUp->itemData(index, kTagRole).toInt();
    if (tag < 1 || tag > 4) {
        // Choosing the filter entry made it current, so the pop-up is put back on the sort order
        // in force before the panel opens.
        selectSortPopupButton(m_sortType);
        filterPanel()->open();
        return;
    }
    // Choosing the current order again reverses it, with the sign as direction: from 2, choosing 2
    // gives -2, and choosing 2 once more gives 2. Another tag starts positive, so 3 chosen at -2
    // gives 3.
    m_sortType = tag == m_sortType ? -tag : tag;
    selectSortPopupButton(m_sortType);
    setRootDirectory(rootPath());
    platform::UserDefaults::standard().setInteger(sortTypeKey, m_sortType);
}

// Marks the entry whose tag equals the absolute sort type with an arrow, up for negative and down
// for positive, and clears the icons of the other sort entries. A value that matches no tag leaves
// the current entry as it was.
void Vx6FileDrawerView::selectSortPopupButton(int sortType)
{
    for (int i = 0; i < m_sortPopUp->count(); ++i) {
        const int tag = m_sortPopUp->itemData(i, kTagRole).toInt();
        if (tag < 1 || tag > 4)
            continue;
        m_sortPopUp->setItemIcon(i, QIcon());
        if (tag == std::abs(sortType)) {
            m_sortPopUp->setCurrentIndex(i);
            m_sortPopUp->setItemIcon(i, style()->standardIcon(sortType < 0 ? QStyle::SP_ArrowUp
                                                                           : QStyle::SP_ArrowDown));
        }
    }
}

// Creates the panel on first use; with create false the result is null if there is none yet. The
// panel is given the addresses of this view's two extension lists, so these members must stay in
// place while it uses them.
FDFilterPanel *Vx6FileDrawerView::filterPanel(bool create)
{
    if (!m_filterPanel && create) {
        m_filterPanel = new FDFilterPanel(&m_targetExtensions, &m_excludeExtensions, window());
        connect(m_filterPanel, &FDFilterPanel::closeFilterPanel, this,
                &Vx6FileDrawerView::closeFilterPanel);
    }
    return m_filterPanel;
}

void Vx6FileDrawerView::closeFilterPanel()
{
    if (m_filterPanel && m_filterPanel->isVisible())
        m_filterPanel->hide();
    // The root is listed again because setRootDirectory reads the filter from the defaults each
    // time, which is how a changed filter takes effect.
    setRootDirectory(rootPath());
}
