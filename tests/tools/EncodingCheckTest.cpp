// Check Encoding Compatibility... on open documents: the count the user is told, the colour and
// the marks of what was found, "?" in place of it when asked, and a document that cannot be
// edited keeping its text.
#include "ToolsFixture.h"

#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5TextToolHooks.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "find/Vx5MarkListController.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/ArchivedColor.h"
#include "platform/Encodings.h"
#include "platform/text/LayoutManager.h"
#include "support/MarkListProbe.h"
#include "support/TextViewInk.h"

#include <QCheckBox>

using platform::Range;
namespace encodings = platform::StringEncodings;

// Runs the menu command on real documents with the mark list and text tool hooks installed. Those
// hooks, the mark list and the coloring store are shared by the whole process, so TearDown puts
// them back for later tests.
class EncodingCheck : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        Vx5MarkListController::installDocumentHooks();
        Vx5TextToolHooks::install();
        resetMarkList();
    }
    void TearDown() override
    {
        resetMarkList();
        Vx5SyntaxColoringStore::sharedInstance().reload();
        // Assigning an empty value drops the hooks that SetUp installed, so a later test does not
        // run with them.
        Vx5DocumentHooks::shared() = {};
        Vx5ServiceTextTools::shared() = {};
        ToolsFixture::TearDown();
    }
    void checkWith(Vx5Document *document, platform::StringEncoding encoding, bool replace)
    {
        // The answer is set up before the command is chosen, so it is ready when the panel opens.
        // The lambda copies the encoding and the replace flag and so does not depend on this
        // call's variables.
        answerSheets<Vx5EncodingCompatibilityPanel>([=](Vx5EncodingCompatibilityPanel *panel) {
            panel->encodingPopupMenu()->selectWithNSStringEncoding(encoding);
            panel->checkBoxBackColor()->setChecked(true);
            panel->checkBoxMarkIt()->setChecked(true);
            panel->checkBoxReplace()->setChecked(replace);
            panel->continueClicked();
        });
        choose(document, menutag::file::checkEncodingCompatibility);
    }
};

TEST_F(EncodingCheck, CountsColoursAndMarksWithoutChangingTheText)
{
    // Latin-1 has no euro sign, so the one at index 3 is the single character to find.
    Vx5Document *document = openDocument(QStringLiteral("abc\u20ac"));
    select(document, {Range{0, 4}});
    checkWith(document, encodings::ISOLatin1, false);
    // With a selection there is no question about the whole text, so the count is the only alert.
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Total 1 incompatible characters were found."));
    EXPECT_EQ(textOf(document), QStringLiteral("abc\u20ac"));
    EXPECT_TRUE(document->textStorage()
                    ->attributeAt(platform::ForegroundColorAttributeName, 3)
                    .value<QColor>()
                    .isValid());
    // A character without the attribute gives an invalid colour, which shows that "a" was left
    // alone.
    EXPECT_FALSE(document->textStorage()
                     ->attributeAt(platform::ForegroundColorAttributeName, 0)
                     .value<QColor>()
                     .isValid());
    const QList<MarkListEntry> marks = markListEntries();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().range, (Range{3, 1}));
}

TEST_F(EncodingCheck, ReplacingKeepsFindingAfterACharacterOfTwoUnits)
{
    // The emoji takes two UTF-16 units and its "?" takes one, so each such replacement moves the
    // text after it by one. The euro sign at 4 is at 3 once the first emoji is replaced, and a
    // search that missed the shift would go wrong from there.
    Vx5Document *document = openDocument(QStringLiteral("a\U0001F600b\u20acc\U0001F600"));
    select(document, {Range{0, 0}});
    answerAlerts({0, 0}); // the whole text, then the count
    const int steps = undoSteps(document);
    checkWith(document, encodings::ISOLatin1, true);
    EXPECT_EQ(textOf(document), QStringLiteral("a?b?c?"));
    // An emoji counts once in spite of its two units, so the total is 3 and not 5.
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Total 3 incompatible characters were found."));
    EXPECT_EQ(markListEntries().size(), 3);
    // The replacements share one undo step, and a single undo must bring back the whole text.
    EXPECT_EQ(undoSteps(document), steps + 1);
    ASSERT_TRUE(undo(document));
    EXPECT_EQ(textOf(document), QStringLiteral("a\U0001F600b\u20acc\U0001F600"));
}

TEST_F(EncodingCheck, ANotEditableDocumentIsOnlyMarked)
{
    Vx5Document *document = openDocument(QStringLiteral("x\u20ac"));
    document->setEditable(false);
    select(document, {Range{0, 2}});
    // Replacing is asked for here, so the unchanged text shows that the document's own state
    // decides.
    checkWith(document, encodings::ISOLatin1, true);
    EXPECT_EQ(textOf(document), QStringLiteral("x\u20ac"));
    EXPECT_EQ(markListEntries().size(), 1);
}

TEST_F(EncodingCheck, SeveralRangesGiveOneAlertWithTheTotal)
{
    Vx5Document *document = openDocument(QStringLiteral("\u20ac1\n\u20ac2\n"));
    // The ranges cover a euro sign and a digit on each line and leave out the line ends. One match
    // in each adds up to 2.
    select(document, {Range{0, 2}, Range{3, 2}});
    checkWith(document, encodings::ISOLatin1, false);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Total 2 incompatible characters were found."));
}

// A language set colours the whole text green; the characters the check finds show in the
// check's red above it, on screen, and keep it when the text is coloured again.
TEST_F(EncodingCheck, TheFoundCharactersShowTheirColourAboveTheLanguageSetsColours)
{
    Vx5SyntaxColoringStore::sharedInstance().setColoringDictionary(QVariantMap{
        {"Green", QVariantMap{{languageset::targetFiles, "\\.green$"},
                              {languageset::ruleArray,
                               QVariantList{QVariantMap{{languageset::startString, "\\S+"},
                                                        {languageset::color, "greenColor"}}}}}}});
    // Pure red lies well within what redPixels counts, while the green of the language set does
    // not. The colour must be set before the check runs.
    defaults().setData(settingskey::incompatibleEncodingColor,
                       platform::ArchivedColor::archive(QColor(255, 0, 0)));
    Vx5Document *document = openDocument(QStringLiteral("abc \u0159\u0159\u0159\u0159 def"));
    // The set is chosen through an action whose text is the set's name.
    QAction greenSet(QStringLiteral("Green"));
    document->setSyntaxColoring(&greenSet);
    platform::TextViewBase *view = textView(document);
    // No red may show before the check, or the later counts would prove nothing.
    ASSERT_EQ(textviewink::redPixels(textviewink::shotWithoutCaret(view)), 0);

    // The text is 12 units long: two words of 3, four letters that Latin-1 lacks, and two spaces.
    select(document, {Range{0, 12}});
    checkWith(document, encodings::ISOLatin1, false);
    // The exact number depends on the font and its smoothing, so the test asks for a clear amount
    // and not a fixed count.
    EXPECT_GT(textviewink::redPixels(textviewink::shotWithoutCaret(view)), 20);
    document->doRecoloring();
    EXPECT_GT(textviewink::redPixels(textviewink::shotWithoutCaret(view)), 20);
}
