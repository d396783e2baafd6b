/*
 * Counts a text in one pass, for the whole document and for the selection together. Each UTF-16
 * unit is looked up in a class table, while a cursor over the sorted ranges tells whether the unit
 * is selected.
 */
#include "document/Vx5TextStatistics.h"

#include "fileio/TextSearch.h"

#include <array>

namespace {
// Visible has to stay 1, since count adds the masked bit straight to its totals.
enum CharacterClass : quint8 {
    Visible = 1, // not a control character
    WordComponent = 2,
};

// One class byte for every UTF-16 code unit, so the count is a table look-up per character.
const std::array<quint8, 0x10000> &classTable()
{
    // Built once, on first use; C++ makes that initialization thread-safe, which matters for a
    // counting thread.
    static const std::array<quint8, 0x10000> table = [] {
        std::array<quint8, 0x10000> classes{};
        // The counter is wider than 16 bits because a char16_t could never reach 0x10000 and the
        // loop would not end.
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char16_t unit = char16_t(c);
            const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
            classes[c] = (control ? 0 : Visible) | (isWordComponent2(unit) ? WordComponent : 0);
        }
        return classes;
    }();
    return table;
}
} // namespace

Vx5TextStatistics Vx5TextStatistics::count(QStringView text, const QVector<platform::Range> &ranges)
{
    const auto &classes = classTable();
    Vx5TextStatistics result;
    qsizetype next = 0; // the selected range that becomes current next
    qsizetype start = -1, end = -1;
    auto advance = [&](qsizetype position) {
        // Loops so that empty ranges are passed over. With ranges {2,3} and {7,1} in ten units,
        // the window is 2 to 5, from position 5 it is 7 to 8, and from 8 it lies past the text.
        while (position >= end && next < ranges.size()) {
            const platform::Range range = ranges[next++];
            start = range.location;
            end = range.end();
            result.charactersInSelection += qint32(range.length);
        }
        if (position >= end)
            start = end = text.size() + 1; // after the last range nothing is selected
    };
    advance(0);
    bool previousWord = false;
    bool selectedWord = false;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (i >= end)
            advance(i);
        const char16_t unit = units[i];
        const quint8 kind = classes[unit];
        const int bytes = unit < 0x100 ? 1 : 2;
        const bool word = kind & WordComponent;
        result.bytesInDocument += bytes;
        result.visiblesInDocument += kind & Visible;
        // A word counts at its first unit, where the unit before was not part of one.
        result.wordsInDocument += word && !previousWord;
        previousWord = word;
        if (i >= start) {
            result.bytesInSelection += bytes;
            result.visiblesInSelection += kind & Visible;
            // Tracked apart from the document's words, so a selection starting in mid-word counts
            // that part as a word.
            result.wordsInSelection += word && !selectedWord;
            selectedWord = word;
        } else {
            selectedWord = false;
        }
    }
    return result;
}
