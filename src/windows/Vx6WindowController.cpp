/*
 * Runs one tabbed document window: it moves tabs between windows, closes them in sequence, and
 * keeps title, toolbar and document ownership in step with the tabs. User commands go to the tab
 * view, which reports back through the delegate methods; the work that follows a close or a
 * selection is done there. When the last tab has closed, the delegate closes the window, so the
 * roads that close tabs need not do it. Closing all tabs can span several turns of the event loop,
 * with its progress held in the closing item, state and timer.
 */
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "document/Vx5DocumentCallers.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowControllerToolbarParts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Shared by all controllers; a null point means the cascade starts afresh at the next window.
QPoint gCascadePoint;
constexpr int kCascadeStep = 22;

bool alwaysShowTabBar()
{
    return platform::UserDefaults::standard().boolForKey(settingskey::alwaysShowTabBar);
}
} // namespace

Vx6WindowController::Vx6WindowController()
{
    m_window = new Vx6TabbedWindow;
    setParent(m_window); // the window owns its controller
    m_window->setWindowController(this);
    tabView()->setDelegate(this);
    tabView()->setHideForSingleTab(!alwaysShowTabBar());
    connect(tabView(), &Vx6TabView::addTabButtonClicked, this, [this] { addNewTab(true); });
    connect(tabView(), &Vx6TabView::emptyBarDoubleClicked, this, [this] { addNewTab(false); });
    connect(tabView(), &Vx6TabView::tabViewItemDoubleClicked, this,
            &Vx6WindowController::tabViewItemDoubleClicked);
    editorServices().installMainMenu(this);
    if (platform::UserDefaults::standard().boolForKey(settingskey::showToolBar))
        setupToolbar(); // shown in the first paint; a hidden one waits until it is asked for

    m_closingTimer.setObjectName(QStringLiteral("closingTimer"));
    m_closingTimer.setSingleShot(true);
    // An interval of 0 runs the next step from the event loop, after the close that asked for it
    // has returned.
    m_closingTimer.setInterval(0);
    connect(&m_closingTimer, &QTimer::timeout, this, &Vx6WindowController::closeAllTabStep);

    const auto &defaults = platform::UserDefaults::standard();
    m_window->resize(int(defaults.doubleForKey(settingskey::windowWidth)),
                     int(defaults.doubleForKey(settingskey::windowHeight)));
    cascadeWindow();
}

Vx6WindowController::~Vx6WindowController()
{
    m_closingTimer.stop();
    // A window that outlives the controller must not keep pointers to it. The QPointer is null
    // when the window was destroyed first, and then there is nothing to detach.
    if (m_window) {
        m_window->tabView()->setDelegate(nullptr);
        m_window->setWindowController(nullptr);
    }
}

void Vx6WindowController::resetCascadePoint()
{
    gCascadePoint = QPoint();
}

void Vx6WindowController::cascadeWindow()
{
    if (gCascadePoint.isNull()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        gCascadePoint = area.topLeft() + QPoint(kCascadeStep, kCascadeStep);
    }
    m_window->move(gCascadePoint);
    gCascadePoint += QPoint(kCascadeStep, kCascadeStep);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Starts over when a point 200 pixels further right and down would leave the screen. On an
    // area of 1024 × 768 from (0, 0), windows go to (22, 22), (44, 44) and so on to (550, 550);
    // the next would be (572, 572), and 772 is past the bottom, so it is (22, 22) again.
    if (screen && !screen->availableGeometry().contains(gCascadePoint + QPoint(200, 200)))
        gCascadePoint = screen->availableGeometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
}

Vx6TabView *Vx6WindowController::tabView() const
{
    return m_window ? m_window->tabView() : nullptr;
}

Vx5Document *Vx6WindowController::currentDocument() const
{
    Vx6TabViewItem *item = tabView() ? tabView()->selectedTabViewItem() : nullptr;
    return item ? item->identifier() : nullptr;
}

QList<Vx5Document *> Vx6WindowController::documents() const
{
    QList<Vx5Document *> list;
    if (!tabView())
        return list;
    for (Vx6TabViewItem *item : tabView()->tabViewItems()) {
        // Tabs without a document are left out, so positions in this list need not match tab
        // indexes.
        if (item->identifier())
            list.append(item->identifier());
    }
    return list;
}

void Vx6WindowController::addNewTab(bool fromAddButton)
{
    EditorServices &services = editorServices();
    if (fromAddButton)
        services.openWithEncodingAccessory(true, true);
    else
        services.createNewTab();
}

void Vx6WindowController::performCloseTab()
{
    tabView()->closeTabViewItemAsking(tabView()->selectedTabViewItem());
}

void Vx6WindowController::selectLeftTabView()
{
    tabView()->selectLeftTab();
}

void Vx6WindowController::selectRightTabView()
{
    tabView()->selectRightTab();
}

void Vx6WindowController::mergeAllWindows()
{
    QList<Vx6TabbedWindow *> windows = Vx6TabbedWindow::orderedWindows();
    std::reverse(windows.begin(), windows.end()); // back to front
    for (Vx6TabbedWindow *other : windows) {
        if (other == m_window || !other->windowController())
            continue;
        Vx6TabView *otherTabs = other->tabView();
        // Goes from the last tab to the first, so that taking one out leaves the indexes still to
        // be visited unchanged.
        for (int i = otherTabs->numberOfTabViewItems() - 1; i >= 0; --i) {
            Vx6TabViewItem *item = otherTabs->tabViewItemAtIndex(i);
            if (!item->identifier())
                continue;
            otherTabs->removeTabViewItem(item);
            if (i == 0)
                closeEmptiedWindowSoon(other);
            tabView()->addTabViewItem(item);
        }
    }
}

// A window left without tabs by a move goes 0.1 s later, once the move has settled.
void Vx6WindowController::closeEmptiedWindowSoon(Vx6TabbedWindow *window)
{
    // The window may be gone before the 100 ms are over; the QPointer then turns the call into
    // nothing. The timer is also dropped if this controller goes first.
    QPointer<Vx6TabbedWindow> emptied = window;
    QTimer::singleShot(100, this, [emptied] {
        if (emptied)
            emptied->closeForGood();
    });
}

void Vx6WindowController::moveTabToNewWindow()
{
    moveTabToNewWindow(tabView()->selectedTabViewItem());
}

void Vx6WindowController::moveTabToNewWindow(Vx6TabViewItem *item)
{
    // Moving the only tab would just trade one window for another, and an item of another window
    // has index -1 here.
    if (tabView()->numberOfTabViewItems() < 2 || tabView()->indexOfTabViewItem(item) < 0)
        return;
    Vx6WindowController *target = newWindowController();
    tabView()->removeTabViewItem(item);
    target->tabView()->addTabViewItem(item);
    target->tabbedWindow()->makeKeyAndOrderFront();
    // Called directly, so that title, file path and toolbar of the new window are set for the
    // moved document once the window is in front.
    target->tabViewDidSelectTabViewItem(item);
    if (tabView()->numberOfTabViewItems() == 1)
        hideTabBarForSingleTabWhenWanted();
}

void Vx6WindowController::tabViewItemDoubleClicked(Vx6TabViewItem *item)
{
    if (tabView()->numberOfTabViewItems() >= 2)
        moveTabToNewWindow(item);
    else
        tabView()->selectTabViewItem(item);
}

void Vx6WindowController::hideTabBarForSingleTabWhenWanted()
{
    // Only ever turns hiding on; with the setting for a permanent bar, the bar's present state is
    // left as it is.
    if (!alwaysShowTabBar())
        tabView()->setHideForSingleTab(true);
}

void Vx6WindowController::closeAllTab()
{
    if (m_closingItem)
        return; // its question is up; the sequence goes on from its answer
    closeAllTabStep();
}

// Tabs that close without a question close at once; the first one that asks (an edited text, a
// relay text) waits for that question's answer: a closed tab goes on to the next step, Cancel
// ends the sequence.
void Vx6WindowController::closeAllTabStep()
{
    // State 0 means that no sequence is under way; it is 1 while a question is open or a further
    // step is scheduled.
    m_closingState = 0;
    m_closingItem = nullptr;
    Vx6TabView *tabs = tabView();
    if (!tabs)
        return;
    // Runs downwards so that closing a tab does not shift those still to be visited, and leaves
    // index 0 to the code below. With tabs A, B and C of which only B asks, C closes here, then A
    // closes below, and the next step finds B at index 0 and asks.
    for (int i = tabs->numberOfTabViewItems() - 1; i >= 1; --i) {
        Vx6TabViewItem *item = tabs->tabViewItemAtIndex(i);
        if (item && item->identifier() &&
            !Vx5DocumentCallers::asksBeforeClosing(item->identifier())) {
            tabs->selectTabViewItem(item);
            tabs->closeTabViewItemAsking(item);
        }
    }
    Vx6TabViewItem *first = tabs->tabViewItemAtIndex(0);
    if (!first)
        return;
    tabs->selectTabViewItem(first);
    Vx5Document *document = first->identifier();
    if (!document || !Vx5DocumentCallers::asksBeforeClosing(document)) {
        // Counted before the close, because closing the last tab closes the window, which owns
        // this controller. With no more tabs, no member is touched afterwards.
        const bool more = tabs->numberOfTabViewItems() > 1;
        tabs->closeTabViewItemAsking(first);
        if (more)
            scheduleCloseAllStep();
        return;
    }
    // Item and state are set before asking: an answer given at once, inside askToSave, would
    // otherwise have its reset overwritten, and closeAllTab() would then refuse to start again.
    m_closingItem = first;
    m_closingState = 1;
    // The answer can come after the window and its controller are gone, so the callback holds a
    // guarded pointer.
    QPointer<Vx6WindowController> self = this;
    document->askToSave([self](bool goOn) {
        if (!self)
            return;
        self->m_closingItem = nullptr;
        if (goOn)
            self->scheduleCloseAllStep();
        else
            self->endCloseAll();
    });
}

void Vx6WindowController::scheduleCloseAllStep()
{
    // The answered tab may have been the last one, in which case the sequence is over.
    if (!m_window || !tabView() || tabView()->numberOfTabViewItems() == 0)
        return endCloseAll();
    m_closingState = 1;
    m_closingTimer.start();
}

void Vx6WindowController::endCloseAll()
{
    // Stopping the timer also drops a step already scheduled, so nothing more closes after Cancel
    // or once the window is closing.
    m_closingTimer.stop();
    m_closingItem = nullptr;
    m_closingState = 0;
}

void Vx6WindowController::closeAllTabWithoutSaving()
{
    // Walks a list taken beforehand, since closing documents can change the tabs meanwhile.
    const QList<Vx5Document *> docs = documents();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        (*it)->close();
}

bool Vx6WindowController::windowShouldClose()
{
    if (tabView()->numberOfTabViewItems() == 0)
        return true; // nothing to ask about, and no tab whose closing would close the window
    const int edited = countEditedDocuments(documents());
    // The joint question comes only with two or more edited documents. Answer 1 closes everything
    // unsaved and lets the window close, 2 keeps everything open, and any other answer goes
    // through the tabs one by one, as with a single edited document or none.
    if (edited > 1) {
        switch (askToReviewEditedDocuments(edited, m_window)) {
        case 1:
            closeAllTabWithoutSaving();
            return true;
        case 2:
            return false;
        default:
            break;
        }
    }
    closeAllTab();
    // The window is refused for now: the tabs close first, perhaps after questions, and the last
    // one to go closes the window in tabViewDidCloseTabViewItem().
    return false;
}

void Vx6WindowController::windowWillClose()
{
    endCloseAll();
}

void Vx6WindowController::windowDidBecomeMain()
{
    for (Vx5Document *document : documents())
        document->becomeMainWindow();
}

void Vx6WindowController::windowDidResignMain()
{
    const auto &defaults = platform::UserDefaults::standard();
    const bool saveWhenDeselected = defaults.boolForKey(settingskey::saveWhenDocDeselected);
    for (Vx5Document *document : documents()) {
        // Documents that could not be saved without showing a sheet are passed over, so losing the
        // front place raises no question.
        if (saveWhenDeselected && document->isDocumentEdited() && document->canSaveWithoutSheet())
            document->saveDocument();
    }
    // The main state can also pass to another window of this application; the timers are stopped
    // only when the application itself is no longer active.
    const bool otherApplicationActive =
        QGuiApplication::applicationState() != Qt::ApplicationActive;
    // The battery test reads files, so it stands last and runs only when the other two conditions
    // hold.
    if (otherApplicationActive && defaults.boolForKey(settingskey::energySave) && isBatteryDriven())
        editorServices().inValidateAllSpendTimeTimer();
}

QSizeF Vx6WindowController::windowWillUseFullScreenContentSize(const QSizeF &proposed) const
{
    Vx5Document *document = currentDocument();
    if (!document)
        return proposed;
    Vx6FullScreenInputs inputs;
    inputs.vertical = document->verticalLayoutFlag();
    inputs.pageView = document->docWindowType() == 1;
    inputs.docWidthMode = document->docWidthSyncFlag();
    inputs.docWidth = document->docWidth();
    inputs.scale = document->scaleFactor();
    inputs.paper = QSizeF(595, 842); // until printing gives the document's own paper
    inputs.tabView = tabView()->size();
    return fullScreenContentSize(inputs, proposed);
}

QSizeF fullScreenContentSize(const Vx6FullScreenInputs &in, const QSizeF &proposed)
{
    const double w = proposed.width();
    const double h = proposed.height();
    // A scale of zero or less counts as 1, which keeps the divisions below valid.
    const double scale = in.scale > 0 ? in.scale : 1;
    const bool fixedOrPaper = in.docWidthMode == 0 || in.docWidthMode == 2;
    // Horizontal text limits the width and keeps the proposed height. At scale 1, page view on
    // paper 595 wide gives 595 × 1.03 = 612.85, and a document width of 600 gives 640 × 1.03 =
    // 659.2. Page view takes precedence over the width mode; a mode other than 0, 1 or 2 takes 500
    // off the proposed width.
    if (!in.vertical) {
        if (in.pageView)
            return QSizeF(float(in.paper.width() * 1.03 / scale), h);
        if (fixedOrPaper)
            return QSizeF(float((in.docWidth + 40) * 1.03 / scale), h);
        if (in.docWidthMode == 1)
            return QSizeF(in.tabView.width(), h);
        return QSizeF(w - 500, h);
    }
    // Vertical text limits the height instead, and the width is 500 less than proposed: 1920
    // becomes 1420. At scale 1, paper 842 high gives 842 × 1.03 + 25 = 892.26, and a document
    // width of 600 gives 618 + 25 = 643.
    if (in.pageView)
        return QSizeF(w - 500, float(in.paper.height() * 1.03 / scale + 25));
    if (fixedOrPaper)
        return QSizeF(w - 500, float(in.docWidth * 1.03 / scale + 25));
    if (in.docWidthMode == 1)
        return QSizeF(w - 500, in.tabView.height());
    return QSizeF(w - 500, h);
}

bool Vx6WindowController::tabViewShouldCloseTabViewItem(Vx6TabViewItem *item)
{
    return !item->identifier() || item->identifier()->canCloseDocument();
}

void Vx6WindowController::tabViewWillCloseTabViewItem(Vx6TabViewItem *item)
{
    if (Vx5Document *document = item->identifier())
        document->willCloseTabViewItem(item);
    // The selection moves on while the closing tab still has its place, since its neighbour is
    // found from there. The last tab has nothing to its right, so the left one is taken; otherwise
    // the right one.
    if (tabView()->selectedTabViewItem() == item) {
        if (tabView()->indexOfTabViewItem(item) == tabView()->numberOfTabViewItems() - 1)
            selectLeftTabView();
        else
            selectRightTabView();
    }
}

void Vx6WindowController::tabViewDidCloseTabViewItem(Vx6TabViewItem *item)
{
    if (Vx5Document *document = item->identifier())
        document->didCloseTabViewItem(item);
    // Deletion is deferred because the tab view is still inside its close call with this item.
    item->deleteLater(); // the tab's owning reference goes, and the document with it
    const int left = tabView()->numberOfTabViewItems();
    if (left == 1)
        hideTabBarForSingleTabWhenWanted();
    if (left == 0) {
        // A pending step of the closing sequence would find no tabs, so it is dropped before the
        // window goes. The return keeps the code below from looking for a document to focus.
        m_closingTimer.stop();
        if (m_window)
            m_window->closeForGood();
        return;
    }
    if (Vx5Document *current = currentDocument())
        current->makeFirstResponder();
}

void Vx6WindowController::tabViewDidSelectTabViewItem(Vx6TabViewItem *item)
{
    Vx5Document *document = item->identifier();
    if (!m_window)
        return;
    // A tab without a document gives the window just its label; toolbar and automatic saving are
    // left alone.
    if (!document) {
        m_window->setWindowFilePath(QString());
        m_window->setWindowTitle(item->label());
        return;
    }
    m_window->setWindowFilePath(document->documentName());
    // A text fetched from a URL is titled with the URL until it is saved under a name.
    const QString title = !document->isUntitled()           ? document->displayName()
                          : document->remoteURL().isValid() ? document->remoteURL().toString()
                                                            : item->label();
    // Qt replaces [*] with the modified mark, or with nothing, according to setWindowModified()
    // below.
    m_window->setWindowTitle(title + QStringLiteral("[*]"));
    m_window->setWindowModified(document->isDocumentEdited());
    refreshToolbarForSelectedDocument();

    const auto &defaults = platform::UserDefaults::standard();
    // Selecting one tab deselects the others, so this setting saves them here as well as when the
    // window loses its main state. The newly selected document is excluded.
    if (tabView()->numberOfTabViewItems() > 1 &&
        defaults.boolForKey(settingskey::saveWhenDocDeselected)) {
        for (Vx5Document *other : documents()) {
            if (other != document && other->isDocumentEdited() && other->canSaveWithoutSheet())
                other->saveDocument();
        }
    }
}

void Vx6WindowController::tabViewDidChangeNumberOfTabViewItems()
{
    for (Vx5Document *document : documents()) {
        // A document moved in from another window still names its former controller; this is where
        // it learns of the new one, which the tab moves above do not tell it. Documents already
        // belonging here are skipped.
        if (document->windowController() != this)
            document->setDocumentWindow(this);
    }
}

Vx6WindowController *newWindowController()
{
    return new Vx6WindowController; // its window is made with it, empty and not shown
}

Vx6WindowController *activeWindowController()
{
    // Takes the first window in order that has a controller; when there is none, a new window is
    // made, so callers always get one.
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows()) {
        if (window->windowController())
            return window->windowController();
    }
    return newWindowController();
}

Vx6WindowController *windowControllerForOpening()
{
    const bool alwaysTabs =
        platform::UserDefaults::standard().boolForKey(settingskey::alwaysOpenWithTab);
    // An existing transient document leads to the active window even when the setting asks for
    // separate windows.
    if (alwaysTabs || Vx5Document::transientDocument())
        return activeWindowController();
    return newWindowController();
}

bool isBatteryDriven(const QString &powerSupplyRoot)
{
    // On battery when a battery reports discharging and no mains supply is online.
    const QDir root(powerSupplyRoot);
    bool discharging = false;
    bool mainsOnline = false;
    // Entries of the kernel's class directory are symbolic links to directories, which this filter
    // lists too. A battery that is discharging while a mains supply reports online 1 gives false,
    // as does a machine without a battery.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A file that is missing or cannot be read gives an empty string, which matches none of
        // the values below. Trimming removes the line end that the kernel puts after each value.
        auto read = [&](const QString &file) {
            QFile f(root.filePath(name + QLatin1Char('/') + file));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed()
                                               : QString();
        };
        const QString type = read(QStringLiteral("type"));
        if (type == QLatin1String("Battery") && read(QStringLiteral("status")) == "Discharging")
            discharging = true;
        if (type == QLatin1String("Mains") && read(QStringLiteral("online")) == QLatin1String("1"))
            mainsOnline = true;
    }
    return discharging && !mainsOnline;
}
