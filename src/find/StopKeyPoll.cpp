/*
 * Limits how often a yes-or-no check is made, with one timer per object and one shared by the
 * objects that ask the keyboard. The constructor settles which check is used, and stopRequested
 * calls it unless a recent answer still holds. Once the answer is yes, the object keeps it and
 * asks no more.
 */
#include "find/StopKeyPoll.h"

#include "platform/Vx5KeyState.h"

namespace {
StopKeyPoll::Check &standIn()
{
    static StopKeyPoll::Check check;
    return check;
}

// When the keyboard last answered that the stop key was up.
QElapsedTimer &sinceKeyboardSaidUp()
{
    static QElapsedTimer timer;
    return timer;
}
} // namespace

void StopKeyPoll::setStandIn(Check check)
{
    standIn() = std::move(check);
}

StopKeyPoll::StopKeyPoll(Check check, qint64 intervalMs)
    : m_check(std::move(check)), m_intervalMs(intervalMs)
{
    if (m_check)
        return;
    if (standIn()) {
        m_check = standIn();
        m_intervalMs = 0;
    } else {
        m_check = CheckStopKey;
        m_asksKeyboard = true;
    }
}

bool StopKeyPoll::stopRequested()
{
    if (m_stopped)
        return true;
    if (m_sinceLastAsked.isValid() && m_sinceLastAsked.elapsed() < m_intervalMs)
        return false;
    QElapsedTimer &keyboardUp = sinceKeyboardSaidUp();
    if (m_asksKeyboard && keyboardUp.isValid() && keyboardUp.elapsed() < m_intervalMs)
        return false;
    m_sinceLastAsked.start();
    m_stopped = m_check();
    if (m_asksKeyboard && !m_stopped)
        keyboardUp.start();
    return m_stopped;
}
