#include <cmath>
#include <limits>
#include <gtest/gtest.h>

#include "EngineMath.h"
#include "FastMath.h"

namespace
{
    // One float step just below 1: the largest error a once-rounded result of
    // magnitude up to 1 may have is half of it.
    constexpr double halfFloatStep = 2.98023224e-8;

    struct Sweep
    {
        double from, to;
        int points;
        double slack; // beyond half a step, from the reduction of large arguments
    };
}

TEST (FastMath, SineStaysWithinHalfAFloatStepOverTheOscillatorArguments)
{
    // Pad shapes take up to four times a phase, offset phases from the aura and
    // unison copies that start below zero; beyond that a wide band in case.
    const Sweep sweeps[] = {
        { -8.0 * velmora::twoPi, 8.0 * velmora::twoPi, 4000000, 1.0e-13 },
        { -1.0e-3, 1.0e-3, 200000, 1.0e-13 },
        { -1.0e6, 1.0e6, 400000, 2.0e-10 },
    };

    for (const auto& s : sweeps)
    {
        double worst = 0.0, worstAt = 0.0;
        for (int i = 0; i <= s.points; ++i)
        {
            const auto x = (float) (s.from + (s.to - s.from) * i / s.points);
            const double error = std::abs ((double) velmora::fastmath::sin (x) - std::sin ((double) x));
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, halfFloatStep + s.slack) << "from " << s.from << " to " << s.to << ", worst at " << worstAt;
    }
}

TEST (FastMath, TanhStaysWithinHalfAFloatStepAndKeepsSmallValuesRelative)
{
    double worst = 0.0, worstAt = 0.0;
    for (int i = 0; i <= 4000000; ++i)
    {
        const auto x = (float) (-20.0 + 40.0 * i / 4000000.0);
        const double error = std::abs ((double) velmora::fastmath::tanh (x) - std::tanh ((double) x));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
    }
    EXPECT_LE (worst, halfFloatStep + 1.0e-13) << "worst at " << worstAt;

    // Near zero the result must be as precise as the float itself.
    for (double x = 1.0e-30; x < 1.0; x *= 1.01)
    {
        const auto f = (float) x;
        const double exact = std::tanh ((double) f);
        EXPECT_LE (std::abs (velmora::fastmath::tanh (f) - exact), exact * 6.0e-8) << "x " << f;
        EXPECT_EQ (velmora::fastmath::tanh (-f), -velmora::fastmath::tanh (f)) << "x " << f;
    }
}

TEST (FastMath, EdgeArgumentsGiveBoundedValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();

    struct Case { float x, tanhOfX; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 9.5f, 1.0f }, { 10.0f, 1.0f }, { 1.0e30f, 1.0f }, { largest, 1.0f }, { inf, 1.0f },
        { -10.0f, -1.0f }, { -largest, -1.0f }, { -inf, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (velmora::fastmath::tanh (c.x), c.tanhOfX) << "x " << c.x;

    // A pulse width read from a file can put the sine's argument anywhere.
    for (float x : { 3.0e7f, -3.0e9f, 1.0e20f, -1.0e30f, largest, -largest })
    {
        const float value = velmora::fastmath::sin (x);
        EXPECT_TRUE (std::isfinite (value)) << "x " << x;
        EXPECT_LE (std::abs (value), 1.0f) << "x " << x;
    }
}

TEST (FastMath, SineOfADoubleRoundsAsTheLibraryAndAgreesWithTheFloatSine)
{
    // Pan, wobble and morph arguments: a few cycles either side of zero.
    double worst = 0.0, worstAt = 0.0;
    int differing = 0;
    for (int i = 0; i <= 4000000; ++i)
    {
        const double x = -60.0 + 120.0 * i / 4000000.0 + 1.0e-9 * (i % 7);
        const float value = velmora::fastmath::sinToFloat (x);
        const double error = std::abs ((double) value - std::sin (x));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
        differing += value != (float) std::sin (x) ? 1 : 0;

        // Batches mix float and double arguments on this equality.
        const auto xf = (float) x;
        ASSERT_EQ (velmora::fastmath::sinToFloat ((double) xf), velmora::fastmath::sin (xf)) << "x " << xf;
    }
    EXPECT_LE (worst, halfFloatStep + 1.0e-13) << "worst at " << worstAt;
    // Only where the true sine lies within 1e-13 of a midpoint between floats.
    EXPECT_LE (differing, 4);

    constexpr double inf = std::numeric_limits<double>::infinity();
    for (double x : { 3.0e7, -3.0e9, 1.0e20, -1.0e300, inf, -inf, std::numeric_limits<double>::quiet_NaN() })
    {
        const float value = velmora::fastmath::sinToFloat (x);
        EXPECT_TRUE (std::isfinite (value)) << "x " << x;
        EXPECT_LE (std::abs (value), 1.0f) << "x " << x;
    }
}

TEST (FastMath, FloorMatchesTheLibrary)
{
    const double values[] = { 0.0, 0.25, 0.5, 0.9999999999, 1.0, 1.5, 2.5, 3.5, -0.25, -0.5, -1.0, -1.5, -2.5,
                              123456.5, -123456.5, 4503599627370495.5, 4503599627370496.0, -4503599627370495.5,
                              1.0e300, -1.0e300 };
    for (double v : values)
        EXPECT_EQ (velmora::fastmath::floor (v), std::floor (v)) << "v " << v;

    for (int i = -200000; i <= 200000; ++i)
    {
        const double v = i * 0.0123456789;
        ASSERT_EQ (velmora::fastmath::floor (v), std::floor (v)) << "v " << v;
    }
}
