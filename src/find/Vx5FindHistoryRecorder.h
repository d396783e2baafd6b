// Where the find model records its histories; the history lists implement it. The model calls
// it only while recording is on (programmatic operations may switch it off).
#pragma once

class Vx5FindHistoryRecorder
{
public:
    virtual ~Vx5FindHistoryRecorder() = default;
    // The current find string (with the replace string when asked) at the top of the history.
    virtual void regsterFindHistoryWithReplace(bool withReplace) = 0;
    // The current find and replace pair at the top of the replace history.
    virtual void regsterReplaceHistory() = 0;
};
