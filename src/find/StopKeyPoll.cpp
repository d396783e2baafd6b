#include "find/StopKeyPoll.h"

#include "app/Vx5KeyState.h"

StopKeyPoll::StopKeyPoll(Check check, qint64 intervalMs)
    : m_check(check ? std::move(check) : Check(CheckStopKey)), m_intervalMs(intervalMs)
{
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
