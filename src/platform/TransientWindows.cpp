/*
 * Records the parent with Qt and, for a window already on screen under X11, also writes the
 * WM_TRANSIENT_FOR property directly.
 */
#include "platform/TransientWindows.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform {

void setTransientParent(QWindow *window, QWindow *parent)
{
    if (!window || !parent || window == parent || window->transientParent() == parent)
        return;
    window->setTransientParent(parent);
    // Both windows need a native window by now, since winId() would otherwise create one.
    if (!window->handle() || !parent->handle() || !window->isVisible())
        return;
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto parentId = xcb_window_t(parent->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentId);
    // XCB buffers requests, so without the flush the change could wait for later traffic.
    xcb_flush(connection);
}

} // namespace platform
