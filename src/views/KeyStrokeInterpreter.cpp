/*
 * Decides whether a key stroke runs a command, waits as the first half of a pair, or goes back to
 * the caller. strokeArrived joins the held stroke, if there is one, with the new one and looks up
 * the result; takesStroke asks the same question without changing state. Expiry is not tested in
 * either: the caller asks heldStrokeExpired.
 */
#include "views/KeyStrokeInterpreter.h"

namespace views {

namespace {
const QString atokUndoFixing = QStringLiteral("ATOKUndoFixing:");
}

QString KeyStrokeInterpreter::commandFor(const KeyBindingDictionary &bindings,
                                         const QString &keyset)
{
    const QString value = bindings.value(keyset);
    return value.endsWith(QLatin1Char(':')) ? value : QString();
}

bool KeyStrokeInterpreter::isFirstKey(const KeyBindingDictionary &bindings, KeyStroke stroke)
{
    const QString first = stroke.keyset();
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it) {
        // A keyset has two units per stroke, so four units mean a pair. The whole table is
        // scanned, as a hash cannot be searched by prefix.
        if (it.key().size() == 4 && it.key().startsWith(first) &&
            it.value().endsWith(QLatin1Char(':')))
            return true;
    }
    return false;
}

KeyStrokeInterpreter::Decision
KeyStrokeInterpreter::strokeArrived(KeyStroke stroke, const KeyBindingDictionary &bindings,
                                    quint64 now)
{
    m_lastKeyinTime = now;
    const QString keyset = (m_holding ? m_held.keyset() : QString()) + stroke.keyset();
    const QString command = commandFor(bindings, keyset);
    // Checked before holding, so a stroke with a command of its own runs at once and never waits
    // for a second one.
    if (!command.isEmpty()) {
        // This command passes the keys to the input method and leaves the strokes alone.
        if (command != atokUndoFixing)
            reset();
        return {Decision::PerformCommand, command};
    }
    if (!m_holding && isFirstKey(bindings, stroke)) {
        m_holding = true;
        m_held = stroke;
        m_heldTime = now;
        return {Decision::HoldStroke, {}};
    }
    // Saved first, because reset clears the flag that tells a failed pair from a lone unbound
    // stroke.
    const bool wasHolding = m_holding;
    reset();
    return {wasHolding ? Decision::ReplayHeldAndCurrent : Decision::HandToPlatform, {}};
}

bool KeyStrokeInterpreter::takesStroke(KeyStroke stroke, const KeyBindingDictionary &bindings) const
{
    const QString keyset = (m_holding ? m_held.keyset() : QString()) + stroke.keyset();
    return !commandFor(bindings, keyset).isEmpty() || (!m_holding && isFirstKey(bindings, stroke));
}

bool KeyStrokeInterpreter::heldStrokeExpired(quint64 now) const
{
    // Exactly 60 ticks still counts as waiting; 61 is expired.
    return m_holding && now - m_heldTime > holdTicks;
}

void KeyStrokeInterpreter::reset()
{
    m_holding = false;
    m_held = {};
    m_heldTime = 0;
}

} // namespace views
