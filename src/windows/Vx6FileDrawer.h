// The file drawer of a window: a drawer on the right when the settings put it there, else
// on the left, opposite the document drawer.
#pragma once

#include "views/DrawerDock.h"

class Vx6FileDrawerView;

class Vx6FileDrawer : public DrawerDock
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 240;

    explicit Vx6FileDrawer(QMainWindow *window);

    Vx6FileDrawerView *fileDrawerView() const { return m_view; }
    static Qt::DockWidgetArea area();

private:
    Vx6FileDrawerView *m_view = nullptr;
};
