#pragma once

#include <cmath>

#include "FastMath.h"

// The two sets of functions the render path can be built with. The engine
// renders with the fast single-precision kernels. The reference set takes the
// standard library's functions in double and rounds once, which gives the
// float nearest to the true value; a test renders a record both ways and
// compares.
namespace velmora
{
    struct FastMath
    {
        static float sin (float x) noexcept { return fastmath::sin (x); }
        static float sinOfDouble (double x) noexcept { return fastmath::sinToFloat (x); }
        static float tanh (float x) noexcept { return fastmath::tanh (x); }
        static float exp2 (float x) noexcept { return fastmath::exp2 (x); }
    };

    struct ReferenceMath
    {
        static float sin (float x) noexcept { return (float) std::sin ((double) x); }
        static float sinOfDouble (double x) noexcept { return (float) std::sin (x); }
        static float tanh (float x) noexcept { return (float) std::tanh ((double) x); }
        static float exp2 (float x) noexcept { return (float) std::exp2 ((double) x); }
    };
}
