// A menu command travels by name: the item keeps the name of the command it sends, and a
// receiver answers it with a `Q_INVOKABLE void name(QAction *sender)` (or `name()`) of its own
// class; its `Q_INVOKABLE bool validateMenuItem(QAction *item)`, when it has one, decides
// whether the command may run now.
#pragma once

#include <QByteArray>

class QAction;
class QObject;

namespace platform::menucommand {

// The command an item sends, kept in the item.
QByteArray selectorOf(const QAction *item);
void setSelector(QAction *item, const QByteArray &selector);

bool answers(const QObject *receiver, const QByteArray &selector);
// The receiver's own validation; true when it has none.
bool validateWith(QObject *receiver, QAction *item);
bool invoke(QObject *receiver, const QByteArray &selector, QAction *sender);

} // namespace platform::menucommand
