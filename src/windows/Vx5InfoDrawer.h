// The document drawer of a window: a drawer on the side away from the file drawer.
#pragma once

#include "views/DrawerDock.h"

class Vx5DocDrawerView;
class Vx6WindowController;

class Vx5InfoDrawer : public DrawerDock
{
    Q_OBJECT
public:
    Vx5InfoDrawer(Vx6WindowController *windowController, QMainWindow *window);

    Vx5DocDrawerView *drawerView() const { return m_view; }
    // The side opposite the file drawer's.
    static Qt::DockWidgetArea area();

private:
    Vx5DocDrawerView *m_view = nullptr;
};
