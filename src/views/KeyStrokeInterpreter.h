// The key-binding state of one text view: looks strokes up in a key-binding set and holds
// the first stroke of a two-stroke binding until the second arrives or a second passes.
#pragma once

#include "views/KeyStroke.h"

#include <QtGlobal>

namespace views {

class KeyStrokeInterpreter
{
public:
    // Ticks (1/60 s) a held first stroke waits for its second stroke.
    static constexpr quint64 holdTicks = 60;

    struct Decision
    {
        enum Kind {
            PerformCommand,       // run `command`; the stroke state has been reset
            HoldStroke,           // keep the event: it may begin a two-stroke binding
            ReplayHeldAndCurrent, // no binding: type the held event, then this one
            HandToPlatform,       // no binding and nothing held: ordinary key handling
        };
        Kind kind = HandToPlatform;
        QString command;
    };

    // Looks the stroke up (after a held one, if any) and advances the state. `now` is the
    // tick count, which also becomes lastKeyinTime().
    Decision strokeArrived(KeyStroke stroke, const KeyBindingDictionary &bindings, quint64 now);

    // Whether strokeArrived would perform or hold the stroke rather than hand it on.
    bool takesStroke(KeyStroke stroke, const KeyBindingDictionary &bindings) const;

    bool holdsStroke() const { return m_holding; }
    KeyStroke heldStroke() const { return m_held; }
    // True once more than holdTicks have passed since the held stroke arrived.
    bool heldStrokeExpired(quint64 now) const;
    quint64 lastKeyinTime() const { return m_lastKeyinTime; }
    void noteKeyin(quint64 now) { m_lastKeyinTime = now; }
    void reset();

    // Whether some two-stroke binding of the set begins with the stroke.
    static bool isFirstKey(const KeyBindingDictionary &bindings, KeyStroke stroke);
    // The text command bound to a keyset: values ending in ":" are text commands; other
    // values are menu tags, whose shortcuts the menus handle, and count as no binding here.
    static QString commandFor(const KeyBindingDictionary &bindings, const QString &keyset);

private:
    bool m_holding = false;
    KeyStroke m_held;
    quint64 m_heldTime = 0;
    quint64 m_lastKeyinTime = 0;
};

} // namespace views
