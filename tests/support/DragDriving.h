// Drags as another program makes them: the data of a file list, and a drag entering a widget,
// moving over it and dropped there.
#pragma once

#include <QMimeData>
#include <QPoint>
#include <QStringList>

#include <memory>

class QWidget;

namespace dragdriving {

std::unique_ptr<QMimeData> filesData(const QStringList &paths);
// Whether the drop was taken; false as soon as the enter or the move is refused (ignored, or
// answered with no action).
bool dropFromOutside(QWidget *target, const QMimeData *data, QPoint point,
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction);

} // namespace dragdriving
