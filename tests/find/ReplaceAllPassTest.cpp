/*
 * Runs a replace-all pass on a bare text view with its own storage, layout and undo manager. The
 * pass finds its matches in a range, asks the view whether the change is allowed, and puts the
 * result in as one edit. The tests look at the count, the text, the undo stack and how the pass
 * ended, for a full run, a refused one and one that is stopped halfway.
 */
#include "find/ReplaceAllPass.h"
#include "find/StopKeyPoll.h"

#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <QColor>
#include <gtest/gtest.h>

using platform::Range;

namespace {

class RefusingPassView : public platform::TextViewBase
{
public:
    // While set, each change is turned down before the base class is asked, as a view that can't
    // be edited would do.
    bool refuse = false;
    bool shouldChangeTextInRange(Range range, const QString &replacement) override
    {
        return !refuse && TextViewBase::shouldChangeTextInRange(range, replacement);
    }
};

// The members are destroyed in reverse order, so the view goes before the layout, storage and undo
// manager it was given.
struct ViewOnText
{
    explicit ViewOnText(const QString &text) : storage(text)
    {
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
        view.setLayoutManager(&layout);
        view.setUndoManager(&undo);
        // Grouping by event is off, so undo groups are opened and closed by the test itself.
        undo.setGroupsByEvent(false);
    }
    platform::TextStorage storage;
    platform::TextContainer container;
    platform::LayoutManager layout;
    platform::UndoManager undo;
    RefusingPassView view;
};

ReplaceAllPattern plain(const QString &find, const QString &replace)
{
    ReplaceAllPattern pattern;
    pattern.findString = find;
    pattern.replaceString = replace;
    return pattern;
}

} // namespace

TEST(ReplaceAllPass, OneUndoableChangeThatUndoRestoresWithItsAttributes)
{
    ViewOnText editor(QStringLiteral("aaXbbXcc"));
    const platform::Attributes red{{QStringLiteral("ForegroundColor"), QColor(Qt::red)}};
    // Colours the first X, at index 2, and leaves the second, at index 5, plain, so that undo has
    // to restore each with its own attributes.
    editor.storage.setAttributes(Range{2, 1}, red);
    StopKeyPoll stop([] { return false; });
    int edits = 0;
    QObject::connect(&editor.storage, &platform::TextStorage::didProcessEditing,
                     [&edits](const platform::TextEdit &) { ++edits; });
    editor.undo.beginUndoGrouping();
    const ReplaceAllPassResult result = ReplaceAllPass::run(
        editor.view, Range{0, 8}, plain(QStringLiteral("X"), QStringLiteral("XY")), stop);
    editor.undo.endUndoGrouping();
    EXPECT_EQ(result.replaced, 2);
    EXPECT_EQ(editor.storage.string(), QStringLiteral("aaXYbbXYcc"));
    // Two matches, but observers of the storage hear of a single edit.
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(editor.undo.undoCount(), 1);
    ASSERT_TRUE(editor.undo.undo());
    EXPECT_EQ(editor.storage.string(), QStringLiteral("aaXbbXcc"));
    EXPECT_EQ(editor.storage.attributesAt(2), red);
    EXPECT_TRUE(editor.storage.attributesAt(5).isEmpty());
}

// The match was found, so matched is true, but the view turned the change down. The count is then
// 0, and neither the text nor the undo stack has changed.
TEST(ReplaceAllPass, ARefusedChangeCountsNothing)
{
    ViewOnText editor(QStringLiteral("one one"));
    editor.view.refuse = true;
    StopKeyPoll stop([] { return false; });
    const ReplaceAllPassResult result = ReplaceAllPass::run(
        editor.view, Range{0, 7}, plain(QStringLiteral("one"), QStringLiteral("1")), stop);
    EXPECT_TRUE(result.matched);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.replaced, 0);
    EXPECT_EQ(editor.storage.string(), QStringLiteral("one one"));
    EXPECT_EQ(editor.undo.undoCount(), 0);
}

TEST(ReplaceAllPass, AStopKeepsTheTextBehindTheLastReplacedMatch)
{
    // Literal and regular expression searches must both stop at the same place with the same text.
    for (const bool regularExpression : {false, true}) {
        ViewOnText editor(QStringLiteral("a-a-a-a"));
        int polls = 0;
        // Pressed at the third poll, before the third match.
        StopKeyPoll stop([&polls] { return ++polls == 3; }, 0);
        ReplaceAllPattern pattern = plain(QStringLiteral("a"), QStringLiteral("bb"));
        pattern.regularExpression = regularExpression;
        pattern.regex = platform::Regex(QStringLiteral("a"));
        const ReplaceAllPassResult result =
            ReplaceAllPass::run(editor.view, Range{0, 7}, pattern, stop);
        EXPECT_EQ(result.end, MatchingEnd::Stopped);
        EXPECT_EQ(result.replaced, 2);
        // The first two matches are replaced, and the text from there on, "-a-a", is kept as it
        // was.
        EXPECT_EQ(editor.storage.string(), QStringLiteral("bb-bb-a-a")) << regularExpression;
    }
}
