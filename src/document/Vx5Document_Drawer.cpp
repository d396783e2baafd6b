// The document's commands that open, switch and close its window's drawer, and what the
// drawer carries between the file's records and the window.
#include "document/Vx5Document.h"

Vx5DocDrawerView *Vx5Document::docDrawerView() const
{
    return nullptr;
}

void Vx5Document::showDrawer(QAction *)
{
}

void Vx5Document::showDocumentInfo(QAction *)
{
}

void Vx5Document::showBookmarks(QAction *)
{
}

void Vx5Document::showProperties(QAction *)
{
}

void Vx5Document::showDrawerNthTabView(int)
{
}

int Vx5Document::drawerStateForSave() const
{
    return m_requestToShowDrawer;
}

void Vx5Document::applyDrawerRequests()
{
}

void Vx5Document::setDocumentProperty(QString Vx5DocumentSettings::*field, const QString &value)
{
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    setDocumentEdited(true);
}

void Vx5Document::updateDrawerInformation()
{
}
