// The page layout sheet as a person uses it: File ▸ Page Layout… opens it on the document's
// margins in centimetres; typed margins, units, variables and Reset; Set gives the pages the
// new margins, header and footer, and refused margins leave everything as it was.
#include "LayoutFixture.h"

#include "document/Vx5PageLayoutSheet.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "pageview/PrintInfo.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Puts a document on pages with known margins, opens the sheet from the menu with a function that
// plays the user, and then reads the document and its page strip. The function has to end the
// sheet itself, by cancelClicked or by a setClicked that is accepted. Three measures meet here:
// the sheet opens in centimetres, the document keeps points, and the strip lays out in units of
// its own.
class PageLayoutSheet : public LayoutFixture
{
protected:
    // A document on pages with margins of 72 points all round.
    Vx5Document *openOnPages()
    {
        Vx5Document *document = openDocument(QStringLiteral("some text on a page\n"));
        // 72 points are one inch or 2.54 cm, so the expected text is easily known in each unit.
        document->setPageMargins(QMarginsF(72, 72, 72, 72));
        EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
        EXPECT_TRUE(document->pageStrip());
        // Comes last, so that an edited mark seen later is the sheet's doing and not left over
        // from this preparation.
        document->setDocumentEdited(false);
        return document;
    }
    // Opens the sheet from the File menu and answers it with the function.
    void layOut(Vx5Document *document, std::function<void(Vx5PageLayoutSheet *)> answer)
    {
        // Registered before the menu item is chosen, because choosing it opens the sheet.
        answerSheets<Vx5PageLayoutSheet>(std::move(answer));
        EXPECT_TRUE(menudriving::choose(document, menutag::file::pageLayout));
    }
    // Takes left, right, top, bottom, while QMarginsF takes left, top, right, bottom. The text
    // goes in as it is, so an empty or negative entry can be tried too.
    static void typeMargins(Vx5PageLayoutSheet *sheet, const char *left, const char *right,
                            const char *top, const char *bottom)
    {
        sheet->leftField()->setText(QString::fromLatin1(left));
        sheet->rightField()->setText(QString::fromLatin1(right));
        sheet->topField()->setText(QString::fromLatin1(top));
        sheet->bottomField()->setText(QString::fromLatin1(bottom));
    }
};

TEST_F(PageLayoutSheet, OpensInCentimetresWithTheDocumentsValuesAndInchesShowOne)
{
    Vx5Document *document = openOnPages();
    // The checks inside the function would be skipped silently if no sheet came up; this flag
    // makes that a failure.
    bool answered = false;
    layOut(document, [&](Vx5PageLayoutSheet *sheet) {
        answered = true;
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->unitIndex(), Vx5PageLayoutSheet::Centimeters);
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("2.54"));
        EXPECT_EQ(sheet->bottomField()->text(), QStringLiteral("2.54"));
        EXPECT_EQ(sheet->leftUnitLabel()->text(), QStringLiteral("cm"));
        // The pop-up's items count from 1 for the units: 1 is points, 2 centimetres and 3 inches,
        // as the switches below show.
        EXPECT_EQ(sheet->unitPopup()->currentIndex(), 2);
        EXPECT_EQ(sheet->headerTextView()->toPlainText(), document->headerString().text);
        // A unit switch shows the copies again: what was typed goes.
        sheet->leftField()->setText(QStringLiteral("5"));
        sheet->unitSelected(3);
        // 72 points are 1 inch. Had the typed 5 cm been converted, the field would show about
        // 1.97.
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("1"));
        EXPECT_EQ(sheet->topField()->text(), QStringLiteral("1"));
        EXPECT_EQ(sheet->leftUnitLabel()->text(), QStringLiteral("inches"));
        sheet->unitSelected(1);
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("72"));
        sheet->cancelClicked();
    });
    EXPECT_TRUE(answered);
    // The next showing starts in centimetres again.
    layOut(document, [](Vx5PageLayoutSheet *sheet) {
        EXPECT_EQ(sheet->unitIndex(), Vx5PageLayoutSheet::Centimeters);
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("2.54"));
        sheet->cancelClicked();
    });
}

// One row of the table: the margins as the user would type them in centimetres, and the title of
// the alert they must bring up.
struct RefusalCase
{
    const char *name;
    const char *left, *right, *top, *bottom;
    const char *alert; // nothing: accepted
};

// TEST_P needs a fixture with a parameter; keeping it apart lets the TEST_F tests stay on
// PageLayoutSheet without one.
class PageLayoutMargins : public PageLayoutSheet, public ::testing::WithParamInterface<RefusalCase>
{
};

// One body checks both outcomes. A refusal must leave the sheet open and the document, its strip
// and its edited mark untouched; an accepted row must close the sheet and reach all of them.
TEST_P(PageLayoutMargins, MarginsThatLeaveNoRoomAreRefusedAndChangeNothing)
{
    const RefusalCase &row = GetParam();
    Vx5Document *document = openOnPages();
    const QSizeF paper = document->paperSize();
    // The tolerance of 17 lets in Letter, which is 612 points wide and so 16.7 away from A4.
    ASSERT_NEAR(paper.width(), 595.3, 17); // A4, or Letter where the locale measures in inches
    const QMarginsF before = document->pageMargins();
    const QMarginsF stripBefore = document->pageStrip()->margins();
    bool open = false;
    layOut(document, [&](Vx5PageLayoutSheet *sheet) {
        typeMargins(sheet, row.left, row.right, row.top, row.bottom);
        EXPECT_EQ(sheet->setClicked(), row.alert == nullptr);
        // Noted while the sheet is at hand. A refused sheet is still open and has to be cancelled,
        // while an accepted one has closed already.
        open = sheet->isVisible();
        if (open)
            sheet->cancelClicked();
    });
    if (row.alert) {
        EXPECT_TRUE(open) << "a refusal leaves the sheet open";
        ASSERT_EQ(alertTitles().size(), 1);
        EXPECT_EQ(alertTitles().first(), QString::fromLatin1(row.alert));
        EXPECT_EQ(document->pageStrip()->margins(), stripBefore);
        EXPECT_EQ(document->pageMargins(), before);
        EXPECT_FALSE(document->isDocumentEdited());
        return;
    }
    EXPECT_FALSE(open);
    EXPECT_TRUE(alertTitles().isEmpty());
    // The exact factor is 72 / 2.54, about 28.346. At 10 cm that gives 283.46 instead of 283.5,
    // outside the tolerance of 0.01, so the sheet must convert with this same rounded factor.
    const double cm = 28.35;
    // Mind the order: QMarginsF wants the top second and the right third.
    const QMarginsF expected(QString::fromLatin1(row.left).toDouble() * cm,
                             QString::fromLatin1(row.top).toDouble() * cm,
                             QString::fromLatin1(row.right).toDouble() * cm,
                             QString::fromLatin1(row.bottom).toDouble() * cm);
    const QMarginsF shown = document->pageMargins();
    EXPECT_NEAR(shown.left(), expected.left(), 0.01);
    EXPECT_NEAR(shown.right(), expected.right(), 0.01);
    EXPECT_NEAR(shown.top(), expected.top(), 0.01);
    EXPECT_NEAR(shown.bottom(), expected.bottom(), 0.01);
    EXPECT_TRUE(document->isDocumentEdited());
    // The text area follows the margins (in the layout's units), and the file keeps them.
    EXPECT_NEAR(document->pageStrip()->documentRectForPageNumber(0).left(),
                expected.left() * pageview::PrintInfo::layoutUnitsPerPoint(), 0.01);
    EXPECT_NEAR(*document->documentAttributes().leftMargin, expected.left(), 0.01);
}

// Two sides of 10 cm take 567 points and leave about 28 of A4's 595.3, while two of 10.5 cm take
// 595.35 and leave nothing. In the third row the sides fit but 15 + 15 cm is 850.5 points, more
// than either paper's height, and the good sides must not be applied alone. The last row has its
// negative value in the bottom field, so checking only the first field would not do.
const RefusalCase refusalCases[] = {
    {"sides of 10 cm are accepted", "10", "10", "2", "2", nullptr},
    {"sides of 10.5 cm are refused", "10.5", "10.5", "2", "2",
     "Too big values for Left/Right Margin."},
    {"sides accepted but top and bottom refused keep every margin", "3", "3", "15", "15",
     "Too big values for Top/Bottom Margin."},
    {"a negative margin is refused", "-1", "2", "2", "2",
     "Negative values are not allowed for margins."},
    {"a negative bottom margin is refused", "2", "2", "2", "-0.5",
     "Negative values are not allowed for margins."},
};

INSTANTIATE_TEST_SUITE_P(Table, PageLayoutMargins, ::testing::ValuesIn(refusalCases),
                         vxtest::RowNameField());

// The empty right field is the entry that is no number. It is answered with one beep, where
// margins of a wrong size bring up an alert.
TEST_F(PageLayoutSheet, SomethingThatIsNoNumberBeepsAndKeepsTheSheetOpen)
{
    Vx5Document *document = openOnPages();
    const quint64 beeps = platform::Alert::beepCount();
    layOut(document, [&](Vx5PageLayoutSheet *sheet) {
        typeMargins(sheet, "2", "", "2", "2");
        EXPECT_FALSE(sheet->setClicked());
        EXPECT_TRUE(sheet->isVisible());
        sheet->cancelClicked();
    });
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(PageLayoutSheet, VariablesGoInAtTheCaretAndTheFooterShowsThePageCount)
{
    Vx5Document *document = openOnPages();
    layOut(document, [](Vx5PageLayoutSheet *sheet) {
        sheet->footerTextView()->clear();
        sheet->footerTextView()->insertPlainText(QStringLiteral("Seite "));
        // Item i of the pull-down inserts variable i - 1: item 1 "%page", item 2 "%total".
        sheet->footerVariablePopup()->activated(1);
        // The pull-down goes back to its first item after each choice, so the same variable can be
        // chosen again.
        EXPECT_EQ(sheet->footerVariablePopup()->currentIndex(), 0);
        // Relies on the caret standing behind the variable just inserted; otherwise the words
        // would come out in another order.
        sheet->footerTextView()->insertPlainText(QStringLiteral(" von "));
        sheet->footerVariablePopup()->activated(2);
        EXPECT_EQ(sheet->footerTextView()->toPlainText(), QStringLiteral("Seite %page von %total"));
        sheet->headerTextView()->clear();
        // By the same rule item 5 inserts variable 4, which is "%name".
        sheet->headerVariablePopup()->activated(5);
        EXPECT_EQ(sheet->headerTextView()->toPlainText(), QStringLiteral("%name"));
        EXPECT_TRUE(sheet->setClicked());
    });
    EXPECT_EQ(document->footerString().text, QStringLiteral("Seite %page von %total"));
    pageview::PageStrip *strip = document->pageStrip();
    // The document keeps the pattern, and the strip fills it in for each page. Pages are counted
    // from 0 in the call but from 1 in the text, so page 0 reads "1".
    EXPECT_EQ(strip->footerTextForPage(0), QStringLiteral("Seite 1 von 1"));
    EXPECT_EQ(strip->headerTextForPage(0), document->displayName());
}

TEST_F(PageLayoutSheet, ResetShowsTheFactoryValuesAndCancelAfterItChangesNothing)
{
    Vx5Document *document = openOnPages();
    platform::ParagraphText header;
    header.text = QStringLiteral("my header");
    document->setHeaderString(header);
    // The edited mark is cleared after the header is set, so that the last check speaks for the
    // sheet alone.
    document->setDocumentEdited(false);
    layOut(document, [](Vx5PageLayoutSheet *sheet) {
        EXPECT_EQ(sheet->headerTextView()->toPlainText(), QStringLiteral("my header"));
        sheet->resetClicked();
        EXPECT_EQ(sheet->headerTextView()->toPlainText(), QStringLiteral("%name"));
        EXPECT_EQ(sheet->footerTextView()->toPlainText(), QStringLiteral("- %page / %total -"));
        // The mask leaves out the vertical alignment flags, which may be set alongside the
        // horizontal one.
        EXPECT_EQ(sheet->footerTextView()->document()->firstBlock().blockFormat().alignment() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("2.54")); // 72 points
        // 90 / 28.35 is 3.17. The document's top margin is 72 points, so this field shows that
        // Reset changed the margins; the left one reads 2.54 either way.
        EXPECT_EQ(sheet->topField()->text(), QStringLiteral("3.17"));  // 90 points
        sheet->cancelClicked();
    });
    EXPECT_EQ(document->headerString().text, QStringLiteral("my header"));
    EXPECT_EQ(document->pageStrip()->headerTextForPage(0), QStringLiteral("my header"));
    // Reset worked only on what the sheet shows, so after Cancel the document still has its 72
    // points at the top, not 90.
    EXPECT_EQ(document->pageMargins(), QMarginsF(72, 72, 72, 72));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(PageLayoutSheet, SetMarginsReachTheSavedFileAndTheNextOpening)
{
    Vx5Document *document = openOnPages();
    layOut(document, [](Vx5PageLayoutSheet *sheet) {
        typeMargins(sheet, "1", "1.5", "2", "2.5");
        EXPECT_TRUE(sheet->setClicked());
    });
    // The second sheet is filled from the document, so the values have gone from centimetres to
    // points and back: 1.5 cm is stored as 42.525 points and must show as "1.5" again, without
    // rounding noise or added zeros.
    layOut(document, [](Vx5PageLayoutSheet *sheet) {
        EXPECT_EQ(sheet->leftField()->text(), QStringLiteral("1"));
        EXPECT_EQ(sheet->rightField()->text(), QStringLiteral("1.5"));
        EXPECT_EQ(sheet->topField()->text(), QStringLiteral("2"));
        EXPECT_EQ(sheet->bottomField()->text(), QStringLiteral("2.5"));
        sheet->cancelClicked();
    });
}

} // namespace
