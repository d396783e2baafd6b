/*
 * Checks how TextStorage changes its characters and attributes and how it reports that. Edits made
 * between beginEditing and endEditing are merged, and the signals come once, when the outermost
 * batch closes; an edit outside a batch is reported at once. The reported range is in coordinates
 * of the new text, and the length change leads back to the old.
 */
#include "platform/text/TextStorage.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::Range;
using platform::TextEdit;
using platform::TextStorage;

namespace {

// Unpacks the TextEdit that each recorded signal carries as its first argument.
QList<TextEdit> editsOf(const QSignalSpy &spy)
{
    QList<TextEdit> edits;
    for (const QList<QVariant> &arguments : spy)
        edits.append(arguments.at(0).value<TextEdit>());
    return edits;
}

TEST(TextStorage, AnEditOutsideABatchIsProcessedAtOnce)
{
    TextStorage storage(QStringLiteral("hello"));
    QSignalSpy did(&storage, &TextStorage::didProcessEditing);
    storage.replaceCharacters(Range{1, 3}, QStringLiteral("EYYY"));
    EXPECT_EQ(storage.string(), QStringLiteral("hEYYYo"));
    ASSERT_EQ(did.size(), 1);
    const TextEdit edit = editsOf(did).first();
    EXPECT_EQ(edit.mask, platform::TextEditedCharacters);
    // Three characters gave way to four, so the range has the new length 4 and the change is 1.
    EXPECT_EQ(edit.range, (Range{1, 4}));
    EXPECT_EQ(edit.changeInLength, 1);
}

TEST(TextStorage, NestedBatchesGiveOneNoticeCoveringEveryChange)
{
    TextStorage storage(QStringLiteral("0123456789"));
    QSignalSpy will(&storage, &TextStorage::willProcessEditing);
    QSignalSpy did(&storage, &TextStorage::didProcessEditing);
    storage.beginEditing();
    storage.beginEditing();
    storage.replaceCharacters(Range{8, 1}, QStringLiteral("xyz")); // 01234567xyz9
    storage.endEditing();
    EXPECT_EQ(did.size(), 0);
    // The first edit left {8, 3} with a change of +2. Removing two characters before it moves it
    // to {6, 3}, so the two together cover 1 to 9 and the change falls back to 0.
    storage.replaceCharacters(Range{1, 2}, QString()); // 034567xyz9
    // The attribute change at 0 stretches the merged range to {0, 9} and adds its own flag to the
    // mask.
    storage.setAttributes(Range{0, 1}, {{QStringLiteral("b"), 1}});
    storage.endEditing();
    ASSERT_EQ(will.size(), 1);
    ASSERT_EQ(did.size(), 1);
    const TextEdit edit = editsOf(did).first();
    EXPECT_EQ(edit.mask, platform::TextEditedCharacters | platform::TextEditedAttributes);
    EXPECT_EQ(edit.range, (Range{0, 9}));
    EXPECT_EQ(edit.changeInLength, 0);
    // The old text had range.length - changeInLength characters in that place.
    EXPECT_EQ(edit.oldRange(), (Range{0, 9}));
}

TEST(TextStorage, EndEditingWithoutBeginIsHarmless)
{
    TextStorage storage(QStringLiteral("abc"));
    storage.endEditing();
    EXPECT_EQ(storage.editingDepth(), 0);
    storage.beginEditing();
    storage.beginEditing();
    storage.endEditing();
    storage.endEditing();
    // One end more than there were begins; the depth must stay at zero, or the next batch would be
    // out of step.
    storage.endEditing();
    EXPECT_FALSE(storage.isEditing());
}

TEST(TextStorage, OutOfRangeEditsAreClampedNotRaised)
{
    TextStorage storage(QStringLiteral("abc"));
    // Only one character is left from 2 on, so {2, 10} shrinks to {2, 1} and just the "c" is
    // replaced.
    storage.replaceCharacters(Range{2, 10}, QStringLiteral("Z"));
    EXPECT_EQ(storage.string(), QStringLiteral("abZ"));
    storage.setAttributes(Range{-5, 100}, {{QStringLiteral("k"), 2}});
    EXPECT_EQ(storage.attributeAt(QStringLiteral("k"), 0).toInt(), 2);
    // A position past the end is answered too, with the attribute the text ends in.
    EXPECT_EQ(storage.attributeAt(QStringLiteral("k"), 99).toInt(), 2);
}

TEST(TextStorage, AddAttributeKeepsTheOthers)
{
    TextStorage storage(QStringLiteral("abcdef"));
    storage.setAttributes(Range{0, 3}, {{QStringLiteral("a"), 1}});
    storage.addAttribute(Range{2, 3}, QStringLiteral("b"), 2);
    // "a" covers 0 to 3 and "b" covers 2 to 5, so position 2 has both and position 4 only "b".
    EXPECT_EQ(storage.attributesAt(2).size(), 2);
    EXPECT_EQ(storage.attributesAt(4).size(), 1);
    storage.removeAttribute(Range{0, 6}, QStringLiteral("a"));
    EXPECT_FALSE(storage.attributeAt(QStringLiteral("a"), 1).isValid());
    EXPECT_EQ(storage.attributeAt(QStringLiteral("b"), 3).toInt(), 2);
}

} // namespace
