// Key events before anyone else sees them: the yen and backslash exchange for JIS keyboards,
// then the capture object of a key-binding editor, which takes key presses (menu shortcuts
// included) while it records keys. The application object calls route() from notify().
#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;

// What a key-binding editor implements to be handed key presses first.
class Vx5CmdKeyDelegate
{
public:
    virtual ~Vx5CmdKeyDelegate() = default;
    // True when the key press is used up; false lets it go on as usual.
    virtual bool delegate_handleMenuKey(QKeyEvent *event) = 0;
};

namespace Vx5KeyCapture {

// Clears the capture object, then keeps the given one if it is a Vx5CmdKeyDelegate.
void setCmdKeyDelegate(QObject *object);
QObject *cmdKeyDelegate();
// Unregisters the object if it is the capture object.
void resignCmdKeyDelegate(QObject *object);

void setYenAndBackSlashInput(bool on);
bool swapsYenAndBackSlashInput();

using Dispatch = std::function<bool(QObject *receiver, QEvent *event)>;
// Handles the event when it is one of ours: answers true with what dispatching it gave in
// *result. False leaves the event to the ordinary dispatch.
bool route(QObject *receiver, QEvent *event, const Dispatch &dispatch, bool *result);

// For an application object that is not ours: the same routing as an application-wide filter.
QObject *installApplicationFilter();

} // namespace Vx5KeyCapture
