// Where a line of a paragraph ends: word wrap, the Japanese line-breaking rules with hanging
// characters, or any character. A pure function of the text, so it is tested without fonts.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

// A set of characters given as a string whose characters are the members.
class CharacterSet
{
public:
    CharacterSet() = default;
    explicit CharacterSet(const QString &characters);

    bool contains(char32_t character) const;
    bool isEmpty() const { return m_members.empty(); }

private:
    std::vector<char32_t> m_members; // sorted
};

enum class LineBreakMode {
    WordWrap = 0,      // the last word-break opportunity that fits
    JapaneseRules = 1, // the rules below over the four character sets
    AnyCharacter = 2,  // wherever the line is full
};

struct LineBreakRules
{
    LineBreakMode mode = LineBreakMode::WordWrap;
    CharacterSet mayNotBeginLine; // closing brackets, small kana, full stops …
    CharacterSet mayNotEndLine;   // opening brackets …
    CharacterSet hanging;         // may take the last cell of a line, kept free for it
    CharacterSet inseparable;     // two of them in a row are never split
    // For a character that may not end a line: true pulls the next character back onto the
    // line, false moves the character down to the next line.
    bool pullNextOntoLine = false;
};

// The first character of the next line, for a line of `paragraph` starting at lineStart.
// `natural` is the first character that does not fit in the width (lineStart < natural <
// paragraph length); `opportunity` is the last word-break opportunity at or before natural, or
// -1 when there is none. Any-character mode breaks at natural. The Japanese rules keep the last
// cell that fits free for a character that hangs there, so their ordinary break is one
// character earlier. The answer lies in (lineStart, paragraph length], at or before natural
// when natural is inside the paragraph, never splits a surrogate pair, so no line is empty.
qsizetype chooseLineBreak(QStringView paragraph, qsizetype lineStart, qsizetype natural,
                          qsizetype opportunity, const LineBreakRules &rules);

// The same for the last line of a paragraph when its last character takes the cell the Japanese
// rules keep free: the paragraph length when that character may stay there, else where the
// line ends instead. Other modes always answer the paragraph length.
qsizetype chooseLastLineBreak(QStringView paragraph, qsizetype lineStart, qsizetype opportunity,
                              const LineBreakRules &rules);

} // namespace platform
