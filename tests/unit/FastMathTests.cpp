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

    // The single-precision kernels round several times on the way: their
    // results stay within a few float steps of the true value.
    constexpr double sineLimit = 1.3e-7;
    constexpr double tanhLimit = 9.5e-8;
    constexpr double relativeLimit = 2.0e-7;

    struct Sweep
    {
        double from, to;
        int points;
    };

    // The largest distance between the kernel and the double-precision library
    // function over a sweep of float arguments.
    template <typename Kernel, typename Library>
    double worstError (const Sweep& s, Kernel kernel, Library library, float& worstAt)
    {
        double worst = 0.0;
        for (int i = 0; i <= s.points; ++i)
        {
            const auto x = (float) (s.from + (s.to - s.from) * i / s.points);
            const double error = std::abs ((double) kernel (x) - library ((double) x));
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
        return worst;
    }
}

TEST (FastMath, SineStaysWithinAFewFloatStepsOverTheArgumentsTheShapesUse)
{
    // Pad shapes and glow partials take up to seven times a phase plus
    // offsets, unison copies may start below zero; beyond that a wide band,
    // where the sine is only asked to stay accurate, not to be exact.
    const Sweep sweeps[] = {
        { -16.0 * velmora::twoPi, 16.0 * velmora::twoPi, 4000000 },
        { -1.0e-3, 1.0e-3, 200000 },
        { -8192.0, 8192.0, 2000000 },
    };

    for (const auto& s : sweeps)
    {
        float at = 0.0f;
        const double worst = worstError (s, [] (float x) { return velmora::fastmath::sin (x); },
                                         [] (double x) { return std::sin (x); }, at);
        EXPECT_LE (worst, sineLimit) << "from " << s.from << " to " << s.to << ", worst at " << at;
    }

    // Near zero the result keeps the argument's own precision.
    for (double x = 1.0e-30; x < 1.0e-3; x *= 1.01)
    {
        const auto f = (float) x;
        EXPECT_LE (std::abs (velmora::fastmath::sin (f) - std::sin ((double) f)), f * 6.0e-8) << "x " << f;
        EXPECT_EQ (velmora::fastmath::sin (-f), -velmora::fastmath::sin (f)) << "x " << f;
    }
}

TEST (FastMath, TanhStaysWithinAFewFloatStepsAndKeepsSmallValuesRelative)
{
    float at = 0.0f;
    const double worst = worstError ({ -20.0, 20.0, 4000000 }, [] (float x) { return velmora::fastmath::tanh (x); },
                                     [] (double x) { return std::tanh (x); }, at);
    EXPECT_LE (worst, tanhLimit) << "worst at " << at;

    // Near zero the result must be nearly as precise as the float itself.
    for (double x = 1.0e-30; x < 1.0; x *= 1.01)
    {
        const auto f = (float) x;
        const double exact = std::tanh ((double) f);
        EXPECT_LE (std::abs (velmora::fastmath::tanh (f) - exact), exact * relativeLimit) << "x " << f;
        EXPECT_EQ (velmora::fastmath::tanh (-f), -velmora::fastmath::tanh (f)) << "x " << f;
    }
}

TEST (FastMath, PowerOfTwoStaysRelativeToTheValue)
{
    for (int i = 0; i <= 2000000; ++i)
    {
        const auto x = (float) (-126.0 + 253.0 * i / 2000000.0);
        const double exact = std::exp2 ((double) x);
        ASSERT_LE (std::abs (velmora::fastmath::exp2 (x) - exact), exact * relativeLimit) << "x " << x;
    }

    // The unison increments are powers of a few cents either way.
    for (int i = -100000; i <= 100000; ++i)
    {
        const auto x = (float) (i * 1.0e-6);
        const double exact = std::exp2 ((double) x);
        ASSERT_LE (std::abs (velmora::fastmath::exp2 (x) - exact), exact * 1.2e-7) << "x " << x;
    }
    EXPECT_EQ (velmora::fastmath::exp2 (0.0f), 1.0f);
    EXPECT_EQ (velmora::fastmath::exp2 (1.0f), 2.0f);
    EXPECT_EQ (velmora::fastmath::exp2 (-3.0f), 0.125f);
}

TEST (FastMath, EdgeArgumentsGiveBoundedValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case { float x, tanhOfX; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 9.0f, 1.0f }, { 9.5f, 1.0f }, { 10.0f, 1.0f }, { 1.0e30f, 1.0f }, { largest, 1.0f },
        { inf, 1.0f }, { -9.0f, -1.0f }, { -largest, -1.0f }, { -inf, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (velmora::fastmath::tanh (c.x), c.tanhOfX) << "x " << c.x;

    // A saturator must not hide a fault upstream behind a full-scale value.
    EXPECT_TRUE (std::isnan (velmora::fastmath::tanh (nan)));
    EXPECT_TRUE (std::isnan (velmora::fastmath::tanh (-nan)));

    // A pulse width read from a file can put the sine's argument anywhere.
    for (float x : { 3.0e7f, -3.0e9f, 1.0e20f, -1.0e30f, largest, -largest, inf, -inf, nan })
    {
        const float value = velmora::fastmath::sin (x);
        EXPECT_TRUE (std::isfinite (value)) << "x " << x;
        EXPECT_LE (std::abs (value), 1.0f) << "x " << x;
    }

    // A tuning read from a file can ask for any power: it must not wrap round.
    EXPECT_EQ (velmora::fastmath::exp2 (127.5f), inf);
    EXPECT_EQ (velmora::fastmath::exp2 (1.0e30f), inf);
    EXPECT_EQ (velmora::fastmath::exp2 (inf), inf);
    EXPECT_EQ (velmora::fastmath::exp2 (-127.0f), 0.0f);
    EXPECT_EQ (velmora::fastmath::exp2 (-inf), 0.0f);
    EXPECT_TRUE (std::isnan (velmora::fastmath::exp2 (nan)));
}

TEST (FastMath, SineOfADoubleRoundsAsTheLibrary)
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
