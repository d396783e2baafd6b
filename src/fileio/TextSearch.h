// Literal search with the word rules and wrap-around that plain find and replace are built on,
// word ranges for searching and completion, and the character classes behind them.
#pragma once

#include "platform/Range.h"

#include <QString>

// Compare options, in the layout the find model and scripts pass them.
enum CompareOption : unsigned {
    CaseInsensitiveSearch = 1,
    LiteralSearch = 2,
    BackwardsSearch = 4,
    AnchoredSearch = 8,
};

// Word modes: 0 any match, 1 the match must start a word, 2 it must be a whole word.
enum WordMode : int { WordModeNone = 0, WordModeStart = 1, WordModeWhole = 2 };

bool isWordComponent(char16_t unit);
bool isCompletionWordComponent(char16_t unit);
bool isWordComponent2(char16_t unit);

// The first (last, with BackwardsSearch) occurrence of needle inside range; (NotFound, 0) when
// there is none.
platform::Range rangeOfString(const QString &text, const QString &needle, unsigned options,
                              platform::Range range);

platform::Range findString(const QString &text, const QString &needle, platform::Range searchRange,
                           unsigned options, int wordMode);
bool isMachString(const QString &text, const QString &needle, platform::Range range,
                  unsigned options);
platform::Range findString(const QString &text, const QString &needle,
                           platform::Range selectedRange, unsigned options, int wordMode,
                           bool wrap);

platform::Range wordRangeForProposedRange(const QString &text, platform::Range range);
platform::Range wordRangeForCompletion(const QString &text, platform::Range range);
