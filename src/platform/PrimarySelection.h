// The X11 primary selection: the text selected last, which a middle click pastes. Where the
// window system keeps none, a stand-in inside the process can take its place, so that the
// behaviour can be exercised without a display.
#pragma once

#include <QString>

namespace platform {

class PrimarySelection
{
public:
    static bool isAvailable();
    static QString text();
    // Does nothing where no primary selection is available.
    static void setText(const QString &text);
    // Switches the in-process stand-in on or off; it is used only where the window system
    // has no primary selection. Switching it off forgets its text.
    static void setStandInEnabled(bool on);
};

} // namespace platform
