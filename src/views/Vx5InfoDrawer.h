// The document drawer of a window: a dock on the side away from the file drawer that widens
// the window as it opens (and narrows it as it closes), so the text keeps its size.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QSize>

class Vx5DocDrawerView;
class Vx6WindowController;

class Vx5InfoDrawer : public QDockWidget
{
    Q_OBJECT
public:
    enum State { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    Vx5InfoDrawer(Vx6WindowController *windowController, QMainWindow *window);

    Vx5DocDrawerView *drawerView() const { return m_view; }
    State state() const { return isVisibleTo(parentWidget()) ? Open : Closed; }
    // The side opposite the file drawer's.
    static Qt::DockWidgetArea area();

    void openWithContentSize(QSize size);
    void closeDrawer();

private:
    QPointer<QMainWindow> m_window;
    Vx5DocDrawerView *m_view = nullptr;
};
