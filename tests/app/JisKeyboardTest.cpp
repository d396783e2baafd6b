// The JIS keyboard probe: an XKB layout "jp" and no input-method composition.
#include "platform/Vx5JisKeyboard.h"
#include "platform/XkbLayout.h"

#include <gtest/gtest.h>

namespace {
// Checks when the keyboard counts as romaji and how the layout list is read from the X server's
// property bytes. The table test replaces both shared source functions for each case and puts them
// back at the end; the last test asks the real ones, where no X server answers. Only the first
// layout counts: "jp,us" is accepted, "us,jp" isn't.
struct ProbeCase
{
    // No value means the layouts couldn't be read, as distinct from an empty list; both must give
    // no.
    std::optional<QString> layouts;
    bool composing;
    bool romaji;
};

TEST(JisKeyboard, IsRomajiOnlyWithAJapaneseLayoutAndNoComposition)
{
    const Vx5JisKeyboard::Sources saved = Vx5JisKeyboard::sources();
    const ProbeCase cases[] = {
        {QStringLiteral("jp"), false, true},
        {QStringLiteral("jp,us"), false, true},
        {QStringLiteral("jp"), true, false},
        {QStringLiteral("us,jp"), false, false},
        {QStringLiteral("us"), false, false},
        {std::nullopt, false, false},
        {QString(), false, false},
    };
    for (const ProbeCase &each : cases) {
        SCOPED_TRACE(each.layouts.value_or(QStringLiteral("(unreadable)")).toStdString());
        Vx5JisKeyboard::sources().layouts = [&] { return each.layouts; };
        Vx5JisKeyboard::sources().isComposing = [&] { return each.composing; };
        EXPECT_EQ(Vx5JisKeyboard::isRomajiKeyboad(), each.romaji);
    }
    Vx5JisKeyboard::sources() = saved;
}

TEST(JisKeyboard, TheLayoutIsTheThirdFieldOfTheRulesNames)
{
    using platform::XkbLayout;
    // The length is given because the bytes contain zeros, where a plain C string would end: 6 + 6
    // + 3 + 2 = 17.
    EXPECT_EQ(XkbLayout::layoutsFromRulesNames(QByteArray("evdev\0pc105\0jp\0\0\0", 17)),
              QStringLiteral("jp"));
    EXPECT_EQ(XkbLayout::layoutsFromRulesNames(QByteArray("evdev\0pc105\0us,de\0,\0\0", 21)),
              QStringLiteral("us,de"));
    // The third field is there but empty, which counts as unknown.
    EXPECT_EQ(XkbLayout::layoutsFromRulesNames(QByteArray("evdev\0pc105\0\0", 13)), std::nullopt);
    EXPECT_EQ(XkbLayout::layoutsFromRulesNames(QByteArray()), std::nullopt);
}

TEST(JisKeyboard, WithoutAnXServerTheLayoutIsUnknownAndTheAnswerIsNo)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        GTEST_SKIP() << "runs on a display";
    EXPECT_EQ(platform::XkbLayout::currentLayouts(), std::nullopt);
    EXPECT_FALSE(Vx5JisKeyboard::isRomajiKeyboad());
}
} // namespace
