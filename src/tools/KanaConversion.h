// Conversions between the two Japanese syllabaries, readings in hiragana, and the removal of
// voicing marks, as string functions and as range workers over a text and an edit sink.
#pragma once

#include "tools/ToolEditSink.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tools {

// Hiragana U+3041-U+3096 and ゝゞ to their katakana; everything else (ー, ・, ヷ-ヺ) stays.
QString hiraganaToKatakana(QStringView text);
QString katakanaToHiragana(QStringView text);
// Every word replaced by its reading in hiragana (the text itself where there is none).
QString kanjiToHiragana(QStringView text);
// Voiced and semi-voiced kana of the ka, sa, ta and ha rows to their plain letters; vu stays.
QString removeDakutens(QStringView text);

enum class KanaRuns { Katakana, Hiragana, Readings };
// Each run of the kind inside range converted (katakana and readings to hiragana, hiragana to
// katakana) as one change. Answers the range, nullopt when empty.
std::optional<platform::Range> convertKanaRuns(const platform::AttributedString &text,
                                               platform::Range range, KanaRuns runs,
                                               ToolEditSink &sink);
// Which syllabary a toggle converts from: the one whose first run comes first in the range;
// nullopt when there is neither.
std::optional<KanaRuns> toggleSource(const platform::AttributedString &text, platform::Range range);

} // namespace tools
