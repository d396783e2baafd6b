#include "find/Vx5MarkListController.h"

#include "document/Vx5Document.h"

Vx5MarkListController *Vx5MarkListController::sharedInstance()
{
    static Vx5MarkListController *controller = new Vx5MarkListController;
    return controller;
}

QWidget *Vx5MarkListController::MarkListPanel()
{
    return nullptr;
}

void Vx5MarkListController::orderFrontMarkList()
{
    MarkListPanel();
    ++m_frontCount;
}

void Vx5MarkListController::addMarkWithDocument(Vx5Document *document, platform::Range markRange,
                                                const QString &path, const QString &)
{
    m_marks.append(Mark{document, markRange, path});
}

void Vx5MarkListController::reloadOutLineViewWithDocument(Vx5Document *, const QString &)
{
    ++m_reloadCount;
}

void Vx5MarkListController::clearButtonClicked(QAction *)
{
    m_marks.clear();
    ++m_clearCount;
}

void Vx5MarkListController::reset()
{
    m_marks.clear();
    m_reloadCount = 0;
    m_clearCount = 0;
    m_frontCount = 0;
}
