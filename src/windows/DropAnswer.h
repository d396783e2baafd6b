// The answer to a drag over a widget: taken with the action, or refused with IgnoreAction.
// A refusal lets the drag go on to the widgets behind; refuseDropHere keeps it from them.
#pragma once

#include <QDropEvent>

inline bool answerDropEvent(QDropEvent *event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

inline bool refuseDropHere(QDropEvent *event)
{
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return false;
}
