// The window's document drawer, made when first asked for and owned by the window.
#include "windows/Vx6WindowController.h"

#include "windows/Vx5InfoDrawer.h"

Vx5InfoDrawer *Vx6WindowController::drawer(bool create)
{
    if (!m_window)
        return nullptr;
    auto *drawer = m_window->findChild<Vx5InfoDrawer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!drawer && create)
        drawer = new Vx5InfoDrawer(this, m_window);
    return drawer;
}
