/*
 * Finds the object that should carry out a menu command and runs it there. The chain is built anew
 * for each request from the current focus and document, so the same command can reach different
 * objects from one moment to the next. validate and send share targetForAction, which makes the
 * state shown in a menu and the effect of choosing the item follow the same lookup. The work with
 * selectors and item data is left to platform::menucommand.
 */
#include "app/Vx5CommandForwarding.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/MenuCommand.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QWidget>

namespace {
// The window's focused widget; while the menu bar holds the keyboard (Alt and the arrows), the
// text view the user was in.
QWidget *focusedWidget(Vx6WindowController *windowController)
{
    QWidget *focus = windowController->tabbedWindow()->focusWidget();
    if (focus && !qobject_cast<QMenuBar *>(focus))
        return focus;
    // Reached when nothing has the focus or the menu bar has it. Without a document or its split
    // view the result is the original focus, which may be null; the chain then starts at the
    // window.
    Vx5Document *document = windowController->currentDocument();
    Vx5SplitView *view = document ? document->splitView() : nullptr;
    return view ? view->focusTextView() : focus;
}
} // namespace

Vx5CommandForwarding::Vx5CommandForwarding(Vx6WindowController *windowController)
    : m_windowController(windowController)
{
}

QList<QObject *> Vx5CommandForwarding::responderChain() const
{
    QList<QObject *> chain;
    Vx6TabbedWindow *window = m_windowController ? m_windowController->tabbedWindow() : nullptr;
    if (window) {
        // Stops below the window, which is appended once afterwards. For a text view inside a
        // split view placed directly in the window, the chain begins text view, split view,
        // window.
        for (QWidget *widget = focusedWidget(m_windowController); widget && widget != window;
             widget = widget->parentWidget())
            chain.append(widget);
        chain.append(window);
    }
    if (m_windowController) {
        chain.append(m_windowController);
        if (Vx5Document *document = m_windowController->currentDocument())
            chain.append(document);
    }
    chain.append(Vx5DocumentController::sharedDocumentController());
    if (QCoreApplication *app = QCoreApplication::instance())
        chain.append(app);
    return chain;
}

QByteArray Vx5CommandForwarding::selectorOf(const QAction *item)
{
    return platform::menucommand::selectorOf(item);
}

void Vx5CommandForwarding::setSelector(QAction *item, const QByteArray &selector)
{
    platform::menucommand::setSelector(item, selector);
}

bool Vx5CommandForwarding::answers(const QObject *receiver, const QByteArray &selector)
{
    return platform::menucommand::answers(receiver, selector);
}

QObject *Vx5CommandForwarding::targetForAction(const QByteArray &selector) const
{
    // Order decides: when both the focused view and the document answer a selector, the view gets
    // it.
    for (QObject *receiver : responderChain()) {
        if (answers(receiver, selector))
            return receiver;
    }
    return nullptr;
}

bool Vx5CommandForwarding::validateWith(QObject *receiver, QAction *item)
{
    return platform::menucommand::validateWith(receiver, item);
}

bool Vx5CommandForwarding::invoke(QObject *receiver, const QByteArray &selector, QAction *sender)
{
    return platform::menucommand::invoke(receiver, selector, sender);
}

bool Vx5CommandForwarding::validate(const QByteArray &selector, QAction *item) const
{
    QObject *target = targetForAction(selector);
    // A refusal by the first object that answers is final; objects further along the chain are not
    // asked.
    return target && validateWith(target, item);
}

bool Vx5CommandForwarding::send(const QByteArray &selector, QAction *sender) const
{
    QObject *target = targetForAction(selector);
    // Validated again at the moment of sending, because the focus or the document may have changed
    // since the menu was last updated, and a shortcut can arrive without the menu being opened.
    if (!target || !validateWith(target, sender))
        return false;
    return invoke(target, selector, sender);
}
