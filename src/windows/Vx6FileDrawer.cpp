/*
 * Builds the file drawer as a dock around its view and takes its side, right or left, from the
 * settings at construction.
 */
#include "windows/Vx6FileDrawer.h"

#include "host/EditorServices.h"
#include "windows/Vx6FileDrawerView.h"

Vx6FileDrawer::Vx6FileDrawer(QMainWindow *window) : DrawerDock(window, area())
{
    setObjectName(QStringLiteral("fileDrawer"));
    m_view = new Vx6FileDrawerView(this);
    setWidget(m_view);
}

Qt::DockWidgetArea Vx6FileDrawer::area()
{
    return editorServices().showsFileDrawerAtRight() ? Qt::RightDockWidgetArea
                                                     : Qt::LeftDockWidgetArea;
}
