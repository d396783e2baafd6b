// The shape most text tools share: find the runs to change inside a range (matches of a
// pattern, stretches of one character class), convert each and put the span from the first run
// to the last back as one change, the text between runs copied with its attributes.
#pragma once

#include "platform/Regex.h"
#include "tools/ToolEditSink.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace tools {

using RunConverter = std::function<QString(QStringView run)>;

// Replaces each run (ascending, not overlapping) by its conversion, which takes the attributes
// of the run's first character. False when there is no run or the sink refused.
bool replaceRuns(const platform::AttributedString &text, const QList<platform::Range> &runs,
                 const RunConverter &convert, ToolEditSink &sink);

// The matches of a fixed pattern inside range; none when the engine gives up.
QList<platform::Range> matchRanges(const platform::AttributedString &text, platform::Range range,
                                   const platform::Regex &pattern);

// Replaces every match of pattern inside range by the expanded template, as one change.
// Answers the number of matches replaced: 0 when there is none or the change was refused;
// BadPattern when the pattern does not compile (the text is untouched).
inline constexpr int BadPattern = -1;
int replaceMatches(const platform::AttributedString &text, platform::Range range,
                   const QString &pattern, const QString &replacementTemplate,
                   platform::Regex::Options options, ToolEditSink &sink);

} // namespace tools
