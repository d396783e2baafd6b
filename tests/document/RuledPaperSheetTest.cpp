// The ruled-paper sheet as a person uses it: Format ▸ Ruled Paper… opens it on a copy of the
// document's paper; refused entries beep and show what is kept; Set puts the paper on the
// pages (and the text on the paper), Cancel keeps everything as it was.
#include "LayoutFixture.h"

#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "support/MenuDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>

namespace {

// Opens the ruled-paper sheet from the menu on real documents and follows its entries to the
// document's paper, text and drawn pages. SetUp stores a known paper in the defaults, and
// editPaper hands the open sheet to a function that must end with Set or Cancel. Within that
// function the tests read the sheet's own copy of the paper; after it they read the document.
// Where drawing matters, queued events are handled first and the brown pixels of a screen shot are
// counted.
class RuledPaperSheet : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Vx6RuledPaper paper(QStringLiteral("DejaVu Sans"), 16);
        paper.setBaseCharacter(QStringLiteral("M"));
        // New documents take their paper from this default, so it is stored before a test opens
        // one. The tests rely on its values: base character M, DejaVu Sans, 16 points.
        defaults().setData(QStringLiteral("Vx6RuledPaper"), paper.archive());
    }
    // Opens the sheet from the Format menu and answers it with the function.
    void editPaper(Vx5Document *document, std::function<void(Vx5RuledPaperSheet *)> answer)
    {
        answered = false;
        // The answer is registered before the menu item is chosen, because the sheet is answered
        // while that choice is still running. The flag catches a sheet that never opened, in which
        // case none of the checks inside the function would have run.
        answerSheets<Vx5RuledPaperSheet>([this, answer](Vx5RuledPaperSheet *sheet) {
            answered = true;
            answer(sheet);
        });
        EXPECT_TRUE(menudriving::choose(document, menutag::format::ruledPaper));
        EXPECT_TRUE(answered);
    }
    // The click toggles the box, so this expects a paper that is off. On one already in use it
    // would turn the paper off, and the check on the group box would fail.
    static void turnOn(Vx5RuledPaperSheet *sheet)
    {
        sheet->useCheckBox()->click();
        EXPECT_TRUE(sheet->ruledPaperBox()->isEnabled());
    }
    static void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        // setText does not send editingFinished, which a line edit sends on Return or on losing
        // focus; without it the sheet would not take the entry.
        emit field->editingFinished();
    }
    // Pixels tinted by the brown of the rules (thin rules blend into the paper's white; the
    // text, paper, desk and corner marks are all grey).
    static int rulePixels(Vx5Document *document)
    {
        const QImage image = shot(textView(document));
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Grey has equal parts and fails both comparisons: for 200, 200, 200 the first
                // asks whether 200 is more than 225. The margin of 25 also drops faint tints at
                // the edges of text.
                if (pixel.red() > pixel.blue() + 25 && pixel.red() > pixel.green())
                    ++count;
            }
        }
        return count;
    }

    bool answered = false;
};

TEST_F(RuledPaperSheet, TwoCharactersAsBaseCharacterBeepAndShowTheOldOne)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    // Beeps are counted from here on, so those of earlier tests do not matter.
    const quint64 beeps = platform::Alert::beepCount();
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        enter(sheet->baseCharacterField(), QStringLiteral("ab"));
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        EXPECT_EQ(sheet->baseCharacterField()->text(), QStringLiteral("M"));
        enter(sheet->baseCharacterField(), QStringLiteral("国"));
        EXPECT_EQ(sheet->ruledPaper().baseCharacter(), QStringLiteral("国"));
        // Still one beep in total: a single character outside ASCII is accepted silently.
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        sheet->cancelClicked();
    });
}

TEST_F(RuledPaperSheet, SpacingZeroBecomesTheMinimumForHorizontalTextAndStaysForVertical)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    const quint64 beeps = platform::Alert::beepCount();
    const double minimum =
        Vx6RuledPaper(QStringLiteral("DejaVu Sans"), 16).minimumLineSpacingWithVerticalFlag(false);
    // A minimum close to zero could not be told from the 0 that is entered, and the test would
    // prove nothing.
    ASSERT_GT(minimum, 0.5);
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        enter(sheet->lineSpacingField(), QStringLiteral("0"));
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        EXPECT_NEAR(sheet->ruledPaper().lineSpacing(), minimum, 1e-4);
        // The field shows rounded text, hence a wider tolerance than for the value itself.
        EXPECT_NEAR(sheet->lineSpacingField()->text().toDouble(), minimum, 0.01);
        sheet->cancelClicked();
    });
    document->setLayoutOrientation(true);
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        enter(sheet->lineSpacingField(), QStringLiteral("0"));
        // The count is still one from the horizontal part, so the same 0 was accepted here without
        // a beep. The first sheet was cancelled, which leaves the paper off for turnOn and its
        // spacing unchanged.
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        EXPECT_FLOAT_EQ(sheet->ruledPaper().lineSpacing(), 0);
        EXPECT_EQ(sheet->lineSpacingField()->text(), QStringLiteral("0"));
        sheet->cancelClicked();
    });
}

TEST_F(RuledPaperSheet, FitOffKeepsTheShownCountsAsCapsAndRowsAboveWhatFitsAreLowered)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    const quint64 beeps = platform::Alert::beepCount();
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        ASSERT_TRUE(sheet->fitToPageCheckBox()->isChecked());
        EXPECT_TRUE(sheet->rowsField()->isReadOnly());
        const int rows = sheet->rowsField()->text().toInt();
        const int columns = sheet->columnsField()->text().toInt();
        // More than five rows and columns make sure that the 4 entered below is under the limit
        // and a real change.
        ASSERT_GT(rows, 5);
        ASSERT_GT(columns, 5);
        EXPECT_EQ(sheet->charactersField()->text(), QString::number(rows * columns));
        // Turning fit off makes the counts shown for the page the stored ones, so nothing jumps at
        // that moment and they become the user's to lower.
        sheet->fitToPageCheckBox()->click();
        EXPECT_FALSE(sheet->rowsField()->isReadOnly());
        EXPECT_EQ(sheet->ruledPaper().numOfRows(), rows);
        EXPECT_EQ(sheet->ruledPaper().numOfColumns(), columns);
        EXPECT_EQ(sheet->rowsField()->text(), QString::number(rows));
        // Ten rows more than fit are refused: one beep, and the field returns to the largest count
        // that fits.
        enter(sheet->rowsField(), QString::number(rows + 10));
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        EXPECT_EQ(sheet->rowsField()->text(), QString::number(rows));
        enter(sheet->columnsField(), QStringLiteral("4"));
        // The character count follows the new columns: 20 rows by 4 columns would show 80.
        EXPECT_EQ(sheet->charactersField()->text(), QString::number(rows * 4));
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        sheet->setClicked();
    });
    const Vx6RuledPaper paper = document->ruledPaper();
    EXPECT_TRUE(paper.drawRuledPaper());
    EXPECT_FALSE(paper.fitToPage());
    EXPECT_EQ(paper.numOfColumns(), 4);
}

TEST_F(RuledPaperSheet, TheSliderSetsWholePointsAndTheMinimumSpacing)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        // The spacing is first set to 30, so that its fall to the minimum is plainly the slider's
        // doing.
        enter(sheet->lineSpacingField(), QStringLiteral("30"));
        sheet->cellSizeSlider()->setValue(24);
        // A reference to the sheet's paper, good while the sheet is there; it is read after the
        // slider has moved.
        const Vx6RuledPaper &paper = sheet->ruledPaper();
        EXPECT_DOUBLE_EQ(paper.baseFontSize(), 24);
        EXPECT_NEAR(paper.lineSpacing(), paper.minimumLineSpacingWithVerticalFlag(false), 1e-4);
        EXPECT_TRUE(sheet->baseFontField()->text().endsWith(QStringLiteral(" - 24.0")));
        sheet->cancelClicked();
    });
}

TEST_F(RuledPaperSheet, CancelLeavesThePaperAsItWas)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    // Comparing archives covers every archived setting at once, including those this test does not
    // touch.
    const QByteArray before = document->ruledPaper().archive();
    editPaper(document, [&](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        sheet->paperTypePopup()->setCurrentIndex(1);
        // Changing the index from code does not send activated, so the user's choice is completed
        // by hand.
        emit sheet->paperTypePopup()->activated(1);
        enter(sheet->baseCharacterField(), QStringLiteral("あ"));
        sheet->cancelClicked();
    });
    EXPECT_EQ(document->ruledPaper().archive(), before);
    EXPECT_EQ(document->docWindowType(), 0);
    // The next opening shows the document's paper, not the cancelled edits.
    editPaper(document, [](Vx5RuledPaperSheet *sheet) {
        EXPECT_FALSE(sheet->useCheckBox()->isChecked());
        EXPECT_FALSE(sheet->ruledPaperBox()->isEnabled());
        EXPECT_EQ(sheet->baseCharacterField()->text(), QStringLiteral("M"));
        sheet->cancelClicked();
    });
}

TEST_F(RuledPaperSheet, PlainTextInWindowViewGoesOnPagesWithTheBaseFontAndSpacing)
{
    Vx5Document *document = openDocument(QStringLiteral("first line\nsecond line\n"));
    // Kept for the last check, where undo must bring back exactly this font.
    const QVariant fontBefore =
        document->textStorage()->attributedString().attributeAt(platform::FontAttributeName, 0);
    editPaper(document, [](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        sheet->paperTypePopup()->setCurrentIndex(1);
        emit sheet->paperTypePopup()->activated(1);
        enter(sheet->lineSpacingField(), QStringLiteral("12"));
        sheet->setClicked();
        EXPECT_FALSE(sheet->isVisible());
    });
    EXPECT_EQ(document->docWindowType(), 1);
    ASSERT_TRUE(document->pageStrip());
    const Vx6RuledPaper paper = document->ruledPaper();
    EXPECT_EQ(paper.paperType(), Vx6RuledPaper::Grid);
    // A reference and not a copy: after the undo below it shows the text as it is then.
    const auto &text = document->textStorage()->attributedString();
    // The first and last characters stand for the whole text; a change limited to the selection or
    // the first paragraph would miss the last one.
    for (qsizetype at : {qsizetype(0), text.length() - 1}) {
        const QFont font = text.attributeAt(platform::FontAttributeName, at).value<QFont>();
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans")) << at;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 16) << at;
        const auto style = text.attributeAt(platform::ParagraphStyleAttributeName, at)
                               .value<platform::ParagraphStyle>();
        // The rows of text fall on the rows of the paper.
        EXPECT_NEAR(style.lineSpacing, 12 - paper.minimumLineSpacingWithVerticalFlag(false), 1e-4)
            << at;
    }
    // The grid is on the page the user sees.
    eventloopwaits::queuedEventsHandled();
    // Pages are laid out and painted through queued events, so counting before those are handled
    // could find an empty page.
    EXPECT_GT(rulePixels(document), 500);
    // "second line" starts at 11: one line below the first.
    platform::LayoutManager *layout = textView(document)->layoutManager();
    const double textPitch = layout->lineFragmentRectForGlyphAtIndex(11).top() -
                             layout->lineFragmentRectForGlyphAtIndex(0).top();
    // The distance between lines is one cell's height plus whatever the spacing of 12 exceeds the
    // minimum by. If the minimum were 4 and the cell 19 high, lines would stand 27 apart.
    EXPECT_NEAR(textPitch,
                12 - paper.minimumLineSpacingWithVerticalFlag(false) +
                    paper.cellSizeWithVerticalFlag(false).height(),
                0.5);
    // One undo step puts the text back in its font.
    document->undoManager()->undo();
    EXPECT_EQ(text.attributeAt(platform::FontAttributeName, 0), fontBefore);
}

TEST_F(RuledPaperSheet, RichTextAnsweredDontChangeKeepsItsFontsWithThePaperDrawn)
{
    Vx5Document *document = openDocument(QStringLiteral("rich words\n"), true);
    ASSERT_TRUE(document->isRichText());
    const QFont before = document->textStorage()
                             ->attributedString()
                             .attributeAt(platform::FontAttributeName, 0)
                             .value<QFont>();
    // Queued before the sheet opens, as Set on a rich text leads to a question. The answer 1
    // leaves the fonts alone.
    answerAlerts({1});
    editPaper(document, [](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        sheet->setClicked();
    });
    // The question may come after the sheet has closed, so it is awaited; first() on an empty list
    // would be an error.
    ASSERT_TRUE(eventually([&] { return !alertTitles().isEmpty(); }));
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Change Font and Line Spacing?"));
    EXPECT_TRUE(document->ruledPaper().drawRuledPaper());
    const QFont after = document->textStorage()
                            ->attributedString()
                            .attributeAt(platform::FontAttributeName, 0)
                            .value<QFont>();
    EXPECT_EQ(after.family(), before.family());
    // Declining the change also leaves the document in window view, although the paper is now on.
    // It has to be switched to pages before rules can be counted.
    EXPECT_EQ(document->docWindowType(), 0);
    // On pages the paper is drawn.
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    eventloopwaits::queuedEventsHandled();
    EXPECT_GT(rulePixels(document), 100);
}

// Lined paper follows the text's lines: rules across the page for horizontal text, down it
// for vertical text (the first at the right, where the first column stands).
TEST_F(RuledPaperSheet, LinedPaperRunsAlongTheColumnsOfVerticalText)
{
    Vx5Document *document = openDocument(QStringLiteral("縦書きの一行目\n二行目\n"));
    ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    // The menu item switches between the two directions, so the result is checked before the sheet
    // opens.
    ASSERT_TRUE(document->verticalLayoutFlag());
    editPaper(document, [](Vx5RuledPaperSheet *sheet) {
        turnOn(sheet);
        sheet->paperTypePopup()->setCurrentIndex(0);
        emit sheet->paperTypePopup()->activated(0);
        sheet->setClicked();
    });
    ASSERT_TRUE(document->pageStrip());
    ASSERT_EQ(document->ruledPaper().paperType(), Vx6RuledPaper::Lines);
    eventloopwaits::queuedEventsHandled();
    const QImage image = shot(textView(document));
    // The longest run of rule pixels down one column and across one row of the shot.
    const auto isRule = [&image](int x, int y) {
        // The same colour test as in rulePixels, here for single points, because direction matters
        // and not the total.
        const QColor pixel = image.pixelColor(x, y);
        return pixel.red() > pixel.blue() + 25 && pixel.red() > pixel.green();
    };
    int down = 0, across = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0, run = 0; y < image.height(); ++y) {
            // A pixel that is not a rule sets the run back to 0, so the sequence rule, rule, gap,
            // rule gives 2 and not 3. The run also starts afresh with each column.
            run = isRule(x, y) ? run + 1 : 0;
            down = std::max(down, run);
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = isRule(x, y) ? run + 1 : 0;
            across = std::max(across, run);
        }
    }
    // A rule down the page gives a run far over 100 in its column, while a row that crosses it
    // meets just its thickness. Both limits are needed: boxes or a grid would pass the first and
    // fail the second.
    EXPECT_GT(down, 100) << "rules down the page";
    EXPECT_LT(across, 10) << "no rules across it";
}

} // namespace
