/*
 * Finds the application's tool windows among its top-level widgets, ties those with a native
 * window to the front document window, then raises the visible ones. The hidden ones are tied too.
 */
#include "windows/Vx6UtilityWindows.h"

#include "platform/TransientWindows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace Vx6UtilityWindows {

bool isUtilityWindow(const QWidget *window)
{
    // Qt::Popup includes the tool bit; menus, tool tips and completions are no panels.
    return window && window->isWindow() && window->windowType() == Qt::Tool;
}

QList<QWidget *> shownUtilityWindows()
{
    QList<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Qt keeps a minimised window visible, so that state is tested separately.
        if (isUtilityWindow(widget) && widget->isVisible() && !widget->isMinimized())
            shown.append(widget);
    }
    return shown;
}

void raiseAboveDocumentWindows(QWidget *frontDocumentWindow)
{
    // A widget has no window handle until its native window exists.
    QWindow *front = frontDocumentWindow ? frontDocumentWindow->windowHandle() : nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (isUtilityWindow(widget) && widget->windowHandle())
            platform::setTransientParent(widget->windowHandle(), front);
    }
    for (QWidget *panel : shownUtilityWindows())
        panel->raise();
}

} // namespace Vx6UtilityWindows
