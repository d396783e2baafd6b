// The editor's own I-beam, shown by every text view instead of the desktop's.
#pragma once

#include <QCursor>

namespace views {

constexpr QPoint velloxIBeamHotSpot{4, 5};
// Made from the application image "VelloxIbeam" on every call.
QCursor velloxIBeamCursor();

} // namespace views
