#include "views/DrawerDock.h"

#include <QLayout>
#include <QMainWindow>

namespace {
int centralWidth(QMainWindow *window)
{
    window->layout()->activate();
    return window->centralWidget() ? window->centralWidget()->width() : 0;
}
} // namespace

DrawerDock::DrawerDock(QMainWindow *window, Qt::DockWidgetArea area)
    : QDockWidget(window), m_window(window)
{
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget(this)); // a drawer has no title bar
    window->addDockWidget(area, this);
    hide();
}

void DrawerDock::openWithContentSize(QSize size)
{
    if (!m_window || state() == Open)
        return;
    const int before = centralWidth(m_window);
    // A fixed width: the window, not the text, gives way when the drawer comes and goes.
    setFixedWidth(size.width());
    show();
    const int taken = before - centralWidth(m_window);
    if (taken > 0)
        m_window->resize(m_window->width() + taken, m_window->height());
}

void DrawerDock::closeDrawer()
{
    if (!m_window || state() == Closed)
        return;
    const int before = centralWidth(m_window);
    hide();
    const int given = centralWidth(m_window) - before;
    if (given > 0)
        m_window->resize(m_window->width() - given, m_window->height());
}
