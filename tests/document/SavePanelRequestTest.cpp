// The encoding pop-up of the plain-text save panel: which items are disabled for a text.
#include "document/SavePanelRequest.h"

#include <gtest/gtest.h>

namespace {
constexpr quint32 kMacRoman = 30;
constexpr quint32 kShiftJIS = 8;
constexpr quint32 kUTF8 = 4;
constexpr quint32 kUnicode = 10;
constexpr quint32 kNonLossyASCII = 7;
constexpr quint32 kASCII = 1;
} // namespace

TEST(SavePanelEncodings, DisablesItemsThatCannotHoldTheText)
{
    const QList<quint32> items = {kUnicode, kUTF8, kMacRoman, kShiftJIS, kNonLossyASCII, kASCII};
    struct Case
    {
        const char *text;
        QList<quint32> disabled;
    };
    const Case cases[] = {
        {"plain ascii", {}},
        {"caf\u00e9", {kShiftJIS, kASCII}},
        {"\u65e5\u672c", {kMacRoman, kASCII}},
        {"\U0001F600", {kMacRoman, kShiftJIS, kASCII}}, // Unicode, UTF-8, non-lossy ASCII stay
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encodingsThatCannotHold(items, QString::fromUtf8(c.text), {}), c.disabled);
    }
}

TEST(SavePanelEncodings, LeavesEveryItemEnabledFromTheLimitOn)
{
    const QList<quint32> items = {kUTF8, kASCII, kMacRoman, kShiftJIS}; // 4 items
    const QString below = QString(kEncodingTestLimit / 4 - 1, QChar(0x65e5));
    const QString atLimit = QString(kEncodingTestLimit / 4, QChar(0x65e5));
    EXPECT_EQ(encodingsThatCannotHold(items, below, {}), (QList<quint32>{kASCII, kMacRoman}));
    EXPECT_TRUE(encodingsThatCannotHold(items, atLimit, {}).isEmpty());
}

TEST(SavePanelEncodings, SelectedEncodingMissingFromTheOfferedListIsAppended)
{
    EXPECT_EQ(encodingPopUpItems({kUTF8, kShiftJIS}, kShiftJIS),
              (QList<quint32>{kUTF8, kShiftJIS}));
    EXPECT_EQ(encodingPopUpItems({kUTF8, kShiftJIS}, kMacRoman),
              (QList<quint32>{kUTF8, kShiftJIS, kMacRoman}));
}
