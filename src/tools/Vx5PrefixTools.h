// Quoting prefixes ("> " by default, one copy per level) and joining the lines of paragraphs:
// pure workers over a text that answer the replacements to make. Ranges passed in are whole
// paragraphs. The prefix is matched literally, whatever characters it holds.
#pragma once

#include "tools/ToolReplacement.h"

#include <QStringView>

namespace prefixtools {

struct PrefixStyle
{
    QString prefix;           // one level, trailing blanks included
    bool afterIndent = false; // levels go after the line's leading blanks

    QString trimmed() const;         // the prefix without its trailing blanks
    QString trailingBlanks() const;  // those blanks
    QString levels(int count) const; // count copies of trimmed(), then the blanks once
    bool isUsable() const { return !trimmed().isEmpty(); }
};

// Space, tab or ideographic space.
bool isBlank(QChar character);

struct PrefixCount
{
    int levels = 0;
    // The line holds nothing but its levels (and their trailing blanks), or is empty.
    bool prefixOnly = false;
    bool operator==(const PrefixCount &) const = default;
};
PrefixCount prefixCountAt(QStringView text, qsizetype lineStart, const PrefixStyle &style);

// The line starts inside range (a line starting at its end is not one of them).
QList<qsizetype> lineStarts(QStringView text, platform::Range range);

// One more level on every line.
QList<ToolReplacement> addPrefix(QStringView text, platform::Range range, const PrefixStyle &style);
// Exactly count levels on every line (existing ones replaced).
QList<ToolReplacement> setPrefixLevels(QStringView text, platform::Range range,
                                       const PrefixStyle &style, int count);
// One level less on every line that has one.
QList<ToolReplacement> removePrefix(QStringView text, platform::Range range,
                                    const PrefixStyle &style);
// Every level of the lines whose levels end in the prefix's trailing blanks; the indent stays.
QList<ToolReplacement> removeAllPrefixes(QStringView text, platform::Range range,
                                         const PrefixStyle &style);
// Joins the lines of each paragraph: a line feed not ending an empty line, and the blanks
// after it, go; one space stays between English words when smartInsert is on. Range is the
// paragraphs without their final line feed.
QList<ToolReplacement> joinLines(QStringView text, platform::Range range, bool smartInsert);

bool isEnglishWordComponent(QChar character);
bool isEnglishPunctuation(QChar character);

} // namespace prefixtools
