// Ctrl+period held down while a replace all runs, on a real X server: the keys go down through
// XTest once the loop has begun (at the sheet's first report), no key event is delivered
// meanwhile, and the loop stops with the text behind the last replaced match intact.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5ProgressSheet.h"
#include "platform/UndoManager.h"
#include "support/PrivateXServer.h"
#include "views/Vx5TextView.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kPeriod = 0x2e;
constexpr uint32_t kControlL = 0xffe3;
constexpr int kPairs = 300000;

// Presses or lets go a key on the application's own X connection, as a person would.
void fakeKeyOnOwnDisplay(uint32_t keysym, bool down)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols, keysym), &std::free);
    if (codes && codes.get()[0] != XCB_NO_SYMBOL) {
        xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes.get()[0],
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_key_symbols_free(symbols);
}

} // namespace

class ReplaceAllStopKey : public FindFixture
{
protected:
    void TearDown() override
    {
        Vx5ProgressSheet::setActivityProbe(nullptr);
        FindFixture::TearDown();
    }
};

TEST_F(ReplaceAllStopKey, CtrlPeriodMidwayKeepsTheRestOfTheText)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(server.runTestOnDisplay(QStringLiteral("ReplaceAllStopKey.ChildOnX11"),
                                      {QStringLiteral("VX_REPLACE_ALL_STOP_CHILD=1")}),
              0);
}

TEST_F(ReplaceAllStopKey, ChildOnX11)
{
    if (qgetenv("VX_REPLACE_ALL_STOP_CHILD").isEmpty())
        GTEST_SKIP() << "runs as the child of CtrlPeriodMidwayKeepsTheRestOfTheText";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QString text;
    for (int i = 0; i < kPairs; ++i)
        text += QStringLiteral("ab ");
    Vx5Document *document = openDocument(text, {0, 0});
    ASSERT_TRUE(document);
    bool pressed = false;
    // The sheet's first report comes with the first match: the user presses the keys then.
    Vx5ProgressSheet::setActivityProbe([&pressed] {
        if (!pressed) {
            fakeKeyOnOwnDisplay(kControlL, true);
            fakeKeyOnOwnDisplay(kPeriod, true);
            pressed = true;
        }
        return true;
    });
    setOptionWord(0x40);
    finder().setFind(QStringLiteral("ab"), QStringLiteral("x"));
    finder().replaceAll(nullptr);
    fakeKeyOnOwnDisplay(kPeriod, false);
    fakeKeyOnOwnDisplay(kControlL, false);

    ASSERT_TRUE(pressed);
    const int replaced = finder().replacedCount();
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, kPairs);
    const QString result = textOf(document);
    QString expected;
    for (int i = 0; i < replaced; ++i)
        expected += QStringLiteral("x ");
    expected += text.mid(replaced * 3);
    EXPECT_TRUE(result == expected) << "replaced " << replaced;
    EXPECT_EQ(document->shortMessage(), QStringLiteral("%1 Replaced.").arg(replaced));
    EXPECT_TRUE(sounds.contains(QStringLiteral("beep")));
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_TRUE(textOf(document) == text);
}
