// A drawer at a window's side: a dock without a title bar that widens the window as it opens
// (and narrows it as it closes), so the text keeps its size.
#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QSize>


class DrawerDock : public QDockWidget
{
    Q_OBJECT
public:
    enum State { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    DrawerDock(QMainWindow *window, Qt::DockWidgetArea area);

    State state() const { return isVisibleTo(parentWidget()) ? Open : Closed; }
    void openWithContentSize(QSize size);
    void closeDrawer();

protected:
    QMainWindow *mainWindow() const { return m_window; }

private:
    QPointer<QMainWindow> m_window;
};
