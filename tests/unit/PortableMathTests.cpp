#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "EngineMath.h"
#include "PortableMath.h"

namespace
{
    using Function = std::function<double (double)>;

    // One row of the accuracy table: the routine, the standard library's
    // function, the arguments swept and the largest error allowed, in units in
    // the last place of the library's result.
    struct Row
    {
        const char* name;
        Function routine, library;
        double from, to;
        double allowedUnits;
    };

    double unitInTheLastPlace (double value)
    {
        const double magnitude = std::abs (value);
        return std::nextafter (magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    }

    // Evenly spaced arguments with a small irregular offset, so that the sweep
    // does not only land on round numbers.
    double argument (const Row& row, int i, int points)
    {
        const double step = (row.to - row.from) / points;
        return std::min (row.to, row.from + step * i + step * 0.37 * (i % 3));
    }

    // The same for float arguments, whose single-precision routines round a
    // double result once: within half a float step of the library's double
    // value, and a hair more where that lies right at a midpoint.
    struct FloatRow
    {
        const char* name;
        std::function<float (float)> routine;
        Function library;
        double from, to;
    };

    double halfFloatStepAt (double value)
    {
        const auto magnitude = (float) std::abs (value);
        return 0.5 * ((double) std::nextafter (magnitude, std::numeric_limits<float>::infinity()) - (double) magnitude);
    }
}

TEST (PortableMath, DoubleRoutinesStayWithinTheirErrorOfTheLibrary)
{
   #if defined (_WIN32)
    // The routines are the same code on every platform (CrossPlatformRender
    // shows it); the reference here is glibc, accurate to the last bit.
    GTEST_SKIP() << "MinGW's x87 sine reduces its argument with a 66-bit pi and is off by up to 1e11 units in the "
                    "last place next to multiples of pi: it cannot serve as the reference";
   #endif
    namespace pm = velmora::portable;
    const auto sine = [] (double x) { return pm::sin (x); };
    const auto librarySine = [] (double x) { return std::sin (x); };

    const Row table[] = {
        // The slow modulators' phases and the arguments made from them.
        { "sin", sine, librarySine, 0.0, velmora::twoPi, 1.0 },
        { "sin", sine, librarySine, -4.0 * velmora::twoPi, 4.0 * velmora::twoPi, 1.0 },
        // Any phase an LFO with a falling rate reaches in a day and more.
        { "sin", sine, librarySine, -1.6e6, 1.6e6, 1.0 },
        { "sin", sine, librarySine, -1.0e-6, 1.0e-6, 1.0 },
        { "exp", [] (double x) { return pm::exp (x); }, [] (double x) { return std::exp (x); }, -745.0, 709.0, 1.0 },
        { "exp", [] (double x) { return pm::exp (x); }, [] (double x) { return std::exp (x); }, -20.0, 1.0, 1.0 },
        { "expm1", [] (double x) { return pm::expm1 (x); }, [] (double x) { return std::expm1 (x); }, -1.0, 1.0, 2.0 },
        { "expm1", [] (double x) { return pm::expm1 (x); }, [] (double x) { return std::expm1 (x); }, -1.0e-9, 1.0e-9, 1.0 },
        // Pitch in octaves, and the whole range of the result.
        { "exp2", [] (double x) { return pm::exp2 (x); }, [] (double x) { return std::exp2 (x); }, -12.0, 12.0, 1.0 },
        { "exp2", [] (double x) { return pm::exp2 (x); }, [] (double x) { return std::exp2 (x); }, -1074.0, 1023.0, 1.0 },
        { "log", [] (double x) { return pm::log (x); }, [] (double x) { return std::log (x); }, 0.5, 2.0, 1.0 },
        { "log", [] (double x) { return pm::log (x); }, [] (double x) { return std::log (x); }, 1.0e-300, 1.0e300, 1.0 },
        { "log", [] (double x) { return pm::log (x); }, [] (double x) { return std::log (x); }, 4.9e-324, 2.2e-308, 1.0 },
        { "tanh", [] (double x) { return pm::tanh (x); }, [] (double x) { return std::tanh (x); }, -25.0, 25.0, 3.0 },
        { "tanh", [] (double x) { return pm::tanh (x); }, [] (double x) { return std::tanh (x); }, -1.0e-3, 1.0e-3, 3.0 },
    };

    constexpr int points = 400000;
    for (const auto& row : table)
    {
        double worst = 0.0, worstAt = 0.0;
        for (int i = 0; i <= points; ++i)
        {
            const double x = argument (row, i, points);
            const double expected = row.library (x);
            const double units = std::abs (row.routine (x) - expected) / unitInTheLastPlace (expected);
            if (units > worst)
            {
                worst = units;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, row.allowedUnits) << row.name << " on [" << row.from << ", " << row.to << "], worst at " << worstAt;
    }
}

TEST (PortableMath, FloatRoutinesGiveTheNearestFloat)
{
    namespace pm = velmora::portable;
    const FloatRow table[] = {
        // The LFOs' phases as floats.
        { "sin", [] (float x) { return pm::sin (x); }, [] (double x) { return std::sin (x); }, -64.0, 64.0 },
        { "sin", [] (float x) { return pm::sin (x); }, [] (double x) { return std::sin (x); }, -1.6e6, 1.6e6 },
        // The ladder's pole, from 20 Hz to 19.5 kHz at 8 kHz and more.
        { "exp", [] (float x) { return pm::exp (x); }, [] (double x) { return std::exp (x); }, -17.0, 0.0 },
        { "exp2", [] (float x) { return pm::exp2 (x); }, [] (double x) { return std::exp2 (x); }, -16.0, 16.0 },
        { "tanh", [] (float x) { return pm::tanh (x); }, [] (double x) { return std::tanh (x); }, -12.0, 12.0 },
        { "tanh", [] (float x) { return pm::tanh (x); }, [] (double x) { return std::tanh (x); }, -1.0e-4, 1.0e-4 },
        // Resonance shaping, the ladder's feedback and the output level in decibels.
        { "pow 0.78", [] (float x) { return pm::pow (x, 0.78f); }, [] (double x) { return std::pow (x, (double) 0.78f); }, 0.0, 1.0 },
        { "pow 1.15", [] (float x) { return pm::pow (x, 1.15f); }, [] (double x) { return std::pow (x, (double) 1.15f); }, 0.0, 1.0 },
        { "pow 10", [] (float x) { return pm::pow (10.0f, x); }, [] (double x) { return std::pow (10.0, x); }, -1.8, 0.15 },
    };

    constexpr int points = 400000;
    for (const auto& row : table)
    {
        double worst = 0.0;
        float worstAt = 0.0f;
        for (int i = 0; i <= points; ++i)
        {
            const auto x = (float) (row.from + (row.to - row.from) * i / points);
            const double expected = row.library ((double) x);
            const double error = std::abs ((double) row.routine (x) - expected);
            const double excess = error - (halfFloatStepAt (expected) + 4.0e-16 * std::abs (expected));
            if (excess > worst)
            {
                worst = excess;
                worstAt = x;
            }
        }
        EXPECT_EQ (worst, 0.0) << row.name << " on [" << row.from << ", " << row.to << "], worst at " << worstAt;
    }
}

TEST (PortableMath, EdgeArgumentsFollowTheLibrary)
{
    namespace pm = velmora::portable;
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    EXPECT_EQ (pm::exp (710.0), inf);
    EXPECT_EQ (pm::exp (1.0e300), inf);
    EXPECT_EQ (pm::exp (-746.0), 0.0);
    EXPECT_EQ (pm::exp (-inf), 0.0);
    EXPECT_EQ (pm::exp (0.0), 1.0);
    EXPECT_EQ (pm::exp2 (1024.0), inf);
    EXPECT_EQ (pm::exp2 (-1075.0), 0.0);
    EXPECT_EQ (pm::exp2 (-1074.0), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ (pm::exp2 (10.0), 1024.0);
    EXPECT_EQ (pm::log (0.0), -inf);
    EXPECT_EQ (pm::log (inf), inf);
    EXPECT_EQ (pm::log (1.0), 0.0);
    EXPECT_TRUE (std::isnan (pm::log (-1.0)));
    EXPECT_EQ (pm::tanh (inf), 1.0);
    EXPECT_EQ (pm::tanh (-inf), -1.0);
    EXPECT_TRUE (std::signbit (pm::tanh (-0.0)));
    EXPECT_EQ (pm::pow (0.0f, 0.78f), 0.0f);
    EXPECT_EQ (pm::pow (0.0f, 0.0f), 1.0f);
    EXPECT_EQ (pm::pow (1.0f, 1.15f), 1.0f);
    EXPECT_TRUE (std::isnan (pm::pow (-0.5f, 0.78f)));

    // Not a number is passed on, so that the output check sees it.
    for (const auto& f : { Function ([] (double x) { return pm::exp (x); }), Function ([] (double x) { return pm::expm1 (x); }),
                           Function ([] (double x) { return pm::exp2 (x); }), Function ([] (double x) { return pm::log (x); }),
                           Function ([] (double x) { return pm::tanh (x); }) })
        EXPECT_TRUE (std::isnan (f (nan)));

    // A phase past the sine's range, from a preset's rate, stays a bounded value.
    for (double x : { 1.7e6, -3.0e9, 1.0e300, -inf, inf, nan })
    {
        EXPECT_TRUE (std::isfinite (pm::sin (x))) << "x " << x;
        EXPECT_LE (std::abs (pm::sin (x)), 1.0) << "x " << x;
    }
}
