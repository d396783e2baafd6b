// The matches of find all and replace all, in text order: literal (ignore case, word modes) or
// by a regular expression, with the stop key polled before each match.
#pragma once

#include "platform/Range.h"
#include "platform/Regex.h"

#include <QString>

#include <functional>

class StopKeyPoll;

enum class MatchingEnd {
    Completed, // every match was visited, or the visitor ended the walk
    Stopped,   // the user pressed the stop key
    Failed,    // the pattern was too complex for the engine: the matches seen are not all there are
};

// compareOptions: CaseInsensitiveSearch or 0; wordMode as in TextSearch.
MatchingEnd enumeratePlainMatches(const QString &text, const QString &needle, platform::Range range,
                                  unsigned compareOptions, int wordMode, StopKeyPoll &stop,
                                  const std::function<bool(platform::Range)> &visit);

MatchingEnd enumerateRegexMatches(QStringView text, const platform::Regex &regex,
                                  platform::Range range, platform::Regex::Options searchOptions,
                                  StopKeyPoll &stop,
                                  const std::function<bool(const platform::RegexMatch &)> &visit);

// The ranges of enumerateRegexMatches without search options, a large text searched in pieces on
// threads at once (Regex::matchRangesAtOnce); the stop key is asked before each match is visited.
MatchingEnd enumerateRegexMatchRanges(QStringView text, const platform::Regex &regex,
                                      platform::Range range, StopKeyPoll &stop,
                                      const std::function<bool(platform::Range)> &visit);
