/*
 * Answers from the shared KeyState at the moment of each call, with Command read as Qt's Control
 * modifier and Control as Meta.
 */
#include "platform/Vx5KeyState.h"

#include "platform/KeyState.h"

namespace {
bool modifierDown(Qt::KeyboardModifier modifier)
{
    return platform::KeyState::shared().modifiers().testFlag(modifier);
}
} // namespace

bool CheckShiftKey()
{
    return modifierDown(Qt::ShiftModifier);
}
bool CheckControlKey()
{
    return modifierDown(Qt::MetaModifier);
}
bool CheckOptionKey()
{
    return modifierDown(Qt::AltModifier);
}
bool CheckCommandKey()
{
    return modifierDown(Qt::ControlModifier);
}

bool CheckStopKey()
{
    // The period key is looked up only while Ctrl is down.
    return CheckCommandKey() && platform::KeyState::shared().isKeyDown(Qt::Key_Period);
}
