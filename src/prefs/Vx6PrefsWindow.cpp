/*
 * Runs a window that shows one page of a stack at a time: the overview or the active pane's view.
 * addPane() gives each pane an action; those actions, the overview and the stepping buttons lead
 * to selectPaneWithIdentifier(), which commits the old pane's fields, prepares the new pane and
 * swaps the page. A null m_activePane stands for the overview. showContent() then fixes the window
 * to the size of the page. m_placed keeps positions from before the first showing out of the
 * remembered frame.
 */
#include "prefs/Vx6PrefsWindow.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefIcons.h"
#include "prefs/Vx6PrefOverview.h"
#include "prefs/Vx6PrefPane.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

QString toolBarString(const char *key)
{
    return platform::localizedString(QStringLiteral("PrefToolBar"), QString::fromUtf8(key));
}

// The pane items the toolbar shows after the navigation items.
const QStringList &defaultToolBarPanes()
{
    static const QStringList panes = {QStringLiteral("General"), QStringLiteral("New Document"),
                                      QStringLiteral("Open"), QStringLiteral("Print")};
    return panes;
}

QString frameKey()
{
    // Gives "NSWindow Frame Vx6PrefsPanel", the form of key AppKit uses for a saved window frame.
    return QStringLiteral("NSWindow Frame ") + Vx6PrefsWindow::kFrameAutosaveName;
}

} // namespace

Vx6PrefsWindow::Vx6PrefsWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(kFrameAutosaveName);
    setWindowTitle(toolBarString("Preferences"));
    setContextMenuPolicy(Qt::NoContextMenu); // the toolbar stays shown
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_stack = new QStackedWidget(this);
    m_overview = new Vx6PrefOverview(m_stack);
    m_stack->addWidget(m_overview);
    setCentralWidget(m_stack);
    connect(m_overview, &Vx6PrefOverview::paneClicked, this,
            &Vx6PrefsWindow::selectPaneWithIdentifier);
    buildToolBar();
    // Quitting does not go through a change of pane, so what was typed in the active one is
    // committed here.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_activePane)
            m_activePane->willUnselect();
    });
    // Must come last: it disables the navigation actions and measures the toolbar, so both have to
    // exist.
    showAll();
}

Vx6PrefsWindow::~Vx6PrefsWindow() = default;

void Vx6PrefsWindow::buildToolBar()
{
    m_toolBar = new QToolBar(toolBarString("Preferences"), this);
    m_toolBar->setObjectName(QStringLiteral("Vx6PrefsToolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_showAll = m_toolBar->addAction(Vx6PrefIcons::imageNamed("VelloxX2App"),
                                     toolBarString("Show All"), this, &Vx6PrefsWindow::showAll);
    m_previous =
        m_toolBar->addAction(Vx6PrefIcons::imageNamed("prefPreviousButton"),
                             toolBarString("Previous"), this, &Vx6PrefsWindow::selectPreviousPane);
    m_next = m_toolBar->addAction(Vx6PrefIcons::imageNamed("prefNextButton"), toolBarString("Next"),
                                  this, &Vx6PrefsWindow::selectNextPane);
    m_toolBar->addSeparator();

    auto *sortMenu = new QMenu(this);
    m_sortGroup = new QActionGroup(this);
    QAction *byCategory = sortMenu->addAction(toolBarString("Organize by Categories"));
    QAction *byName = sortMenu->addAction(toolBarString("Organize Alphabetically"));
    for (QAction *action : {byCategory, byName}) {
        action->setCheckable(true);
        // The order counts: setGroupsByCategory() finds these actions by position, 0 for
        // categories and 1 for names.
        m_sortGroup->addAction(action);
    }
    byCategory->setChecked(true);
    connect(byCategory, &QAction::triggered, this, [this] {
        setGroupsByCategory(true);
        showAll();
    });
    connect(byName, &QAction::triggered, this, [this] {
        setGroupsByCategory(false);
        showAll();
    });
    m_showAll->setMenu(sortMenu);
    // With a delayed popup a plain click still runs Show All, and holding the button down opens
    // the sort menu.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_showAll)))
        button->setPopupMode(QToolButton::DelayedPopup);
}

bool Vx6PrefsWindow::addPane(std::unique_ptr<Vx6PrefPane> pane)
{
    // A refused pane is destroyed on return, since the caller has given up ownership.
    if (!pane || m_identifiers.contains(pane->identifier()))
        return false;
    // Copied because the pane is moved into m_panes below, while the identifier is still needed
    // after that.
    const QString identifier = pane->identifier();
    auto *action = new QAction(pane->icon(), pane->label(), this);
    action->setObjectName(identifier);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, identifier] {
        selectPaneWithIdentifier(identifier);
        markSelectedItem(); // a click on the active item leaves it selected
    });
    // A pane without a view is accepted too; showContent() adds a view that arrives later.
    if (QWidget *view = pane->mainView())
        m_stack->addWidget(view); // the window owns the views from now on
    // Has to precede addToolBarItems(), which looks the action up in this table.
    m_paneActions.insert(identifier, action);
    m_identifiers.append(identifier);
    m_panes.push_back(std::move(pane));
    if (defaultToolBarPanes().contains(identifier))
        addToolBarItems();
    refreshOverview();
    markSelectedItem();
    return true;
}

void Vx6PrefsWindow::addToolBarItems()
{
    // In the default order, after the navigation items and the separator.
    QList<QAction *> present = m_toolBar->actions();
    // Actions already on the toolbar are passed over, so this can run again after each added pane
    // without moving them.
    for (const QString &identifier : defaultToolBarPanes()) {
        QAction *action = m_paneActions.value(identifier);
        if (action && !present.contains(action))
            m_toolBar->addAction(action);
    }
}

// The pointer stays good while m_panes grows, because the vector holds the panes by pointer;
// m_activePane relies on that.
Vx6PrefPane *Vx6PrefsWindow::pane(const QString &identifier) const
{
    for (const auto &pane : m_panes) {
        if (pane->identifier() == identifier)
            return pane.get();
    }
    return nullptr;
}

bool Vx6PrefsWindow::selectPaneWithIdentifier(const QString &identifier)
{
    setNavigationEnabled(true);
    Vx6PrefPane *next = pane(identifier);
    if (!next)
        return false;
    // Choosing the active pane again neither commits its fields nor prepares it anew.
    if (next == m_activePane)
        return true;
    // Checked before the old pane is told to leave, so a pane without a view leaves the present
    // one active and untouched.
    QWidget *view = next->mainView();
    if (!view) {
        qWarning("Preference Pane \"%s\" has no view", qUtf8Printable(identifier));
        return false;
    }
    Vx6PrefPane *previous = m_activePane;
    // The old pane commits its fields before the new one prepares itself, so the new pane can
    // already count on the stored values.
    if (previous)
        previous->willUnselect();
    next->willSelect();
    setWindowTitle(next->label());
    showContent(view);
    if (previous)
        previous->didUnselect();
    next->didSelect();
    // Set before markSelectedItem(), which takes the checked item from it.
    m_activePane = next;
    markSelectedItem();
    return true;
}

void Vx6PrefsWindow::leaveActivePane()
{
    if (!m_activePane)
        return;
    // Kept in a local because m_activePane is already null when didUnselect() runs.
    Vx6PrefPane *left = m_activePane;
    left->willUnselect();
    m_activePane = nullptr;
    left->didUnselect();
}

void Vx6PrefsWindow::showAll()
{
    leaveActivePane();
    setWindowTitle(toolBarString("Preferences"));
    // The overview is filled before showContent() measures it, otherwise the window would take the
    // size of the old contents.
    refreshOverview();
    showContent(m_overview);
    setNavigationEnabled(false);
    markSelectedItem();
}

int Vx6PrefsWindow::activeIndex() const
{
    // m_identifiers keeps the name a pane had in addPane(), so a pane's identifier must not change
    // once it is in the window.
    return m_activePane ? int(m_identifiers.indexOf(m_activePane->identifier())) : -1;
}

void Vx6PrefsWindow::selectPreviousPane()
{
    selectPaneSteppingBy(-1);
}

void Vx6PrefsWindow::selectNextPane()
{
    selectPaneSteppingBy(1);
}

// Walks the registry's order round, over the panes that have nothing to show yet.
void Vx6PrefsWindow::selectPaneSteppingBy(int step)
{
    const int index = activeIndex();
    if (index < 0)
        return;
    const int count = int(m_identifiers.size());
    // Stops short of a full round, so the active pane is not reached again; if no other pane has a
    // view, nothing changes.
    for (int walked = 1; walked < count; ++walked) {
        // The second remainder is for steps back, as C++ keeps the sign. With 13 panes, stepping
        // back from index 0 gives -1 % 13 = -1, then (-1 + 13) % 13 = 12, the last pane.
        const QString &identifier =
            m_identifiers.at(((index + step * walked) % count + count) % count);
        if (pane(identifier)->mainView()) {
            selectPaneWithIdentifier(identifier);
            return;
        }
    }
}

void Vx6PrefsWindow::setGroupsByCategory(bool byCategory)
{
    m_byCategory = byCategory;
    const QList<QAction *> sortActions = m_sortGroup->actions();
    // Checking an action from code does not emit triggered, so the menu's handlers are not run
    // again from here.
    sortActions.value(byCategory ? 0 : 1)->setChecked(true);
    refreshOverview();
}

void Vx6PrefsWindow::setNavigationEnabled(bool enabled)
{
    m_previous->setEnabled(enabled);
    m_next->setEnabled(enabled);
}

void Vx6PrefsWindow::showContent(QWidget *view)
{
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    // A stack asks for room for its largest page. Pages set to Ignored drop out of that reckoning,
    // so only the page shown decides the size.
    for (int i = 0; i < m_stack->count(); ++i) {
        QWidget *page = m_stack->widget(i);
        page->setSizePolicy(page == view ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                            page == view ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_stack->setCurrentWidget(view);
    // The window takes the size of what it shows; the user does not resize it.
    const QPoint topLeft = pos();
    // Lifts the fixed size left by the previous page, which would otherwise hold the window to it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    view->adjustSize();
    QSize size = view->sizeHint().expandedTo(view->minimumSizeHint());
    size.setWidth(std::max(size.width(), m_toolBar->sizeHint().width())); // fills under the toolbar
    m_stack->setFixedSize(size);
    // Makes the layout take in the stack's new size now, since the next line reads its hint.
    layout()->activate();
    setFixedSize(layout()->sizeHint().expandedTo(layout()->minimumSize()));
    // Before the first placing there is no position worth keeping.
    if (m_placed) {
        move(topLeft);
        keepOnScreen();
    }
}

// A pane's item is enabled once the pane has a view.
void Vx6PrefsWindow::markSelectedItem()
{
    // The object name of each action is its pane's identifier, given in addPane(). Actions not on
    // the toolbar are updated as well.
    for (QAction *action : std::as_const(m_paneActions)) {
        const Vx6PrefPane *itemPane = pane(action->objectName());
        action->setEnabled(itemPane && itemPane->mainView());
        action->setChecked(m_activePane && action->objectName() == m_activePane->identifier());
    }
}

void Vx6PrefsWindow::refreshOverview()
{
    std::vector<const Vx6PrefPane *> panes;
    for (const auto &pane : m_panes)
        panes.push_back(pane.get());
    m_overview->showPanes(panes, m_byCategory);
    // New contents may need another size, but the window is fitted again only while the overview
    // is what it shows.
    if (!m_activePane && m_stack->currentWidget() == m_overview)
        showContent(m_overview);
}

void Vx6PrefsWindow::showAndActivate()
{
    // Done once; later calls leave the window where the user put it.
    if (!m_placed) {
        placeAtRememberedFrame();
        m_placed = true;
    }
    markSelectedItem(); // panes may have got their views since
    show();
    // Comes after show(), because frameGeometry() may not count the title bar and borders before.
    keepOnScreen();
    raise();
    activateWindow();
}

void Vx6PrefsWindow::placeAtRememberedFrame()
{
    const QStringList frame = platform::UserDefaults::standard()
                                  .stringForKey(frameKey())
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the position is used, as the size follows the page: "120 80 640 500" moves the window
    // to 120, 80. With any other number of parts, as when nothing is stored, the window is
    // centred.
    if (frame.size() == 4) {
        move(frame.at(0).toInt(), frame.at(1).toInt());
        return;
    }
    const QScreen *screen = QApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed = frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

// A taller pane grows the window downwards from where it stands; it moves up rather than run
// past the bottom of the screen (and a remembered frame from a larger screen comes back on it).
void Vx6PrefsWindow::keepOnScreen()
{
    const QScreen *shownOn = screen() ? screen() : QApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    // Bottom and right come first so that top and left win when the window is larger than the
    // screen. With 800 rows from 0 and a frame 900 high at 0, the bottom goes from 899 to 799 and
    // the top to -100; the top check then brings it back to 0.
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

void Vx6PrefsWindow::rememberFrame()
{
    // pos() includes the window's frame, as move() does when the position is restored; size() is
    // the inside only.
    const QRect frame(pos(), size());
    platform::UserDefaults::standard().setString(frameKey(), QStringLiteral("%1 %2 %3 %4")
                                                                 .arg(frame.x())
                                                                 .arg(frame.y())
                                                                 .arg(frame.width())
                                                                 .arg(frame.height()));
}

void Vx6PrefsWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_placed && isVisible())
        rememberFrame();
}

void Vx6PrefsWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A change of size is not stored by itself; if the window has to move, moveEvent() stores the
    // frame.
    if (m_placed && isVisible())
        keepOnScreen();
}

void Vx6PrefsWindow::closeEvent(QCloseEvent *event)
{
    emit windowWillClose();
    // Catches a size that changed since the last move.
    if (m_placed)
        rememberFrame();
    QMainWindow::closeEvent(event);
}
