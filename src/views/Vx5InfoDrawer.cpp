/*
 * Docks a view beside a window's text and resizes the window by whatever width the text loses or
 * gains. Opening and closing both measure the central widget before and after the change and apply
 * the difference.
 */
#include "views/Vx5InfoDrawer.h"

#include "app/Vx5DocumentController.h"
#include "views/Vx5DocDrawerView.h"

#include <QLayout>
#include <QMainWindow>

Vx5InfoDrawer::Vx5InfoDrawer(Vx6WindowController *windowController, QMainWindow *window)
    : QDockWidget(window), m_window(window), m_view(new Vx5DocDrawerView(windowController, this))
{
    setObjectName(QStringLiteral("documentDrawer"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget(this)); // a drawer has no title bar
    setWidget(m_view);
    window->addDockWidget(area(), this);
    // Hidden once docked, so that the first state is Closed.
    hide();
}

Qt::DockWidgetArea Vx5InfoDrawer::area()
{
    return gShowFileDrawerAtRight ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
}

namespace {

int centralWidth(QMainWindow *window)
{
    // Pending layout changes must be applied now; otherwise the width read after show() or hide()
    // could still be the old one.
    window->layout()->activate();
    return window->centralWidget() ? window->centralWidget()->width() : 0;
}

} // namespace

void Vx5InfoDrawer::openWithContentSize(QSize size)
{
    if (!m_window || state() == Open)
        return;
    const int before = centralWidth(m_window);
    // A fixed width: the window, not the text, gives way when the drawer comes and goes.
    setFixedWidth(size.width());
    show();
    // If the text shrinks from 800 to 550, the window grows by 250. Measuring also counts the
    // space of a separator, which the drawer's own width would miss.
    const int taken = before - centralWidth(m_window);
    if (taken > 0)
        m_window->resize(m_window->width() + taken, m_window->height());
}

void Vx5InfoDrawer::closeDrawer()
{
    if (!m_window || state() == Closed)
        return;
    const int before = centralWidth(m_window);
    hide();
    const int given = centralWidth(m_window) - before;
    if (given > 0)
        m_window->resize(m_window->width() - given, m_window->height());
}
