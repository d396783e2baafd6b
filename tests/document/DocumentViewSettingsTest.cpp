// The document's settings as the user sees them in the editing view: every pane follows the
// document, the zoom paints the text larger or smaller, and a locked document takes no typing.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/TextViewInk.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Counts the pixels for which the predicate holds. QColor is built from the plain RGB value, which
// drops the alpha channel, so the predicate judges colour alone. An image without size gives 0.
int countPixels(const QImage &image, const std::function<bool(QColor)> &matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += matches(QColor(image.pixel(x, y))) ? 1 : 0;
    }
    return count;
}

// Strict limits on each channel: pure red (255, 0, 0) passes, while white and grey fail because
// their green and blue are as high as their red. A half blended edge such as (255, 128, 128) fails
// too, so it is mostly the solid core of a red stroke that counts.
bool isReddish(QColor color)
{
    return color.red() > 150 && color.green() < 110 && color.blue() < 110;
}

} // namespace

class DocumentViewSettings : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base fixture sets itself up first, and the settings follow before a test opens a
        // document, because a new view reads them while it is being created.
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setString(QStringLiteral("Vx5PlainFontName"), QStringLiteral("DejaVu Sans"));
        defaults().setDouble(QStringLiteral("Vx5PlainFontSize"), 24.0);
        // Invisibles start hidden, so a test that counts pixels in the mark colour can begin from
        // zero.
        defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    // An untitled document in a shown window holding the text, opened to the end.
    Vx5Document *openDocument(const QString &text)
    {
        // openUntitled() returns before the document has finished opening. The text goes in only
        // after waitForOpen(), once the window is shown.
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        document->window()->resize(640, 480);
        document->window()->show();
        document->window()->activateWindow();
        waitForOpen(document);
        if (!text.isEmpty()) {
            document->splitView()->insertText(text);
            // Cleared after the insertion, in that order, so the document is handed to the test as
            // unedited whatever the insertion did to the flag.
            document->setDocumentEdited(false);
        }
        // Keyboard focus works only in an active window, so the tests that type with simulated
        // keys depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(document->window()));
        eventloopwaits::queuedEventsHandled();
        return document;
    }
    static void waitForOpen(Vx5Document *document)
    {
        bool opened = false;
        // The connection is made after the document exists, so this works only while didOpen is
        // still to come; a signal sent earlier would be missed and the wait would end in a failure
        // after 3 seconds.
        QObject::connect(document, &Vx5Document::didOpen, document, [&] { opened = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 3000));
    }
    static QList<Vx5SingleTextView *> panes(Vx5Document *document)
    {
        // Asked for afresh on each call, because the list grows with a split. The tests take index
        // 0 as the first pane and last() as the most recently added one at the bottom.
        return document->splitView()->textViewArray();
    }
    // Splits by clicking the pane's own button, as a user would, and returns the pane that comes
    // next in the list. With two panes, split(document, 1) clicks in the second and returns the
    // one at index 2.
    static Vx5SingleTextView *split(Vx5Document *document, int pane = 0)
    {
        // Taken before the click, because the wait below recognises the new pane by the list
        // having grown past this number.
        const qsizetype count = panes(document).size();
        QTest::mouseClick(panes(document).at(pane)->textScrollView()->splitButton(),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panes(document).size() > count; }, 5000));
        settle();
        return panes(document).at(pane + 1);
    }
    // Finds a menu item by its tag after bringing all the menus up to date. Titles and check marks
    // are refreshed only by this call, so a test has to call it again after a change instead of
    // keeping the old action. It returns null when no item has the tag.
    static QAction *menuItem(Vx5Document *document, int tag)
    {
        QMenuBar *bar = document->window()->menuBar();
        for (QAction *menu : bar->actions()) {
            if (menu->menu())
                emit menu->menu()->aboutToShow(); // validation sets titles and states
        }
        // The main menu's own lookup comes first; the loop below runs only when it finds nothing
        // and goes exactly one submenu deep, comparing the number kept in each action's data.
        QAction *item = Vx5MainMenu::actionWithTag(bar, tag);
        if (!item) {
            // Items of submenus.
            for (QAction *menu : bar->actions()) {
                for (QAction *sub : menu->menu() ? menu->menu()->actions() : QList<QAction *>{}) {
                    if (!sub->menu())
                        continue;
                    for (QAction *action : sub->menu()->actions())
                        if (action->data().toInt() == tag)
                            item = action;
                }
            }
        }
        return item;
    }
    // What the text view shows, without the caret.
    static QImage shot(Vx5TextView *view) { return textviewink::shotWithoutCaret(view); }
};

// Eleven settings are changed while there are two panes, then a third pane is split off and each
// setting is read back from all three, 33 checks in all. This covers both ways a setting reaches a
// pane: by a change to an existing one and by the creation of a new one.
TEST_F(DocumentViewSettings, EverySettingReachesEveryPaneAlsoThoseSplitLater)
{
    Vx5Document *document = openDocument(QStringLiteral("one two\tthree\n"));
    split(document);
    // One setting: how to change it through the document, and how to read it back from a single
    // pane. The name only labels a failure.
    struct Row
    {
        const char *name;
        std::function<void(Vx5Document *)> change;
        std::function<bool(Vx5SingleTextView *)> paneShows;
    };
    // Each of the two colours serves two rows, background with selection and mark with caret, so
    // every row has to read its own property to mean anything.
    const QColor back(10, 20, 200);
    const QColor mark(200, 30, 30);
    const Row rows[] = {
        {"number strip hidden", [](Vx5Document *d) { d->setNumberVisible(false); },
         [](Vx5SingleTextView *p) { return !p->textView()->numberVisible(); }},
        {"locked", [](Vx5Document *d) { d->setEditable(false); },
         [](Vx5SingleTextView *p) { return !p->textView()->isEditable(); }},
        {"hyphenation", [](Vx5Document *d) { d->setHyphenationFactor(0.9f); },
         [](Vx5SingleTextView *p) { return p->layoutManager()->hyphenationFactor() == 0.9f; }},
        {"invisibles", [](Vx5Document *d) { d->setShowsInvisibles(6); },
         [](Vx5SingleTextView *p) { return p->layoutManager()->invisiblesMask() == 6; }},
        {"control characters", [](Vx5Document *d) { d->setShowsControlCharacters(true); },
         [](Vx5SingleTextView *p) { return p->layoutManager()->showsControlCharacters(); }},
        {"background", [back](Vx5Document *d) { d->setBackColor(back); },
         [back](Vx5SingleTextView *p) { return p->textView()->backgroundColor() == back; }},
        {"mark colour", [mark](Vx5Document *d) { d->setMarkColor(mark); },
         [mark](Vx5SingleTextView *p) { return p->layoutManager()->invisiblesColor() == mark; }},
        {"caret colour", [mark](Vx5Document *d) { d->setInsertPointColor(mark); },
         [mark](Vx5SingleTextView *p) { return p->textView()->insertionPointColor() == mark; }},
        {"selection colour", [back](Vx5Document *d) { d->setSelectionColor(back); },
         [back](Vx5SingleTextView *p) { return p->textView()->selectionColor() == back; }},
        {"paragraph numbers", [](Vx5Document *d) { d->setLineNumberMode(1); },
         [](Vx5SingleTextView *p) { return p->numberMode() == 1; }},
        {"ruler in inches", [](Vx5Document *d) { d->rulerToUnit(2); },
         [](Vx5SingleTextView *p) { return p->textView()->rulerUnit() == 2; }},
    };
    for (const Row &row : rows)
        row.change(document);
    // Splitting the second pane creates the third after all the changes, so it can have the values
    // only by taking them over at the split.
    split(document, 1);
    ASSERT_EQ(panes(document).size(), 3);
    for (const Row &row : rows) {
        for (int index = 0; index < 3; ++index)
            EXPECT_TRUE(row.paneShows(panes(document).at(index))) << row.name << ", pane " << index;
    }
    EXPECT_EQ(document->lineNumberMode(), 1);
    EXPECT_EQ(document->rulerUnit(), 2);
    // No row switches the ruler on directly; choosing a unit with rulerToUnit() does that as well.
    // Only the first pane shows the ruler, while the unit itself reached all three.
    EXPECT_TRUE(document->rulerVisible());
    EXPECT_TRUE(document->splitView()->rulerVisible());
    EXPECT_TRUE(panes(document).first()->textView()->rulerVisible());
    EXPECT_FALSE(panes(document).last()->textView()->rulerVisible());
}

TEST_F(DocumentViewSettings, RulerAndNumberStateFollowTheDocument)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    Vx5SplitView *view = document->splitView();
    // The ruler goes on with the button in the pane and off with the menu item, so both controls
    // have to work on the same state. Document and split view are compared after each step.
    QTest::mouseClick(panes(document).first()->textScrollView()->rulerButton(), Qt::LeftButton);
    EXPECT_TRUE(document->rulerVisible());
    EXPECT_TRUE(view->rulerVisible());
    menuItem(document, menutag::view::showRuler)->trigger();
    EXPECT_FALSE(document->rulerVisible());
    EXPECT_FALSE(view->rulerVisible());

    // Set to a known state first, so that the toggle after it can only end in hidden.
    document->setNumberVisible(true);
    EXPECT_TRUE(view->numberVisible());
    document->toggleNumberVisible();
    EXPECT_FALSE(view->numberVisible());
    QApplication::processEvents(); // the pane lays out the collapsed strip
    EXPECT_EQ(panes(document).first()->numberScrollView()->width(),
              Vx5NumberScrollView::collapsedWidth);
    document->setLineNumberMode(1);
    EXPECT_EQ(view->numberMode(), 1);
    document->setLineNumberMode(0);
    EXPECT_EQ(view->numberMode(), 0);
}

TEST_F(DocumentViewSettings, NewViewTakesNumbersRulerUnitAndFontFromTheDefaults)
{
    // These must be written before openUntitled(). The checks run without showing the window or
    // waiting for the document to open, so the values have to be in the view as soon as the call
    // returns.
    defaults().setBool(QStringLiteral("Vx5ShowLineNumber"), false);
    defaults().setInteger(QStringLiteral("Vx5LineNumberUnit"), 1);
    defaults().setInteger(QStringLiteral("Vx5RulerUnit"), 3);
    defaults().setString(QStringLiteral("Vx5PlainFontName"), QStringLiteral("DejaVu Serif"));
    defaults().setDouble(QStringLiteral("Vx5PlainFontSize"), 17.0);
    Vx5Document *plain = Vx5Document::openUntitled(false, nullptr);
    Vx5SplitView *view = plain->splitView();
    EXPECT_FALSE(view->numberVisible());
    EXPECT_EQ(view->numberMode(), 1);
    EXPECT_EQ(view->firstTextView()->rulerUnit(), 3);
    const QFont font = panes(plain).first()->layoutManager()->font();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.pointSizeF(), 17.0);

    // Turning plain text off makes the next document use the rich font pair. The plain pair stays
    // at DejaVu Serif 17, so a view that read the wrong keys would be noticed.
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    defaults().setString(QStringLiteral("Vx5RichFontName"), QStringLiteral("DejaVu Sans Mono"));
    defaults().setDouble(QStringLiteral("Vx5RichFontSize"), 13.0);
    Vx5Document *rich = Vx5Document::openUntitled(false, nullptr);
    const QFont richFont = panes(rich).first()->layoutManager()->font();
    EXPECT_EQ(richFont.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(richFont.pointSizeF(), 13.0);
    // A later pane writes in the same font.
    rich->window()->show();
    EXPECT_EQ(split(rich)->layoutManager()->font(), richFont);
}

TEST_F(DocumentViewSettings, NumberPopUpIsEnabledOnceTheDocumentHasOpened)
{
    // Opened by hand, since openDocument() waits until opening is over and the disabled state
    // before it could not be seen.
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    document->window()->show();
    QToolButton *menu = panes(document).first()->numberMenu();
    EXPECT_FALSE(menu->isEnabled());
    waitForOpen(document);
    EXPECT_TRUE(menu->isEnabled());
    Vx5SingleTextView *lower = split(document);
    // After a split the enabled pop-up moves down: the new lower pane has it and the upper pane's
    // is disabled, although it was enabled a moment ago.
    EXPECT_TRUE(lower->numberMenu()->isEnabled());
    EXPECT_FALSE(panes(document).first()->numberMenu()->isEnabled());
}

TEST_F(DocumentViewSettings, PreventEditingLocksEveryPaneAndShowsTheLock)
{
    Vx5Document *document = openDocument(QStringLiteral("abc"));
    split(document);
    Vx5TextScrollView *bottom = panes(document).last()->textScrollView();
    QToolButton *toggle = bottom->editingButton();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("imageName").toString(), QStringLiteral("editable"));

    // The answer has to be in place before the click, because the click is what brings up the
    // alert. The number picks the button, 1 for Cancel and 0 for OK.
    answerAlerts({1}); // Cancel keeps the document editable
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 1);
    EXPECT_TRUE(document->isEditable());
    Vx5TextView *lower = panes(document).last()->textView();
    lower->setFocus();
    // Position 3 is the end of "abc", so the typed x gives "abcx". That x is also the one edit
    // that the undo further down takes back.
    lower->setSelectedRanges({platform::Range{3, 0}});
    QTest::keyClicks(lower, QStringLiteral("x"));
    EXPECT_EQ(document->string(), QStringLiteral("abcx"));

    answerAlerts({0}); // OK locks
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The titles add up over the whole test, so the expected count runs 1, 2, still 2 after
    // unlocking, then 3.
    EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 2);
    EXPECT_FALSE(document->isEditable());
    EXPECT_EQ(toggle->property("imageName").toString(), QStringLiteral("preventEditing"));
    // Letters, Backspace and Return are tried in each pane, since a lock that stopped only
    // insertion, or only one pane, would still let the shared text change.
    for (Vx5SingleTextView *pane : panes(document)) {
        pane->textView()->setFocus();
        QTest::keyClicks(pane->textView(), QStringLiteral("yz"));
        QTest::keyClick(pane->textView(), Qt::Key_Backspace);
        QTest::keyClick(pane->textView(), Qt::Key_Return);
    }
    EXPECT_EQ(document->string(), QStringLiteral("abcx"));
    // Neither undo nor paste changes a locked text.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    lower->setFocus();
    QTest::keyClick(lower, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("abcx"));
    // A refused undo must also leave the undo stack alone; the check after unlocking relies on the
    // x still being there to take back.
    QTest::keyClick(lower, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("abcx"));
    // The title names what the item will do next, so on a locked document it reads Allow Editing.
    EXPECT_EQ(menuItem(document, menutag::format::preventEditing)->text(),
              QStringLiteral("Allow Editing"));

    // Unlocking asks nothing and undo works again; locking from the menu asks again.
    menuItem(document, menutag::format::preventEditing)->trigger();
    // No answer was prepared for this step, and the unchanged count of 2 below confirms that no
    // alert came up.
    EXPECT_TRUE(document->isEditable());
    lower->setFocus();
    QTest::keyClick(lower, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("abc")); // the refused undo is still there
    EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 2);
    EXPECT_EQ(toggle->property("imageName").toString(), QStringLiteral("editable"));
    // Locking from the menu goes through the same question as the button, so an answer is needed
    // again.
    answerAlerts({0});
    menuItem(document, menutag::format::preventEditing)->trigger();
    EXPECT_EQ(alertTitles().count(QStringLiteral("Prevent Editing")), 3);
    EXPECT_FALSE(document->isEditable());
    lower->setFocus();
    QTest::keyClicks(lower, QStringLiteral("q"));
    EXPECT_EQ(document->string(), QStringLiteral("abc"));
}

TEST_F(DocumentViewSettings, InvisiblesArePaintedInTheMarkColour)
{
    // The text holds a space, a tab, an ideographic space (U+3000) and a line end, so several
    // kinds of invisible character can leave a mark.
    Vx5Document *document = openDocument(QStringLiteral("a b\tc\u3000d\n"));
    document->setMarkColor(QColor(255, 0, 0));
    split(document);
    const QImage before = shot(panes(document).first()->textView());
    // The mark colour alone must paint nothing. This zero also shows that no other red in the view
    // could raise the counts below.
    EXPECT_EQ(countPixels(before, isReddish), 0);

    menuItem(document, menutag::view::showInvisibles)->trigger(); // Show Them
    // 255 sets all eight low bits of the mask, so the menu item turns on the whole set at once,
    // unlike the partial mask 6 used in the test of all settings.
    EXPECT_EQ(document->showsInvisibles(), 255);
    for (Vx5SingleTextView *pane : panes(document))
        EXPECT_GT(countPixels(shot(pane->textView()), isReddish), 10);

    // Only the colour changes here, so the marks have to be painted again by the setter itself:
    // red must be gone altogether, not just joined by green.
    document->setMarkColor(QColor(0, 160, 0));
    const auto isGreen = [](QColor c) { return c.green() > 110 && c.red() < 90 && c.blue() < 90; };
    EXPECT_EQ(countPixels(shot(panes(document).last()->textView()), isReddish), 0);
    EXPECT_GT(countPixels(shot(panes(document).last()->textView()), isGreen), 10);

    // The same item switches back, since the first trigger left the invisibles shown.
    menuItem(document, menutag::view::showInvisibles)->trigger(); // Hide Them
    EXPECT_EQ(countPixels(shot(panes(document).first()->textView()), isGreen), 0);
}

TEST_F(DocumentViewSettings, BackgroundColourFillsEveryPane)
{
    Vx5Document *document = openDocument(QStringLiteral("text"));
    split(document);
    document->setBackColor(QColor(0, 0, 255));
    for (Vx5SingleTextView *pane : panes(document)) {
        const QImage image = shot(pane->textView());
        const int blue = countPixels(image, [](QColor c) { return c == QColor(0, 0, 255); });
        // The match is exact, so the glyphs and their blended edges are not counted. More than
        // half of the area is asked for, which leaves room for the text.
        EXPECT_GT(blue, image.width() * image.height() / 2);
    }
}

TEST_F(DocumentViewSettings, ControlCharactersShowAsPictures)
{
    Vx5Document *document = openDocument(QStringLiteral("a\u0001\u0002\u0003b"));
    // Switched off first, so the menu item is sure to turn them on and the first picture is the
    // narrow one.
    document->setShowsControlCharacters(false);
    Vx5TextView *view = panes(document).first()->textView();
    const QRect hidden = textviewink::inkBox(shot(view));
    menuItem(document, menutag::view::showControlCharacters)->trigger();
    EXPECT_TRUE(document->showsControlCharacters());
    // The ink box runs from the left edge of the a to the right edge of the b, so pictures drawn
    // for the three characters between them push the b outwards and widen the box.
    EXPECT_GT(textviewink::inkBox(shot(view)).width(), hidden.width() + 20);
    EXPECT_EQ(menuItem(document, menutag::view::showControlCharacters)->text(),
              QStringLiteral("Hide ControlCharacters"));
}

TEST_F(DocumentViewSettings, RulerUnitAndNumberItemsOfTheViewMenu)
{
    Vx5Document *document = openDocument(QStringLiteral("text\n"));
    split(document);
    menuItem(document, menutag::view::rulerUnitInches)->trigger(); // Inches
    EXPECT_EQ(document->rulerUnit(), 2);
    EXPECT_TRUE(document->splitView()->rulerVisible());
    for (Vx5SingleTextView *pane : panes(document))
        EXPECT_EQ(pane->textView()->rulerUnit(), 2);
    EXPECT_TRUE(menuItem(document, menutag::view::rulerUnitInches)->isChecked());
    EXPECT_FALSE(menuItem(document, menutag::view::rulerUnitPoints)->isChecked());

    // A menu item with the strip state it should lead to. The width of the hidden row is not used,
    // since the collapsed width is expected in its place.
    struct Row
    {
        int tag;
        bool visible;
        int width;
    };
    for (const Row &row : {Row{menutag::view::lineNumbersWide, true, 40},
                           Row{menutag::view::lineNumbersNarrow, true, 24},
                           Row{menutag::view::lineNumbersHidden, false, 24}}) {
        menuItem(document, row.tag)->trigger();
        // The strip gets its new width when the panes are laid out from the event loop; read
        // straight after the trigger, it could still be the old one.
        eventloopwaits::queuedEventsHandled();
        // Looked up again rather than reused, because menuItem() is what refreshes the check
        // marks.
        EXPECT_TRUE(menuItem(document, row.tag)->isChecked()) << row.tag;
        EXPECT_EQ(document->splitView()->numberVisible(), row.visible) << row.tag;
        for (Vx5SingleTextView *pane : panes(document)) {
            // Hidden numbers leave the strip's collapsed edge.
            EXPECT_EQ(pane->numberScrollView()->width(),
                      row.visible ? row.width : Vx5NumberScrollView::collapsedWidth)
                << row.tag;
        }
    }
    menuItem(document, menutag::view::lineNumberUnitParagraph)->trigger(); // Paragraph
    for (Vx5SingleTextView *pane : panes(document))
        EXPECT_EQ(pane->numberMode(), 1);
    EXPECT_TRUE(menuItem(document, menutag::view::lineNumberUnitParagraph)->isChecked());
    EXPECT_FALSE(menuItem(document, menutag::view::lineNumberUnitLine)->isChecked());

    menuItem(document, menutag::format::allowHyphenation)->trigger();
    // Exact comparison is fine here, since the factor is stored as the float 0.9f and not
    // calculated. The last pane is read to show that the change got past the first.
    EXPECT_EQ(panes(document).last()->layoutManager()->hyphenationFactor(), 0.9f);
    EXPECT_EQ(menuItem(document, menutag::format::allowHyphenation)->text(),
              QStringLiteral("Disallow Hyphenation"));
}

// Inherits the settings and helpers above, so zoomed text starts from the same 24 point font.
class DocumentZoom : public DocumentViewSettings
{
protected:
    // Picks an entry the way a user does, by opening the list and clicking the row, then waits
    // until the pop-up shows the title. The assertion on a missing title leaves only this helper,
    // not the calling test.
    static void choose(ScalePopUpButton *popUp, const QString &title)
    {
        const int item = popUp->findText(title);
        ASSERT_GE(item, 0);
        popUp->showPopup();
        QAbstractItemView *list = popUp->view();
        const QModelIndex index = list->model()->index(item, 0);
        // Scrolled to first, because the rectangle of a row outside the visible part of the list
        // would put the click beside it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return popUp->currentText() == title; }, 5000));
        settle();
    }
    static ScalePopUpButton *popUp(Vx5Document *document)
    {
        // Looked up on each call, because after a split the last pane is a different one with its
        // own pop-up.
        return panes(document).last()->textScrollView()->scaleMenu();
    }
};

TEST_F(DocumentZoom, ChoosingAPercentagePaintsTheTextAtThatSizeInEveryPane)
{
    Vx5Document *document = openDocument(QStringLiteral("HHHH"));
    split(document);
    QList<QRect> original;
    for (Vx5SingleTextView *pane : panes(document)) {
        // An empty selection at the start keeps highlighting out of the picture, so that the ink
        // box measures the letters alone.
        pane->textView()->setSelectedRanges({platform::Range{0, 0}});
        original.append(textviewink::inkBox(shot(pane->textView())));
        // The ratios below divide by this size, so an empty box must stop the test here.
        ASSERT_FALSE(original.last().isEmpty());
    }
    struct Row
    {
        QString title;
        double ratio;
    };
    // All ratios are taken against the original size and not the previous step, so returning to
    // 100% after 50% shows that zooming does not pile up.
    for (const Row &row : {Row{"200%", 2.0}, Row{"50%", 0.5}, Row{"100%", 1.0}}) {
        choose(popUp(document), row.title);
        EXPECT_EQ(popUp(document)->currentText(), row.title);
        for (int index = 0; index < panes(document).size(); ++index) {
            const QRect ink = textviewink::inkBox(shot(panes(document).at(index)->textView()));
            // The tolerance grows with the ratio. Ink 100 pixels wide at first may measure 176 to
            // 224 at 200%, but only 44 to 56 at 50%. Height gets a wider margin of a fifth.
            EXPECT_NEAR(double(ink.width()) / original[index].width(), row.ratio, 0.12 * row.ratio)
                << row.title.toStdString() << ", pane " << index;
            EXPECT_NEAR(double(ink.height()) / original[index].height(), row.ratio, 0.2 * row.ratio)
                << row.title.toStdString() << ", pane " << index;
        }
    }
}

TEST_F(DocumentZoom, ZoomCommandsStepThroughTheTable)
{
    Vx5Document *document = openDocument(QStringLiteral("HHHH"));
    Vx5TextView *view = panes(document).first()->textView();
    const QRect original = textviewink::inkBox(shot(view));
    menuItem(document, menutag::view::zoomIn)->trigger(); // Zoom In
    EXPECT_EQ(popUp(document)->currentText(), QStringLiteral("125%"));
    EXPECT_NEAR(double(textviewink::inkBox(shot(view)).width()) / original.width(), 1.25, 0.12);
    menuItem(document, menutag::view::zoomOut)->trigger();
    menuItem(document, menutag::view::zoomOut)->trigger(); // Zoom Out twice
    // Two steps down from 125% pass through 100% and end at 75%.
    EXPECT_EQ(popUp(document)->currentText(), QStringLiteral("75%"));
    EXPECT_NEAR(double(textviewink::inkBox(shot(view)).width()) / original.width(), 0.75, 0.1);

    // The keys of the menu items reach them from the text view.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    // The key goes from the text view through the shortcut to the menu item, so the result is
    // waited for. One step up from 75% is 100%.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return popUp(document)->currentText() == QStringLiteral("100%"); }, 5000));
    EXPECT_FLOAT_EQ(document->scaleFactor(), 1.0f);
}

TEST_F(DocumentZoom, TheMiddleCharacterStaysInView)
{
    QString text;
    for (int line = 0; line < 400; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    Vx5Document *document = openDocument(text);
    Vx5TextView *view = panes(document).first()->textView();
    view->scrollRangeToVisible(platform::Range{text.indexOf(QStringLiteral("line 200")), 1});
    eventloopwaits::queuedEventsHandled();
    for (const QString &title : {QStringLiteral("200%"), QStringLiteral("50%"),
                                 QStringLiteral("400%"), QStringLiteral("10%")}) {
        // Measured again before each zoom, from wherever the last one left the view, so each step
        // is judged by itself.
        const qsizetype middle =
            view->characterIndexForViewportPoint(QRectF(view->viewport()->rect()).center());
        // A view that had stayed at the top, or jumped back to it, would give a small index and
        // make the check below worthless.
        ASSERT_GT(middle, 1000);
        choose(popUp(document), title);
        const QRectF caret = view->insertionPointRect(middle);
        EXPECT_TRUE(view->visibleContainerRect().intersects(caret)) << title.toStdString();
    }
}

TEST_F(DocumentZoom, TheDocumentsFactorShowsInNewPanesAndNewDocuments)
{
    Vx5Document *plain = openDocument(QStringLiteral("HHHH"));
    const QRect original = textviewink::inkBox(shot(panes(plain).first()->textView()));
    // This document only supplies the size at 100%. It is measured and closed before the default
    // changes, so its ink is a fair basis for the zoomed one.
    plain->window()->close();
    settle();

    defaults().setDouble(QStringLiteral("Vx5ScaleOfView"), 0.5);
    Vx5Document *document = openDocument(QStringLiteral("HHHH"));
    // The default holds the inverse of the zoom: 0.5 stands for 1 / 0.5 = 2, shown as 200%.
    EXPECT_EQ(popUp(document)->currentText(), QStringLiteral("200%"));
    Vx5SingleTextView *lower = split(document);
    for (Vx5SingleTextView *pane : panes(document)) {
        pane->textView()->setSelectedRanges({platform::Range{0, 0}});
        const QRect ink = textviewink::inkBox(shot(pane->textView()));
        EXPECT_NEAR(double(ink.width()) / original.width(), 2.0, 0.24);
    }
    EXPECT_EQ(lower->textScrollView()->scaleMenu()->currentText(), QStringLiteral("200%"));
}

TEST_F(DocumentZoom, WrappingToTheWindowWrapsTheLargerTextWithinIt)
{
    // Written before the document is opened, like the other defaults that a new view takes over.
    defaults().setInteger(QStringLiteral("Vx5DocWidthType"), 1);
    QString text;
    for (int word = 0; word < 12; ++word)
        text += QStringLiteral("word ");
    Vx5Document *document = openDocument(text);
    Vx5TextView *view = panes(document).first()->textView();
    view->setSelectedRanges({platform::Range{0, 0}});
    const QRect original = textviewink::inkBox(shot(view));
    choose(popUp(document), QStringLiteral("200%"));
    // Back to the start of the text, so the picture begins with the first line as the original one
    // did.
    view->scrollRangeToVisible(platform::Range{0, 0});
    const QImage zoomed = shot(view);
    const QRect ink = textviewink::inkBox(zoomed);
    EXPECT_LE(ink.right(), zoomed.width() - 1);
    EXPECT_GT(original.height(), 40); // two lines at least
    // Twice as high, and more lines than before.
    EXPECT_GT(ink.height(), original.height() * 2.5);
    // A visible scroll bar is accepted as long as it has no range; only one that could really move
    // the text sideways means that a line is wider than the window.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible() &&
                 view->horizontalScrollBar()->maximum() > 0);
}
