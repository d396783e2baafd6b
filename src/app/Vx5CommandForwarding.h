// Menu commands travel by name. A command is a `Q_INVOKABLE void name(QAction *sender)` (or a
// `name()` without argument) on the first object of a window's chain that answers it: the
// focused widget and its parents up to the window, the window controller, the document of the
// selected tab, the document controller and the application. That object's
// `Q_INVOKABLE bool validateMenuItem(QAction *item)`, when it has one, decides whether the
// command may run now; a command nobody answers is disabled and sending it does nothing.
#pragma once

#include <QByteArray>
#include <QList>

class QAction;
class QObject;
class Vx6WindowController;

class Vx5CommandForwarding
{
public:
    explicit Vx5CommandForwarding(Vx6WindowController *windowController);

    // The objects a command is offered to, first to last.
    QList<QObject *> responderChain() const;
    // The first object of the chain that answers the command, or nullptr.
    QObject *targetForAction(const QByteArray &selector) const;
    // Whether the command may run now; validation may also retitle and check the item.
    bool validate(const QByteArray &selector, QAction *item) const;
    // Validates, then runs the command; false when it did not run.
    bool send(const QByteArray &selector, QAction *sender) const;

    // The command a menu item sends, kept in the item.
    static QByteArray selectorOf(const QAction *item);
    static void setSelector(QAction *item, const QByteArray &selector);

    static bool answers(const QObject *receiver, const QByteArray &selector);
    // The receiver's own validation; true when it has none.
    static bool validateWith(QObject *receiver, QAction *item);
    static bool invoke(QObject *receiver, const QByteArray &selector, QAction *sender);

private:
    Vx6WindowController *m_windowController;
};
