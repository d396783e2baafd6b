// Shift Right and Shift Left run the finder's replace all over the selected paragraphs: a tab
// goes in front of each, one tab or a tab's worth of spaces comes off, one undo step each.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "find/Vx5TextFinder.h"
#include "platform/UndoManager.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QTest>

using platform::Range;

class ShiftLines : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        Vx5TextFinder::installDocumentHooks();
    }
    void TearDown() override
    {
        Vx5DocumentHooks::shared().replaceAllInSelection = nullptr;
        FindFixture::TearDown();
    }
};

TEST_F(ShiftLines, RightThenLeftOverTheSelectedParagraphs)
{
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    Vx5Document *document = openDocument(text, {5, 6});
    ASSERT_TRUE(document);
    // The commands work on laid-out text, as in a window on the screen.
    document->window()->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewOf(document)->validLayout(); }, 5000));
    ASSERT_TRUE(document->canShiftLines());
    const int stepsBefore = document->undoManager()->undoCount();

    document->shiftRight(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("one\n\ttwo\n\tthree\n"));
    EXPECT_EQ(document->undoManager()->undoCount(), stepsBefore + 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return viewOf(document)->validLayout(); }, 5000));
    document->shiftLeft(nullptr);
    EXPECT_EQ(textOf(document), text);

    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(textOf(document), QStringLiteral("one\n\ttwo\n\tthree\n"));
}
