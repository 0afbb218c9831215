#pragma once

#include <cmath>

#include "EngineMath.h"
#include "FastMath.h"

// Waveforms of the pad oscillators and the aura layer. Every sine takes its
// argument formed in double and rounded to float, and every shape sums its
// terms in a fixed order, so a render is the same on every machine.
// Engine-private: each source that includes this gets its own copy.
namespace velmora
{
namespace
{
    inline float sineOf (double argument) noexcept
    {
        return fastmath::sin ((float) argument);
    }

    // Four harmonics weighted 0.58, 0.24, 0.16 and 0.1, each divided by its
    // harmonic number, from the sines of phi, 2 phi, 3 phi and 4 phi.
    inline float additiveSawFromSines (float sine1, float sine2, float sine3, float sine4) noexcept
    {
        return (0.24f * sine2) * 0.5f + 0.58f * sine1 + (0.16f * sine3) / 3.0f + (0.1f * sine4) * 0.25f;
    }

    struct SinesOfMultiples
    {
        float s1, s2, s3, s4;
    };

    // sin phi, sin 2 phi, sin 3 phi and sin 4 phi, side by side so the four
    // can share vector instructions.
    inline SinesOfMultiples sinesOfMultiples (double phase) noexcept
    {
        const float arguments[4] = { (float) phase, (float) (phase + phase), (float) (phase * 3.0), (float) (phase * 4.0) };
        float sines[4];
        for (int i = 0; i < 4; ++i)
            sines[i] = fastmath::sin (arguments[i]);
        return { sines[0], sines[1], sines[2], sines[3] };
    }

    // Fraction of the cycle in [0, 1] for any phase, negative or beyond 2 pi.
    inline float cyclePosition (double phase) noexcept
    {
        const double cycles = phase / twoPi;
        return (float) (cycles - fastmath::floor (cycles));
    }

    // -1 at phase 0, +1 at phase pi.
    inline float padTriangle (double phase) noexcept
    {
        return 1.0f - 4.0f * std::abs (cyclePosition (phase) - 0.5f);
    }

    // sin(phi + pi * width) with the offset formed in single precision.
    inline float pulseOffsetSine (double phase, float width) noexcept
    {
        return sineOf (phase + (double) (3.1415927f * width));
    }

    inline float softPulseWithSine (double phase, float sine1, float width) noexcept
    {
        return fastmath::tanh (1.7f * (sine1 - 0.42f * pulseOffsetSine (phase, width)));
    }

    // The shapes below hold what depends only on brightness, softness and
    // orvaneAmount, so a unison loop forms it once; the arithmetic per phase is
    // the same as evaluating the whole expression for every copy.
    struct AdditiveSawShape
    {
        float level;

        explicit AdditiveSawShape (float brightness) noexcept : level (0.36f * brightness + 0.74f) {}

        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples (phase);
            return additiveSawFromSines (sines.s1, sines.s2, sines.s3, sines.s4) * level;
        }
    };

    struct SoftTriangleShape
    {
        float level;

        explicit SoftTriangleShape (float softness) noexcept : level (0.22f * softness + 0.82f) {}

        float operator() (double phase) const noexcept
        {
            return padTriangle (phase) * level;
        }
    };

    struct SoftPulseShape
    {
        float width, level;

        SoftPulseShape (float softness, float orvaneAmount) noexcept
            : width (0.15f * softness + 0.31f), level (0.3f * orvaneAmount + 0.58f) {}

        float operator() (double phase) const noexcept
        {
            return softPulseWithSine (phase, sineOf (phase), width) * level;
        }
    };

    // An octave below the oscillator: the saw runs at half the phase.
    struct SubOctaveShape
    {
        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples (phase * 0.5);
            const float sineFull = sines.s2;
            const float saw = additiveSawFromSines (sines.s1, sineFull, sines.s3, sines.s4);
            return fastmath::tanh (0.42f * saw + 0.52f * sineFull + 0.16f * padTriangle (phase + phase));
        }
    };

    struct PadBlendShape
    {
        float sineWeight, triangleWeight, sawWeight, pulseWeight, pulseWidth;

        PadBlendShape (float brightness, float softness, float orvaneAmount) noexcept
        {
            const float b = clampSafe (0.74f * brightness, 0.0f, 1.0f);
            const float s = clampSafe (0.72f * softness, 0.0f, 1.0f);
            const float o = clampSafe (0.58f * orvaneAmount, 0.0f, 1.0f);
            sineWeight = 0.62f - 0.2f * b;
            triangleWeight = 0.28f + 0.2f * s;
            sawWeight = 0.18f + 0.36f * b;
            pulseWeight = 0.18f * o;
            pulseWidth = 0.16f * softness + 0.28f; // the unclamped softness, as voiced
        }

        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples (phase);
            const float sine1 = sines.s1;
            const float sum = sine1 * sineWeight
                            + triangleWeight * padTriangle (phase)
                            + sawWeight * additiveSawFromSines (sine1, sines.s2, sines.s3, sines.s4)
                            + pulseWeight * softPulseWithSine (phase, sine1, pulseWidth);
            return fastmath::tanh (0.86f * sum);
        }
    };

    // Shape numbers: 0 and below pad blend, 1 additive saw, 2 soft triangle,
    // 3 soft pulse, 4 and above sub-octave blend. Accepts any phase.
    VELMORA_WIDE_VECTOR_CLONES inline float waveByType (int type, double phase, float brightness, float softness, float orvaneAmount) noexcept
    {
        if (type <= 0)
            return PadBlendShape (brightness, softness, orvaneAmount) (phase);

        switch (type)
        {
            case 1:  return AdditiveSawShape (brightness) (phase);
            case 2:  return SoftTriangleShape (softness) (phase);
            case 3:  return SoftPulseShape (softness, orvaneAmount) (phase);
            default: return SubOctaveShape() (phase);
        }
    }
}
}
