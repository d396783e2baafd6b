/*
 * Builds the data of a file list and plays a drag on a widget by sending it enter, move and drop
 * events directly. Each event goes out only when the one before was accepted with a real action.
 */
#include "support/DragDriving.h"

#include <QApplication>
#include <QDropEvent>
#include <QUrl>
#include <QWidget>

namespace dragdriving {

std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

bool dropFromOutside(QWidget *target, const QMimeData *data, QPoint point,
                     Qt::DropActions actions)
{
    // sendEvent returns after the widget has handled the event, so its answer can be read at once.
    // The events only point to the data, which stays the caller's.
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted() || enter.dropAction() == Qt::IgnoreAction)
        return false;
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction)
        return false;
    QDropEvent drop(QPointF(point), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
}

} // namespace dragdriving
