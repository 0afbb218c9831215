#pragma once

#include <cmath>

#include "FastMath.h"

// The two sets of functions the render path can be built with. The engine
// renders with the fast kernels; the reference set is the standard library's
// own functions, so a test can render the same record both ways and compare.
namespace velmora
{
    struct FastMath
    {
        static float sin (float x) noexcept { return fastmath::sin (x); }
        static float sinOfDouble (double x) noexcept { return fastmath::sinToFloat (x); }
        static float tanh (float x) noexcept { return fastmath::tanh (x); }
        static float exp2 (float x) noexcept { return std::exp2 (x); }
    };

    struct ReferenceMath
    {
        static float sin (float x) noexcept { return std::sin (x); }
        static float sinOfDouble (double x) noexcept { return (float) std::sin (x); }
        static float tanh (float x) noexcept { return std::tanh (x); }
        static float exp2 (float x) noexcept { return std::exp2 (x); }
    };
}
