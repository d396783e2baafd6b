// What the user types into Fontscout's sample after choosing a font, a size and a colour: a
// colour left unset keeps the text's colour, size 0 and no font keep the font, and the colour
// chosen arrives exactly.
#include "FontscoutFixture.h"

#include "fontscout/TypingStyle.h"
#include "support/RowNames.h"

#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

// One case of choosing in the window and then typing. The same values serve as input and as
// expectation; a value that stands for "not chosen" makes the test expect what the sample had
// before.
struct TypingRow
{
    const char *name;
    bool chooseOtherFont;
    double size;  // 0: left at "Size as typed"
    QColor color; // invalid: none chosen
};

// FontscoutFixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TypingStyle : public FontscoutFixture, public ::testing::WithParamInterface<TypingRow>
{
};

TEST_P(TypingStyle, TypedTextTakesWhatWasChosenAndKeepsTheRest)
{
    const TypingRow &row = GetParam();
    FontscoutWindow &shown = window();
    const QFont before = shown.sample()->document()->defaultFont();
    // The caret has to be in place before the colour is set. Without a selection, setTextColor()
    // changes only the format for the next typed characters, and moving the caret afterwards would
    // replace that format.
    placeSampleCaretAtEnd();
    shown.sample()->setTextColor(Qt::blue);
    const QStringList families = twoOtherFamilies(before.family());
    // This has to stop the test here, because families[1] is read below.
    ASSERT_EQ(families.size(), 2);
    if (row.chooseOtherFont)
        ASSERT_TRUE(chooseFont(families[1]));
    else
        shown.setFontName({}); // what the script sets for a font it cannot name
    // Size 0 means that the size control is not touched at all, so the row checks that an
    // untouched control changes nothing.
    if (row.size > 0)
        chooseSize(row.size);
    if (row.color.isValid())
        chooseColor(row.color);
    typeIntoSample(QStringLiteral("xy"));

    // characterCount() includes the document's closing paragraph separator, so the last real
    // character is at count - 2. If the text were "Axy", the count would be 4 and the index 2,
    // which is the typed "y".
    const int typed = shown.sample()->document()->characterCount() - 2;
    const QTextCharFormat format = sampleFormatAt(typed);
    EXPECT_EQ(shown.sample()->toPlainText().right(2), QStringLiteral("xy"));
    // resolve() fills in from the default font whatever the typed format leaves unset, so family
    // and size can be compared even when the format names neither.
    const QFont font = format.font().resolve(before);
    EXPECT_EQ(font.family(), row.chooseOtherFont ? families[1] : before.family());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), row.size > 0 ? row.size : before.pointSizeF());
    // With no colour chosen, the expected one is the blue set above and not the sample's default.
    // A style that dropped the text's colour would therefore show.
    const QColor expectedColor = row.color.isValid() ? row.color : QColor(Qt::blue);
    // rgba64() compares 16 bits per component, so small deviations that 8-bit values would hide
    // are caught.
    EXPECT_EQ(format.foreground().color().rgba64(), expectedColor.rgba64());
}

// In the first row, the typed text must have the other family at 20 points and still be blue. In
// the second, only the colour changes: the family and size stay those of the default font while
// the text turns red.
INSTANTIATE_TEST_SUITE_P(
    Rows, TypingStyle,
    ::testing::Values(TypingRow{"ColourUnsetKeepsColourWhileFontAndSizeApply", true, 20, {}},
                      TypingRow{"SizeZeroAndNoFontKeepTheFont", false, 0, QColor(255, 0, 0)},
                      TypingRow{"PureRedArrivesExactly", true, 14, QColor(255, 0, 0)}),
    vxtest::RowNameField());

// One case for typingstyle::applied(), called directly without a window. The expectations are
// written out here, since they depend on the fixed format from currentFormat().
struct AppliedRow
{
    const char *name;
    QString fontName;
    double size;
    // Red, green and blue on a scale from 0 to 65535; a red of -1 means that no colour is chosen.
    QVariantList color;
    QString expectedFamily; // empty: the current one
    double expectedSize;
    QColor expectedColor;
};

class AppliedTypingStyle : public ::testing::TestWithParam<AppliedRow>
{
};

namespace {

// The format each row starts from. The 11 points and the blue that rows expect to be kept come
// from here, so a change here has to be made in the rows as well.
QTextCharFormat currentFormat()
{
    QTextCharFormat format;
    format.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    format.setForeground(QColor(0, 0, 255));
    return format;
}

} // namespace

TEST_P(AppliedTypingStyle, GivesTheFormatOfTheNameSizeAndColour)
{
    const AppliedRow &row = GetParam();
    const QTextCharFormat current = currentFormat();
    const QTextCharFormat format = typingstyle::applied(current, row.fontName, row.size, row.color);
    EXPECT_EQ(format.font().family(),
              row.expectedFamily.isEmpty() ? current.font().family() : row.expectedFamily);
    EXPECT_DOUBLE_EQ(format.font().pointSizeF(), row.expectedSize);
    EXPECT_EQ(format.foreground().color().rgba64(), row.expectedColor.rgba64());
}

// In the scaling row, green 32768 has to arrive as 32768 of 65535. Cut to 8 bits it would be 128,
// which widens back to 128 * 257 = 32896 and fails the comparison.
INSTANTIATE_TEST_SUITE_P(Rows, AppliedTypingStyle,
                         ::testing::Values(AppliedRow{"NegativeRedKeepsTheColour",
                                                      QStringLiteral("DejaVu Serif"),
                                                      20,
                                                      {-1, 0, 0},
                                                      QStringLiteral("DejaVu Serif"),
                                                      20,
                                                      QColor(0, 0, 255)},
                                           AppliedRow{"SizeZeroAndEmptyNameKeepTheFont",
                                                      QString(),
                                                      0,
                                                      {-1, 0, 0},
                                                      QString(),
                                                      11,
                                                      QColor(0, 0, 255)},
                                           AppliedRow{"FullRedIsPureRed",
                                                      QString(),
                                                      0,
                                                      {65535, 0, 0},
                                                      QString(),
                                                      11,
                                                      QColor::fromRgba64(65535, 0, 0)},
                                           AppliedRow{"ComponentsScaleFrom65535",
                                                      QString(),
                                                      0,
                                                      {0, 32768, 65535},
                                                      QString(),
                                                      11,
                                                      QColor::fromRgbF(0, 32768 / 65535.0, 1)},
                                           AppliedRow{
                                               "ANameNoFontHasKeepsTheFamilyWhileTheSizeApplies",
                                               QStringLiteral("No Such Family 7Q"),
                                               9,
                                               {-1, 0, 0},
                                               QString(),
                                               9,
                                               QColor(0, 0, 255)}),
                         vxtest::RowNameField());

using TypingStyleAtTheCaret = FontscoutFixture;

// A click moves the caret, and a text edit then normally takes its typing format from the text
// around it. The chosen style has to survive that, so this test clicks after choosing instead of
// before.
TEST_F(TypingStyleAtTheCaret, AClickInTheSampleAfterChoosingKeepsTheChosenStyle)
{
    FontscoutWindow &shown = window();
    const QStringList families =
        twoOtherFamilies(shown.sample()->document()->defaultFont().family());
    ASSERT_TRUE(chooseFont(families[0]));
    chooseSize(26);
    chooseColor(QColor(0, 128, 0));
    // The caret goes after the last character with a click there.
    QTextEdit *sample = shown.sample();
    QTextCursor end(sample->document());
    end.movePosition(QTextCursor::End);
    const QRect caret = sample->cursorRect(end);
    // cursorRect() is in viewport coordinates, so the click goes to the viewport. Two pixels to
    // the right of the caret puts it past the last character.
    QTest::mouseClick(sample->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(2, 0));
    // This confirms that the click reached the end; otherwise the checks below would look at the
    // wrong character.
    ASSERT_EQ(sample->textCursor().position(), end.position());
    typeIntoSample(QStringLiteral("ab"));
    // The last character of the plain text is the typed "b".
    const QTextCharFormat format = sampleFormatAt(sample->toPlainText().size() - 1);
    EXPECT_EQ(format.font().family(), families[0]);
    EXPECT_DOUBLE_EQ(format.font().pointSizeF(), 26);
    EXPECT_EQ(format.foreground().color(), QColor(0, 128, 0));
}

TEST_F(TypingStyleAtTheCaret, ChoosingWithTextSelectedLeavesThatTextAlone)
{
    FontscoutWindow &shown = window();
    QTextEdit *sample = shown.sample();
    // The format at index 1 stands for all five selected characters, so the sample's first five
    // must share one format for the loop below to pass.
    const QTextCharFormat before = sampleFormatAt(1);
    QTextCursor selection(sample->document());
    selection.setPosition(0);
    // KeepAnchor leaves the anchor at 0, which selects the characters 0 to 4.
    selection.setPosition(5, QTextCursor::KeepAnchor);
    sample->setTextCursor(selection);
    const QStringList families = twoOtherFamilies(before.font().family());
    ASSERT_TRUE(chooseFont(families[0]));
    chooseColor(QColor(255, 0, 0));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sampleFormatAt(i), before) << i;
    EXPECT_TRUE(shown.report()->text().isEmpty()) << shown.report()->text().toStdString();
}
