#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora
{
    inline constexpr double twoPi = 6.283185307179586;

    // Clamp that sends NaN to the lower bound: one bad value read from a preset
    // file must not turn the whole output into NaN. Infinities clamp as usual.
    // Every comparison is made whatever the others give, so that the choices
    // need no branch and loops using the clamp can be vectorised.
    template <typename T>
    inline T clampSafe (T value, T lower, T upper) noexcept
    {
        const bool below = value < lower;
        const bool above = value > upper;
        const bool notANumber = value != value;
        const T clamped = below ? lower : (above ? upper : value);
        return notANumber ? lower : clamped;
    }

    // Clamp for signals: not a number is passed on, so that the output check
    // catches it instead of a value stuck at one bound.
    template <typename T>
    inline T clampSignal (T value, T lower, T upper) noexcept
    {
        return value < lower ? lower : (value > upper ? upper : value);
    }

    // True when no sample is infinite or not a number. Such a float has all
    // its exponent bits set; testing the bits lets the loop vectorise.
    inline bool allFinite (const float* samples, int numSamples) noexcept
    {
        constexpr std::uint32_t exponentBits = 0x7f800000u;
        std::uint32_t nonFinite = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            nonFinite |= (std::uint32_t) ((bits & exponentBits) == exponentBits);
        }
        return nonFinite == 0;
    }

    // An increment that is not finite would poison the phase for good.
    inline double finiteIncrement (double increment) noexcept
    {
        return std::isfinite (increment) ? increment : 0.0;
    }

    // Advances a phase in radians and wraps it into [0, 2pi). The usual case is a
    // single subtraction; an increment of 2pi or more needs the remainder.
    inline double advancePhase (double phase, double increment) noexcept
    {
        phase += finiteIncrement (increment);
        if (phase >= twoPi)
        {
            phase -= twoPi;
            if (phase >= twoPi)
                phase = std::fmod (phase, twoPi);
        }
        return phase;
    }
}
