// The layout commands and sheets reached the way the user reaches them: through the items of
// the menu bar and their shortcuts, after the menus have validated them.
#include "LayoutFixture.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5LineSpacingSheet.h"
#include "document/Vx5TabWidthSheet.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "support/MenuDriving.h"
#include "views/VelloxCursor.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

using platform::Range;

// Drives the layout commands through the window's menu bar or a key press, then checks the
// document's state and, for zoom, tabs and line spacing, the painted ink. A test that raises a
// sheet or an alert registers its answer before it gives the command, because its checks read the
// result as soon as the command has settled. choose goes through shownItem, so an item is
// triggered only after its menu was shown.
class LayoutMenus : public LayoutFixture
{
protected:
    // The item after its menu was shown, as the user sees it.
    static QAction *shownItem(Vx5Document *document, int tag)
    {
        QAction *item = menudriving::shownItem(document->window()->menuBar(), tag);
        // A missing item is recorded without ending the test, so null can be returned; choose
        // checks for it before using the item.
        EXPECT_TRUE(item) << tag;
        return item;
    }
    static void choose(Vx5Document *document, int tag)
    {
        QAction *item = shownItem(document, tag);
        // The assertion leaves only this helper: the calling test runs on with the command not
        // given.
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled()) << tag;
        item->trigger();
        settle();
    }
};

TEST_F(LayoutMenus, ZoomItemsAndTheirKeysPaintTheTextLarger)
{
    Vx5Document *document = openDocument(QStringLiteral("MMMM\n"));
    const QRect original = ink(document);
    choose(document, menutag::view::zoomIn); // Zoom In
    // The scale factor is the inverse of the zoom: 1 / 0.8 = 1.25, so the ink must grow to 1.25
    // times its width.
    EXPECT_FLOAT_EQ(document->scaleFactor(), 0.8f);
    EXPECT_NEAR(double(ink(document).width()) / original.width(), 1.25, 0.08);
    choose(document, menutag::view::zoomOut); // Zoom Out
    EXPECT_FLOAT_EQ(document->scaleFactor(), 1.0f);
    EXPECT_NEAR(ink(document).width(), original.width(), 2);
}

TEST_F(LayoutMenus, TabWidthItemOpensTheSheetWhoseAnswerMovesTheTabs)
{
    Vx5Document *document = openDocument(QStringLiteral("a\tb\n"));
    const QRect before = ink(document);
    // The answer runs when the sheet comes up inside choose, so it has to be registered first.
    answerSheets<Vx5TabWidthSheet>([](Vx5TabWidthSheet *sheet) {
        sheet->widthField()->setText(QStringLiteral("110"));
        EXPECT_TRUE(sheet->setClicked());
    });
    choose(document, menutag::format::tabWidth);
    ASSERT_EQ(sheetsShown().size(), 1);
    EXPECT_FLOAT_EQ(document->tabWidth(), 110);
    // With the default width the character after the tab starts below 40 (see LayoutModes), so a
    // stop at 110 moves it by roughly 70 or more; 60 leaves a margin.
    EXPECT_GT(ink(document).right(), before.right() + 60);
}

TEST_F(LayoutMenus, GoToLineByItsShortcutSelectsTheLine)
{
    Vx5Document *document = openDocument(QStringLiteral("first\nsecond\nthird\n"));
    answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
        sheet->lineNumberField()->setText(QStringLiteral("3"));
        EXPECT_TRUE(sheet->goClicked());
    });
    textView(document)->setFocus();
    QTest::keyClick(textView(document), Qt::Key_L, Qt::ControlModifier);
    settle();
    ASSERT_EQ(sheetsShown().size(), 1);
    const Range selected = textView(document)->selectedRange();
    EXPECT_EQ(document->textStorage()->mid(selected.location, selected.length),
              QStringLiteral("third\n"));
}

TEST_F(LayoutMenus, LineSpacingItemSpacesTheLinesAndUndoTakesItBackInOneStep)
{
    Vx5Document *document = openDocument(QStringLiteral("x\ny\nz"));
    const QRect before = ink(document);
    answerSheets<Vx5LineSpacingSheet>([](Vx5LineSpacingSheet *sheet) {
        sheet->spacingField()->setText(QStringLiteral("10"));
        EXPECT_TRUE(sheet->okClicked());
    });
    choose(document, menutag::format::lineSpacing);
    // Three lines have two gaps, each 10 wider, so the ink grows by 20.
    EXPECT_NEAR(ink(document).height() - before.height(), 20, 3);
    textView(document)->setFocus();
    // Undo is pressed once only; a change recorded in several steps would leave part of the
    // spacing behind.
    QTest::keyClick(textView(document), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_NEAR(ink(document).height(), before.height(), 1);
}

TEST_F(LayoutMenus, MakePlainTextAsksForStyledTextAndCancelKeepsIt)
{
    Vx5Document *document = openDocument(QStringLiteral("one two\n"), true);
    // Colouring "one" gives the text a style that plain text cannot keep, which is what makes the
    // command ask.
    document->textStorage()->addAttribute(Range{0, 3}, platform::ForegroundColorAttributeName,
                                          QColor(Qt::red));
    // Answers are button indexes: 2 is Cancel, 0 is OK.
    answerAlerts({2});
    choose(document, menutag::format::makePlainOrRichText);
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Convert document to plain text?"));
    EXPECT_TRUE(document->isRichText());
    answerAlerts({0});
    choose(document, menutag::format::makePlainOrRichText);
    EXPECT_FALSE(document->isRichText());
    // A removed colour reads as an invalid QColor, whose red is 0, so the check holds whether the
    // attribute is gone or replaced by a dark one; the red set above would give 255.
    EXPECT_FALSE(document->textStorage()
                     ->attributeAt(platform::ForegroundColorAttributeName, 0)
                     .value<QColor>()
                     .red() > 200);
}

TEST_F(LayoutMenus, WidthAndWrappingItemsSetTheirModes)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    choose(document, menutag::format::noWrapping);
    EXPECT_EQ(document->docWidthSyncFlag(), 3);
    // Asking for the item again shows its menu again, so the check mark is read after the mode has
    // changed.
    EXPECT_TRUE(shownItem(document, menutag::format::noWrapping)->isChecked());
    choose(document, menutag::format::followsWindowWidth);
    EXPECT_EQ(document->docWidthSyncFlag(), 1);
    choose(document, menutag::format::wordWrappingAnyCharacter);
    EXPECT_EQ(document->wordWrappingMode(), 2);
    EXPECT_TRUE(shownItem(document, menutag::format::wordWrappingAnyCharacter)->isChecked());
}

TEST_F(LayoutMenus, ListAndTableArePresentButDisabled)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    for (const int tag : {menutag::format::list, menutag::format::table}) {
        QAction *item = shownItem(document, tag);
        ASSERT_TRUE(item) << tag;
        EXPECT_FALSE(item->isEnabled()) << tag;
    }
}

TEST_F(LayoutMenus, TextViewsShowTheEditorsOwnIBeam)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    const QCursor cursor = textView(document)->viewport()->cursor();
    // A bitmap shape tells the editor's cursor from Qt's stock Qt::IBeamCursor.
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(4, 5));
    EXPECT_FALSE(cursor.pixmap().isNull());
}

TEST_F(LayoutMenus, RulerGaugeShowsTheCaretPlaceInRulerUnitsAndWritesTheUnitOnChangeOnly)
{
    Vx5Document *empty = openDocument(QString());
    Vx5RulerGaugeView gauge(empty->windowController());
    EXPECT_EQ(gauge.rulerType(), -1);
    gauge.updateLocation(0);
    EXPECT_EQ(gauge.valueText(), QStringLiteral("0.0"));
    EXPECT_EQ(gauge.unitText(), empty->rulerUnitName());
    // The same unit again must leave the label alone, so the count of writes stays at 1; the
    // change of unit below brings it to 2.
    gauge.updateLocation(0);
    EXPECT_EQ(gauge.unitLabelWrites(), 1);

    empty->splitView()->insertText(QStringLiteral("MMMMMMMMMM"));
    empty->setRulerUnit(1);
    gauge.updateLocation(10);
    EXPECT_EQ(gauge.unitLabelWrites(), 2);
    EXPECT_EQ(gauge.unitText(), QStringLiteral("cm"));
    // Index 10 is the place just after the ten letters, where the caret stands.
    const qreal x = textView(empty)->layoutManager()->locationForGlyphAtIndex(10).x();
    // 28.35 is 72 / 2.54, the points in a centimetre: an x of 118.4 gives 113.4 / 28.35 and reads
    // "4.0".
    EXPECT_EQ(gauge.valueText(), QString::asprintf("%.1f", (x - 5) / 28.35));
    // Keeps the comparison above from passing with the caret still at the start of the line.
    EXPECT_NE(gauge.valueText(), QStringLiteral("0.0"));
}
