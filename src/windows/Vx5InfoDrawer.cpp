/*
 * Puts the document drawer's view into a dock opposite the file drawer; the side is read once, at
 * construction, so a later change of the setting does not move it here.
 */
#include "windows/Vx5InfoDrawer.h"

#include "host/EditorServices.h"
#include "windows/Vx5DocDrawerView.h"

Vx5InfoDrawer::Vx5InfoDrawer(Vx6WindowController *windowController, QMainWindow *window)
    : DrawerDock(window, area()), m_view(new Vx5DocDrawerView(windowController, this))
{
    setObjectName(QStringLiteral("documentDrawer"));
    setWidget(m_view);
}

Qt::DockWidgetArea Vx5InfoDrawer::area()
{
    return editorServices().showsFileDrawerAtRight() ? Qt::LeftDockWidgetArea
                                                     : Qt::RightDockWidgetArea;
}
