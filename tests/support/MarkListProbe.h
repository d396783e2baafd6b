// What the mark list holds and shows, read the way the find tests need it.
#pragma once

#include "find/Vx5MarkListController.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/marklist/Vx5MarkListOutlineView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

struct MarkListEntry
{
    QPointer<Vx5Document> document;
    platform::Range range;
    QString path;
};

// Every mark in list order, with its file node's document and path.
inline QList<MarkListEntry> markListEntries()
{
    QList<MarkListEntry> entries;
    for (const auto &file : Vx5MarkListController::sharedInstance()->model()->markFiles()) {
        for (qsizetype i = 0; i < file->markCount(); ++i)
            entries.append({file->document(), file->markRange(i), file->pathName()});
    }
    return entries;
}

// An empty list and a hidden window, as at launch.
inline void resetMarkList()
{
    Vx5MarkListController *controller = Vx5MarkListController::sharedInstance();
    controller->clearButtonClicked(nullptr);
    controller->MarkListPanel()->hide();
}

inline bool markListShown()
{
    return Vx5MarkListController::sharedInstance()->MarkListPanel()->isVisible();
}

// Whether the node of the document is open in the outline.
inline bool markListShowsNodeOpen(Vx5Document *document)
{
    Vx5MarkListController *controller = Vx5MarkListController::sharedInstance();
    const Vx5FileMark *file = controller->model()->fileMarkForDocument(document);
    return file && controller->outLineView()->isExpanded(controller->model()->indexOfFile(file, 0));
}
