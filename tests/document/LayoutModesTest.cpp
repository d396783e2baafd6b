// The document's layout commands as the user meets them: zoom steps paint the text larger or
// smaller, plain and rich text switch with their question, tab width and line spacing move the
// ink, and the wrapping and width items set their modes.
#include "LayoutFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PrintInfo.h"
#include "platform/EncodingNumbers.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5TextScrollView.h"
#include "windows/Vx6TabViewItem.h"

#include <QAction>
#include <QFontMetricsF>
#include <QScreen>
#include <QSignalSpy>

using platform::Range;

namespace {

// Builds a bare action that carries a menu tag in its data, enough for the commands that read
// their choice from the sender. It has no parent, so the caller owns it; the tests hold it in a
// unique_ptr.
QAction *itemWithTag(int tag)
{
    auto *action = new QAction;
    action->setData(tag);
    return action;
}

// The x of a character in the first pane's layout. The index is passed on as a glyph index, so it
// suits text where the two agree, like the short ASCII strings used here.
qreal xOfCharacter(Vx5Document *document, qsizetype index)
{
    return document->splitView()
        ->firstTextView()
        ->layoutManager()
        ->locationForGlyphAtIndex(index)
        .x();
}

} // namespace

// Calls the document's commands directly, without a menu, and checks modes, alerts, layout
// positions and painted ink. The tests start from the fonts and defaults LayoutFixture sets up,
// and those that need another default change it themselves before the call that reads it.
class LayoutModes : public LayoutFixture
{
protected:
    static ScalePopUpButton *zoomPopUp(Vx5Document *document)
    {
        return document->splitView()->textViewArray().last()->textScrollView()->scaleMenu();
    }
};

TEST_F(LayoutModes, ZoomStepsPaintTheTextLargerOrSmallerAndStopAtTheEnds)
{
    Vx5Document *document = openDocument(QStringLiteral("MMMM\n"));
    const QRect original = ink(document);
    ASSERT_FALSE(original.isEmpty());

    // Zooming in lowers the factor, since it is the inverse of what the pop-up shows: 1 / 0.8 =
    // 125%.
    document->dispScaleUp(nullptr);
    EXPECT_FLOAT_EQ(document->scaleFactor(), 0.8f);
    EXPECT_EQ(zoomPopUp(document)->currentText(), QStringLiteral("125%"));
    const QRect larger = ink(document);
    EXPECT_NEAR(double(larger.width()) / original.width(), 1.25, 0.08);

    document->dispScaleDown(nullptr);
    // The first step down only returns from 0.8 to 1.0; the second reaches 1.3333, which is 75%.
    document->dispScaleDown(nullptr);
    EXPECT_FLOAT_EQ(document->scaleFactor(), 1.3333f);
    EXPECT_EQ(zoomPopUp(document)->currentText(), QStringLiteral("75%"));
    EXPECT_NEAR(double(ink(document).width()) / original.width(), 0.75, 0.08);

    struct Row
    {
        float from;
        bool zoomIn;
        float to;
    };
    // The factor 0.9 lies between the steps 0.8 and 1.0 and counts as 0.8, so zooming in gives
    // 0.66666 and zooming out gives 1.0. At either end of the table a step leaves the factor as it
    // was.
    const Row rows[] = {
        {0.083333f, true, 0.083333f}, // 1200 %: nothing further in
        {10.0f, false, 10.0f},        // 10 %: nothing further out
        {0.9f, true, 0.66666f},       // off the table: the neighbours of the factor below it
        {0.9f, false, 1.0f},
    };
    for (const Row &row : rows) {
        // Each row sets its own starting factor, so the rows do not depend on their order.
        document->changeScale(row.from);
        row.zoomIn ? document->dispScaleUp(nullptr) : document->dispScaleDown(nullptr);
        EXPECT_FLOAT_EQ(document->scaleFactor(), row.to)
            << row.from << (row.zoomIn ? " in" : " out");
    }
}

TEST_F(LayoutModes, StyledRichTextAsksBeforeBecomingPlainAndEachAnswerDoesItsPart)
{
    struct Row
    {
        const char *name;
        int button; // OK, "Don't show this alert from now on.", Cancel
        bool plainAfter;
        bool stillAsks;
    };
    const Row rows[] = {
        {"OK converts", 0, true, true},
        {"don't show converts and stops asking", 1, true, false},
        {"Cancel keeps rich text", 2, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Turned on again for each row: the second row's answer switches the question off, and the
        // Cancel row after it would then never be asked.
        defaults().setBool(QStringLiteral("Vx5AlertPlainText"), true);
        Vx5Document *document = openDocument(QStringLiteral("one two\n"), true);
        ASSERT_TRUE(document->isRichText());
        // A second font on the first word is the styling that makes the command ask.
        document->textStorage()->addAttribute(Range{0, 3}, platform::FontAttributeName,
                                              QFont(QStringLiteral("DejaVu Serif"), 30));
        // Clears the edited mark after the styling, so that the check below sees only what the
        // command did.
        document->setDocumentEdited(false);
        // The titles pile up over the rows, so a new question is told by the count growing by one.
        const qsizetype alertsBefore = alertTitles().size();
        answerAlerts({row.button});
        document->MakePlainOrRichText(nullptr);
        ASSERT_EQ(alertTitles().size(), alertsBefore + 1);
        EXPECT_EQ(alertTitles().last(), QStringLiteral("Convert document to plain text?"));
        EXPECT_EQ(document->isRichText(), !row.plainAfter);
        // A conversion marks the document edited; Cancel must leave it as unedited as it was.
        EXPECT_EQ(document->isDocumentEdited(), row.plainAfter);
        EXPECT_EQ(defaults().boolForKey(QStringLiteral("Vx5AlertPlainText")), row.stillAsks);
        if (row.plainAfter) {
            // The two fonts became the plain-text font.
            const QFont first =
                document->textStorage()->attributeAt(platform::FontAttributeName, 0).value<QFont>();
            EXPECT_EQ(first.family(), QStringLiteral("DejaVu Sans Mono"));
            // One run means that the whole text has the same attributes, with nothing left of the
            // serif word.
            EXPECT_EQ(document->textStorage()->attributedString().runs().runCount(), 1);
        }
    }
}

TEST_F(LayoutModes, UnstyledRichTextAndPlainToRichNeverAsk)
{
    Vx5Document *document = openDocument(QStringLiteral("just words\n"), true);
    // Nothing was styled after the text went in, so the conversion loses nothing and needs no
    // question.
    document->MakePlainOrRichText(nullptr);
    EXPECT_FALSE(document->isRichText());
    document->MakePlainOrRichText(nullptr);
    EXPECT_TRUE(document->isRichText());
    // Rich text carries no text encoding, so going back to it clears the one the document had as
    // plain text.
    EXPECT_EQ(document->openNSEncoding(), platform::NoEncoding);
    EXPECT_TRUE(alertTitles().isEmpty()) << qPrintable(alertTitles().join(", "));

    Vx5Document *empty = openDocument(QString(), true);
    empty->MakePlainOrRichText(nullptr);
    EXPECT_FALSE(empty->isRichText());
    EXPECT_FALSE(empty->isDocumentEdited()); // an empty text loses nothing
}

TEST_F(LayoutModes, ASavedRichFileBecomesAnUntitledEditedTextFile)
{
    const QString path = makeFile(QStringLiteral("letter.rtf"), "{\\rtf1\\ansi Dear reader\\par}");
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(document);
    // The file is not ready when openDocumentWithPath returns, so the test waits before it looks
    // at the contents.
    ASSERT_TRUE(waitUntilOpened({document}));
    ASSERT_TRUE(document->isRichText());
    document->MakePlainOrRichText(nullptr);
    EXPECT_FALSE(document->isRichText());
    // The converted text no longer stands for the .rtf file: it is untitled and edited, and takes
    // the old name with a .txt ending in the tab, the display name and the window title.
    EXPECT_TRUE(document->isUntitled());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->tabViewItem()->label(), QStringLiteral("letter.txt"));
    EXPECT_EQ(document->displayName(), QStringLiteral("letter.txt"));
    EXPECT_TRUE(document->window()->windowTitle().startsWith(QStringLiteral("letter.txt")))
        << qPrintable(document->window()->windowTitle());
    // The new text file gets the user's default encoding, which is stored as a number and has to
    // be turned into an encoding before comparing.
    EXPECT_EQ(document->openNSEncoding(),
              platform::stringEncodingFromNumber(
                  quint32(defaults().integerForKey(QStringLiteral("Vx5DefaultEncodingValue")))));
}

TEST_F(LayoutModes, TabWidthMovesTheTabsOfThePlainTextAndOnlyTheSelectedRichParagraphs)
{
    const QString text = QStringLiteral("a\tb\nc\td\n");
    Vx5Document *plain = openDocument(text);
    const QRect before = ink(plain);
    // In "a\tb\nc\td\n" the characters after the tabs are b at index 2 and d at index 6; both are
    // used below to see where the tab stop lies.
    EXPECT_LT(xOfCharacter(plain, 2), 40);
    // In plain text the width holds for the whole document, so both paragraphs move although
    // nothing is selected.
    plain->changeTabWidth(100);
    EXPECT_NEAR(xOfCharacter(plain, 2), 100, 6);
    EXPECT_NEAR(xOfCharacter(plain, 6), 100, 6);
    EXPECT_GT(ink(plain).right(), before.right() + 55); // the ink moved with the tab stop
    EXPECT_FLOAT_EQ(plain->tabWidth(), 100);
    // Text typed later follows the new width too.
    textView(plain)->setSelectedRange(Range{text.size(), 0});
    textView(plain)->insertText(QStringLiteral("e\tf"));
    // The text had 8 characters, so e is at 8, the tab at 9 and f at 10, which is size + 2.
    EXPECT_NEAR(xOfCharacter(plain, text.size() + 2), 100, 6);

    Vx5Document *rich = openDocument(text, true);
    // A caret without a selection still picks its paragraph: only the first line gets the new
    // width and d stays below 40.
    textView(rich)->setSelectedRange(Range{1, 0});
    rich->changeTabWidth(100);
    EXPECT_NEAR(xOfCharacter(rich, 2), 100, 6);
    EXPECT_LT(xOfCharacter(rich, 6), 40);
}

TEST_F(LayoutModes, LineSpacingIsOneUndoableStepVisibleInPixels)
{
    Vx5Document *document = openDocument(QStringLiteral("x\ny\nz"));
    const QRect before = ink(document);
    document->setlineSpace(20);
    const QRect spaced = ink(document);
    // The text has no final line break, so the ink runs over three lines with two gaps: 2 * 20 =
    // 40.
    EXPECT_NEAR(spaced.height() - before.height(), 40, 4); // two gaps of 20 points
    EXPECT_FLOAT_EQ(document->lineSpace(), 20);
    EXPECT_TRUE(document->isDocumentEdited());

    // A single undo has to restore the height and a single redo has to bring the spacing back, so
    // the change must be one step on the undo stack.
    textView(document)->undo();
    EXPECT_NEAR(ink(document).height(), before.height(), 1);
    textView(document)->redo();
    EXPECT_NEAR(ink(document).height(), spaced.height(), 1);

    Vx5Document *rich = openDocument(QStringLiteral("x\ny\nz\n"), true);
    // Index 2 is the y, so only the middle paragraph gets the spacing; x at 0 and z at 4 must
    // still report 0.
    textView(rich)->setSelectedRange(Range{2, 0});
    rich->setlineSpace(12);
    EXPECT_FLOAT_EQ(rich->linespaceForRange(Range{0, 0}), 0);
    EXPECT_FLOAT_EQ(rich->linespaceForRange(Range{2, 1}), 12);
    EXPECT_FLOAT_EQ(rich->linespaceForRange(Range{4, 1}), 0);
}

TEST_F(LayoutModes, WrappingItemOfTheCurrentModeDoesNothing)
{
    Vx5Document *document = openDocument(QStringLiteral("some words\n"));
    // Read from the document instead of assumed, so the test holds for any default mode.
    const int mode = document->wordWrappingMode();
    // Counts layout invalidations: choosing the mode already in force must not cost a new layout,
    // while a real change must cause one.
    QSignalSpy invalidated(textView(document)->layoutManager(),
                           &platform::LayoutManager::layoutInvalidated);
    // The wrapping items have consecutive tags, so the first tag plus the mode gives the item of
    // that mode.
    std::unique_ptr<QAction> same(itemWithTag(menutag::format::wordWrappingStandard + mode));
    document->changeWordwrappingMode(same.get());
    EXPECT_EQ(invalidated.count(), 0);
    // Picks a mode that surely differs from the current one: 0 when it is 2, otherwise 2.
    const int other = mode == 2 ? 0 : 2;
    std::unique_ptr<QAction> item(itemWithTag(menutag::format::wordWrappingStandard + other));
    document->changeWordwrappingMode(item.get());
    EXPECT_EQ(document->wordWrappingMode(), other);
    EXPECT_GT(invalidated.count(), 0);
}

TEST_F(LayoutModes, DocumentWidthItemsSetTheirModes)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    // A fixed width of 400 to start from, so the rows can tell a kept width from one taken from
    // the paper.
    document->changeDocumentWidth(400, 0);
    struct Row
    {
        int tag;
        int mode;
        float width;
    };
    // The rows run in turn on one document. The first two must leave the 400 in place; page width
    // and no wrapping then replace it with the paper's width.
    const Row rows[] = {{menutag::format::followsWindowWidth, 1, 400},
                        {menutag::format::fixedWidth, 0, 400},
                        {menutag::format::followsPageWidth, 2, document->paperVirtualWidth()},
                        {menutag::format::noWrapping, 3, document->paperVirtualWidth()}};
    for (const Row &row : rows) {
        std::unique_ptr<QAction> item(itemWithTag(row.tag));
        document->changeDocWidthMode(item.get());
        EXPECT_EQ(document->docWidthSyncFlag(), row.mode) << row.tag;
        EXPECT_FLOAT_EQ(document->docWidth(), row.width) << row.tag;
    }
    Vx5SingleTextView *pane = document->splitView()->textViewArray().first();
    // The last row chose no wrapping, and that has to reach the pane's text container as well as
    // the document's flag.
    EXPECT_FALSE(pane->textContainer()->wraps());
}

TEST_F(LayoutModes, AMissingDefaultFontIsToldAndTheBlankCountsTwelvePoints)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"), true);
    // With the default font assigned the call is silent, and the blank's width is the advance of a
    // space in that font.
    document->defaultTextAttributes(true);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_FLOAT_EQ(document->spaceWidth(),
                    float(QFontMetricsF(QFont(QStringLiteral("DejaVu Sans Mono"), 18))
                              .horizontalAdvance(QLatin1Char(' '))));
    defaults().setString(QStringLiteral("Vx5RichFontName"), QString());
    // The setting is read again on each call, so the open document notices the change without
    // being reopened.
    const platform::Attributes attributes = document->defaultTextAttributes(true);
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("The default font is not assigned!!"));
    // Without a font to measure, the blank counts as 12.
    EXPECT_FLOAT_EQ(document->spaceWidth(), 12);
    // The attributes come back without a font but still with a paragraph style, so a caller cannot
    // count on the font being there.
    EXPECT_FALSE(attributes.contains(platform::FontAttributeName));
    EXPECT_TRUE(attributes.contains(platform::ParagraphStyleAttributeName));
}

TEST_F(LayoutModes, ZoomFrameDividesTheWidthByTheZoomOnceInEveryMode)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    const QRect frame = document->window()->geometry();
    // What the window has beside the editing view. It does not scale with the zoom, so it is taken
    // off again before the widths are compared.
    const int chrome = frame.width() - document->editingView()->width();
    // A factor of 0.5 shows the text at 200%, so the paper's width has to double once: 600 units
    // should give 1200, where dividing twice would give 2400.
    document->changeScale(0.5f);
    for (const int mode : {1, 3}) {
        document->changeDocumentWidth(400, mode);
        // Only asks for the frame and does not resize the window, so the measured chrome stays
        // valid for both modes.
        const QRect zoomed = document->windowWillUseStandardFrame(QRect());
        EXPECT_EQ(zoomed.topLeft(), frame.topLeft());
        // The paper in the layout's units, as the page view shows it.
        EXPECT_NEAR(
            zoomed.width() - chrome,
            document->paperSize().width() * pageview::PrintInfo::layoutUnitsPerPoint() / 0.5, 1)
            << mode;
    }
}

TEST_F(LayoutModes, TilingGivesAZoomedOutWindowItsStandardWidth)
{
    Vx5Document *first = openDocument(QStringLiteral("one\n"));
    Vx5Document *second = openDocument(QStringLiteral("two\n"));
    // Tiling needs two windows; as tabs of one window the documents would share a frame and the
    // widths would prove nothing.
    ASSERT_NE(first->window(), second->window());
    for (Vx5Document *document : {first, second}) {
        document->changeDocumentWidth(document->docWidth(), 1);
        document->changeScale(2.5f); // 40 %: the paper's width shown at 40 % of its size
    }
    // Both documents have the same mode and factor, so the first one's standard width serves for
    // both.
    const int standard = first->windowWillUseStandardFrame(QRect()).width();
    Vx5DocumentController::sharedDocumentController()->tileDocWindow(0, true);
    settle();
    // Two windows side by side get half the screen each.
    const int cell = first->window()->screen()->availableGeometry().width() / 2;
    // The test can tell the two widths apart only if the standard one is smaller than the cell:
    // with a cell of 800 and a standard width of 500, both windows must end up 500 wide instead of
    // filling their halves.
    ASSERT_LT(standard, cell) << "the screen is too narrow for this test";
    EXPECT_NEAR(first->window()->width(), standard, 2);
    EXPECT_NEAR(second->window()->width(), standard, 2);
}
