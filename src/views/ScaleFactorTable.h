// The fixed zoom factors of the zoom pop-ups, their titles and the steps between them.
// A factor is text points per screen point: factor f shows the text at 100/f per cent.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace views {

class ScaleFactorTable
{
public:
    static constexpr std::array<float, 15> factors = {
        10.0f, 4.0f, 2.0f,     1.3333f, 1.0f,     0.8f,   0.66666f, 0.571428f,
        0.5f,  0.4f, 0.33333f, 0.25f,   0.16666f, 0.125f, 0.083333f};

    static int count() { return int(factors.size()); }
    static float factorAt(int item);
    // "%d%%" of the integer part of 100 / factor, computed in single precision.
    static QString titleAt(int item);
    // The item whose factor x satisfies 0.99 < f / x < 1.01, or -1 when none does.
    static int itemForFactor(float factor);
    // The first factor not greater than the given one; the smallest factor below them all.
    static float adjustScaleFactor(float factor);
    // Zooming walks the table from its first factor to the first one not greater than the
    // current factor, then takes the next (zoom in) or the previous (zoom out) factor.
    static std::optional<float> zoomedInFactor(float current);
    static std::optional<float> zoomedOutFactor(float current);

private:
    static int firstItemNotGreaterThan(float factor);
};

} // namespace views
