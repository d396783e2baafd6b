/*
 * Runs SpellChecker against the installed dictionaries: judging and guessing, a language that has
 * none, and words taught by the user. Learning and ignoring both change the answers of the running
 * checker, but only learning reaches a checker created later.
 */
#include "platform/SpellChecker.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::SpellChecker;

namespace {

TEST(SpellChecker, AmericanEnglishJudgesAndGuesses)
{
    SpellChecker checker(QStringLiteral("en_US"));
    ASSERT_TRUE(checker.isAvailable());
    EXPECT_TRUE(checker.isCorrect(u"wrong"));
    // The straight and the typographic apostrophe must be judged alike.
    EXPECT_TRUE(checker.isCorrect(u"don't"));
    EXPECT_TRUE(checker.isCorrect(u"don\u2019t"));
    EXPECT_FALSE(checker.isCorrect(u"wrnog"));
    EXPECT_FALSE(checker.isCorrect(u"wrnog")); // the remembered answer
    EXPECT_TRUE(checker.guesses(QStringLiteral("wrnog")).contains(QStringLiteral("wrong")));
}

TEST(SpellChecker, ALanguageWithoutDictionaryIsUnavailableAndJudgesNothing)
{
    SpellChecker checker(QStringLiteral("xx_XX"));
    EXPECT_FALSE(checker.isAvailable());
    // Without a dictionary every word passes, so a missing language never fills a text with marks.
    EXPECT_TRUE(checker.isCorrect(u"wrnog"));
    EXPECT_TRUE(checker.guesses(QStringLiteral("wrnog")).isEmpty());
    checker.learnWord(QStringLiteral("wrnog")); // nothing to learn into, and no crash
}

TEST(SpellChecker, LearnedAndIgnoredWordsAreRightFromThenOn)
{
    SpellChecker checker(QStringLiteral("en_US"));
    QSignalSpy changes(&checker, &SpellChecker::wordsChanged);
    // This needs a store of learned words that does not yet hold this one, since learnWord below
    // keeps it for later checkers.
    EXPECT_FALSE(checker.isCorrect(u"velloxian"));
    checker.learnWord(QStringLiteral("velloxian"));
    EXPECT_TRUE(checker.isCorrect(u"velloxian"));
    EXPECT_FALSE(checker.isCorrect(u"qwzzrt"));
    checker.ignoreWord(QStringLiteral("qwzzrt"));
    EXPECT_TRUE(checker.isCorrect(u"qwzzrt"));
    EXPECT_EQ(changes.count(), 2);
    // The learned word was kept for the next session; the ignored one was not.
    SpellChecker later(QStringLiteral("en_US"));
    EXPECT_TRUE(later.isCorrect(u"velloxian"));
    EXPECT_FALSE(later.isCorrect(u"qwzzrt"));
}

} // namespace
