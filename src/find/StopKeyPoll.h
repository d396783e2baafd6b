// The stop key (Ctrl+period) as long loops poll it: asked at the first poll and then at most
// every 20 ms, since asking the window system costs a round trip and loops poll per match. A
// "not pressed" answer serves every poll of the next 20 ms, so that the short loops of a
// multi-file run (one per file) do not each ask again.
#pragma once

#include <QElapsedTimer>

#include <functional>

class StopKeyPoll
{
public:
    using Check = std::function<bool()>;
    static constexpr qint64 defaultIntervalMs = 20;

    // nullptr: the keyboard's stop key, or the stand-in while one is set.
    explicit StopKeyPoll(Check check = nullptr, qint64 intervalMs = defaultIntervalMs);
    bool stopRequested();

    // Tests stand in for the keyboard; a stand-in is asked at every poll. nullptr removes it.
    static void setStandIn(Check check);

private:
    Check m_check;
    bool m_asksKeyboard = false;
    qint64 m_intervalMs;
    QElapsedTimer m_sinceLastAsked;
    bool m_stopped = false;
};
