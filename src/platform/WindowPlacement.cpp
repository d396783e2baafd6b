/*
 * Shrinks a window if needed and centres it on a screen, calculating with the outer frame rather
 * than the content alone.
 */
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::windowplacement {

void centreInAvailableArea(QWidget *window)
{
    const QWidget *active = QApplication::activeWindow();
    // The window itself may be the active one; its own screen is then not used and the primary
    // screen is taken.
    QScreen *screen = active && active != window ? active->screen() : QApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is known only once the window was shown; room for a usual one.
    const QRect frameNow = window->frameGeometry(), inside = window->geometry();
    const QSize frame = window->testAttribute(Qt::WA_WState_Created) && frameNow != inside
                            ? frameNow.size() - inside.size()
                            : QSize(8, 32);
    // With 1000 x 700 available and an 8 x 32 frame, the content gets at most 992 x 668.
    window->resize(window->size().boundedTo(available.size() - frame));
    QRect placed(QPoint(), window->size() + frame);
    placed.moveCenter(available.center());
    // If the window still exceeds the area, for example through its minimum size, the top left
    // corner with the title bar stays visible.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    window->move(placed.topLeft());
}

} // namespace platform::windowplacement
