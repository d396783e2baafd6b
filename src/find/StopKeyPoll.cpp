#include "find/StopKeyPoll.h"

#include "app/Vx5KeyState.h"

namespace {
StopKeyPoll::Check &standIn()
{
    static StopKeyPoll::Check check;
    return check;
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
    }
}

bool StopKeyPoll::stopRequested()
{
    if (m_stopped)
        return true;
    if (m_sinceLastAsked.isValid() && m_sinceLastAsked.elapsed() < m_intervalMs)
        return false;
    m_sinceLastAsked.start();
    m_stopped = m_check();
    return m_stopped;
}
