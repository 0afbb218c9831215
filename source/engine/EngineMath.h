#pragma once

#include <cmath>

namespace velmora
{
    // Clamp that sends NaN to the lower bound: one bad value read from a preset
    // file must not turn the whole output into NaN. Infinities clamp as usual.
    template <typename T>
    inline T clampSafe (T value, T lower, T upper) noexcept
    {
        if (std::isnan (value))
            return lower;
        return value < lower ? lower : (value > upper ? upper : value);
    }

    inline constexpr double twoPi = 6.283185307179586;
}
