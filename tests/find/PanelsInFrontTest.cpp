// The find panel on a real X server: after Replace All it stays above the document window,
// which keeps the keyboard, and while the panel is in front the main menu's keys pressed there
// (Ctrl+N, Ctrl+W, Ctrl+O, Ctrl+comma) reach the document windows as with one menu bar.
#include "FindTestSupport.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5OpenPanel.h"
#include "document/Vx5Document.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5TextFinderPanel.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefsWindow.h"
#include "support/DocumentControllerAccess.h"
#include "support/OwnDisplay.h"
#include "support/PrivateXServer.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// For these characters the X keysym has the same value as the character code, so plain character
// literals will do.
constexpr uint32_t kKeyF = 'f', kKeyN = 'n', kKeyO = 'o', kKeyW = 'w', kComma = ',';

// Callers assert the result, so a key that could not be sent fails there and not in a later wait.
bool ctrl(uint32_t keysym)
{
    return owndisplay::pressKey(keysym, {owndisplay::kControlL});
}

} // namespace

class PanelsInFront : public FindFixture
{
protected:
    // The finder, its panel and the preferences window are reached through shared instances that
    // outlive a single test. The loader is removed and both windows are hidden here, so the next
    // test does not start with them on screen.
    void TearDown() override
    {
        Vx5TextFinder::setPanelLoader({});
        if (Vx5TextFinderPanel *panel = findPanel())
            panel->hide();
        if (auto *prefs = Vx6PrefController::sharedPrefsController()->prefsWindow())
            prefs->hide();
        FindFixture::TearDown();
    }
    // Returns null until the shared finder has a panel controller, so it can be polled while the
    // panel is still being made.
    static Vx5TextFinderPanel *findPanel()
    {
        auto *shared = Vx5FindPanelController::of(Vx5TextFinder::sharedInstance());
        return shared ? shared->panel() : nullptr;
    }
};

// Starts a private X server and runs ChildOnX11 on it as a separate run of the tests, because a Qt
// application fixes its platform plugin at startup. The environment variable tells the child that
// it is the one to do the work, and 0 means that the child passed. Without Xvfb the test is
// skipped.
TEST_F(PanelsInFront, OnARealXServer)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(server.runTestOnDisplay(QStringLiteral("PanelsInFront.ChildOnX11"),
                                      {QStringLiteral("VX_PANELS_IN_FRONT_CHILD=1")}),
              0);
}

TEST_F(PanelsInFront, ChildOnX11)
{
    // In an ordinary run of the whole suite this test is also picked up, without the private
    // display, and has to step aside.
    if (qgetenv("VX_PANELS_IN_FRONT_CHILD").isEmpty())
        GTEST_SKIP() << "runs as the child of OnARealXServer";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Vx5FindPanelController::installPanelLoader();
    Vx5Document *document = openDocument(QStringLiteral("one two one\n"));
    ASSERT_TRUE(document);
    Vx6TabbedWindow *window = document->window();
    window->show();
    ASSERT_TRUE(owndisplay::bringToFront(window));
    // The document's text must have the keyboard before Ctrl+F, since the shortcut is meant to
    // start there.
    document->makeFirstResponder();

    {
        SCOPED_TRACE("Ctrl+F in the document shows the find panel in front");
        ASSERT_TRUE(ctrl(kKeyF));
        // The panel may not exist yet when polling starts. The assertion also guards the pointer
        // taken after this block, which the later steps use without a check.
        ASSERT_TRUE(QTest::qWaitFor([] { return findPanel() && findPanel()->isActiveWindow(); }));
        EXPECT_TRUE(owndisplay::isStackedAbove(findPanel(), window));
    }
    Vx5TextFinderPanel *panel = findPanel();

    {
        SCOPED_TRACE("Replace All: the text has the keyboard, the panel stays above it");
        // The strings are set on the shared finder directly, so no typing is needed before the
        // button is clicked.
        Vx5TextFinder::sharedInstance()->setFind(QStringLiteral("one"), QStringLiteral("1"));
        QTest::mouseClick(panel->replaceAllButton(), Qt::LeftButton);
        // The X server reports activation and stacking later than the call that caused them, so
        // both are waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }));
        EXPECT_EQ(textOf(document), QStringLiteral("1 two 1\n"));
        EXPECT_EQ(QApplication::focusWidget(), viewOf(document));
        EXPECT_TRUE(QTest::qWaitFor([&] { return owndisplay::isStackedAbove(panel, window); }))
            << "the document window covers the find panel";
        EXPECT_TRUE(panel->isVisible());
    }

    {
        SCOPED_TRACE("Ctrl+N pressed in the panel makes a new window, the panel above it too");
        ASSERT_TRUE(owndisplay::bringToFront(panel));
        panel->findTextField()->setFocus();
        // Taken before the key press and used twice: Ctrl+N must bring the count to one more, and
        // Ctrl+W must bring it back.
        const qsizetype before = Vx6TabbedWindow::orderedWindows().size();
        ASSERT_TRUE(ctrl(kKeyN));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Vx6TabbedWindow::orderedWindows().size() == before + 1; }));
        Vx6TabbedWindow *made = Vx6TabbedWindow::orderedWindows().first();
        ASSERT_TRUE(QTest::qWaitFor([&] { return made->isActiveWindow(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return owndisplay::isStackedAbove(panel, made); }));
        // The find field had the focus when the key came, so an unhandled shortcut could have
        // ended up as text in it.
        EXPECT_EQ(panel->findTextField()->string(), QStringLiteral("one")) << "nothing typed";

        SCOPED_TRACE("Ctrl+W pressed in the panel closes the front document, not the panel");
        // Which document window is in front when the key comes is the X server's to say (a
        // late focus change can put the first one back in front); neither asks to be saved.
        document->setDocumentEdited(false);
        ASSERT_TRUE(owndisplay::bringToFront(panel));
        // Closing may delete the window, and a QPointer then becomes null instead of dangling. The
        // wait below therefore accepts either a deleted window or a hidden one.
        QPointer<Vx6TabbedWindow> front = Vx6TabbedWindow::orderedWindows().first();
        ASSERT_TRUE(ctrl(kKeyW));

        ASSERT_TRUE(QTest::qWaitFor([&] { return !front || !front->isVisible(); }));
        EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), before);
        EXPECT_TRUE(panel->isVisible());
    }

    {
        SCOPED_TRACE("Ctrl+O pressed in the panel shows the Open panel");
        ASSERT_TRUE(owndisplay::bringToFront(panel));
        ASSERT_TRUE(ctrl(kKeyO));
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return controller()->openPanel() && controller()->openPanel()->isVisible(); }));
        // Dismissed here, before the next step brings the find panel to the front again.
        controller()->openPanel()->reject();
    }

    {
        SCOPED_TRACE("Ctrl+comma pressed in the panel shows the preferences");
        ASSERT_TRUE(owndisplay::bringToFront(panel));
        ASSERT_TRUE(ctrl(kComma));
        ASSERT_TRUE(QTest::qWaitFor([] {
            auto *prefs = Vx6PrefController::sharedPrefsController()->prefsWindow();
            return prefs && prefs->isVisible();
        }));
    }
}
