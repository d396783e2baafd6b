// Hiragana and katakana, and kanji to their readings, as tool commands.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "tools/KanaConversion.h"

using platform::Range;

namespace {
// The direction the toggle chose for the command under way: all ranges of one command share it.
std::optional<tools::KanaRuns> toggleDirection;

// Holds runs by value, so the worker stays valid after this function has returned. The range that
// convertKanaRuns gives back becomes the selection in doToolWorkerForRange.
Vx5Document::ToolRangeWorker kanaWorker(tools::KanaRuns runs)
{
    return [runs](const platform::AttributedString &text, Range range, tools::ToolEditSink &sink) {
        return tools::convertKanaRuns(text, range, runs, sink);
    };
}
} // namespace

void Vx5Document::doKatakanaToHiraganaForRange(Range range)
{
    doToolWorkerForRange(range, kanaWorker(tools::KanaRuns::Katakana));
}

void Vx5Document::doHiraganaToKatakanaForRange(Range range)
{
    doToolWorkerForRange(range, kanaWorker(tools::KanaRuns::Hiragana));
}

void Vx5Document::doKanjiToHiraganaForRange(Range range)
{
    doToolWorkerForRange(range, kanaWorker(tools::KanaRuns::Readings));
}

void Vx5Document::doKanjiToHiraganaForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [this](Range range) { doKanjiToHiraganaForRange(range); });
}

// The first range that yields a direction fixes it for the rest. As doToolForRanges starts at the
// end, that is the last such range in the text. One that yields none is left unchanged, and the
// next one tries.
void Vx5Document::doHiraganaKatakanaForRange(Range range)
{
    if (range.length <= 0)
        return;
    if (!toggleDirection) {
        toggleDirection = tools::toggleSource(m_textStorage->attributedString(), range);
        if (!toggleDirection)
            return;
    }
    doToolWorkerForRange(range, kanaWorker(*toggleDirection));
}

// The reset before the loop drops any earlier choice; the one after it keeps this choice from
// reaching a later call for a single range.
void Vx5Document::doHiraganaKatakanaForRanges(const QVector<Range> &ranges)
{
    toggleDirection.reset();
    doToolForRanges(ranges, [this](Range range) { doHiraganaKatakanaForRange(range); });
    toggleDirection.reset();
}

// The whole-document path calls the single-range method directly, without the resets of the method
// for several ranges, so the direction is cleared around the command here as well.
void Vx5Document::convertHiraganaKatakana(QAction *)
{
    toggleDirection.reset();
    runConfirmingToolCommand(
        "'Hiragana <-> Katakana'", ToolWidening::None,
        [this](Range range) { doHiraganaKatakanaForRange(range); },
        [this](const QVector<Range> &ranges) { doHiraganaKatakanaForRanges(ranges); });
    toggleDirection.reset();
}

void Vx5Document::kanjiToHiragana(QAction *)
{
    runConfirmingToolCommand(
        "'Kanji To Hiragana'", ToolWidening::None,
        [this](Range range) { doKanjiToHiraganaForRange(range); },
        [this](const QVector<Range> &ranges) { doKanjiToHiraganaForRanges(ranges); });
}
