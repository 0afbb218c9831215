#pragma once

#include <cmath>

#include "EngineMath.h"
#include "FastMath.h"
#include "MathKernels.h"

// Waveforms of the pad oscillators and the aura layer. Every sine takes its
// argument formed in double and rounded to float, and every shape sums its
// terms in a fixed order, so a render is the same on every machine.
// Engine-private: each source that includes this gets its own copy. Every
// shape is written once for the fast and the reference functions.
namespace velmora
{
namespace
{
    template <typename Math>
    inline float sineOf (double argument) noexcept
    {
        return Math::sin ((float) argument);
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

    // sin phi, sin 2 phi, sin 3 phi and sin 4 phi.
    template <typename Math>
    inline SinesOfMultiples sinesOfMultiples (double phase) noexcept
    {
        return { Math::sin ((float) phase), Math::sin ((float) (phase + phase)),
                 Math::sin ((float) (phase * 3.0)), Math::sin ((float) (phase * 4.0)) };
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
    template <typename Math>
    inline float pulseOffsetSine (double phase, float width) noexcept
    {
        return sineOf<Math> (phase + (double) (3.1415927f * width));
    }

    template <typename Math>
    inline float softPulseWithSine (double phase, float sine1, float width) noexcept
    {
        return Math::tanh (1.7f * (sine1 - 0.42f * pulseOffsetSine<Math> (phase, width)));
    }

    // The shapes below hold what depends only on brightness, softness and
    // orvaneAmount, so a unison loop forms it once; the arithmetic per phase is
    // the same as evaluating the whole expression for every copy.
    template <typename Math>
    struct AdditiveSawShape
    {
        float level;

        explicit AdditiveSawShape (float brightness) noexcept : level (0.36f * brightness + 0.74f) {}

        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples<Math> (phase);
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

    template <typename Math>
    struct SoftPulseShape
    {
        float width, level;

        SoftPulseShape (float softness, float orvaneAmount) noexcept
            : width (0.15f * softness + 0.31f), level (0.3f * orvaneAmount + 0.58f) {}

        float operator() (double phase) const noexcept
        {
            return softPulseWithSine<Math> (phase, sineOf<Math> (phase), width) * level;
        }
    };

    // An octave below the oscillator: the saw runs at half the phase.
    template <typename Math>
    struct SubOctaveShape
    {
        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples<Math> (phase * 0.5);
            const float sineFull = sines.s2;
            const float saw = additiveSawFromSines (sines.s1, sineFull, sines.s3, sines.s4);
            return Math::tanh (0.42f * saw + 0.52f * sineFull + 0.16f * padTriangle (phase + phase));
        }
    };

    template <typename Math>
    struct PadBlendShape
    {
        float sineWeight, triangleWeight, sawWeight, pulseWeight, pulseWidth;

        PadBlendShape (float brightness, float softness, float orvaneAmount) noexcept
        {
            const float s = clampSafe (0.72f * softness, 0.0f, 1.0f);
            const float o = clampSafe (0.58f * orvaneAmount, 0.0f, 1.0f);
            triangleWeight = 0.28f + 0.2f * s;
            pulseWeight = 0.18f * o;
            pulseWidth = 0.16f * softness + 0.28f; // the unclamped softness, as voiced
            setBrightness (brightness);
        }

        // The weights that follow the brightness, which the aura moves from
        // sample to sample.
        void setBrightness (float brightness) noexcept
        {
            const float b = clampSafe (0.74f * brightness, 0.0f, 1.0f);
            sineWeight = 0.62f - 0.2f * b;
            sawWeight = 0.18f + 0.36f * b;
        }

        float operator() (double phase) const noexcept
        {
            const auto sines = sinesOfMultiples<Math> (phase);
            const float sine1 = sines.s1;
            const float sum = sine1 * sineWeight
                            + triangleWeight * padTriangle (phase)
                            + sawWeight * additiveSawFromSines (sine1, sines.s2, sines.s3, sines.s4)
                            + pulseWeight * softPulseWithSine<Math> (phase, sine1, pulseWidth);
            return Math::tanh (0.86f * sum);
        }
    };

    // Values of one shape for a run of phases: a plain loop the compiler can
    // take several phases at a time.
    template <typename Shape>
    inline void shapeRun (const Shape& shape, const double* phases, float* values, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            values[i] = shape (phases[i]);
    }

    // Shape numbers: 0 and below pad blend, 1 additive saw, 2 soft triangle,
    // 3 soft pulse, 4 and above sub-octave blend. Accepts any phase; the
    // brightness may change from phase to phase.
    template <typename Math>
    inline void waveRun (int type, const double* phases, const float* brightness, float softness, float orvaneAmount,
                         float* values, int count) noexcept
    {
        if (type <= 0)
        {
            auto shape = PadBlendShape<Math> (0.0f, softness, orvaneAmount);
            for (int i = 0; i < count; ++i)
            {
                shape.setBrightness (brightness[i]);
                values[i] = shape (phases[i]);
            }
            return;
        }

        switch (type)
        {
            case 1:
                for (int i = 0; i < count; ++i)
                    values[i] = AdditiveSawShape<Math> (brightness[i]) (phases[i]);
                return;
            case 2:  shapeRun (SoftTriangleShape (softness), phases, values, count); return;
            case 3:  shapeRun (SoftPulseShape<Math> (softness, orvaneAmount), phases, values, count); return;
            default: shapeRun (SubOctaveShape<Math>(), phases, values, count); return;
        }
    }

    inline float waveByType (int type, double phase, float brightness, float softness, float orvaneAmount) noexcept
    {
        float value;
        waveRun<FastMath> (type, &phase, &brightness, softness, orvaneAmount, &value, 1);
        return value;
    }
}
}
