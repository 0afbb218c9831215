#pragma once

#include <cmath>

#include "EngineMath.h"
#include "FastMath.h"

// Single-sample kernels of the render loop, small enough to test alone.
namespace velmora
{
    // Triangle of peak 1 at half cycle and -1 at the cycle's ends.
    inline float triangleOfPhase (double phase) noexcept
    {
        const double cycles = phase / twoPi;
        const auto fraction = (float) (cycles - fastmath::floor (cycles));
        return 1.0f - 4.0f * std::abs (fraction - 0.5f);
    }

    // The arguments of the four partials below, each rounded to float.
    inline void fourPartialArguments (double psi, double* arguments) noexcept
    {
        arguments[0] = (float) psi;
        arguments[1] = (float) (2.0 * psi);
        arguments[2] = (float) (3.0 * psi);
        arguments[3] = (float) (4.0 * psi);
    }

    // The four-partial shape of the shimmer layer and the sparkle pings, from
    // the sines of its arguments.
    inline float fourPartialsFromSines (const float* s) noexcept
    {
        return (0.24f * 0.5f) * s[1] + 0.58f * s[0] + (0.16f * s[2]) / 3.0f + (0.1f * 0.25f) * s[3];
    }

    struct PanGains
    {
        float left = 0.0f, right = 0.0f;
    };

    // Constant-power pan; the position is kept inside +-0.86 so neither side closes.
    inline PanGains constantPowerPan (float position) noexcept
    {
        const float p = clampSafe (position, -0.86f, 0.86f);
        return { std::sqrt ((1.0f - p) * 0.5f), std::sqrt ((1.0f + p) * 0.5f) };
    }
}
