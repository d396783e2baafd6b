// The encoding pop-up of the plain-text save panel: which items are disabled for a text.
#include "document/SavePanelRequest.h"
#include "platform/Encodings.h"

#include <gtest/gtest.h>

namespace {
using namespace platform::StringEncodings;
} // namespace

// Checks the two list functions behind the encoding pop-up without opening a panel. One returns
// the offered encodings that cannot represent a text, in the order offered, and gives up on long
// texts. The other makes sure that the selected encoding is among the items.
TEST(SavePanelEncodings, DisablesItemsThatCannotHoldTheText)
{
    const QList<platform::StringEncoding> items = {Unicode,  UTF8,          MacOSRoman,
                                                   ShiftJIS, NonLossyASCII, ASCII};
    struct Case
    {
        const char *text;
        QList<platform::StringEncoding> disabled;
    };
    // Non-lossy ASCII is never disabled because it escapes what ASCII lacks. The accented e exists
    // in Mac Roman but not in Shift JIS, and the two kanji are the other way round.
    const Case cases[] = {
        {"plain ascii", {}},
        {"caf\u00e9", {ShiftJIS, ASCII}},
        {"\u65e5\u672c", {MacOSRoman, ASCII}},
        {"\U0001F600", {MacOSRoman, ShiftJIS, ASCII}}, // Unicode, UTF-8, non-lossy ASCII stay
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encodingsThatCannotHold(items, QString::fromUtf8(c.text), {}), c.disabled);
    }
}

TEST(SavePanelEncodings, LeavesEveryItemEnabledFromTheLimitOn)
{
    const QList<platform::StringEncoding> items = {UTF8, ASCII, MacOSRoman, ShiftJIS}; // 4 items
    // The limit applies to characters times items, so with 4 items a quarter of it is the first
    // length that counts as too long.
    const QString below = QString(kEncodingTestLimit / 4 - 1, QChar(0x65e5));
    const QString atLimit = QString(kEncodingTestLimit / 4, QChar(0x65e5));
    EXPECT_EQ(encodingsThatCannotHold(items, below, {}),
              (QList<platform::StringEncoding>{ASCII, MacOSRoman}));
    // ASCII still cannot hold this text, but nothing is tested any more, so nothing is disabled.
    EXPECT_TRUE(encodingsThatCannotHold(items, atLimit, {}).isEmpty());
}

TEST(SavePanelEncodings, SelectedEncodingMissingFromTheOfferedListIsAppended)
{
    EXPECT_EQ(encodingPopUpItems({UTF8, ShiftJIS}, ShiftJIS),
              (QList<platform::StringEncoding>{UTF8, ShiftJIS}));
    EXPECT_EQ(encodingPopUpItems({UTF8, ShiftJIS}, MacOSRoman),
              (QList<platform::StringEncoding>{UTF8, ShiftJIS, MacOSRoman}));
}
