/*
 * Sends menu commands by name through Qt's meta-object system. The name is kept on the action as a
 * dynamic property and turned into a method signature that is looked up on the receiver. The query
 * and the call share one lookup, so both accept the same methods. Validation is a separate step
 * that the call does not run, so callers have to ask for it first.
 */
#include "platform/MenuCommand.h"

#include <QAction>
#include <QMetaMethod>
#include <QObject>
#include <QVariant>

namespace {
// Only our own classes answer commands: Qt's slots (close, hide, update...) are no commands.
bool isOwnCommandMethod(const QMetaObject *meta, int index)
{
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
        return false;
    if (method.access() != QMetaMethod::Public)
        return false;
    // The enclosing meta-object is the class that declares the method, so a slot inherited from
    // QWidget is refused even on a subclass of ours. It also means that a command class of ours
    // can't have a name starting with Q.
    return method.enclosingMetaObject()->className()[0] != 'Q';
}

int menuCommandIndex(const QMetaObject *meta, const QByteArray &selector, bool withSender)
{
    // The selector "save" becomes "save(QAction*)" or "save()"; indexOfMethod compares normalized
    // signatures, so there must be no space before the asterisk.
    const QByteArray signature = selector + (withSender ? "(QAction*)" : "()");
    const int index = meta->indexOfMethod(signature.constData());
    return isOwnCommandMethod(meta, index) ? index : -1;
}
} // namespace

namespace platform::menucommand {

QByteArray selectorOf(const QAction *item)
{
    return item ? item->property("vxSelector").toByteArray() : QByteArray();
}

void setSelector(QAction *item, const QByteArray &selector)
{
    item->setProperty("vxSelector", selector);
}

bool answers(const QObject *receiver, const QByteArray &selector)
{
    if (!receiver || selector.isEmpty())
        return false;
    const QMetaObject *meta = receiver->metaObject();
    return menuCommandIndex(meta, selector, true) >= 0 ||
           menuCommandIndex(meta, selector, false) >= 0;
}

bool validateWith(QObject *receiver, QAction *item)
{
    const QMetaObject *meta = receiver->metaObject();
    const int index = meta->indexOfMethod("validateMenuItem(QAction*)");
    if (!item || index < 0)
        return true;
    // Stays true if the call below fails, so a validator that can't be invoked does not block the
    // command.
    bool enabled = true;
    meta->method(index).invoke(receiver, Qt::DirectConnection, Q_RETURN_ARG(bool, enabled),
                               Q_ARG(QAction *, item));
    return enabled;
}

bool invoke(QObject *receiver, const QByteArray &selector, QAction *sender)
{
    const QMetaObject *meta = receiver->metaObject();
    if (const int index = menuCommandIndex(meta, selector, true); index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection, Q_ARG(QAction *, sender));
    if (const int index = menuCommandIndex(meta, selector, false); index >= 0)
        return meta->method(index).invoke(receiver, Qt::DirectConnection);
    return false;
}

} // namespace platform::menucommand
