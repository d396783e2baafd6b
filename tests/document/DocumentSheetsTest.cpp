// The document's sheets answered as a person would: fields typed, units switched, buttons
// pressed; each checked by what the document and its text then show.
#include "LayoutFixture.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5ColoringSheet.h"
#include "document/Vx5DocWidthSheet.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5LineSpacingSheet.h"
#include "document/Vx5TabWidthSheet.h"
#include "document/Vx5TextStorage.h"
#include "document/Vx5WrappedLineSheet.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

using platform::Range;

// Drives the document's sheets through their own fields and buttons, then checks the result in the
// document's settings, its selection and the drawn text. A test first hands answerSheets a
// function for the kind of sheet it expects, then calls the document's command; the function runs
// while that command shows the sheet, so results can be checked as soon as the command returns.
// What is to be compared must therefore be recorded before the command. Buttons that can refuse
// report false and leave the sheet open, and the function then has to cancel it.
class DocumentSheets : public LayoutFixture
{
};

TEST_F(DocumentSheets, EachDocumentHasOneControllerThatKeepsItsSheets)
{
    Vx5Document *first = openDocument(QStringLiteral("one\n"));
    Vx5Document *second = openDocument(QStringLiteral("two\n"));
    // No answer is set up here, so the sheet stays open after the call and the test has to close
    // it itself before showing it again.
    first->showTabWidthSheet(nullptr);
    Vx5SheetController *controller = first->sheetController();
    // Stops the test here if there is no controller, since the next lines call through it.
    ASSERT_TRUE(controller);
    Vx5TabWidthSheet *sheet = controller->tabWidthSheet();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->cancelClicked();
    first->showTabWidthSheet(nullptr);
    // Showing the sheet a second time must reuse both objects. Because the same sheet comes back,
    // it has to be filled from the document again at each showing.
    EXPECT_EQ(first->sheetController(), controller);
    EXPECT_EQ(controller->tabWidthSheet(), sheet);
    sheet->cancelClicked();
    second->showTabWidthSheet(nullptr);
    EXPECT_NE(second->sheetController(), controller);
    EXPECT_NE(second->sheetController()->tabWidthSheet(), sheet);
    second->sheetController()->tabWidthSheet()->cancelClicked();
}

TEST_F(DocumentSheets, TabWidthSheetSetsTheTabStopsTheUserSees)
{
    Vx5Document *document = openDocument(QStringLiteral("a\tb\n"));
    platform::LayoutManager *layout = textView(document)->layoutManager();
    // The drawn area is taken before the sheet changes the tab stops, to compare against at the
    // end.
    const QRect before = ink(document);
    answerSheets<Vx5TabWidthSheet>([](Vx5TabWidthSheet *sheet) {
        EXPECT_EQ(sheet->widthField()->text(), QStringLiteral("28"));
        sheet->widthField()->setText(QStringLiteral("120"));
        sheet->spacesForTabCheckBox()->setChecked(true);
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showTabWidthSheet(nullptr);
    EXPECT_FALSE(sheetsShown().last()->isVisible());
    EXPECT_FLOAT_EQ(document->tabWidth(), 120);
    EXPECT_TRUE(document->spacesForTab());
    // Glyph 2 is the "b", after "a" and the tab. It still has that index although spaces for tabs
    // is now on, so the tab already in the text was not replaced.
    EXPECT_NEAR(layout->locationForGlyphAtIndex(2).x(), 120, 6);
    // Moving the stop from 28 to 120 shifts the "b" by about 92 points; asking for more than 70
    // leaves room for differences in font and drawing.
    EXPECT_GT(ink(document).right(), before.right() + 70);
}

TEST_F(DocumentSheets, TabWidthSheetRefusesZeroAndShowsTheKeptWidthInAnotherUnit)
{
    Vx5Document *document = openDocument(QStringLiteral("a\tb\n"));
    // Centimetres are chosen so that the shown text differs from the stored points: 28 / 72 * 2.54
    // is 0.988, shown as 0.99.
    document->setRulerUnit(1);
    // Zero, a negative number, an empty field and plain letters must all be refused alike, with
    // the sheet left open.
    for (const char *typed : {"0", "-3", "", "abc"}) {
        answerSheets<Vx5TabWidthSheet>([typed](Vx5TabWidthSheet *sheet) {
            EXPECT_EQ(sheet->unitPopup()->currentIndex(), 1);
            EXPECT_EQ(sheet->widthField()->text(), QStringLiteral("0.99")); // 28 pt in cm
            sheet->widthField()->setText(QString::fromLatin1(typed));
            EXPECT_FALSE(sheet->setClicked()) << typed;
            EXPECT_TRUE(sheet->isVisible());
            // Another unit shows the width read at set-up, not what was typed.
            sheet->unitPopup()->setCurrentIndex(0);
            sheet->unitChanged();
            EXPECT_EQ(sheet->widthField()->text(), QStringLiteral("28"));
            sheet->cancelClicked();
            // The next round starts by expecting the popup at index 1, so the unit is put back
            // after the switch to points.
            sheet->unitPopup()->setCurrentIndex(1);
        });
        document->showTabWidthSheet(nullptr);
        EXPECT_FLOAT_EQ(document->tabWidth(), 28);
    }
    document->changeTabWidth(0); // the command refuses it too
    EXPECT_FLOAT_EQ(document->tabWidth(), 28);
}

TEST_F(DocumentSheets, DocumentWidthInCharactersShowsWhatWasTypedUnderTheJapaneseRules)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    // Unit 3 counts in characters, and wrapping mode 1 brings in the extra character that the
    // expected width below includes.
    document->setRulerUnit(3);
    document->setWordWrappingMode(1);
    const double character = gUnitConversionFactor[3];
    const double padding = platform::TextContainer::DefaultLineFragmentPadding;
    answerSheets<Vx5DocWidthSheet>([](Vx5DocWidthSheet *sheet) {
        // The field's state is checked after both steps, choosing the cell and then reporting the
        // click, as a real press would do.
        sheet->selectCell(Vx5DocWidthSheet::FixedWidth);
        sheet->radioButtonClicked();
        EXPECT_TRUE(sheet->widthField()->isEnabled());
        sheet->widthField()->setText(QStringLiteral("80"));
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showDocWidthSheet(nullptr);
    EXPECT_EQ(document->docWidthSyncFlag(), 0);
    // The stored width is in points: 80 typed characters, one more for this wrapping mode, and the
    // line fragment padding on both sides. When the sheet is shown again that sum has to be
    // undone, so that the user sees 80 and not 81.
    EXPECT_NEAR(document->docWidth(), 2 * padding + 81 * character, 0.01);

    QString shown;
    answerSheets<Vx5DocWidthSheet>([&](Vx5DocWidthSheet *sheet) {
        // Copied out here because the field is overwritten a few lines later, while the comparison
        // comes after the sheet has closed.
        shown = sheet->widthField()->text();
        EXPECT_EQ(sheet->selectedCell(), Vx5DocWidthSheet::FixedWidth);
        EXPECT_TRUE(sheet->isMatrixEnabled());
        EXPECT_TRUE(sheet->fontNameText().contains(QStringLiteral("Base Char")));
        sheet->widthField()->setText(QStringLiteral("0"));
        EXPECT_FALSE(sheet->setClicked()); // zero would leave no room for a character
        sheet->selectCell(Vx5DocWidthSheet::NoWrapping);
        sheet->radioButtonClicked();
        EXPECT_FALSE(sheet->widthField()->isEnabled());
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showDocWidthSheet(nullptr);
    EXPECT_EQ(shown, QStringLiteral("80"));
    EXPECT_EQ(document->docWidthSyncFlag(), 3);
    // Turning wrapping off changes the flag to 3 but keeps the last fixed width.
    EXPECT_NEAR(document->docWidth(), 2 * padding + 81 * character, 0.01);

    answerSheets<Vx5DocWidthSheet>([](Vx5DocWidthSheet *sheet) {
        // Here setClicked follows without radioButtonClicked, so it has to go by the selected cell
        // itself.
        sheet->selectCell(Vx5DocWidthSheet::PaperWidth);
        EXPECT_TRUE(sheet->setClicked());
    });
    document->showDocWidthSheet(nullptr);
    EXPECT_EQ(document->docWidthSyncFlag(), 2);
    // The paper width is copied into the document's width, replacing the fixed width kept until
    // now.
    EXPECT_FLOAT_EQ(document->docWidth(), document->paperVirtualWidth());
}

TEST_F(DocumentSheets, GoToLineSelectsAndScrollsAndBeepsPastTheEnd)
{
    QString text;
    for (int line = 1; line <= 80; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    Vx5Document *document = openDocument(text);
    // Mode 0 makes the sheet open with Line chosen, which each row expects. The rows type numbers
    // only and never touch the popup.
    document->setLineNumberMode(0);
    Vx5TextView *view = textView(document);
    view->setSelectedRange(Range{0, 0});
    view->verticalScrollBar()->setValue(0);
    struct Row
    {
        const char *typed;
        bool goes;
        QString selected;
    };
    const Row rows[] = {
        {"60", true, QStringLiteral("line 60\n")},
        {"0", true, QStringLiteral("line 1\n")},
        {"-4", true, QStringLiteral("line 1\n")},
        {"80", true, QStringLiteral("line 80\n")},
        {"81", false, QString()}, // one past the line of the last character
        {"500", false, QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        bool went = false;
        answerSheets<Vx5JumpSheet>([&](Vx5JumpSheet *sheet) {
            EXPECT_EQ(sheet->lineOrParaPopup()->currentIndex(), Vx5JumpSheet::Line);
            sheet->lineNumberField()->setText(QString::fromLatin1(row.typed));
            went = sheet->goClicked();
            // A successful jump closes the sheet by itself, and a refused one leaves it open for
            // another try.
            EXPECT_EQ(sheet->isVisible(), !went);
            if (!went)
                sheet->cancelClicked();
        });
        // Taken after the answer is set up but before the command runs it, so this is still the
        // old selection.
        const Range before = view->selectedRange();
        document->goToLine(nullptr);
        EXPECT_EQ(went, row.goes);
        if (!row.goes) {
            EXPECT_EQ(view->selectedRange(), before);
            continue;
        }
        const Range selected = view->selectedRange();
        EXPECT_EQ(document->textStorage()->mid(selected.location, selected.length), row.selected);
        // The selection is on the screen.
        const QRectF caret = view->insertionPointRect(selected.location);
        EXPECT_TRUE(view->visibleContainerRect().contains(caret.center()));
    }
}

TEST_F(DocumentSheets, GoToLineFollowsTheNumberingFirstAndTheUsersChoiceLater)
{
    Vx5Document *document = openDocument(QStringLiteral("alpha\nbeta\ngamma\n"));
    // Numbering by paragraphs makes the sheet open with Paragraph chosen the first time.
    document->setLineNumberMode(1);
    answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
        EXPECT_EQ(sheet->lineOrParaPopup()->currentIndex(), Vx5JumpSheet::Paragraph);
        sheet->lineNumberField()->setText(QStringLiteral("2"));
        EXPECT_TRUE(sheet->goClicked());
    });
    document->goToLine(nullptr);
    // "alpha" and its line break fill positions 0 to 5, so paragraph 2 starts at 6 and is 5 long,
    // its own line break included.
    EXPECT_EQ(textView(document)->selectedRange(), (Range{6, 5}));

    answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
        EXPECT_EQ(sheet->lineNumberField()->text(), QStringLiteral("2")); // where the caret is
        sheet->lineOrParaPopup()->setCurrentIndex(Vx5JumpSheet::CharacterPosition);
        sheet->lineNumberField()->setText(QStringLiteral("14"));
        EXPECT_TRUE(sheet->goClicked());
    });
    document->goToLine(nullptr);
    // Typed positions count from 1, while ranges count from 0: 14 selects the single character at
    // 13, the first "m" of "gamma".
    EXPECT_EQ(textView(document)->selectedRange(), (Range{13, 1}));

    answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
        // The user's choice from the last showing now wins over the paragraph numbering. The
        // number shown is again the caret's place, this time in characters: 13 + 1.
        EXPECT_EQ(sheet->lineOrParaPopup()->currentIndex(), Vx5JumpSheet::CharacterPosition);
        EXPECT_EQ(sheet->lineNumberField()->text(), QStringLiteral("14"));
        sheet->lineNumberField()->setText(QStringLiteral("19"));
        EXPECT_FALSE(sheet->goClicked()); // the text has 17 characters: 18 is its end
        sheet->cancelClicked();
    });
    document->goToLine(nullptr);
}

TEST_F(DocumentSheets, LineSpacingSheetShowsAndSetsTheSpacingAlsoForRichParagraphs)
{
    Vx5Document *document = openDocument(QStringLiteral("x\ny\nz\n"), true);
    // The caret sits before the line break of the second paragraph, so the command applies to that
    // paragraph alone.
    textView(document)->setSelectedRange(Range{3, 0}); // after "y"
    answerSheets<Vx5LineSpacingSheet>([](Vx5LineSpacingSheet *sheet) {
        EXPECT_EQ(sheet->spacingField()->text(), QStringLiteral("0"));
        // A negative spacing is refused and the sheet stays usable, so the same showing can go on
        // to accept 16.
        sheet->spacingField()->setText(QStringLiteral("-1"));
        EXPECT_FALSE(sheet->okClicked());
        sheet->spacingField()->setText(QStringLiteral("16"));
        EXPECT_TRUE(sheet->okClicked());
    });
    // Measured before the command, while the spacing is still 0. Had all three paragraphs been
    // changed, the text would have grown by clearly more than 16.
    const QRect before = ink(document);
    document->changeLineSpacing(nullptr);
    EXPECT_NEAR(ink(document).height() - before.height(), 16, 2); // only below "y"
    answerSheets<Vx5LineSpacingSheet>([](Vx5LineSpacingSheet *sheet) {
        EXPECT_EQ(sheet->spacingField()->text(), QStringLiteral("16"));
        sheet->cancelClicked();
    });
    document->changeLineSpacing(nullptr);
}

TEST_F(DocumentSheets, WrappedLineSheetRefusesSeveralSelectedRanges)
{
    Vx5Document *document = openDocument(QStringLiteral("one two three\n"));
    // Two separate ranges, "one" and "two", count as a rectangular selection, which this command
    // does not accept.
    textView(document)->setSelectedRanges({Range{0, 3}, Range{4, 3}});
    // This answer serves both showings. The check box has to be off each time, which also proves
    // that the refused attempt left nothing behind in the document.
    answerSheets<Vx5WrappedLineSheet>([](Vx5WrappedLineSheet *sheet) {
        EXPECT_FALSE(sheet->indentCheckBox()->isChecked());
        sheet->indentCheckBox()->setChecked(true);
        sheet->indentField()->setText(QStringLiteral("4"));
        sheet->setClicked();
    });
    document->changeWrappedLineIndent(nullptr);
    // Guards the call to last(), which must not be made on an empty list.
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Rectangular Selection is not allowed."));
    EXPECT_FALSE(document->wrappedLineIndentFlag());

    // A single range, even an empty one, is accepted, and the same answers now take effect.
    textView(document)->setSelectedRange(Range{0, 0});
    document->changeWrappedLineIndent(nullptr);
    EXPECT_TRUE(document->wrappedLineIndentFlag());
    EXPECT_EQ(document->wrappedLineIndentValue(), 4);
}

TEST_F(DocumentSheets, ColoursSheetResetsOnlyItsWellsUntilSet)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    const QColor red(220, 20, 20), blue(20, 20, 220);
    // Red is set first so that the well starts with a colour other than the one Reset gives;
    // otherwise the reset could not be seen.
    document->setBackColor(red);
    answerSheets<Vx5ColoringSheet>([&](Vx5ColoringSheet *sheet) {
        EXPECT_EQ(sheet->foreColorDescription(), QStringLiteral("Foreground Color:"));
        EXPECT_EQ(sheet->wellColor(Vx5ColoringSheet::Back), red);
        sheet->resetClicked();
        EXPECT_NE(sheet->wellColor(Vx5ColoringSheet::Back), red);
        EXPECT_EQ(document->backColor(), red); // nothing applied yet
        sheet->cancelClicked();
    });
    document->showColoringSheet(nullptr);
    EXPECT_EQ(document->backColor(), red);

    answerSheets<Vx5ColoringSheet>([&](Vx5ColoringSheet *sheet) {
        EXPECT_EQ(sheet->wellColor(Vx5ColoringSheet::Back), red); // read afresh
        sheet->setWellColor(Vx5ColoringSheet::Back, blue);
        // Two wells get different colours so that a mix-up between them would show.
        sheet->setWellColor(Vx5ColoringSheet::Selection, red);
        sheet->setClicked();
    });
    document->showColoringSheet(nullptr);
    EXPECT_EQ(document->backColor(), blue);
    EXPECT_EQ(document->selectionColor(), red);
    // The document's setting, the view's property and the drawn pixels are checked in turn, since
    // each could lag behind the one before.
    EXPECT_EQ(textView(document)->backgroundColor(), blue);
    const QImage shot = LayoutFixture::shot(textView(document));
    // This point lies two pixels in from the bottom right corner, far from the one short line of
    // text, so it shows plain background.
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), blue);
}
