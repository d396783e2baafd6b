// Ctrl+period held down while a replace all runs, on a real X server: the keys go down through
// XTest once the loop has begun (at the sheet's first report), no key event is delivered
// meanwhile, and the loop stops with the text behind the last replaced match intact.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5ProgressSheet.h"
#include "platform/UndoManager.h"
#include "support/OwnDisplay.h"
#include "support/PrivateXServer.h"
#include "views/Vx5TextView.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace {

constexpr uint32_t kPeriod = 0x2e;
constexpr uint32_t kControlL = 0xffe3;
constexpr int kPairs = 300000;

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
            owndisplay::fakeKey(kControlL, true);
            owndisplay::fakeKey(kPeriod, true);
            pressed = true;
        }
        return true;
    });
    setOptionWord(0x40);
    finder().setFind(QStringLiteral("ab"), QStringLiteral("x"));
    finder().replaceAll(nullptr);
    owndisplay::fakeKey(kPeriod, false);
    owndisplay::fakeKey(kControlL, false);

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
