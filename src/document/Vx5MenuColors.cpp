/*
 * Maps menu item tags to colours by subtracting the first tag of a group and using the result as a
 * row in a fixed table.
 */
#include "document/Vx5MenuColors.h"

#include <array>

namespace {
struct Rgb16
{
    quint16 red, green, blue;
};

// A first tag belongs to row 0 of its table, so the rows must stay in tag order: 140216 gives text
// row 5, {0xFFFF, 0, 0}.
constexpr int firstTextTag = 140211;
constexpr int firstMarkerTag = 140231;
constexpr int noMarkerTag = 140237;

constexpr std::array<Rgb16, 16> textColors{{
    {0x0000, 0x0000, 0x0000}, {0x8000, 0x8000, 0x8000}, {0xC000, 0xC000, 0xC000},
    {0xFFFF, 0xFFFF, 0xFFFF}, {0x8000, 0x0000, 0x0000}, {0xFFFF, 0x0000, 0x0000},
    {0x8000, 0x0000, 0x8000}, {0xFFFF, 0x0000, 0xFFFF}, {0x0000, 0x8000, 0x0000},
    {0x0000, 0xFFFF, 0x0000}, {0x8000, 0x8000, 0x0000}, {0xFFFF, 0xFFFF, 0x0000},
    {0x0000, 0x0000, 0x8000}, {0x0000, 0x0000, 0xFFFF}, {0x0000, 0x8000, 0x8000},
    {0x0000, 0xFFFF, 0xFFFF},
}};

constexpr std::array<Rgb16, 6> markerColors{{
    {0xFFFF, 0xC000, 0xC000}, {0xFFFF, 0xC000, 0xFFFF}, {0xC000, 0xC000, 0xFFFF},
    {0xC000, 0xFFFF, 0xFFFF}, {0xC000, 0xFFFF, 0xC000}, {0xFFFF, 0xFFFF, 0xC000},
}};

QColor colorOf(const Rgb16 &rgb)
{
    // The last argument is full alpha, so the colours are opaque.
    return QColor::fromRgba64(rgb.red, rgb.green, rgb.blue, 0xFFFF);
}
} // namespace

std::optional<QColor> menuTextColorForTag(int tag)
{
    const int row = tag - firstTextTag;
    if (row < 0 || row >= int(textColors.size()))
        return std::nullopt;
    return colorOf(textColors[row]);
}

MenuMarkerColor menuMarkerColorForTag(int tag)
{
    // Tested before the table, because 140237 would give row 6, one past the six rows, and count
    // as unknown.
    if (tag == noMarkerTag)
        return MenuMarkerColor{true, QColor()};
    const int row = tag - firstMarkerTag;
    if (row < 0 || row >= int(markerColors.size()))
        return MenuMarkerColor{};
    return MenuMarkerColor{true, colorOf(markerColors[row])};
}
