#include "find/StopKeyPoll.h"

#include "app/Vx5KeyState.h"

StopKeyPoll::StopKeyPoll(Check check) : m_check(check ? std::move(check) : Check(CheckStopKey))
{
}

bool StopKeyPoll::stopRequested()
{
    if (m_stopped)
        return true;
    if (m_sinceLastAsked.isValid() && m_sinceLastAsked.elapsed() < intervalMs)
        return false;
    m_sinceLastAsked.start();
    m_stopped = m_check();
    return m_stopped;
}
