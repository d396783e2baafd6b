// Character styles of rich text as the user reaches them: Format ▸ Style and the toolbar's
// kerning, baseline and super/subscript buttons. Each one shows on the grabbed text (an
// underline drawn, a superscript raised, letters closer) and Undo takes it back in one step.
#include "ToolbarFixture.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/RichTextAttributes.h"
#include "support/MenuDriving.h"
#include "support/TextViewInk.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5ThreeButtonsView.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6WindowController.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

// Applies character styles to a short word in a rich document and judges them both by the stored
// attributes and by the pixels drawn. A table gives each style its command, the attribute it must
// leave and the way the ink must change, and one parameterized test runs through it: picture
// before, command, attributes, picture after, then a single Undo. Separate tests cover the way
// back to the standard state, typing with an empty selection, and plain text that becomes rich.
// Taking a picture hides the selection for a moment and restores it, since the commands that
// follow act on that selection.
constexpr int kUnderline = menutag::format::underline;
constexpr int kSuperscript = menutag::format::superscript;
constexpr int kSubscript = menutag::format::subscript;
constexpr int kUnscript = menutag::format::unscript;
constexpr int kRaiseBaseline = menutag::format::raiseBaseline;
constexpr int kLowerBaseline = menutag::format::lowerBaseline;
constexpr int kUndo = menutag::edit::undo;
constexpr int kMakePlainOrRich = menutag::format::makePlainOrRichText;

// A capital M has no part below the baseline, so any ink under the plain word comes from the
// style; four wide letters also leave three gaps for kerning to change.
const QString kWord = QStringLiteral("MMMM");

using ButtonOf = QToolButton *(*)(Vx6WindowController *);

QToolButton *kernTighter(Vx6WindowController *wc)
{
    return wc->kerningButton()->leftButton();
}
QToolButton *kernStandard(Vx6WindowController *wc)
{
    return wc->kerningButton()->centerButton();
}
QToolButton *kernLooser(Vx6WindowController *wc)
{
    return wc->kerningButton()->rightButton();
}
QToolButton *baselineUp(Vx6WindowController *wc)
{
    return wc->baseLineButtons()->leftButton();
}
QToolButton *baselineDefault(Vx6WindowController *wc)
{
    return wc->baseLineButtons()->centerButton();
}
QToolButton *baselineDown(Vx6WindowController *wc)
{
    return wc->baseLineButtons()->rightButton();
}
QToolButton *scriptUp(Vx6WindowController *wc)
{
    return wc->superSubscriptButtons()->leftButton();
}
QToolButton *scriptDown(Vx6WindowController *wc)
{
    return wc->superSubscriptButtons()->rightButton();
}

// How the styled word's ink differs from the plain word's.
enum class Ink { UnderlineDrawn, Raised, Lowered, Narrower, Wider };

// One row of the table. Either menuTag is set and button is null, or menuTag is 0 and button is
// set; act() decides by menuTag alone, so a row with neither would call a null function.
struct StyleCase
{
    const char *name;
    int menuTag;     // the Format ▸ Style item, or 0
    ButtonOf button; // else the toolbar button
    // The command is repeated so that the shift is larger than the pixel margins of the test; one
    // step could be lost in rounding.
    int presses;
    QString attribute;
    // Held as an int or a double according to the attribute, and compared as a double.
    QVariant value;
    Ink ink;
};

// GoogleTest finds this function by its name and uses it to print a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StyleCase &row, std::ostream *out)
{
    *out << row.name;
}

// One press moves the baseline or the kerning by 1, so four presses give 4.0 and two give 2.0 with
// the matching sign. Superscript and subscript share one attribute, 1 for up and -1 for down.
const StyleCase styleCases[] = {
    {"MenuUnderline", kUnderline, nullptr, 1, platform::UnderlineStyleAttributeName, 1,
     Ink::UnderlineDrawn},
    {"MenuSuperscript", kSuperscript, nullptr, 1, platform::SuperscriptAttributeName, 1,
     Ink::Raised},
    {"MenuSubscript", kSubscript, nullptr, 1, platform::SuperscriptAttributeName, -1, Ink::Lowered},
    {"MenuRaiseBaseline", kRaiseBaseline, nullptr, 4, platform::BaselineOffsetAttributeName, 4.0,
     Ink::Raised},
    {"MenuLowerBaseline", kLowerBaseline, nullptr, 4, platform::BaselineOffsetAttributeName, -4.0,
     Ink::Lowered},
    {"ToolbarRaiseBaseline", 0, baselineUp, 4, platform::BaselineOffsetAttributeName, 4.0,
     Ink::Raised},
    {"ToolbarLowerBaseline", 0, baselineDown, 4, platform::BaselineOffsetAttributeName, -4.0,
     Ink::Lowered},
    {"ToolbarSuperscript", 0, scriptUp, 1, platform::SuperscriptAttributeName, 1, Ink::Raised},
    {"ToolbarSubscript", 0, scriptDown, 1, platform::SuperscriptAttributeName, -1, Ink::Lowered},
    {"ToolbarTightenKerning", 0, kernTighter, 2, platform::KernAttributeName, -2.0, Ink::Narrower},
    {"ToolbarLoosenKerning", 0, kernLooser, 2, platform::KernAttributeName, 2.0, Ink::Wider},
};

class CharacterStyles : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        // The font is fixed before any document is opened, because the pixel comparisons depend on
        // its shapes and on letters large enough to measure.
        defaults.setString(QStringLiteral("Vx5RichFontName"), QStringLiteral("DejaVu Sans Mono"));
        defaults.setDouble(QStringLiteral("Vx5RichFontSize"), 24.0);
        useItems({ids::Kerning, ids::Baseline, ids::Script});
    }

    // A rich document holding the word, all of it selected and the text focused.
    Vx5Document *richWord()
    {
        // The first argument asks for plain text, so false opens a rich document.
        Vx5Document *document = openDocument(false, kWord);
        if (!document)
            return nullptr;
        document->window()->activateWindow();
        textViewOf(document)->setFocus();
        textViewOf(document)->setSelectedRange(Range{0, kWord.size()});
        settle();
        return document;
    }

    // What the view shows with neither selection nor caret; both come back afterwards.
    static QImage shot(Vx5Document *document)
    {
        Vx5TextView *view = textViewOf(document);
        // The selection is saved because the next command or Undo is meant to find the word still
        // selected.
        const QVector<Range> selected = view->selectedRanges();
        // Without focus no caret is drawn, and with an empty range there is no highlight; either
        // one would count as ink.
        view->clearFocus();
        view->setSelectedRange(Range{0, 0});
        view->viewport()->repaint();
        const QImage image = view->viewport()->grab().toImage();
        view->setFocus();
        view->setSelectedRanges(selected);
        return image;
    }

    // A failed assertion returns from this helper only, not from the test that called it, so the
    // checks after the call still run.
    static void act(Vx5Document *document, const StyleCase &row)
    {
        for (int press = 0; press < row.presses; ++press) {
            if (row.menuTag)
                ASSERT_TRUE(menudriving::choose(document, row.menuTag)) << row.name;
            else
                row.button(document->windowController())->click();
        }
        settle();
    }

    // The longest run of dark pixels in one row below `below`.
    static int longestDarkRowBelow(const QImage &image, int below)
    {
        int longest = 0;
        for (int y = below + 1; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                // A light pixel sets the run back to 0, and each row starts afresh. Dark, dark,
                // light, dark gives 2, not 3. With no dark pixel at all the result is 0.
                run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }
};

// The fixture already derives from a GoogleTest class, so the parameter comes in through the
// interface class instead of TestWithParam, which would bring a second test base.
class CharacterStyleCommands : public CharacterStyles,
                               public ::testing::WithParamInterface<StyleCase>
{
};

} // namespace

TEST_P(CharacterStyleCommands, ShowsOnTheTextAndUndoesInOneStep)
{
    const StyleCase &row = GetParam();
    Vx5Document *document = richWord();
    ASSERT_NE(document, nullptr);
    const QImage plainShot = shot(document);
    const QRect plain = textviewink::inkBox(plainShot);
    // An empty box would make every later comparison meaningless, so the test stops here if the
    // word wasn't drawn.
    ASSERT_FALSE(plain.isEmpty());

    act(document, row);
    platform::TextStorage *storage = document->textStorage();
    // Checked letter by letter, since a style that reached only part of the selection could still
    // change the ink box.
    for (qsizetype i = 0; i < kWord.size(); ++i)
        EXPECT_EQ(storage->attributeAt(row.attribute, i).toDouble(), row.value.toDouble()) << i;
    EXPECT_EQ(storage->string(), kWord) << "the text is unchanged";
    EXPECT_TRUE(document->isDocumentEdited());

    const QImage styledShot = shot(document);
    const QRect styled = textviewink::inkBox(styledShot);
    switch (row.ink) {
    case Ink::UnderlineDrawn:
        // An underline is one unbroken dark run almost as wide as the word, with 4 pixels allowed
        // for the ends. The plain picture is measured as well, to show that no such line was there
        // before.
        EXPECT_GE(longestDarkRowBelow(styledShot, plain.bottom()), plain.width() - 4);
        EXPECT_LT(longestDarkRowBelow(plainShot, plain.bottom()), plain.width() / 2);
        break;
    case Ink::Raised:
        // Image rows count downwards, so raised text has a smaller bottom and lowered text a
        // larger one; the margin of 2 pixels keeps antialiasing from passing as a shift.
        EXPECT_LT(styled.bottom(), plain.bottom() - 2);
        break;
    case Ink::Lowered:
        EXPECT_GT(styled.bottom(), plain.bottom() + 2);
        break;
    case Ink::Narrower:
        // Kerning of 2 in the three gaps between four letters changes the width by about 6, which
        // clears the margin of 4.
        EXPECT_LT(styled.width(), plain.width() - 4);
        break;
    case Ink::Wider:
        EXPECT_GT(styled.width(), plain.width() + 4);
        break;
    }

    // One Undo must take back the whole row, even where act() pressed the button four times, so
    // repeated presses have to form one undo step.
    ASSERT_TRUE(menudriving::choose(document, kUndo));
    settle();
    // The attribute must be gone, not merely back at 0, so the text ends up exactly as it was
    // before the command.
    for (qsizetype i = 0; i < kWord.size(); ++i)
        EXPECT_FALSE(storage->attributeAt(row.attribute, i).isValid()) << i;
    EXPECT_EQ(textviewink::inkBox(shot(document)), plain);
}

// The row's name becomes the end of the test's name, so names in the table must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FormatMenuAndToolbar, CharacterStyleCommands,
                         ::testing::ValuesIn(styleCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CharacterStyles, TheCentreButtonsAndUnscriptPutTheWordBack)
{
    Vx5Document *document = richWord();
    ASSERT_NE(document, nullptr);
    const QRect plain = textviewink::inkBox(shot(document));
    platform::TextStorage *storage = document->textStorage();

    ASSERT_TRUE(menudriving::choose(document, kSuperscript));
    ASSERT_TRUE(menudriving::choose(document, kRaiseBaseline));
    // Unscript has to clear two separate attributes here, the superscript and the raised baseline,
    // not just the one set last.
    ASSERT_TRUE(menudriving::choose(document, kUnscript));
    settle();
    EXPECT_FALSE(storage->attributeAt(platform::SuperscriptAttributeName, 0).isValid());
    EXPECT_FALSE(storage->attributeAt(platform::BaselineOffsetAttributeName, 0).isValid());
    EXPECT_EQ(textviewink::inkBox(shot(document)), plain);

    scriptDown(document->windowController())->click();
    // The centre baseline button follows a subscript, not a baseline step, and is expected to
    // remove the superscript attribute as well.
    baselineDefault(document->windowController())->click();
    kernTighter(document->windowController())->click();
    kernStandard(document->windowController())->click();
    settle();
    EXPECT_FALSE(storage->attributeAt(platform::SuperscriptAttributeName, 0).isValid());
    EXPECT_FALSE(storage->attributeAt(platform::KernAttributeName, 0).isValid());
    EXPECT_EQ(textviewink::inkBox(shot(document)), plain);
}

TEST_F(CharacterStyles, WithNothingSelectedUnderlineSwitchesForWhatIsTypedNext)
{
    Vx5Document *document = richWord();
    ASSERT_NE(document, nullptr);
    Vx5TextView *view = textViewOf(document);
    // An empty range at 4, just after the word, so the command has no text to change and can
    // affect only what is typed.
    view->setSelectedRange(Range{kWord.size(), 0});
    ASSERT_TRUE(menudriving::choose(document, kUnderline));
    QTest::keyClicks(view, QStringLiteral("ab"));
    platform::TextStorage *storage = document->textStorage();
    EXPECT_EQ(storage->string(), kWord + QStringLiteral("ab"));
    EXPECT_FALSE(storage->attributeAt(platform::UnderlineStyleAttributeName, 0).isValid());
    // The typed letters land at 4 and 5 and carry the underline, while the word at 0 to 3 stays as
    // it was.
    EXPECT_EQ(storage->attributeAt(platform::UnderlineStyleAttributeName, 4).toInt(), 1);
    EXPECT_EQ(storage->attributeAt(platform::UnderlineStyleAttributeName, 5).toInt(), 1);

    ASSERT_TRUE(menudriving::choose(document, kUnderline)); // off again
    QTest::keyClicks(view, QStringLiteral("c"));
    EXPECT_EQ(storage->string(), kWord + QStringLiteral("abc"));
    // "c" is at 6, typed after the second choice, and has no underline even though the letter
    // before it does.
    EXPECT_FALSE(storage->attributeAt(platform::UnderlineStyleAttributeName, 6).isValid());
}

TEST_F(CharacterStyles, PlainTextOffersThemOnlyOnceItBecomesRich)
{
    Vx5Document *document = openDocument(true, kWord);
    ASSERT_NE(document, nullptr);
    Vx6WindowController *wc = document->windowController();
    for (int tag :
         {kUnderline, kSuperscript, kSubscript, kUnscript, kRaiseBaseline, kLowerBaseline})
        EXPECT_FALSE(menudriving::isEnabled(document, tag)) << tag;
    // One button stands for each of the three toolbar groups.
    for (ButtonOf button : {kernTighter, baselineUp, scriptUp})
        EXPECT_FALSE(button(wc)->isEnabled());

    // The same window and buttons are used after the change, so their state must follow the
    // document without it being reopened.
    ASSERT_TRUE(menudriving::choose(document, kMakePlainOrRich));
    settle();
    ASSERT_TRUE(document->isRichText());
    for (int tag :
         {kUnderline, kSuperscript, kSubscript, kUnscript, kRaiseBaseline, kLowerBaseline})
        EXPECT_TRUE(menudriving::isEnabled(document, tag)) << tag;
    for (ButtonOf button : {kernTighter, baselineUp, scriptUp})
        EXPECT_TRUE(button(wc)->isEnabled());
}
