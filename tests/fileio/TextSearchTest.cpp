/*
 * Covers searching with word limits and wrapping, and the rules for what belongs to a word. A
 * search finds a candidate, then the word mode may reject it and the search goes on from there.
 * The range passed is the part to search or, in the calls with a final flag, the current selection
 * to continue from.
 */
#include "fileio/TextSearch.h"

#include <gtest/gtest.h>

using platform::NotFound;
using platform::Range;

TEST(TextSearch, WordModes)
{
    const QString text = "concat cat";
    EXPECT_EQ(findString(text, "cat", Range{0, 10}, 0, WordModeNone), (Range{3, 3}));
    // The match at 3 ends "concat" but does not start a word, so it is passed over for the one at
    // 7.
    EXPECT_EQ(findString(text, "cat", Range{0, 10}, 0, WordModeWhole), (Range{7, 3}));
    EXPECT_EQ(findString("catalog", "cat", Range{0, 7}, 0, WordModeStart), (Range{0, 3}));
    EXPECT_EQ(findString("catalog", "cat", Range{0, 7}, 0, WordModeWhole).location, NotFound);
    // Backwards with a rejected match goes on towards the start instead of looping.
    EXPECT_EQ(findString("cat concat", "cat", Range{0, 10}, BackwardsSearch, WordModeWhole),
              (Range{0, 3}));
    EXPECT_EQ(findString("Cat", "cat", Range{0, 3}, CaseInsensitiveSearch, WordModeNone),
              (Range{0, 3}));
    // Japanese counts as word characters.
    EXPECT_EQ(findString(QString::fromUtf8("東京都"), QString::fromUtf8("東京"), Range{0, 3}, 0,
                         WordModeWhole)
                  .location,
              NotFound);
}

TEST(TextSearch, NextMatchWithWrap)
{
    const QString text = "one cat here";
    // The search starts after the selection, so the sole match is reached again by wrapping.
    // Without wrapping, the next line finds nothing.
    EXPECT_EQ(findString(text, "cat", Range{4, 3}, 0, WordModeNone, true), (Range{4, 3}));
    EXPECT_EQ(findString(text, "cat", Range{4, 3}, 0, WordModeNone, false).location, NotFound);
    EXPECT_EQ(findString("a b a", "a", Range{4, 1}, 0, WordModeNone, true), (Range{0, 1}));
    EXPECT_EQ(findString("a b a", "a", Range{4, 1}, BackwardsSearch, WordModeNone, true),
              (Range{0, 1}));
    EXPECT_EQ(findString("a b a", "a", Range{0, 1}, BackwardsSearch, WordModeNone, true),
              (Range{4, 1}));
    // Only matches inside longer words: wrapping comes back round and gives up.
    EXPECT_EQ(findString("concat xcat", "cat", Range{0, 0}, 0, WordModeWhole, true).location,
              NotFound);
    EXPECT_TRUE(isMachString("a cat", "cat", Range{2, 3}, 0));
    // The lengths must agree too: "ca" does not match the three characters "cat".
    EXPECT_FALSE(isMachString("a cat", "ca", Range{2, 3}, 0));
}

TEST(TextSearch, WordRanges)
{
    EXPECT_EQ(wordRangeForProposedRange("hello world", Range{2, 1}), (Range{0, 5}));
    EXPECT_EQ(wordRangeForProposedRange("hello world", Range{7, 2}), (Range{6, 5}));
    // An underscore joins a word and a hyphen ends it, so "a_b" gives length 3.
    EXPECT_EQ(wordRangeForProposedRange("a_b-c", Range{1, 1}), (Range{0, 3}));
    EXPECT_EQ(wordRangeForCompletion("don't stop", Range{0, 1}), (Range{0, 5}));
    // An empty range at the start of "cd" stays empty, although the one-character range above
    // grows to all of "don't".
    EXPECT_EQ(wordRangeForCompletion("ab cd", Range{3, 0}), (Range{3, 0}));
    EXPECT_TRUE(isWordComponent(u'x'));
    EXPECT_TRUE(isWordComponent(0x65E5));
    EXPECT_FALSE(isWordComponent(u'-'));
    // Completion turns the plain rule round for these two: it takes the hyphen and refuses the
    // kanji.
    EXPECT_TRUE(isCompletionWordComponent(u'-'));
    EXPECT_FALSE(isCompletionWordComponent(0x65E5));
    EXPECT_FALSE(isWordComponent2(0x2014));
    EXPECT_FALSE(isWordComponent2(u' '));
    // The ideographic space counts here, unlike the ordinary space above.
    EXPECT_TRUE(isWordComponent2(0x3000));
}
