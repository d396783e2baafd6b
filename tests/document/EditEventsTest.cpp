// Edits and caret moves as the user makes them: keys typed into the focused text view, then
// the document's edited flag, its one deferred lazy update, the previous-place memory and the
// Japanese/Latin spacing the idle tick inserts.
#include "document/Vx5Document.h"
#include "document/Vx5SyntaxColoring.h"
#include "document/Vx5TextStorage.h"
#include "platform/UserDefaults.h"
#include "platform/text/ParagraphStyle.h"
#include "support/EventLoopWaits.h"
#include "support/PlainDocumentFixture.h"
#include "support/RowNames.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>

#include <vector>

using platform::Range;

namespace {

// Global because the colouring object is handed over to the shared slot and tests keep no pointer
// to it. SetUp empties it, and tests empty it again after choosing a set, since the choice itself
// may record a colouring.
std::vector<Range> gColoredRanges;

// A language set "Test" that colours continuously and records every colouring.
class RecordingColoring : public Vx5SyntaxColoring
{
public:
    std::optional<QString> coloringSyntaxNameFor(const QString &fileName) const override
    {
        // The suffix alone decides: "page.html" gives "HTML", while a name with another ending
        // gives no set at all rather than an empty name.
        if (fileName.endsWith(QLatin1String(".html")))
            return QStringLiteral("HTML");
        return std::nullopt;
    }
    bool isContinous(const QString &) const override { return true; }
    Range doColoring(Vx5Document *, Range range, const QString &) override
    {
        // Only the range is noted and the text is left as it is, so a test sees how often and over
        // what span colouring was asked for. Returning the range unchanged reports all of it as
        // done.
        gColoredRanges.push_back(range);
        return range;
    }
    // A long range a slice at a time: each slice as a range of its own.
    Range colorOn(Vx5Document *document, Vx5ColoringUnderWay &, Range rest, qsizetype limit,
                  const QString &syntaxName) override
    {
        // The limit is an end position, not a length, so it has to be turned into one: a rest
        // starting at 100 with limit 150 is recorded as {100, 50}.
        return doColoring(document, Range{rest.location, limit - rest.location}, syntaxName);
    }
};

class EditEvents : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        gColoredRanges.clear();
        // The recorder goes in before the document is opened, so whatever the document asks of the
        // shared colouring from then on reaches it.
        Vx5SyntaxColoring::setShared(std::make_unique<RecordingColoring>());
        document = openUntitledPlain();
        ASSERT_TRUE(document);
        view = viewOf(document);
    }
    void TearDown() override
    {
        // Taken out before the base fixture tears down, so the recorder does not stay in the
        // shared slot for the tests that follow.
        Vx5SyntaxColoring::setShared(nullptr);
        PlainDocumentFixture::TearDown();
    }

    void typeKey(const QString &character)
    {
        // The character travels as the text of the event under an unknown key code, because a kana
        // such as "あ" has no Qt key of its own. This way Japanese and Latin letters take the same
        // path into the view.
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, character, Qt::NoModifier);
    }
    void putText(const QString &text)
    {
        view->insertText(text);
        // Ends the typing group, so keys typed afterwards form an undo step of their own. The redo
        // test needs this: its undo must take away "a" and leave the "あ" put in here.
        view->breakUndoCoalescing();
    }
    void chooseLanguageSet(const QString &name)
    {
        // The document takes the name of the set from the text of the item that sent the command.
        // The item lives on the stack and is gone when this call returns.
        QAction item(name);
        document->setSyntaxColoring(&item);
    }
    void tick()
    {
        // Waiting events are handled first and the idle work is then called directly, so a test
        // does not depend on when an idle timer would fire.
        EditorFixture::settle();
        view->spendTime();
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(EditEvents, TypingMarksTheDocumentEditedAndUndoingClearsIt)
{
    ASSERT_FALSE(document->isDocumentEdited());
    QTest::keyClicks(view, QStringLiteral("ab"));
    EXPECT_EQ(document->string(), QStringLiteral("ab"));
    EXPECT_TRUE(document->isDocumentEdited());
    // One undo is enough for both keys, because they were typed in one go and form a single step.
    // Returning to the text as it was opened also clears the flag.
    view->undo();
    EXPECT_EQ(document->string(), QString());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(EditEvents, TypingKeepsTheLazyUpdateWaitingThenItColoursTheUnionOnce)
{
    putText(QStringLiteral("0123456789"));
    chooseLanguageSet(QStringLiteral("Test"));
    ASSERT_EQ(gColoredRanges.size(), 1u); // choosing the set colours the whole text
    EXPECT_EQ(gColoredRanges.front(), (Range{0, 10}));
    gColoredRanges.clear();

    view->setSelectedRange(Range{2, 0});
    QTest::keyClicks(view, QStringLiteral("ab"));
    // The two letters typed at 2 have made the text 12 characters long, so 12 is its new end and
    // "c" is appended there.
    view->setSelectedRange(Range{12, 0});
    QTest::keyClicks(view, QStringLiteral("c"));
    EXPECT_EQ(document->string(), QStringLiteral("01ab23456789c"));
    EXPECT_TRUE(document->isLazyUpdatePending());
    // Even a continuous set colours nothing during the keystrokes. They only leave a request
    // behind, which is carried out once the event loop runs.
    EXPECT_TRUE(gColoredRanges.empty());

    // Runs the event loop until the colouring arrives. The macro compares two values of one type,
    // hence the size_t.
    QTRY_COMPARE(gColoredRanges.size(), size_t(1));
    // The edits cover {2, 2} and {12, 1}. Their union runs from 2 to 13, which is {2, 11}, so the
    // untouched digits in between are coloured as well.
    EXPECT_EQ(gColoredRanges.front(), (Range{2, 11}));
    EXPECT_EQ(document->lazyUpdateRequestFlag(), 0);
    // A single colouring so far does not show that it stays the only one. The update has to come
    // to rest and the queue has to run before the count is looked at again.
    ASSERT_TRUE(EditorFixture::eventually([&] { return !document->isLazyUpdatePending(); }));
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(gColoredRanges.size(), 1u);
}

TEST_F(EditEvents, ChoosingTheSetInUseSwitchesColouringOff)
{
    chooseLanguageSet(QStringLiteral("Test"));
    EXPECT_EQ(document->syntaxColoringName(), QStringLiteral("Test"));
    // Choosing the name already in use works as a switch: the set is dropped and the name becomes
    // empty.
    chooseLanguageSet(QStringLiteral("Test"));
    EXPECT_TRUE(document->syntaxColoringName().isEmpty());
    gColoredRanges.clear();
    QTest::keyClicks(view, QStringLiteral("x"));
    // Typing may still raise a lazy update for other work, so the test waits for that to end
    // before it concludes that nothing was coloured.
    ASSERT_TRUE(EditorFixture::eventually([&] { return !document->isLazyUpdatePending(); }));
    eventloopwaits::queuedEventsHandled();
    EXPECT_TRUE(gColoredRanges.empty());
}

TEST_F(EditEvents, AStoppedDocumentTakesNoFurtherRequest)
{
    chooseLanguageSet(QStringLiteral("Test"));
    gColoredRanges.clear();
    QTest::keyClicks(view, QStringLiteral("x"));
    ASSERT_TRUE(document->isLazyUpdatePending());
    // Stopping drops the waiting update and is final for the document: neither the next key nor a
    // direct request starts another one. The request flag then stays at -1, which tells a stopped
    // document from one that has nothing to do, where it is 0.
    document->stopLazyUpdate();
    EXPECT_FALSE(document->isLazyUpdatePending());
    QTest::keyClicks(view, QStringLiteral("y"));
    document->requestLazyUpdateFor(Vx5Document::LazyUpdateColoring);
    EXPECT_FALSE(document->isLazyUpdatePending());
    EXPECT_EQ(document->lazyUpdateRequestFlag(), -1);
    eventloopwaits::queuedEventsHandled();
    EXPECT_FALSE(document->isLazyUpdatePending());
    EXPECT_TRUE(gColoredRanges.empty());
}

TEST_F(EditEvents, ClosingTheTabStopsThePendingUpdate)
{
    chooseLanguageSet(QStringLiteral("Test"));
    gColoredRanges.clear();
    QTest::keyClicks(view, QStringLiteral("x"));
    ASSERT_TRUE(document->isLazyUpdatePending());
    document->setDocumentEdited(false); // closes without a question
    // Closing may destroy the document, and QPointer turns null when that happens. The check below
    // therefore accepts either a document that is gone or one with no update waiting, and the
    // plain pointer must not be used after close().
    const QPointer<Vx5Document> closed = document;
    document->close();
    eventloopwaits::queuedEventsHandled();
    EXPECT_TRUE(closed.isNull() || !closed->isLazyUpdatePending());
    EXPECT_TRUE(gColoredRanges.empty());
}

TEST_F(EditEvents, AFileOfAnHTMLSetBecomesHTMLSourceWithoutBeingEdited)
{
    const QString path = makeFile(QStringLiteral("page.html"), "<p>hi</p>\n");
    Vx5Document *page = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntilOpened({page}));
    // The recorder answers "HTML" for this path, and that name also turns the document type into
    // -4, the value for HTML source. The change of type must not count as an edit.
    page->applySyntaxColorinByName(path, true);
    EXPECT_EQ(page->syntaxColoringName(), QStringLiteral("HTML"));
    EXPECT_EQ(page->openFileDocumentType(), -4);
    EXPECT_FALSE(page->isDocumentEdited());
}

struct LongJumpCase
{
    // Vertical scroll position in the text container, set before the caret moves.
    qreal scroll;
    // Distance in characters from the starting caret at 5.
    qsizetype move;
    bool remembered;
};

class LongJumpMemory : public EditEvents, public ::testing::WithParamInterface<LongJumpCase>
{
};

TEST_P(LongJumpMemory, RemembersThePlaceOnlyAfterAFarMoveAndScroll)
{
    QString text;
    // Zero padding gives each line the same 9 characters including the line feed, so the text is
    // 2700 characters long and leaves room for both the scroll and the move.
    for (int line = 0; line < 300; ++line)
        text += QStringLiteral("line %1\n").arg(line, 3, 10, QLatin1Char('0'));
    putText(text);
    view->scrollToContainerPoint(QPointF(0, 0));
    view->setSelectedRange(Range{5, 0});
    const LongJumpCase jump = GetParam();
    // The order matters: the scroll alone remembers nothing here, and it is the caret move below
    // that decides whether the old place is kept.
    view->scrollToContainerPoint(QPointF(0, jump.scroll));
    ASSERT_EQ(document->currentScrollPosition().y(), jump.scroll);
    view->setSelectedRange(Range{5 + jump.move, 0});
    if (jump.remembered) {
        EXPECT_EQ(document->previousSelectionRange(), (Range{5, 0}));
        // The view had already scrolled when the caret moved, so the old caret is remembered
        // together with the new scroll position and not with 0.
        EXPECT_EQ(document->previousScrollPosition().y(), jump.scroll);
    } else {
        EXPECT_EQ(document->previousScrollPosition().y(), 0);
        EXPECT_NE(document->previousSelectionRange(), (Range{5, 0}));
    }
}

// One case passes both conditions, and each of the others fails just one: no scroll with a move of
// 150, and a scroll of 300 with a move of only 50. Either failure is enough to leave the memory
// alone.
INSTANTIATE_TEST_SUITE_P(Moves, LongJumpMemory,
                         ::testing::Values(LongJumpCase{300, 150, true},
                                           LongJumpCase{0, 150, false},
                                           LongJumpCase{300, 50, false}),
                         [](const ::testing::TestParamInfo<LongJumpCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scroll is cut to an integer to avoid a decimal point, as in
                             // "scroll300_move150".
                             return "scroll" + std::to_string(int(info.param.scroll)) + "_move" +
                                    std::to_string(info.param.move);
                         });

TEST_F(EditEvents, PreviousSelectionTogglesBetweenTwoPlaces)
{
    QString text;
    for (int line = 0; line < 300; ++line)
        text += QStringLiteral("line %1\n").arg(line, 3, 10, QLatin1Char('0'));
    putText(text);
    view->setSelectedRange(Range{5, 0});
    // Without this scroll the caret move below would not count as a long jump, and there would be
    // no place to go back to.
    view->scrollToContainerPoint(QPointF(0, 400));
    view->setSelectedRange(Range{1000, 3});
    ASSERT_EQ(document->previousSelectionRange(), (Range{5, 0}));
    // Going back swaps the current and the remembered place, so repeated calls alternate between
    // {5, 0} and {1000, 3}. The length of the selection returns with it.
    document->previousSelection(nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));
    document->previousSelection(nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{1000, 3}));
    document->previousSelection(nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));
}

TEST_F(EditEvents, LatinTypedAfterJapaneseGetsOneSpace)
{
    document->setSmartSeparateJpAndEng(true);
    typeKey(QStringLiteral("あ"));
    tick();
    typeKey(QStringLiteral("a"));
    tick();
    EXPECT_EQ(document->string(), QStringLiteral("あ a"));
    // Kana, space and letter are one unit each, so 3 is the end of the text. The caret must move
    // along with the inserted space, or the "b" typed next would land before the "a".
    EXPECT_EQ(view->selectedRange(), (Range{3, 0}));
    typeKey(QStringLiteral("b"));
    tick();
    EXPECT_EQ(document->string(), QStringLiteral("あ ab"));
}

TEST_F(EditEvents, OneUndoTakesTheInsertedSpaceAway)
{
    document->setSmartSeparateJpAndEng(true);
    typeKey(QStringLiteral("あ"));
    tick();
    typeKey(QStringLiteral("a"));
    tick();
    ASSERT_EQ(document->string(), QStringLiteral("あ a"));
    view->undo();
    // Only the absence of the space is checked, which leaves open whether the typed "a" goes in
    // the same step.
    EXPECT_FALSE(document->string().contains(u' '));
}

TEST_F(EditEvents, NoSpacingWhileTheInputMethodComposes)
{
    document->setSmartSeparateJpAndEng(true);
    typeKey(QStringLiteral("あ"));
    tick();
    // Shows that no request is left over from the kana, so one found after the next event could
    // only come from the composition.
    ASSERT_FALSE(view->separateJapaneseAndEnglishRequest());
    // Carries composition text and no committed text, so "a" is marked text that may still change.
    QInputMethodEvent preedit(QStringLiteral("a"), {});
    QApplication::sendEvent(view, &preedit);
    ASSERT_TRUE(view->hasMarkedText());
    EXPECT_FALSE(view->separateJapaneseAndEnglishRequest());
}

TEST_F(EditEvents, ARedoNeverAsksForSpacing)
{
    putText(QStringLiteral("あ"));
    typeKey(QStringLiteral("a"));
    view->undo();
    ASSERT_EQ(document->string(), QStringLiteral("あ"));
    // Switched on only after the typing and the undo, so the redo is the one change to the text
    // made under the setting.
    document->setSmartSeparateJpAndEng(true);
    view->redo();
    ASSERT_EQ(document->string(), QStringLiteral("あa"));
    EXPECT_FALSE(view->separateJapaneseAndEnglishRequest());
    tick();
    EXPECT_EQ(document->string(), QStringLiteral("あa"));
}

TEST_F(EditEvents, ADeletionBeforeAPendingSpacingMovesItLeft)
{
    putText(QStringLiteral("0123456789"));
    document->setSmartSeparateJpAndEng(true);
    view->setSelectedRange(Range{8, 0});
    typeKey(QStringLiteral("x"));
    // No tick may come between the key and the deletion, because the idle pass would act on the
    // request this test wants to see shifted.
    ASSERT_EQ(view->rangeForSeparateJapaneseAndEnglishRequest(), (Range{8, 1}));
    // Removing two characters ahead of the request moves its start from 8 to 6. Its length stays
    // 1, as the "x" itself is untouched.
    view->replaceCharacters(Range{0, 2}, QString());
    EXPECT_EQ(view->rangeForSeparateJapaneseAndEnglishRequest(), (Range{6, 1}));
}

} // namespace

namespace {

TEST_F(EditEvents, TheWrappedLinePassLeavesAnUneditedDocumentUnedited)
{
    putText(QStringLiteral("\tindented paragraph\nplain\n"));
    EditorFixture::settle();
    // Work left over from the insertion is done before the flag is cleared, so that it cannot be
    // mistaken for an edit by the indent pass.
    view->spendTime();
    document->setDocumentEdited(false);
    document->setIndentWrappedLineFlag(true, 4);
    EXPECT_FALSE(document->isDocumentEdited());
    auto styleAt = [&](qsizetype index) {
        return document->textStorage()
            ->attributeAt(platform::ParagraphStyleAttributeName, index)
            .value<platform::ParagraphStyle>();
    };
    // The first paragraph starts with a tab, so its wrapped lines are indented by that tab's width
    // on top of the 4 asked for. It takes up 20 characters, so index 22 lies in "plain", which has
    // no leading tab and gets just 4.
    EXPECT_EQ(styleAt(2).headIndent, 4 + document->tabWidth());
    EXPECT_EQ(styleAt(22).headIndent, 4);
}

} // namespace
