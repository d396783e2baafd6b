// The plainer text tools as workers over a text and an edit sink: case changes of Latin words,
// blanks, adjacent duplicate lines, reversed lines and Unicode normalisation. Each answers the
// range it worked on (selected afterwards, its length adjusted), or nullopt for nothing to do.
#pragma once

#include "tools/ToolEditSink.h"

#include <functional>
#include <optional>

namespace tools {

enum class CaseConversion { Upper = 0, Lower = 1, Capitalized = 2 };

// Latin letters (A-Z, a-z, U+00C0-U+02AF) in place; attributes stay run by run.
std::optional<platform::Range> changeCase(const platform::AttributedString &text,
                                          platform::Range range, CaseConversion conversion,
                                          ToolEditSink &sink);
// Each ideographic space becomes two spaces.
std::optional<platform::Range> fullwidthSpaceToSingle(const platform::AttributedString &text,
                                                      platform::Range range, ToolEditSink &sink);
// Blanks (space, tab, ideographic space) at the ends or the starts of the range's paragraphs.
std::optional<platform::Range> removeTrailingBlanks(const platform::AttributedString &text,
                                                    platform::Range range, ToolEditSink &sink);
std::optional<platform::Range> removeLeadingBlanks(const platform::AttributedString &text,
                                                   platform::Range range, ToolEditSink &sink);
// Keeps one line of each run of equal neighbouring lines of the range's paragraphs; with
// counting, puts the run's size and a space in front. Every line of the result ends with LF.
std::optional<platform::Range> removeDuplicateLines(const platform::AttributedString &text,
                                                    platform::Range range, bool withCount,
                                                    ToolEditSink &sink);
// The range's paragraphs in reverse order, each ending with LF.
std::optional<platform::Range> reverseLines(const platform::AttributedString &text,
                                            platform::Range range, ToolEditSink &sink);
// Canonical decomposition (or composition) of the range, one change per attribute run that
// changes length. Answers the change in length: characters gained by decomposing, lost by
// composing.
qsizetype normalizeUnicode(const platform::AttributedString &text, platform::Range range,
                           bool decompose, ToolEditSink &sink);
// Runs of spaces whose space reaches a tab stop become tabs (the tab takes the attributes of
// its paragraph's first character). tabStopHit tells whether a stop falls inside the space at
// an index of the paragraph.
using TabStopProbe = std::function<bool(qsizetype index, platform::Range paragraph)>;
std::optional<platform::Range> spacesToTabs(const platform::AttributedString &text,
                                            platform::Range range, const TabStopProbe &tabStopHit,
                                            ToolEditSink &sink);

} // namespace tools
