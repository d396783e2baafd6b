#include "app/Vx5CommandForwarding.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMetaMethod>
#include <QWidget>

namespace {
// Only our own classes answer commands: Qt's slots (close, hide, update...) are no commands.
bool isOwnMethod(const QMetaObject *meta, int index)
{
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
        return false;
    if (method.access() != QMetaMethod::Public)
        return false;
    return method.enclosingMetaObject()->className()[0] != 'Q';
}

int commandIndex(const QMetaObject *meta, const QByteArray &selector, bool withSender)
{
    const QByteArray signature = selector + (withSender ? "(QAction*)" : "()");
    const int index = meta->indexOfMethod(signature.constData());
    return isOwnMethod(meta, index) ? index : -1;
}
// The window's focused widget; while the menu bar holds the keyboard (Alt and the arrows), the
// text view the user was in.
QWidget *focusedWidget(Vx6WindowController *windowController)
{
    QWidget *focus = windowController->tabbedWindow()->focusWidget();
    if (focus && !qobject_cast<QMenuBar *>(focus))
        return focus;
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
    return item ? item->property("vxSelector").toByteArray() : QByteArray();
}

void Vx5CommandForwarding::setSelector(QAction *item, const QByteArray &selector)
{
    item->setProperty("vxSelector", selector);
}

bool Vx5CommandForwarding::answers(const QObject *receiver, const QByteArray &selector)
{
    if (!receiver || selector.isEmpty())
        return false;
    const QMetaObject *meta = receiver->metaObject();
    return commandIndex(meta, selector, true) >= 0 || commandIndex(meta, selector, false) >= 0;
}

QObject *Vx5CommandForwarding::targetForAction(const QByteArray &selector) const
{
    for (QObject *receiver : responderChain()) {
        if (answers(receiver, selector))
            return receiver;
    }
    return nullptr;
}

bool Vx5CommandForwarding::validateWith(QObject *receiver, QAction *item)
{
    const QMetaObject *meta = receiver->metaObject();
    const int index = meta->indexOfMethod("validateMenuItem(QAction*)");
    if (!item || index < 0)
        return true;
    bool enabled = true;
    meta->method(index).invoke(receiver, Qt::DirectConnection, Q_RETURN_ARG(bool, enabled),
                               Q_ARG(QAction *, item));
    return enabled;
}

bool Vx5CommandForwarding::invoke(QObject *receiver, const QByteArray &selector, QAction *sender)
{
    const QMetaObject *meta = receiver->metaObject();
    if (const int index = commandIndex(meta, selector, true); index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection, Q_ARG(QAction *, sender));
    if (const int index = commandIndex(meta, selector, false); index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection);
    return false;
}

bool Vx5CommandForwarding::validate(const QByteArray &selector, QAction *item) const
{
    QObject *target = targetForAction(selector);
    return target && validateWith(target, item);
}

bool Vx5CommandForwarding::send(const QByteArray &selector, QAction *sender) const
{
    QObject *target = targetForAction(selector);
    if (!target || !validateWith(target, sender))
        return false;
    return invoke(target, selector, sender);
}
