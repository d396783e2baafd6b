#include "windows/Vx6TabbedWindow.h"

#include "windows/DropAnswer.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6UtilityWindows.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QTimer>

#include <utility>

namespace {
QList<Vx6TabbedWindow *> &windowOrder()
{
    static QList<Vx6TabbedWindow *> order;
    return order;
}
} // namespace

Vx6TabbedWindow::Vx6TabbedWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setCentralWidget(new Vx6TabView(this));
}

Vx6TabbedWindow::~Vx6TabbedWindow()
{
    windowOrder().removeAll(this);
    // The controller goes first, while the tab view it drives still exists.
    tabView()->setDelegate(nullptr);
    delete m_windowController;
}

QList<Vx6TabbedWindow *> Vx6TabbedWindow::orderedWindows()
{
    QList<Vx6TabbedWindow *> shown;
    for (Vx6TabbedWindow *window : windowOrder()) {
        if (window->isVisible())
            shown.append(window);
    }
    return shown;
}

Vx6TabbedWindow *Vx6TabbedWindow::mainWindow()
{
    if (auto *active = qobject_cast<Vx6TabbedWindow *>(QApplication::activeWindow()))
        return active;
    const QList<Vx6TabbedWindow *> windows = orderedWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

QMenuBar *Vx6TabbedWindow::menuBar()
{
    fillMenus();
    return QMainWindow::menuBar();
}

void Vx6TabbedWindow::setMenuFiller(std::function<void()> filler)
{
    m_menuFiller = std::move(filler);
}

void Vx6TabbedWindow::fillMenus()
{
    if (!m_menuFiller)
        return;
    const std::function<void()> filler = std::exchange(m_menuFiller, {});
    filler();
}

bool Vx6TabbedWindow::event(QEvent *event)
{
    const bool filling = m_menuFiller != nullptr;
    if (filling && event->type() == QEvent::ShortcutOverride)
        fillMenus(); // before the shortcut map looks for the key
    const bool handled = QMainWindow::event(event);
    if (filling && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, &Vx6TabbedWindow::fillMenus);
    return handled;
}

Vx6TabView *Vx6TabbedWindow::tabView() const
{
    return static_cast<Vx6TabView *>(centralWidget());
}

void Vx6TabbedWindow::orderFront()
{
    windowOrder().removeAll(this);
    windowOrder().prepend(this);
}

void Vx6TabbedWindow::orderBehind(Vx6TabbedWindow *other)
{
    if (!other || other == this)
        return;
    QWidget *active = QApplication::activeWindow();
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // A platform that activates every window it shows has done so once its events are handled;
    // the keyboard goes back to where it was.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (active && active != this && isActiveWindow())
        active->activateWindow();
    windowOrder().removeAll(this);
    windowOrder().insert(windowOrder().indexOf(other) + 1, this);
    // Top-level windows can only be raised: this one first, then each window in front of it,
    // from the back to the front.
    raise();
    const QList<Vx6TabbedWindow *> shown = orderedWindows();
    for (qsizetype i = shown.indexOf(this) - 1; i >= 0; --i)
        shown.at(i)->raise();
    Vx6UtilityWindows::raiseAboveDocumentWindows(shown.first());
}

void Vx6TabbedWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    Vx6UtilityWindows::raiseAboveDocumentWindows(this);
    activateWindow();
    orderFront();
}

void Vx6TabbedWindow::performClose()
{
    if (m_windowController && tabView()->numberOfTabViewItems() > 1) {
        m_windowController->performCloseTab();
        return;
    }
    askToCloseWindow();
}

void Vx6TabbedWindow::performCloseAllTab()
{
    askToCloseWindow();
}

void Vx6TabbedWindow::askToCloseWindow()
{
    if (!m_windowController || m_windowController->windowShouldClose())
        closeForGood();
}

void Vx6TabbedWindow::closeForGood()
{
    m_closingForGood = true;
    windowOrder().removeAll(this);
    close();
}

void Vx6TabbedWindow::closeEvent(QCloseEvent *event)
{
    // The title-bar close button: the same road as the Close command. When that road decides
    // to close the window, its own close() is refused while this one runs: this one closes.
    if (!m_closingForGood)
        performClose();
    if (!m_closingForGood) {
        event->ignore();
        return;
    }
    if (m_windowController)
        m_windowController->windowWillClose();
    event->accept();
}

void Vx6TabbedWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_windowController)
        return;
    if (isActiveWindow()) {
        orderFront();
        Vx6UtilityWindows::raiseAboveDocumentWindows(this);
        m_windowController->windowDidBecomeMain();
    } else {
        m_windowController->windowDidResignMain();
    }
}

void Vx6TabbedWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!windowOrder().contains(this))
        orderFront();
}

// Drops that no view inside the window takes (the tab bar, or a view that refuses files) come
// here; the controller decides what they mean.
bool Vx6TabbedWindow::answerDrag(QDropEvent *event)
{
    const bool fromInside = event->source() != nullptr;
    return answerDropEvent(
        event, m_windowController ? m_windowController->dragOperation(event->mimeData(), fromInside)
                                  : Qt::IgnoreAction);
}

void Vx6TabbedWindow::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event);
}

void Vx6TabbedWindow::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void Vx6TabbedWindow::dropEvent(QDropEvent *event)
{
    if (!answerDrag(event))
        return;
    if (!m_windowController->performDrop(event->mimeData(), event->source() != nullptr))
        event->ignore();
}
