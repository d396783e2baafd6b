/*
 * Converts runs of Japanese text between hiragana, katakana and readings, and strips voicing
 * marks. convertKanaRuns finds the runs with the pattern of the requested kind and sends each
 * through the matching converter, with the edits going to the sink. toggleSource chooses the kind
 * for a switch between the two syllabaries. A KanaRuns value names the script that is searched
 * for, not the result.
 */
#include "tools/KanaConversion.h"

#include "platform/MorphemeReadings.h"
#include "platform/Regex.h"
#include "tools/RunReplacement.h"

using platform::Range;

namespace tools {

namespace {
constexpr char16_t SyllabaryOffset = 0x60;

const platform::Regex &patternOf(KanaRuns runs)
{
    static const platform::Regex katakana(QStringLiteral("[\\x{30a0}-\\x{30ff}]+"));
    static const platform::Regex hiragana(QStringLiteral("[\\x{3040}-\\x{309f}]+"));
    // Hiragana belongs to these runs, so a kanji and the kana ending after it are read together;
    // katakana ends a run.
    static const platform::Regex readings(QStringLiteral(
        "[0-9\\x{ff10}-\\x{ff19}\\x{3040}-\\x{309f}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9faf}]+"));
    switch (runs) {
    case KanaRuns::Katakana:
        return katakana;
    case KanaRuns::Hiragana:
        return hiragana;
    case KanaRuns::Readings:
        break;
    }
    return readings;
}

QString converted(KanaRuns runs, QStringView run)
{
    switch (runs) {
    case KanaRuns::Katakana:
        return katakanaToHiragana(run);
    case KanaRuns::Hiragana:
        return hiraganaToKatakana(run);
    case KanaRuns::Readings:
        break;
    }
    return kanjiToHiragana(run);
}
} // namespace

QString hiraganaToKatakana(QStringView text)
{
    QString out = text.toString();
    for (QChar &character : out) {
        const char16_t c = character.unicode();
        // Only characters with a counterpart 0x60 higher are moved: 0x3042 becomes 0x30A2. The
        // marks between the two ranges must stay, since 0x309C would turn into 0x30FC, the long
        // vowel mark.
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            character = QChar(char16_t(c + SyllabaryOffset));
    }
    return out;
}

QString katakanaToHiragana(QStringView text)
{
    QString out = text.toString();
    for (QChar &character : out) {
        const char16_t c = character.unicode();
        // The long vowel mark 0x30FC matches the katakana pattern but is left as it is, so it
        // survives inside a converted word.
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            character = QChar(char16_t(c - SyllabaryOffset));
    }
    return out;
}

QString kanjiToHiragana(QStringView text)
{
    return katakanaToHiragana(platform::MorphemeReadings::katakanaReadings(text));
}

QString removeDakutens(QStringView text)
{
    // Hiragana with a voicing mark (one above their letter) and with a semi-voicing mark (two
    // above); katakana sit SyllabaryOffset higher.
    static const QList<char16_t> voiced = {0x304C, 0x304E, 0x3050, 0x3052, 0x3054, 0x3056, 0x3058,
                                           0x305A, 0x305C, 0x305E, 0x3060, 0x3062, 0x3065, 0x3067,
                                           0x3069, 0x3070, 0x3073, 0x3076, 0x3079, 0x307C};
    static const QList<char16_t> semiVoiced = {0x3071, 0x3074, 0x3077, 0x307A, 0x307D};
    QString out = text.toString();
    for (QChar &character : out) {
        char16_t c = character.unicode();
        const bool katakana = c >= 0x30AC && c <= 0x30DD;
        if (katakana)
            c = char16_t(c - SyllabaryOffset);
        const char16_t shift = voiced.contains(c) ? 1 : semiVoiced.contains(c) ? 2 : 0;
        // The shift is taken from the original character and not from c, so katakana stay
        // katakana: 0x30D1 is looked up as 0x3071, gets a shift of 2 and becomes 0x30CF.
        if (shift)
            character = QChar(char16_t(character.unicode() - shift));
    }
    return out;
}

std::optional<Range> convertKanaRuns(const platform::AttributedString &text, Range range,
                                     KanaRuns runs, ToolEditSink &sink)
{
    if (range.length <= 0)
        return std::nullopt;
    replaceRuns(
        text, matchRanges(text, range, patternOf(runs)),
        [runs](QStringView run) { return converted(runs, run); }, sink);
    // The range comes back as it was given, even when no run was found in it; only an empty range
    // gives nullopt.
    return range;
}

std::optional<KanaRuns> toggleSource(const platform::AttributedString &text, Range range)
{
    const QStringView whole(text.string());
    bool failed = false;
    const auto katakana = patternOf(KanaRuns::Katakana).firstMatch(whole, range, 0, &failed);
    const auto hiragana = patternOf(KanaRuns::Hiragana).firstMatch(whole, range, 0, &failed);
    if (!katakana && !hiragana)
        return std::nullopt;
    // The kana that comes first in the range decides. If katakana precede hiragana, the katakana
    // runs are the source and the hiragana stay, so the whole ends up in hiragana. The two
    // patterns share no character, so the positions cannot be equal.
    if (hiragana && (!katakana || hiragana->range().location < katakana->range().location))
        return KanaRuns::Hiragana;
    return KanaRuns::Katakana;
}

} // namespace tools
