// One replace-all pass over one range of a text view's text: walks the matches once in the
// unchanged text, builds the new text beside it, and puts it in with one undoable replacement,
// so a huge replace is one edit batch, one re-layout and one undo action.
#pragma once

#include "find/FindMatching.h"
#include "platform/Range.h"
#include "platform/Regex.h"

#include <QString>

#include <functional>

namespace platform {
class TextViewBase;
}
class StopKeyPoll;

struct ReplaceAllPattern
{
    QString findString;
    QString replaceString; // a template when regularExpression
    bool regularExpression = false;
    unsigned compareOptions = 0; // plain: CaseInsensitiveSearch or 0
    int wordMode = 0;            // plain
    platform::Regex regex;       // compiled, with capture groups
    platform::Regex::Options searchOptions = 0;
};

struct ReplaceAllPassResult
{
    int replaced = 0;     // replacements put into the text: 0 when the view refused
    bool matched = false; // the range held a match
    bool refused = false; // the view refused the change; the text is as it was
    MatchingEnd end = MatchingEnd::Completed;
};

class ReplaceAllPass
{
public:
    // Called at the first match, then at most every half second, and once at the end with 1.0:
    // the share of the range worked through and the replacements built so far.
    using Progress = std::function<void(double fraction, int built)>;
    // Called once the new text is ready, right before it goes in.
    using BeforeChange = std::function<void()>;

    static constexpr qint64 reportIntervalMs = 500;

    // The replace string must be a valid template when regularExpression (callers check).
    static ReplaceAllPassResult run(platform::TextViewBase &view, platform::Range range,
                                    const ReplaceAllPattern &pattern, StopKeyPoll &stop,
                                    const Progress &progress = nullptr,
                                    const BeforeChange &beforeChange = nullptr);
};
