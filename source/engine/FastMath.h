#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Inline single-precision sine and hyperbolic tangent for the per-copy
// oscillator shapes. Both work in double and round once to float, so they
// agree with a correctly rounded result to within one float step and are the
// same on every machine. Straight-line arithmetic without tables or calls, so
// a loop over unison copies can be vectorised: every comparison and both sides
// of every choice are evaluated unconditionally, since the compiler will not
// speculate a floating-point operation that could raise an exception.
//
// Marks a function whose loops over independent values may also run on wider
// vector registers where the machine has them, chosen once when the library
// loads. Elementwise IEEE arithmetic, without fused multiply-adds, gives the
// same results at any width, so a render stays the same on every machine.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__)
 #define VELMORA_WIDE_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default"), flatten))
#else
 #define VELMORA_WIDE_VECTOR_CLONES
#endif

namespace velmora
{
namespace fastmath
{
    // Nearest integer (ties to even) for |value| < 2^51, without a call.
    inline double roundToInteger (double value) noexcept
    {
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
        return (value + shifter) - shifter;
    }

    // Exactly std::floor (the sign of a zero result aside), written out so that
    // a loop using it needs no library call on a machine without a rounding
    // instruction. Adding and taking away 2^52 with the value's sign rounds any
    // |value| < 2^52 to an integer; from 2^52 on, every double is one.
    inline double floor (double value) noexcept
    {
        const double shifter = std::copysign (4503599627370496.0, value);
        const double nearest = (value + shifter) - shifter;
        const double oneLess = nearest - 1.0;
        // oneLess + 1 is nearest again; asking it keeps the choice free of branches.
        const double below = oneLess + 1.0 > value ? oneLess : nearest;
        return std::fabs (value) < 4503599627370496.0 ? below : value;
    }

    // x with its magnitude limited to `limit`, keeping its sign. Done on the
    // bit patterns, whose order for positive floats is that of the values; a
    // float comparison here would stop the compiler vectorising the loop.
    inline float limitMagnitude (float x, float limit) noexcept
    {
        std::int32_t bits, limitBits;
        std::memcpy (&bits, &x, sizeof bits);
        std::memcpy (&limitBits, &limit, sizeof limitBits);
        const std::int32_t magnitude = bits & 0x7fffffff;
        const std::int32_t limited = magnitude < limitBits ? magnitude : limitBits;
        const std::int32_t result = limited | (bits & INT32_MIN);
        float out;
        std::memcpy (&out, &result, sizeof out);
        return out;
    }

    // The double counterpart of limitMagnitude.
    inline double limitMagnitude (double x, double limit) noexcept
    {
        std::int64_t bits, limitBits;
        std::memcpy (&bits, &x, sizeof bits);
        std::memcpy (&limitBits, &limit, sizeof limitBits);
        const std::int64_t magnitude = bits & INT64_MAX;
        const std::int64_t limited = magnitude < limitBits ? magnitude : limitBits;
        const std::int64_t result = limited | (bits & INT64_MIN);
        double out;
        std::memcpy (&out, &result, sizeof out);
        return out;
    }

    // sin x in double for |x| <= 2^40. Taken modulo pi: x = k pi + r with
    // |r| <= pi/2 and sin x = (-1)^k sin r.
    inline double sineOfLimited (double argument) noexcept
    {
        constexpr double inversePi = 0.3183098861837907;
        constexpr double piHigh = 3.141592653589793;
        constexpr double piLow = 1.2246467991473532e-16;

        // k = round (x / pi); its parity is the lowest bit of the shifted sum.
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
        const double shifted = argument * inversePi + shifter;
        const double k = shifted - shifter;
        const double r = (argument - k * piHigh) - k * piLow;

        // Taylor series to the 17th power: the first omitted term is below 5e-14
        // on [-pi/2, pi/2]. The terms are gathered in powers of r^4 so that two
        // short chains run side by side instead of one long one.
        const double r2 = r * r;
        const double r4 = r2 * r2;
        double even = -7.6471637318198164e-13;      // -1/15!
        even = even * r4 - 2.5052108385441720e-08;  // -1/11!
        even = even * r4 - 1.9841269841269841e-04;  // -1/7!
        even = even * r4 - 1.6666666666666666e-01;  // -1/3!
        double odd = 2.8114572543455206e-15;        //  1/17!
        odd = odd * r4 + 1.6059043836821613e-10;    //  1/13!
        odd = odd * r4 + 2.7557319223985893e-06;    //  1/9!
        odd = odd * r4 + 8.3333333333333333e-03;    //  1/5!
        const double series = even + r2 * odd;
        const double sineOfR = r + (r * r2) * series;

        // (-1)^k: the parity bit moved to the sign bit.
        std::uint64_t kBits, sineBits;
        std::memcpy (&kBits, &shifted, sizeof kBits);
        std::memcpy (&sineBits, &sineOfR, sizeof sineBits);
        sineBits ^= kBits << 63;
        double sine;
        std::memcpy (&sine, &sineBits, sizeof sine);
        return sine;
    }

    // sin x. Before the final rounding within 1e-13 of the true sine for |x|
    // up to 100 and within 2e-10 up to 1e6; any argument gives a finite value
    // in [-1, 1] (not a number counts as the largest magnitude).
    inline float sin (float x) noexcept
    {
        return (float) sineOfLimited (limitMagnitude (x, 1099511627776.0f));
    }

    // sin x of a double argument, rounded to float: within 1e-13 before the
    // rounding for |x| up to 100, so it differs from the rounded library sine
    // only where the true value lies that close to a midpoint between floats.
    // Any argument gives a finite value in [-1, 1].
    inline float sinToFloat (double x) noexcept
    {
        return (float) sineOfLimited (limitMagnitude (x, 1099511627776.0));
    }

    // tanh x = (e^2|x| - 1) / (e^2|x| + 1) with the sign of x. e^2|x| - 1 is
    // formed without cancellation, so small arguments keep their relative
    // accuracy. From |x| = 10 on, the float result is exactly +-1; not a
    // number counts as the largest magnitude.
    inline float tanh (float x) noexcept
    {
        constexpr double log2e = 1.4426950408889634;
        constexpr double ln2High = 0.6931471805599453;
        constexpr double ln2Low = 2.3190468138462996e-17;

        const double a = std::fabs ((double) limitMagnitude (x, 10.0f));
        const double y = a + a;

        // e^y = 2^n e^r with |r| <= ln2 / 2, n in 0..29.
        const double n = roundToInteger (y * log2e);
        const double r = (y - n * ln2High) - n * ln2Low;

        // e^r - 1 by its Taylor series to the 11th power (first omitted term
        // below 7e-15 relative), gathered in powers of r^2 as two chains.
        const double r2 = r * r;
        double even = 2.7557319223985893e-07;       // 1/10!
        even = even * r2 + 2.4801587301587302e-05;  // 1/8!
        even = even * r2 + 1.3888888888888889e-03;  // 1/6!
        even = even * r2 + 4.1666666666666667e-02;  // 1/4!
        even = even * r2 + 0.5;                     // 1/2!
        double odd = 2.5052108385441720e-08;        // 1/11!
        odd = odd * r2 + 2.7557319223985893e-06;    // 1/9!
        odd = odd * r2 + 1.9841269841269841e-04;    // 1/7!
        odd = odd * r2 + 8.3333333333333333e-03;    // 1/5!
        odd = odd * r2 + 1.6666666666666667e-01;    // 1/3!
        odd = odd * r2 + 1.0;                       // 1/1!
        const double expm1OfR = r * odd + r2 * even;

        // 2^n built from its bits: the integer n sits in the low bits of
        // n + 1023 + 1.5 * 2^52, and shifted up it is the biased exponent.
        const double shifted = n + (1023.0 + 6755399441055744.0);
        std::uint64_t bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        bits = bits << 52;
        double scale;
        std::memcpy (&scale, &bits, sizeof scale);

        // e^y - 1 = 2^n (e^r - 1) + (2^n - 1), the last term exact.
        const double expm1OfY = scale * expm1OfR + (scale - 1.0);
        const double t = expm1OfY / (expm1OfY + 2.0);
        return (float) std::copysign (t, (double) x);
    }
}
}
