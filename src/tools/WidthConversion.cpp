/*
 * Converts characters between full and half width within a range, limited to the classes a 64-bit
 * flag turns on. The flag and direction are first made into a classifier; the range is then
 * scanned for runs of one class, each run is converted as a whole, and the result goes to the sink
 * as a single replacement. The flag can also be written as hexadecimal text and read back.
 */
#include "tools/WidthConversion.h"

#include "tools/SpanBuilder.h"
#include "tools/WidthTables.h"

#include <QSet>

using platform::Range;

namespace tools {

namespace {
enum class WidthClass { None, Katakana, Letters, Digits, Symbols };

// The tests look for characters of the width being converted from: full-width ones for ToHalf,
// half-width ones for ToFull.
struct WidthClasses
{
    WidthDirection direction;
    quint64 flag;
    QSet<char16_t> symbols; // the enabled symbols of the direction

    bool isKatakana(char16_t c) const
    {
        // The block's middle dot, 0x30FB, is left out, so it is not converted as katakana.
        if (direction == WidthDirection::ToHalf)
            return c >= 0x30A1 && c <= 0x30FF && c != 0x30FB;
        // The range ends with the half-width voicing marks 0xFF9E and 0xFF9F. A kana and its mark
        // thus fall in one run and reach the conversion together.
        return c >= 0xFF66 && c <= 0xFF9F;
    }
    bool isLetter(char16_t c) const
    {
        if (direction == WidthDirection::ToHalf)
            return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    }
    bool isDigit(char16_t c) const
    {
        return direction == WidthDirection::ToHalf ? (c >= 0xFF10 && c <= 0xFF19)
                                                   : (c >= u'0' && c <= u'9');
    }
    // The first class that fits wins, so the order of the tests matters for a character that is
    // also an enabled symbol.
    WidthClass classOf(QChar character) const
    {
        const char16_t c = character.unicode();
        if ((flag & widthflag::katakana) && isKatakana(c))
            return WidthClass::Katakana;
        if ((flag & widthflag::letters) && isLetter(c))
            return WidthClass::Letters;
        if ((flag & widthflag::digits) && isDigit(c))
            return WidthClass::Digits;
        if ((flag & widthflag::symbols) && symbols.contains(character.unicode()))
            return WidthClass::Symbols;
        return WidthClass::None;
    }
};

WidthClasses widthClassesFor(WidthDirection direction, quint64 flag)
{
    const QString all = direction == WidthDirection::ToHalf ? zenkakuSymbols() : hankakuSymbols();
    QSet<char16_t> enabled;
    // Bit n stands for the character at index n of the source-width table, so the order of that
    // table fixes the meaning of the flag. Bits 0 and 2 enable its first and third characters. The
    // size test guards against a table shorter than symbolCount.
    for (int bit = 0; bit < widthflag::symbolCount && bit < all.size(); ++bit) {
        if (flag & (quint64(1) << bit))
            enabled.insert(all.at(bit).unicode());
    }
    return WidthClasses{direction, flag, enabled};
}
} // namespace

QString widthFlagText(quint64 flag)
{
    return platform::hexadecimalFlagText(flag);
}

std::optional<quint64> widthFlagFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Sixteen hexadecimal digits fill 64 bits, so longer text is refused before parsing.
    if (trimmed.isEmpty() || trimmed.size() > 16)
        return std::nullopt;
    bool ok = false;
    const quint64 flag = trimmed.toULongLong(&ok, 16);
    return ok ? std::optional<quint64>(flag) : std::nullopt;
}

std::optional<Range> convertWidth(const platform::AttributedString &text, Range range,
                                  WidthDirection direction, quint64 flag, ToolEditSink &sink)
{
    // A range that reaches past the text is cut to it. If nothing is left, the sink is not called.
    range = range.intersection(Range{0, text.length()});
    if (range.length <= 0)
        return std::nullopt;
    const WidthClasses classes = widthClassesFor(direction, flag);
    const QStringView whole(text.string());
    SpanBuilder builder(text, range.location);
    for (qsizetype index = range.location; index < range.end();) {
        const WidthClass kind = classes.classOf(whole.at(index));
        if (kind == WidthClass::None) {
            ++index;
            continue;
        }
        qsizetype stop = index + 1;
        // A run ends where the class changes: full-width "Ａ１" is converted as two runs, letters
        // and then digits.
        while (stop < range.end() && classes.classOf(whole.at(stop)) == kind)
            ++stop;
        const QStringView run = whole.mid(index, stop - index);
        builder.replace(Range{index, stop - index},
                        direction == WidthDirection::ToHalf ? toHankaku(run) : toZenkaku(run));
        index = stop;
    }
    // Takes in the unconverted characters behind the last run, which the replacement would
    // otherwise lack.
    builder.copyUpTo(range.end());
    sink.replaceSpan(range, builder.takeContents());
    // This is the source range after cutting. The new text can differ in length, as a full-width ガ
    // takes two units in half width.
    return range;
}

} // namespace tools
