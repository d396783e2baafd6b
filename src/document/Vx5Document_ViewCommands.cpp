// What the editing view asks of the document beyond its settings: key-bound text functions
// that are the document's commands, and the tab bar's repaint after the panes change.
#include "document/Vx5Document.h"

#include "views/TextFunctions.h"

#include <QAction>
#include <QMetaMethod>

namespace {
// Bound commands that need a subsystem which may not be installed yet.
bool (Vx5Document::*availabilityOf(const QByteArray &command))() const
{
    if (command == "shiftLeft" || command == "shiftRight")
        return &Vx5Document::canShiftLines;
    return nullptr;
}
} // namespace

bool Vx5Document::performTextCommand(const QString &name)
{
    // Only the text functions a key-binding set may name, never any other command of ours.
    if (!views::TextFunctions::isTextFunction(name))
        return false;
    const QByteArray command = (name.endsWith(u':') ? name.chopped(1) : name).toLatin1();
    const QMetaObject *meta = metaObject();
    const int index = meta->indexOfMethod(command + "(QAction*)");
    if (index < meta->methodOffset())
        return false;
    if (auto available = availabilityOf(command); available && !(this->*available)())
        return false;
    return meta->method(index).invoke(this, Qt::DirectConnection, Q_ARG(QAction *, nullptr));
}

void Vx5Document::redrawTabBar()
{
    emit tabBarNeedsRedraw();
}
