// The stop key (Ctrl+period) as long loops poll it: asked at the first poll and then at most
// every 20 ms, since asking the window system costs a round trip and loops poll per match.
#pragma once

#include <QElapsedTimer>

#include <functional>

class StopKeyPoll
{
public:
    using Check = std::function<bool()>;
    static constexpr qint64 intervalMs = 20;

    explicit StopKeyPoll(Check check = nullptr); // nullptr: the keyboard's stop key
    bool stopRequested();

private:
    Check m_check;
    QElapsedTimer m_sinceLastAsked;
    bool m_stopped = false;
};
