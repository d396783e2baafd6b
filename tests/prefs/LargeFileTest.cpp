// The Open pane's layout forcing as the user meets it when opening a file.
#include "document/ContiguousLayoutLimit.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"

// Checks at which length a text counts as large and what opening such a file does. Limit 2 means
// 2097152 characters: one fewer is not large, exactly that many is, and with limit 0 the length 5
// is not. The fixture tests then open a real file of 2097152 characters, with forcing on and off.
TEST(ContiguousLayoutLimit, TheLimitCountsInUnitsOf1048576Characters)
{
    struct Case
    {
        qint64 length;
        qint64 limit;
        bool large;
    };
    for (const Case &each : {Case{2097151, 2, false}, Case{2097152, 2, true},
                             Case{1048576, 1, true}, Case{5, 0, false}}) {
        SCOPED_TRACE(each.length);
        EXPECT_EQ(isLargeForContiguousLayout(each.length, each.limit), each.large);
    }
}

class LargeFile : public EditorFixture
{
protected:
    QString twoMebiCharacterFile()
    {
        // 63 letters and a line break make 64 characters, and 32768 such lines give exactly
        // 2097152.
        QByteArray line(63, 'a');
        line.append('\n');
        return makeFile("large.txt", line.repeated(2097152 / 64));
    }
};

TEST_F(LargeFile, AFileAtTheLimitOpensWithParagraphNumbersInTheWindowWhenTheUserAgrees)
{
    // The unit starts at 0, so the 1 read at the end shows what accepting the alert changed.
    platform::UserDefaults::standard().setInteger("Vx5LineNumberUnit", 0);
    answerAlerts({0});
    Vx5Document *document = Vx5Document::openDocumentWithPath(twoMebiCharacterFile(), nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    ASSERT_EQ(alertTitles(), QStringList{"Forced non-Contiguous Layouting"});
    EXPECT_EQ(document->settings().lineNumberUnit, 1);
    EXPECT_EQ(document->settings().docWindowType, 0);
    EXPECT_TRUE(document->settings().allowsNonContiguousLayout);
}

TEST_F(LargeFile, WithForcingOffNothingIsAsked)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setInteger("Vx5LineNumberUnit", 0);
    // The file and the unit are the same as above, so the absence of an alert is due to this
    // switch.
    defaults.setBool("Vx6ForceNonContiguousLayout", false);
    Vx5Document *document = Vx5Document::openDocumentWithPath(twoMebiCharacterFile(), nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(document->settings().lineNumberUnit, 0);
}
