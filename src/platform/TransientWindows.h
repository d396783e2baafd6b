// Which window a utility window belongs to, told to the window manager: it keeps a transient
// window above its parent whenever it raises the parent. Qt tells it only when a window is
// shown; this also tells it while the window is up.
#pragma once

class QWindow;

namespace platform {

// Makes window transient for parent (both top-level); on X11 a shown window's hint changes at
// once. Does nothing when window is already transient for parent.
void setTransientParent(QWindow *window, QWindow *parent);

} // namespace platform
