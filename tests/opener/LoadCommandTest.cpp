// The editor's load command: the receiving window and the settings it leaves as they were.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"

class LoadCommand : public EditorFixture
{
protected:
    Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }
};

TEST_F(LoadCommand, TheRestoreSelectionSettingIsPutBackAfterSuccessAndFailure)
{
    auto &defaults = platform::UserDefaults::standard();
    const QString key = QStringLiteral("Vx5SaveWindowAttributes");
    // Two different values, so a load that left some fixed number in the setting would fail in at
    // least one round. Each round checks the setting after one load that works and one that fails.
    for (const qint64 stored : {qint64(7), qint64(3)}) {
        defaults.setInteger(key, stored);
        QString failure;
        EXPECT_TRUE(controller()->handleLoad(makeFile(QStringLiteral("f%1.txt").arg(stored)), false,
                                             &failure));
        EXPECT_TRUE(failure.isEmpty());
        EXPECT_EQ(defaults.integerForKey(key), stored);
        // This file is never made, so the load has to fail. The string it fills was checked to be
        // empty just above, so the message comes from this call.
        const QString missing = temporaryFolder() + "/missing.txt";
        EXPECT_FALSE(controller()->handleLoad(missing, true, &failure));
        EXPECT_TRUE(failure.startsWith("Couldn't open file missing.txt.")) << failure.toStdString();
        EXPECT_EQ(defaults.integerForKey(key), stored);
    }
    settle();
    // Only f7.txt and f3.txt count, each in a window of its own; the two failed loads add neither
    // a document nor a window.
    EXPECT_EQ(controller()->countDocuments(), 2);
    EXPECT_EQ(controller()->docWindows().size(), 2);
}

TEST_F(LoadCommand, AFileTakingTheUntitledDocumentsPlaceLeavesNoEmptyWindow)
{
    ASSERT_TRUE(controller()->applicationOpenUntitledFile());
    // Without this untitled document the counts below would be 1 anyway and prove nothing.
    ASSERT_TRUE(Vx5Document::transientDocument());
    Vx5Document *document = controller()->handleLoad(makeFile("a.txt"), false);
    ASSERT_TRUE(document);
    settle();
    EXPECT_EQ(controller()->docWindows().size(), 1);
    EXPECT_EQ(controller()->countDocuments(), 1);
}
