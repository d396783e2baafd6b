// The toolbar's index pop-up and the previous and next index place, as a user reaches them:
// the pop-up lists the places the rows find, choosing one selects it, edits and changed rows
// show in the next opening, and nothing found rings and offers the preferences.
#include "ToolbarFixture.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6AutoIndexPopupButton.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6ToolbarIdentifiers.h"

#include <QAction>

#include <QMenu>
#include <QTest>

using platform::Range;

namespace {

// Works the index pop-up and the next and previous commands on an open document and checks titles,
// selected ranges and beeps. openMenu() opens the pop-up and returns its titles, choose() picks
// one by keyboard, and selects() waits for the jump to arrive. The list follows the text and the
// rows at the time of opening, so tests change either between two openings. Expected ranges are
// offsets into this text: "1. Intro" starts at 0, "1.1 Start" at 14 and "2. Next" at 29.
const QString indexedChapters = QStringLiteral("1. Intro\nbody\n1.1 Start\nmore\n2. Next\nend\n");

class AutoIndexPopup : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before the toolbar items are set.
        ToolbarFixture::SetUp();
        useItems({Vx6ToolbarIdentifiers::AutoIndex});
    }
    Vx6AutoIndexPopupButton *popupOf(Vx5Document *document)
    {
        // The search covers the whole window and gives null when no such button is there, so
        // callers assert the result before using it.
        return document->window()->findChild<Vx6AutoIndexPopupButton *>();
    }
    // Opens the menu as a click does and answers its titles.
    QStringList openMenu(Vx6AutoIndexPopupButton *button, bool withItems = true)
    {
        QMenu *menu = button->popupMenu();
        // popup() returns at once, where exec() would block, so the titles can be read while the
        // menu is open.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        // With nothing to list an alert comes instead, so the caller passes false to skip waiting
        // for a menu to appear.
        if (withItems)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QStringList titles;
        for (QAction *action : menu->actions())
            titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        return titles;
    }
    // Jumps select once the view's layout has settled.
    bool selects(Vx5Document *document, Range range)
    {
        if (eventually([document, range] { return document->selectedRange() == range; }))
            return true;
        // Reports the range that was really selected, which the caller's EXPECT_TRUE could not
        // show.
        ADD_FAILURE() << "selected " << document->selectedRange().location << ", "
                      << document->selectedRange().length;
        return false;
    }
    // Expects a menu already filled by openMenu(). Making the item active and pressing Return
    // triggers it as a keyboard user would.
    void choose(Vx6AutoIndexPopupButton *button, const QString &title)
    {
        QMenu *menu = button->popupMenu();
        for (QAction *action : menu->actions()) {
            if (action->text() == title) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString();
    }
};

TEST_F(AutoIndexPopup, ListsChaptersAndSectionsAndSelectsTheChosenOne)
{
    Vx5Document *document = openDocument(true, indexedChapters);
    ASSERT_TRUE(document);
    Vx6AutoIndexPopupButton *button = popupOf(document);
    ASSERT_TRUE(button);
    EXPECT_EQ(openMenu(button), QStringList({"1. Intro", "  1.1 Start", "2. Next"}));
    // Chapters are set apart from sections by bold type as well as by the two-space indent.
    EXPECT_TRUE(button->popupMenu()->actions().at(0)->font().bold());
    EXPECT_FALSE(button->popupMenu()->actions().at(1)->font().bold());
    choose(button, QStringLiteral("2. Next"));
    EXPECT_TRUE(selects(document, Range(29, 7)));
}

TEST_F(AutoIndexPopup, EditsAndChangedRowsShowAtTheNextOpening)
{
    Vx5Document *document = openDocument(true, indexedChapters);
    ASSERT_TRUE(document);
    Vx6AutoIndexPopupButton *button = popupOf(document);
    ASSERT_EQ(openMenu(button).size(), 3);
    button->popupMenu()->close();

    // The caret goes behind the final newline, so the typed text becomes a line of its own and
    // matches as a chapter.
    textViewOf(document)->setSelectedRange(Range(indexedChapters.size(), 0));
    QTest::keyClicks(textViewOf(document), QStringLiteral("3. Last"));
    EXPECT_EQ(openMenu(button).last(), QStringLiteral("3. Last"));
    button->popupMenu()->close();

    // The first row turns a line starting with digits and a dot into a separator, which includes
    // "1.1 Start". The second puts the captured word in angle brackets. The menu merges both rows
    // in text order: "1. Intro" gives ---, "body" gives <body>, and so on down to "3. Last".
    platform::UserDefaults::standard().setArray(
        QStringLiteral("Vx6GeneralAutoIndexArray"),
        {QVariantMap{{"Vx6AutoIndexSearchKey", "^[0-9]+\\..*$"},
                     {"Vx6AutoIndexDispNameKey", "separator"},
                     {"Vx6AutoIndexBoldKey", false}},
         QVariantMap{{"Vx6AutoIndexSearchKey", "^(end|body)$"},
                     {"Vx6AutoIndexDispNameKey", "<\\1>"},
                     {"Vx6AutoIndexBoldKey", false}}});
    EXPECT_EQ(openMenu(button), QStringList({"---", "<body>", "---", "---", "<end>", "---"}));
}

TEST_F(AutoIndexPopup, NothingFoundRingsAndOffersThePreferences)
{
    Vx5Document *document = openDocument(true, QStringLiteral("no numbered lines\n"));
    ASSERT_TRUE(document);
    Vx6AutoIndexPopupButton *button = popupOf(document);
    // The answer must be waiting before the menu opens, because that opening raises the alert.
    answerAlerts({0});
    // The counter runs on across tests, so the difference is what gets compared.
    const quint64 beeps = platform::Alert::beepCount();
    openMenu(button, false);
    ASSERT_TRUE(eventually([this] { return !alertTitles().isEmpty(); }));
    EXPECT_EQ(alertTitles().last(), QStringLiteral("No matched indexes were found."));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
}

TEST_F(AutoIndexPopup, NextAndPreviousPlaceWalkTheIndex)
{
    Vx5Document *document = openDocument(true, indexedChapters);
    ASSERT_TRUE(document);
    textViewOf(document)->setSelectedRange(Range(0, 0));
    const quint64 beeps = platform::Alert::beepCount();
    chooseMenuItem(document, menutag::texttools::previousSmartIndex);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1); // nothing before the start

    // A place that starts right at the caret counts as the next one, so the walk from 0 begins
    // with {0, 8}.
    const QList<Range> walk{Range(0, 8), Range(14, 9), Range(29, 7)};
    for (const Range &place : walk) {
        chooseMenuItem(document, menutag::texttools::nextSmartIndex);
        // The next command searches from the current selection, so the jump has to land first.
        EXPECT_TRUE(selects(document, place));
    }
    chooseMenuItem(document, menutag::texttools::nextSmartIndex);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2); // nothing after the last
    chooseMenuItem(document, menutag::texttools::previousSmartIndex);
    // The failed step left the last chapter selected, so going back reaches the section before it.
    EXPECT_TRUE(selects(document, Range(14, 9)));
}

TEST_F(AutoIndexPopup, TheLanguageSetsOwnRowsListItsPlaces)
{
    Vx5SyntaxColoringStore::sharedInstance().reload();
    const QString code = QStringLiteral("#pragma mark Helpers\nstatic int twice(int x)\n{\n"
                                        "    return 2 * x;\n}\n\nint main(void)\n{\n}\n");
    Vx5Document *document = openDocument(true, code);
    ASSERT_TRUE(document);
    // A bare action titled with the set's name does the job of the menu item.
    QAction setItem(QStringLiteral("C"));
    document->setSyntaxColoring(&setItem);
    Vx6AutoIndexPopupButton *button = popupOf(document);
    EXPECT_EQ(openMenu(button), QStringList({"Helpers", "twice()", "main()"}));
    choose(button, QStringLiteral("main()"));
    // "int main(void)" is 14 characters long: the place covers the matched signature, although the
    // menu shows a shorter title.
    EXPECT_TRUE(selects(document, Range(code.indexOf(QStringLiteral("int main")), 14)));

    textViewOf(document)->setSelectedRange(Range(0, 0));
    chooseMenuItem(document, menutag::texttools::nextSmartIndex);
    EXPECT_TRUE(selects(document, Range(0, 20)));
    chooseMenuItem(document, menutag::texttools::nextSmartIndex);
    EXPECT_TRUE(selects(document, Range(21, 23)));
}

} // namespace
