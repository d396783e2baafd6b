#include "windows/Vx6UtilityWindows.h"

#include <QApplication>
#include <QWidget>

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
        if (isUtilityWindow(widget) && widget->isVisible() && !widget->isMinimized())
            shown.append(widget);
    }
    return shown;
}

void raiseAboveDocumentWindows()
{
    for (QWidget *panel : shownUtilityWindows())
        panel->raise();
}

} // namespace Vx6UtilityWindows
