// The answer to a drag over a widget: taken with the action, or refused with IgnoreAction.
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
