// The find panel over the find model: loading shows the saved options, the panel's buttons run
// the model's commands on the document, the model's strings reach every field, and the Find
// submenu of a document window.
#include "FindTestSupport.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "find/Vx5FindHistory.h"
#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5RegExpTint.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinderPanel.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Ties the finder of the test to a real panel. Tests set options first and then call panel(),
// since the first call loads the panel from what the finder and the defaults hold at that moment.
class FindPanelModel : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        Vx5FindPanelController::installPanelLoader();
        // The loader and this toggle are static, so they outlast a single test. The lambda also
        // captures the fixture, which makes clearing it in TearDown necessary.
        Vx5FindTextView::setRegExpressionToggle([this] { finder().toggleRegExpMode(); });
    }

    void TearDown() override
    {
        // Both hooks are emptied before the base class destroys the finder, so neither can call
        // into a fixture that is gone.
        Vx5TextFinder::setPanelLoader({});
        Vx5FindTextView::setRegExpressionToggle({});
        FindFixture::TearDown();
    }

    Vx5TextFinderPanel *panel() { return Vx5FindPanelController::findPanel(&finder()); }

    QColor fieldBackground(Vx5FindTextView *field)
    {
        // Samples a pixel near the bottom right corner, where the short strings of these tests
        // leave only background. A longer text reaching that corner would give the colour of a
        // glyph.
        const QImage shot = field->viewport()->grab().toImage();
        return QColor(shot.pixel(shot.width() - 3, shot.height() - 3));
    }
};

TEST_F(FindPanelModel, LoadingShowsTheSavedOptionsAndTheFindString)
{
    // The word is 0x4A: 0x8 checks the regular-expression box, 0x2 the wrap box, and 0x40 gives
    // the buttons their "in Document" titles. With 0x1 absent, the ignore-case box stays clear.
    setOptionWord(0x8 | 0x2 | 0x40);
    finder().setFindString(QStringLiteral("saved"), false);
    Vx5TextFinderPanel *shown = panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->regExpressionChkBox()->isChecked());
    EXPECT_TRUE(shown->wrapRoundChkBox()->isChecked());
    EXPECT_FALSE(shown->ignoreCaseChkBox()->isChecked());
    EXPECT_EQ(shown->findAllButton()->text(), "Find All in Document");
    EXPECT_EQ(shown->replaceAllButton()->text(), "Replace All in Document");
    EXPECT_EQ(shown->findTextField()->string(), "saved");
    // The tint belongs to both fields, so the replace field shows it although only the find string
    // was set.
    EXPECT_EQ(fieldBackground(shown->replaceTextField()), Vx5RegExpTint::backgroundColor(true));
    EXPECT_EQ(panel(), shown); // loaded once
}

TEST_F(FindPanelModel, TheModelsStringsReachThePanelAndEveryToolbarField)
{
    Vx5TextFinderPanel *shown = panel();
    Vx5SearchField toolbarFind;
    // The first name is the notification the field sends when its text changes, the second the one
    // it listens to. Using the same name for both makes the field follow the model and the panel
    // in both directions.
    toolbarFind.setNotificationString(Vx5FindNotifications::findStringDidChange);
    toolbarFind.setObserverFor(Vx5FindNotifications::findStringDidChange);
    Vx5SearchField toolbarReplace;
    toolbarReplace.setNotificationString(Vx5FindNotifications::replaceStringDidChange);
    toolbarReplace.setObserverFor(Vx5FindNotifications::replaceStringDidChange);
    finder().setFind(QStringLiteral("abc"), QStringLiteral("XY"));
    EXPECT_EQ(shown->findTextField()->string(), "abc");
    EXPECT_EQ(shown->replaceTextField()->string(), "XY");
    EXPECT_EQ(toolbarFind.text(), "abc");
    EXPECT_EQ(toolbarReplace.text(), "XY");
    // Typing in the toolbar reaches the panel, and the model reads it when a find starts.
    toolbarFind.setFocus();
    QTest::keyClick(&toolbarFind, Qt::Key_D);
    EXPECT_EQ(shown->findTextField()->string(), "abcd");
    // The model still holds "abc" because typing changes the fields only; the new text waits there
    // until a command collects it.
    EXPECT_EQ(finder().findString(), "abc");
}

TEST_F(FindPanelModel, FindNextFromThePanelSelectsTheMatchAndTheStringOutlivesARestart)
{
    // The matches start at offsets 3 and 10, each three characters long. The selection starts
    // empty at 0, so Return must find the first and the button the second.
    Vx5Document *document = openDocument(QStringLiteral("xx abc yy abc"));
    ASSERT_NE(document, nullptr);
    Vx5TextFinderPanel *shown = panel();
    Vx5FindPanelController::orderFrontFindPanel(&finder());
    shown->findTextField()->setFocus();
    QTest::keyClicks(shown->findTextField(), QStringLiteral("abc"));
    QTest::keyClick(shown->findTextField(), Qt::Key_Return);
    EXPECT_EQ(viewOf(document)->selectedRange(), platform::Range(3, 3));
    QTest::mouseClick(shown->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(viewOf(document)->selectedRange(), platform::Range(10, 3));

    auto &defaults = platform::UserDefaults::standard();
    // Writes the defaults to their store, because the second UserDefaults below reads that path as
    // a new process would. Without this step it could miss the recorded find.
    ASSERT_TRUE(defaults.synchronize());
    platform::UserDefaults afterRestart(platform::UserDefaults::standardStorePath());
    Vx5FindHistory history(afterRestart);
    history.load();
    EXPECT_EQ(history.findHistoryStrings().value(0), "abc");
}

TEST_F(FindPanelModel, ToggleRegularExpressionFromAFieldKeyFlipsThePanelsBox)
{
    Vx5TextFinderPanel *shown = panel();
    ASSERT_FALSE(shown->regExpressionChkBox()->isChecked());
    finder().toggleRegExpMode();
    EXPECT_TRUE(shown->regExpressionChkBox()->isChecked());
    EXPECT_EQ(fieldBackground(shown->findTextField()), Vx5RegExpTint::backgroundColor(true));
    // The toggle is checked on the panel's box first. This call then collects the panel's state
    // into the finder, so bit 0x8 is tested after the collection.
    finder().getFindConditions();
    EXPECT_TRUE(finder().findOptions() & 0x8);
}

TEST_F(FindPanelModel, TheFindSubmenuHoldsTheCommandsWithTheirTags)
{
    Vx5Document *document = openDocument(QStringLiteral("text"));
    ASSERT_NE(document, nullptr);
    QMenuBar *bar = document->window()->menuBar();
    for (int tag : {menutag::find::findPanel, menutag::find::findNext, menutag::find::findPrevious,
                    menutag::find::replace, menutag::find::replaceAndFind,
                    menutag::find::replaceAllInDocument, menutag::find::replaceAllInSelection,
                    menutag::find::findAllInDocument, menutag::find::findAllInSelection}) {
        QAction *item = nullptr;
        // Searches all menus below the bar, since the commands may sit in nested submenus. The tag
        // is kept in the action's data, and an action without data reads as 0.
        for (QMenu *menu : bar->findChildren<QMenu *>()) {
            for (QAction *action : menu->actions()) {
                if (action->data().toInt() == tag)
                    item = action;
            }
        }
        ASSERT_NE(item, nullptr) << tag;
    }
    QMenu *find = bar->findChild<QMenu *>(QStringLiteral("findMenu"));
    ASSERT_NE(find, nullptr);
    // The menu is never opened here, so the signal is sent by hand to let the actions be brought
    // up to date before their enabled state is read.
    emit find->aboutToShow();
    for (QAction *action : find->actions()) {
        const QByteArray selector = action->property("selector").toByteArray();
        if (selector == "orderFrontFindPanel" || selector == "findNext" || selector == "replace")
            EXPECT_TRUE(action->isEnabled()) << selector.constData();
    }
}

TEST_F(FindPanelModel, CtrlFInADocumentWindowShowsThePanelWithTheFindFieldReady)
{
    Vx5Document *document = openDocument(QStringLiteral("text"));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(waitUntilOpened({document})); // its did-open step brings its window front
    Vx6TabbedWindow *window = document->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(viewOf(document), Qt::Key_F, Qt::ControlModifier);
    // The menu command works on the shared finder, not on the one from finder(), so the panel has
    // to be looked up through the shared instance.
    Vx5TextFinderPanel *shared = Vx5FindPanelController::findPanel(Vx5TextFinder::sharedInstance());
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isVisible());
    // Activation arrives through the event loop, so the test waits for it before asking which
    // widget has the focus.
    EXPECT_TRUE(QTest::qWaitFor([shared] { return shared->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), shared->findTextField());
    // This panel belongs to the shared finder and TearDown does not close it, so it is hidden here
    // to keep it from later tests.
    shared->hide();
}
