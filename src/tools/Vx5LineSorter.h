// Sorting the lines of a block of text by a key that starts at a character position or after
// a number of delimiter matches in each line. Pure: it answers the lines in their new order;
// the caller moves the lines, attributes and all. The reading and the width normalisation of
// keys come from the kana and width tools, handed in.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace sorttools {

enum SortOption : int {
    Descending = 1,
    IgnoreCase = 2,
    IgnoreWidth = 4,
    Numeric = 8,
    ByReading = 16,
};

struct SortSettings
{
    int options = 0;
    int unit = 0;     // 0 characters, 1 delimited fields
    int position = 0; // 0-based: characters, or delimiter matches to skip
    QString delimiter = QStringLiteral("\\t");
};

struct KeyConverters
{
    std::function<QString(const QString &)> reading;             // kanji and katakana to hiragana
    std::function<QString(const QString &)> withoutVoicingMarks; // が to か
    std::function<QString(const QString &)> normalizedWidth;     // full and half width alike
};

struct SortOutcome
{
    QList<platform::Range> lines; // the block's lines (with their line feeds), sorted
    QString errorMessage;         // the engine's message for a delimiter that does not compile
};

// The converters of the kana and width tools; a member is empty while its tool is missing.
KeyConverters standardKeyConverters();

// The lines of block (whole paragraphs) in sorted order; equal keys keep their order.
SortOutcome sortLines(QStringView text, platform::Range block, const SortSettings &settings,
                      const KeyConverters &converters);

// Digit runs compared as numbers, the rest as UTF-16 units (or case-blind).
int compareNumerically(QStringView a, QStringView b, bool ignoreCase);

} // namespace sorttools
