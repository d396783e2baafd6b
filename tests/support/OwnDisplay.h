// The application's own X display, as a person meets it: keys pressed through XTest go to the
// window that has the X input focus, and the server's stacking tells which window is on top.
// Only on the xcb platform.
#pragma once

#include <QList>

class QWidget;

#include <cstdint>

namespace owndisplay {

// Holds down or lets go the first key that types the X keysym; false where there is no X
// connection or no such key. Returns once the server has taken the key.
bool fakeKey(uint32_t keysym, bool down);
// Presses and lets go the key with the modifier keys (keysyms, e.g. Control_L) held around it.
bool pressKey(uint32_t keysym, const QList<uint32_t> &modifiers = {});

// Whether the server shows the upper window above the lower one (their frames, where a window
// manager framed them); false for a window not shown.
bool isStackedAbove(const QWidget *upper, const QWidget *lower);

// Whether the server sends keys to the widget's window now.
bool hasInputFocus(const QWidget *window);

// Brings the window to the front with the keyboard, as a click on it would. A window shown a
// moment ago may still take its own late activation back: asked again until the server gives
// the keyboard to this one. False when it never does.
bool bringToFront(QWidget *window);

constexpr uint32_t kControlL = 0xffe3;

} // namespace owndisplay
